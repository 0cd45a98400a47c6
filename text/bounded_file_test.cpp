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

// What each kind of path reads as, with a limit of 4 bytes and a link at
// the path followed or refused.
TEST(ReadBoundedFile, ReadsOnlyARegularFileWithinTheLimit) {
  TempFolder folder;
  WriteFile(folder.File("four"), "abcd");
  WriteFile(folder.File("five"), "abcde");
  ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("four", folder.File("link").c_str()), 0);
  struct Case {
    const char* name;
    LinkAtPath link;
    Result result;
    std::string bytes;
  } const cases[] = {
      {"four", LinkAtPath::kRefuse, Result::kRead, "abcd"},
      {"five", LinkAtPath::kRefuse, Result::kTooLarge, ""},
      {"folder", LinkAtPath::kFollow, Result::kFolder, ""},
      {"fifo", LinkAtPath::kFollow, Result::kNotAFile, ""},
      {"missing", LinkAtPath::kFollow, Result::kMissing, ""},
      {"link", LinkAtPath::kFollow, Result::kRead, "abcd"},
      {"link", LinkAtPath::kRefuse, Result::kUnreadable, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) +
                 (c.link == LinkAtPath::kFollow ? ", followed" : ", refused"));
    const BoundedRead read = ReadBoundedFile(folder.File(c.name), 4, c.link);
    EXPECT_EQ(read.result, c.result);
    EXPECT_EQ(read.bytes, c.bytes);
  }
}

}  // namespace
}  // namespace quillmark
