// SPDX-License-Identifier: MIT
// Another CARDOLOG's hold on a set file as the kernel sees it: an open file
// of its own with a write lock over the whole file. Made with the system
// calls themselves, so that the tests do not take the program's word for it.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <string>

// True when an open file of path other than the caller's got the lock.
inline bool LockWhole(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    held_ = fd_ >= 0 && LockWhole(fd_);
  }
  ~HeldElsewhere() {
    if (fd_ >= 0) close(fd_);
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// Whether another program could take the lock of path now; the lock is
// given back at once.
inline bool LockableElsewhere(const std::string& path) { return HeldElsewhere(path).Held(); }
