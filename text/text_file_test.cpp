#include "text/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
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

// Input read already, from a file or standard input: refused when a paste
// could not take it whole, the message naming what it refuses.
TEST(InputRefusal, RefusesWhatIsTooLargeOrHoldsANulByte) {
  const std::string file = FileSubject("表.csv");
  const std::string input = StandardInputSubject();
  const struct {
    const char* name;
    std::string subject;
    std::string bytes;
    std::string refusal;  // UTF-8, "" for none
  } cases[] = {
      {"a text", file, "A,1\n", ""},
      {"an empty text", input, "", ""},
      {"exactly 64 MiB", input, std::string(kMaxInputBytes, 'A'), ""},
      {"one byte more", input, std::string(kMaxInputBytes + 1, 'A'),
       "標準入力は大きすぎます（64 MiB まで）"},
      {"one byte more in a file", file, std::string(kMaxInputBytes + 1, 'A'),
       "ファイル 表.csv は大きすぎます（64 MiB まで）"},
      {"a NUL byte on line 3 after CR LF and a lone CR", input,
       std::string("A,1\r\nB,2\rC\0,3", 13),
       "標準入力の 3 行目に NUL バイトがあります"},
      {"a NUL byte in a file", file, std::string("\0", 1),
       "ファイル 表.csv の 1 行目に NUL バイトがあります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> refusal = InputRefusal(c.subject, c.bytes);
    EXPECT_EQ(refusal ? Cp932ToUtf8(*refusal) : "", c.refusal);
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

TEST(ReadTextFile, ReadsTheWholeTextAsItIs) {
  TempFolder folder;
  const std::string path = folder.File("table.csv");
  std::string cp932 = "A,1\r\n\x93\x8C,2\n";
  cp932 += std::string(200000, 'x');
  WriteFile(path, cp932);
  EXPECT_EQ(ReadTextFile(path), cp932);
  WriteFile(path, "\xEF\xBB\xBF東京,5\n");
  EXPECT_EQ(ReadTextFile(path), "\xEF\xBB\xBF東京,5\n");
}

// What a paste would lose or garble without a word is refused, with the
// line of the NUL byte counted as the paste cuts lines.
TEST(ReadTextFile, RefusesContentThatIsNoTextToPaste) {
  TempFolder folder;
  const std::string path = folder.File("table.csv");
  const struct {
    const char* name;
    std::string bytes;
    std::string refusal;  // after "ファイル <path> "
  } cases[] = {
      {"empty", "", "は空です"},
      {"NUL first", std::string("\0A,1\n", 5),
       "の 1 行目に NUL バイトがあります"},
      {"NUL in line 3 after CR LF and a lone CR",
       std::string("A,1\r\nB,2\rC,\0", 12), "の 3 行目に NUL バイトがあります"},
      {"NUL after a lone CR before LF", std::string("A,1\n\r\nB\r\0", 9),
       "の 4 行目に NUL バイトがあります"},
      {"UTF-16 little-endian",
       std::string("\xFF\xFE"
                   "A\0,\0"
                   "1\0",
                   8),
       "は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
       "で保存してください）"},
      {"UTF-16 big-endian",
       std::string("\xFE\xFF\0"
                   "A\0,\0"
                   "1",
                   8),
       "は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
       "で保存してください）"},
      {"a binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0",
                   9),
       "の 1 行目に NUL バイトがあります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.bytes);
    EXPECT_EQ(RefusalOf(path), "ファイル " + path + " " + c.refusal);
  }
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
  {
    // A sparse file reads as NUL bytes: make it text of the full size.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(1 << 20, 'x');
    for (std::size_t i = 0; i < kMaxInputBytes >> 20; ++i) {
      ASSERT_EQ(::write(fd, block.data(), block.size()), ssize_t(block.size()));
    }
    ::close(fd);
  }
  EXPECT_EQ(ReadTextFile(path).size(), kMaxInputBytes);
  MakeFileOfSize(path, off_t(kMaxInputBytes) + 1);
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
