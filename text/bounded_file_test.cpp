#include "text/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "testsupport/temp_folder.h"

namespace quillmark {
namespace {

using Result = BoundedRead::Result;
using test_support::TempFolder;
using test_support::WriteFile;

// What each kind of path reads as, with a limit of 4 bytes; a link is
// followed.
TEST(ReadBoundedFile, ReadsOnlyARegularFileWithinTheLimit) {
  TempFolder folder;
  WriteFile(folder.File("four"), "abcd");
  WriteFile(folder.File("five"), "abcde");
  ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("four", folder.File("link").c_str()), 0);
  struct Case {
    const char* name;
    Result result;
    std::string bytes;
  } const cases[] = {
      {"four", Result::kRead, "abcd"},   {"five", Result::kTooLarge, ""},
      {"folder", Result::kFolder, ""},   {"fifo", Result::kNotAFile, ""},
      {"missing", Result::kMissing, ""}, {"link", Result::kRead, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoundedRead read = ReadBoundedFile(folder.File(c.name), 4);
    EXPECT_EQ(read.result, c.result);
    EXPECT_EQ(read.bytes, c.bytes);
  }
}

}  // namespace
}  // namespace quillmark
