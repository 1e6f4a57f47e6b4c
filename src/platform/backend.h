// SPDX-License-Identifier: MIT
// The device behind the text memory and the keyboard: a real terminal, or the
// screenless stand-in that tests use. Only the platform layer sees this.
#pragma once
#include <memory>

#include "platform/picture.h"

namespace backend {

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the text memory and the cursor as they are now. Never throws: a
  // frame may be shown from a destructor, at the end of a row of cells.
  virtual void Present() = 0;
  // Moves keys that have arrived into the keyboard buffer. With wait, blocks
  // until at least one key is there.
  virtual void FetchKeys(bool wait) = 0;
  virtual void Beep() = 0;
  // Whether drawing keeps the pace of the original display.
  virtual bool Paced() const = 0;
  // Whether a person watches the screen (a real terminal).
  virtual bool Live() const = 0;
  // From the next Present on, shows the picture over the whole screen instead
  // of the text memory, until EndPicture; the picture lives at least as long.
  // False when this device cannot show pictures.
  virtual bool ShowPicture(const picture::Picture& picture) = 0;
  // Back to the text memory: the next Present shows every cell of it again.
  virtual void EndPicture() = 0;
  // Gives the device back (the terminal as it was, the last screen left on it).
  virtual void Shutdown() = 0;
};

Backend& Current();
void Install(std::unique_ptr<Backend> backend);

}  // namespace backend
