// What the tests and benchmarks share for files: a temporary folder that
// goes with everything in it, and whole-file reads and writes in raw bytes.
// No GoogleTest and no Qt, so a benchmark can use it as well as a test.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace quillmark::test_support {

// A new, empty folder of its own under the system's temporary folder,
// removed with its content when the object goes, even where a test took
// away the write permission. Throws std::runtime_error when no folder can be
// made.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder; nothing is created.
  std::string File(std::string_view name) const;
  // The names of the entries in the folder.
  std::set<std::string> Names() const;

 private:
  std::string path_;
};

// Makes `bytes` the whole content of the file at `path`. Throws
// std::runtime_error naming the path when it cannot.
void WriteFile(const std::string& path, std::string_view bytes);

// The whole content of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace quillmark::test_support
