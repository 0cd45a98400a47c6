#include "text/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using test_support::TempFolder;
using test_support::WriteFile;

TEST(FileTextToCp932, TakesUtf8WhenWellFormedElseCodePage932) {
  const std::string tokyo = Utf8ToCp932("東京,5\r\n");
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  } const cases[] = {
      {"ASCII", "A,1\nB,2\n", "A,1\nB,2\n"},
      {"UTF-8", "東京,5\r\n", tokyo},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF東京,5\r\n", tokyo},
      {"a byte order mark alone", "\xEF\xBB\xBF", ""},
      {"code page 932", tokyo, tokyo},
      // "ｱ" "ｲ" in code page 932 (0xB1 0xB2) is no UTF-8: a lone
      // continuation byte.
      {"half-width katakana in code page 932", "\xB1\xB2,3", "\xB1\xB2,3"},
      // 0xE9 0x9D 0x80 is both: UTF-8 wins.
      {"valid as both", "\xE9\x9D\x80", Utf8ToCp932("\xE9\x9D\x80")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileTextToCp932(c.bytes), c.expected);
  }
}

// The message ReadTextFile throws for `path`, or "" when it reads the file.
std::string RefusalOf(const std::string& path) {
  try {
    ReadTextFile(path);
  } catch (const UserError& error) {
    return Cp932ToUtf8(error.what());
  }
  return "";
}

TEST(ReadTextFile, ReadsTheWholeFileByteForByte) {
  TempFolder folder;
  const std::string path = folder.File("table.csv");
  std::string bytes = "A,1\r\n\x93\x8C,2\n";
  bytes += std::string(200000, 'x');
  bytes += '\0';
  bytes += "end";
  WriteFile(path, bytes);
  EXPECT_EQ(ReadTextFile(path), bytes);
  WriteFile(path, "");
  EXPECT_EQ(ReadTextFile(path), "");
}

// A sparse file: its size without its blocks.
void MakeFileOfSize(const std::string& path, off_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

TEST(ReadTextFile, ReadsExactlySixtyFourMiBAndRefusesOneByteMore) {
  TempFolder folder;
  const std::string path = folder.File("big.txt");
  MakeFileOfSize(path, off_t(kMaxTextFileBytes));
  EXPECT_EQ(ReadTextFile(path).size(), kMaxTextFileBytes);
  MakeFileOfSize(path, off_t(kMaxTextFileBytes) + 1);
  EXPECT_EQ(RefusalOf(path),
            "ファイル " + path + " は大きすぎます（64 MiB まで）");
}

TEST(ReadTextFile, RefusesFoldersMissingFilesAndWhatIsNoPlainFile) {
  TempFolder folder;
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string missing = folder.File("missing.csv");
  EXPECT_EQ(RefusalOf(folder.Path()),
            "フォルダー " + folder.Path() + " は読み込めません");
  // Opened for reading, a FIFO with no writer would wait for ever.
  EXPECT_EQ(RefusalOf(fifo),
            fifo + " は普通のファイルではないため読み込めません");
  EXPECT_EQ(RefusalOf("/dev/zero"),
            "/dev/zero は普通のファイルではないため読み込めません");
  EXPECT_EQ(RefusalOf(missing), "ファイル " + missing + " を読み込めません");
}

// Root reads every file, so the check runs as nobody in a child of its own.
TEST(ReadTextFile, RefusesAFileWithoutReadPermission) {
  TempFolder folder;
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  const std::string path = folder.File("secret.csv");
  WriteFile(path, "A,1\n");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  const std::string expected = "ファイル " + path + " を読み込めません";
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
        std::_Exit(RefusalOf(path) == expected ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quillmark
