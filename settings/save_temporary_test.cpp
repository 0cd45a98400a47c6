// The temporaries a save writes through, in a folder others may write to:
// a save removes what killed saves left and nothing else, and nothing that
// another process or another user puts in the folder stands in its way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "settings/temporary_file.h"
#include "settings/test_users.h"
#include "testsupport/temp_folder.h"
#include "text/descriptor.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
using test_users::BecomeUser;
using test_users::Ids;
using test_users::InChild;
using test_users::kRoot;
using test_users::kThirdUser;

constexpr char kFile[] = "Quillmark.INI";

// A name of the form a save gives its temporaries.
std::string TemporaryName(std::string_view sixteen_hex_digits) {
  return std::string(kFile) + "." + std::string(sixteen_hex_digits) + ".tmp";
}

// The name a save of the process `pid` gave its temporary before names were
// random: anyone who could see the process id could take it first.
std::string ProcessTemporaryName(pid_t pid) {
  return std::string(kFile) + "." + std::to_string(pid) + ".tmp";
}

bool Saves(const std::string& path) {
  DataTable table;
  table.TableCell(0, 1, "saved");
  try {
    SaveSettings(path, table, SettingsRecord{});
    return true;
  } catch (const UserError&) {
    return false;
  }
}

// Every entry under `folder` but the settings file: kind, owner, mode, and
// content or link text.
std::map<std::string, std::string> Planted(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    if (entry.path().filename() == kFile) continue;
    struct stat info;
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    std::string& described = entries[path];
    described =
        std::to_string(info.st_uid) + " " + std::to_string(info.st_mode) + " ";
    if (S_ISLNK(info.st_mode)) {
      described += std::filesystem::read_symlink(path).string();
    } else if (S_ISREG(info.st_mode)) {
      described += ReadFile(path);
    }
  }
  return entries;
}

enum class Kind { kFolder, kFifo, kLink, kRegularFile };

// Puts a thing of `kind` at `path`, as the user the process runs as: a
// folder holding a file, a FIFO, a link to `link_to`, or a file.
bool Plant(const std::string& path, Kind kind, const std::string& link_to) {
  switch (kind) {
    case Kind::kFolder:
      return ::mkdir(path.c_str(), 0755) == 0 &&
             ::close(::creat((path + "/inside").c_str(), 0644)) == 0;
    case Kind::kFifo:
      return ::mkfifo(path.c_str(), 0666) == 0;
    case Kind::kLink:
      return ::symlink(link_to.c_str(), path.c_str()) == 0;
    case Kind::kRegularFile:
      return ::close(::creat(path.c_str(), 0666)) == 0;
  }
  return false;
}

TEST(SaveTemporaries, ASaveRemovesTheTemporariesNoSaveHolds) {
  TempFolder folder;
  const std::string left = TemporaryName("0123456789abcdef");
  const std::string held = TemporaryName("fedcba9876543210");
  const std::set<std::string> not_temporaries = {
      TemporaryName("0123456789ABCDEF"),  // upper-case digits
      TemporaryName("0123456789abcde"),   // 15 digits
      TemporaryName("0123456789abcdef0"),
      TemporaryName("0123456789abcdeg"),
      ProcessTemporaryName(1),
      TemporaryName("0123456789abcdef") + "x",
      "Other.INI.0123456789abcdef.tmp",
      "x" + TemporaryName("0123456789abcdef"),
  };
  for (const std::string& name : not_temporaries) {
    WriteFile(folder.File(name), "");
  }
  WriteFile(folder.File(left), "left by a killed save");
  WriteFile(folder.File(held), "a save under way");

  // A process holds the lock on `held` as a save under way does, until told.
  int locked[2], release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const int fd = ::open(folder.File(held).c_str(), O_WRONLY);
    char byte = ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (::write(locked[1], &byte, 1) != 1) ::_exit(1);
    ::_exit(::read(release[0], &byte, 1) == 1 ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(::read(locked[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  EXPECT_TRUE(Saves(folder.File(kFile)));
  std::set<std::string> kept = not_temporaries;
  kept.insert({kFile, held});
  EXPECT_EQ(folder.Names(), kept);

  ASSERT_EQ(::write(release[1], "r", 1), 1);
  ::waitpid(holder, nullptr, 0);
  for (const int fd : {locked[0], locked[1], release[0], release[1]}) {
    ::close(fd);
  }
  EXPECT_TRUE(Saves(folder.File(kFile)));
  kept.erase(held);
  EXPECT_EQ(folder.Names(), kept) << "the released temporary is a leftover";
}

// Folders, FIFOs and links under the names a save could take: the name of
// this process's temporary as saves used to name it, and names of the form
// saves give them now. Each save succeeds, and everything planted stays as
// it was, the file a link leads to included.
TEST(SaveTemporaries, NothingPlantedUnderATemporarysNameIsInTheWay) {
  TempFolder folder;
  const std::string outside = folder.File("outside");
  WriteFile(outside, "not the settings");
  const std::vector<std::pair<std::string, Kind>> planted = {
      {ProcessTemporaryName(::getpid()), Kind::kFolder},
      {TemporaryName("0000000000000000"), Kind::kFolder},
      {TemporaryName("0000000000000001"), Kind::kFifo},
      {TemporaryName("0000000000000002"), Kind::kLink},
  };
  for (const auto& [name, kind] : planted) {
    ASSERT_TRUE(Plant(folder.File(name), kind, outside)) << name;
  }
  const auto before = Planted(folder.Path());
  for (int save = 0; save < 2; ++save) {
    EXPECT_TRUE(Saves(folder.File(kFile))) << "save " << save;
    EXPECT_TRUE(Planted(folder.Path()) == before) << "save " << save;
  }
}

// Whatever stands under every name a save tries, the first name that is
// free gives the temporary, and a link there, even one leading nowhere, is
// never followed to make a file. When no name tried is free, no temporary
// is made.
TEST(SaveTemporaries, EveryTakenNameGivesWayToTheNextOne) {
  TempFolder folder;
  const Descriptor fd(::open(folder.Path().c_str(), O_PATH | O_DIRECTORY));
  ASSERT_GE(fd.get(), 0);
  const std::string outside = folder.File("outside");
  WriteFile(outside, "not the settings");
  const std::vector<std::pair<std::string, Kind>> planted = {
      {"0000000000000000", Kind::kFolder},
      {"0000000000000001", Kind::kFifo},
      {"0000000000000002", Kind::kLink},
      {"0000000000000003", Kind::kRegularFile},
  };
  for (const auto& [digits, kind] : planted) {
    ASSERT_TRUE(Plant(folder.File(TemporaryName(digits)), kind, outside));
  }
  const std::string nowhere = folder.File("nowhere");
  ASSERT_TRUE(Plant(folder.File(TemporaryName("0000000000000004")), Kind::kLink,
                    nowhere));
  const auto before = Planted(folder.Path());

  const std::vector<std::string> sequence = {
      "0000000000000000", "0000000000000001", "0000000000000002",
      "0000000000000003", "0000000000000004", "00000000000000ff"};
  std::size_t drawn = 0;
  std::optional<temporary_file::Temporary> temporary = temporary_file::Create(
      fd.get(), kFile, 0600, [&] { return sequence.at(drawn++); });
  ASSERT_TRUE(temporary.has_value());
  EXPECT_EQ(temporary->name, TemporaryName("00000000000000ff"));
  EXPECT_EQ(drawn, sequence.size());
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  temporary.reset();
  std::filesystem::remove(folder.File(TemporaryName("00000000000000ff")));
  EXPECT_TRUE(Planted(folder.Path()) == before);

  drawn = 0;
  EXPECT_FALSE(temporary_file::Create(fd.get(), kFile, 0600, [&] {
                 ++drawn;
                 return std::string("0000000000000000");
               }).has_value());
  EXPECT_GT(drawn, planted.size());
  EXPECT_TRUE(Planted(folder.Path()) == before);
}

// A portable copy kept in a shared sticky folder such as /tmp, where every
// user may add entries: another user plants a folder under the name the
// save's process would once have used, and folders, FIFOs, links and files
// of their own under names of the form saves use now, before the save
// starts. The save succeeds, twice, and touches none of it, not even as
// root, who could.
TEST(SaveTemporaries, AnotherUserCannotBlockASaveInASharedFolder) {
  const auto nobody = test_users::NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  TempFolder top;
  ::chmod(top.Path().c_str(), 0755);
  const struct {
    const char* name;
    Ids runner;
    Ids planter;
  } cases[] = {
      {"root's save, nobody's plants", kRoot, *nobody},
      {"nobody's save, a third user's plants", *nobody, kThirdUser},
  };
  for (const auto& c : cases) {
    const std::string shared = top.File("shared");
    std::filesystem::remove_all(shared);
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string path = shared + "/" + kFile;

    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t saver = ::fork();
    if (saver == 0) {
      ::close(go[1]);
      char byte;
      if (!BecomeUser(c.runner) || ::read(go[0], &byte, 1) != 1) ::_exit(9);
      ::_exit(Saves(path) && Saves(path) ? 0 : 1);
    }
    ::close(go[0]);
    const int planted = InChild([&] {
      if (!BecomeUser(c.planter)) return 9;
      const std::vector<std::pair<std::string, Kind>> plants = {
          {ProcessTemporaryName(saver), Kind::kFolder},
          {TemporaryName("1111111111111111"), Kind::kFolder},
          {TemporaryName("2222222222222222"), Kind::kFifo},
          {TemporaryName("3333333333333333"), Kind::kLink},
          {TemporaryName("4444444444444444"), Kind::kRegularFile},
      };
      for (const auto& [name, kind] : plants) {
        if (!Plant(std::filesystem::path(shared) / name, kind, path)) return 1;
      }
      return 0;
    });
    ASSERT_EQ(planted, 0) << c.name;
    const auto before = Planted(shared);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ::close(go[1]);
    int status = 0;
    ::waitpid(saver, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.name << ": a save failed";
    EXPECT_TRUE(Planted(shared) == before) << c.name << ": a plant changed";
    struct stat saved;
    ASSERT_EQ(::lstat(path.c_str(), &saved), 0) << c.name;
    EXPECT_EQ(saved.st_uid, c.runner.uid) << c.name;
  }
}

}  // namespace
}  // namespace quillmark
