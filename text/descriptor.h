// An open file descriptor owned by one object and closed when the object
// goes, so that no way out of a function, an early return included, leaks
// one. It opens nothing and reports no error but its own close's.
#pragma once

#include <unistd.h>

#include <utility>

namespace quillmark {

class Descriptor {
 public:
  // Takes `fd`; a negative one, a failed open's result, holds nothing.
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }

  // Closes now, reporting whether the close succeeded; afterwards the object
  // holds nothing.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

}  // namespace quillmark
