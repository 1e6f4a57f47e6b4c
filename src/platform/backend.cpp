// SPDX-License-Identifier: MIT
#include "platform/backend.h"

#include <utility>

namespace backend {
namespace {

// Until a device is installed, nothing is shown and no key ever comes.
class NullBackend : public Backend {
 public:
  void Present() override {}
  void FetchKeys(bool) override {}
  void Beep() override {}
  bool Paced() const override { return false; }
  bool Live() const override { return false; }
  bool ShowPicture(const picture::Picture&) override { return false; }
  void EndPicture() override {}
  void Shutdown() override {}
};

std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> backend = std::make_unique<NullBackend>();
  return backend;
}

}  // namespace

Backend& Current() { return *Installed(); }

void Install(std::unique_ptr<Backend> backend) { Installed() = std::move(backend); }

}  // namespace backend
