// How the settings store's writes succeed and fail on real files: read-only
// files and folders (for root, by the mode bits, and for an ordinary user),
// kept permissions and owner, a full disk, odd files and symbolic links,
// and no file left behind.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX SIGXFSZ
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "settings/file_replace.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

const char kOriginal[] = "[Setting]\r\nFontSize=12\r\n";

std::string WriteError(const std::string& path) {
  return Utf8ToCp932(path) + Utf8ToCp932(" に書き込めません");
}

mode_t ModeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

void SetMode(const std::string& path, mode_t mode) {
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// How one write into a file ended.
enum class Outcome { kWritten, kWriteError, kOtherFailure };

Outcome TryWrite(const std::string& path) {
  try {
    SettingsStore store(path);
    store.WriteInteger("Setting", "FontSize", 14);
    store.Commit();
    return Outcome::kWritten;
  } catch (const UserError& error) {
    return error.what() == WriteError(path) ? Outcome::kWriteError
                                            : Outcome::kOtherFailure;
  } catch (...) {
    return Outcome::kOtherFailure;
  }
}

class SettingsWrite : public ::testing::Test {
 protected:
  // The settings file lies in a folder with a Japanese name, so that the
  // message shows the path converted to code page 932.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::create_directory(folder_path_));
  }
  void TearDown() override { ::chmod(folder_path_.c_str(), 0755); }

  // The folder holds the settings file alone: no temporary file is left.
  void ExpectOnlyTheSettingsFile() {
    std::set<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder_path_)) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::set<std::string>{"Quillmark.INI"});
  }

  TempFolder folder_;
  std::string folder_path_ = folder_.File("設定");
  std::string path_ = folder_path_ + "/Quillmark.INI";
};

TEST_F(SettingsWrite, AFileWithEveryWriteBitOffIsNeverReplaced) {
  for (const mode_t mode : {0444, 0400, 0000, 0500}) {
    WriteFile(path_, kOriginal);
    SetMode(path_, mode);
    EXPECT_EQ(TryWrite(path_), Outcome::kWriteError) << std::oct << mode;
    EXPECT_EQ(ReadFile(path_), kOriginal);
    EXPECT_EQ(ModeOf(path_), mode);
    ExpectOnlyTheSettingsFile();
    SetMode(path_, 0644);
  }
}

TEST_F(SettingsWrite, AFolderWithEveryWriteBitOffRefusesNewAndOldFiles) {
  SetMode(folder_path_, 0555);
  EXPECT_EQ(TryWrite(path_), Outcome::kWriteError);
  EXPECT_FALSE(std::filesystem::exists(path_));

  SetMode(folder_path_, 0755);
  WriteFile(path_, kOriginal);
  SetMode(folder_path_, 0555);
  EXPECT_EQ(TryWrite(path_), Outcome::kWriteError);
  EXPECT_EQ(ReadFile(path_), kOriginal);
  ExpectOnlyTheSettingsFile();
}

TEST_F(SettingsWrite, AFolderThatDoesNotExistGivesTheWriteError) {
  const std::string path = folder_path_ + "/missing/Quillmark.INI";
  EXPECT_EQ(TryWrite(path), Outcome::kWriteError);
}

TEST_F(SettingsWrite, KeepsThePermissionBitsOfTheFileItReplaces) {
  for (const mode_t mode : {0600, 0640, 0604, 0666, 0755, 0200}) {
    WriteFile(path_, kOriginal);
    SetMode(path_, mode);
    EXPECT_EQ(TryWrite(path_), Outcome::kWritten) << std::oct << mode;
    EXPECT_EQ(ModeOf(path_), mode);
    SetMode(path_, 0644);
    EXPECT_EQ(ReadFile(path_), "[Setting]\r\nFontSize=14\r\n");
    ExpectOnlyTheSettingsFile();
  }
}

TEST_F(SettingsWrite, ANewFileGetsTheUsualModeLessTheUmask) {
  for (const mode_t mask : {022, 077}) {
    std::filesystem::remove(path_);
    const mode_t previous = ::umask(mask);
    const Outcome outcome = TryWrite(path_);
    ::umask(previous);
    EXPECT_EQ(outcome, Outcome::kWritten);
    EXPECT_EQ(ModeOf(path_), 0666 & ~mask);
  }
}

// The ids of the unprivileged user, when the tests run as root.
struct Ids {
  uid_t uid;
  gid_t gid;
};

std::optional<Ids> NobodyWhenRoot() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* user = ::getpwnam("nobody");
  const group* group = ::getgrnam("nogroup");
  if (user == nullptr) return std::nullopt;
  return Ids{user->pw_uid, group != nullptr ? group->gr_gid : user->pw_gid};
}

void ChangeOwner(const std::string& path, Ids ids) {
  ASSERT_EQ(::chown(path.c_str(), ids.uid, ids.gid), 0) << path;
}

// Runs one write in a child process that has dropped to `ids`.
Outcome TryWriteAs(Ids ids, const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 ||
        ::setresgid(ids.gid, ids.gid, ids.gid) != 0 ||
        ::setresuid(ids.uid, ids.uid, ids.uid) != 0) {
      ::_exit(static_cast<int>(Outcome::kOtherFailure));
    }
    ::_exit(static_cast<int>(TryWrite(path)));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status))
                           : Outcome::kOtherFailure;
}

TEST_F(SettingsWrite, KeepsTheOwnerWhenRootWritesAnotherUsersFile) {
  const auto nobody = NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  WriteFile(path_, kOriginal);
  ChangeOwner(path_, *nobody);
  ASSERT_EQ(TryWrite(path_), Outcome::kWritten);
  struct stat info;
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, nobody->uid);
  EXPECT_EQ(info.st_gid, nobody->gid);
}

TEST_F(SettingsWrite, AnOrdinaryUserWritesOnlyWhatTheSystemLetsItWrite) {
  const auto nobody = NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  ::chmod(folder_.Path().c_str(), 0755);
  const struct {
    const char* name;
    bool folder_is_theirs;
    bool file_is_theirs;
    mode_t file_mode;
    Outcome expected;
  } cases[] = {
      {"their file in their folder", true, true, 0644, Outcome::kWritten},
      {"their read-only file", true, true, 0444, Outcome::kWriteError},
      {"their file they may not read", true, true, 0200, Outcome::kWriteError},
      // The folder would let the rename through; the file itself may not be
      // written by them.
      {"root's file in their folder", true, false, 0644, Outcome::kWriteError},
      {"their file in root's folder", false, true, 0644, Outcome::kWriteError},
  };
  for (const auto& c : cases) {
    WriteFile(path_, kOriginal);
    SetMode(path_, c.file_mode);
    ChangeOwner(path_, c.file_is_theirs ? *nobody : Ids{0, 0});
    ChangeOwner(folder_path_, c.folder_is_theirs ? *nobody : Ids{0, 0});
    EXPECT_EQ(TryWriteAs(*nobody, path_), c.expected) << c.name;
    if (c.expected == Outcome::kWritten) {
      EXPECT_EQ(ModeOf(path_), c.file_mode) << c.name;
    } else {
      SetMode(path_, 0644);
      EXPECT_EQ(ReadFile(path_), kOriginal) << c.name;
    }
    ExpectOnlyTheSettingsFile();
    std::filesystem::remove(path_);
  }
}

// Runs `body` in a child process and gives its exit status; a child that
// blocks is stopped by a watchdog and counts as failed.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a save reports: 0 on success, 1 for the write error, 2 otherwise.
int SaveOutcome(const std::string& path, const DataTable& table) {
  try {
    SaveSettings(path, table, SettingsRecord{});
    return 0;
  } catch (const UserError& error) {
    return error.what() == WriteError(path) ? 1 : 2;
  } catch (...) {
    return 2;
  }
}

DataTable TableOf(const std::string& label) {
  DataTable table;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    table.TableCell(0, row, label + std::to_string(row));
  }
  return table;
}

TEST_F(SettingsWrite, AFullDiskLeavesTheFileAsItWasAndNoTemporary) {
  SaveSettings(path_, TableOf("old"), SettingsRecord{});
  const std::string before = ReadFile(path_);
  const auto limit_at = static_cast<rlim_t>(before.size() + 600);
  const int outcome = InChild([&] {
    // A file size limit makes a write fail as a full disk does.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limit_at, limit_at};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return SaveOutcome(path_, TableOf("new label " + std::string(20, 'n')));
  });
  EXPECT_EQ(outcome, 1) << "0: the save did not fail";
  EXPECT_EQ(ReadFile(path_), before);
  ExpectOnlyTheSettingsFile();
}

TEST_F(SettingsWrite, ASuccessfulSaveRemovesTheTemporariesOfKilledOnesOnly) {
  const std::set<std::string> kept = {
      "Quillmark.INI",
      "Quillmark.INI.1234567.tmp",    // seven digits
      "Quillmark.INI.0123456G.tmp",   // not hexadecimal
      "Quillmark.INI.ABCDEF01.tmp",   // not the case the save writes
      "Quillmark.INI.01234567.tmpx",  // another ending
      "Other.INI.01234567.tmp",       // another file's
      "xQuillmark.INI.01234567.tmp",
  };
  for (const std::string& name : kept) WriteFile(folder_path_ + "/" + name, "");
  for (const char* name :
       {"Quillmark.INI.01234567.tmp", "Quillmark.INI.deadbeef.tmp"}) {
    WriteFile(folder_path_ + "/" + name, "left by a killed save");
  }
  SaveSettings(path_, DataTable{}, SettingsRecord{});
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_path_)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, kept);
}

// Paths that name no usable settings file, whatever lies there.
class SettingsOddFile : public ::testing::Test {
 protected:
  void ExpectDefaultsAndRefusedSave(const std::string& path, const char* name) {
    // In a child, so that a load that blocks is caught by the watchdog and
    // the memory high-water mark shows only the load's own growth.
    const int loaded = InChild([&] {
      rusage before, after;
      ::getrusage(RUSAGE_SELF, &before);
      DataTable table = TableOf("filled");
      const SettingsRecord record = LoadSettings(path, table, "font");
      ::getrusage(RUSAGE_SELF, &after);
      if (after.ru_maxrss - before.ru_maxrss > 4096) return 3;  // KiB
      return record.FontSize == 10 && table.TableCell(0, 1).empty() &&
                     table.TableCell(1, 50) == "0"
                 ? 0
                 : 1;
    });
    EXPECT_EQ(loaded, 0) << name << " (1: not the defaults, 3: memory, "
                         << 128 + SIGALRM << ": blocked)";
    EXPECT_EQ(InChild([&] { return SaveOutcome(path, TableOf("x")); }), 1)
        << name;
  }

  TempFolder folder_;
};

TEST_F(SettingsOddFile, LoadsTheDefaultsPromptlyAndRefusesTheSave) {
  // A FIFO with no writer would block a plain open for ever.
  const std::string fifo = folder_.File("fifo.INI");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ExpectDefaultsAndRefusedSave(fifo, "FIFO");
  struct stat info;
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  const std::string folder = folder_.File("folder.INI");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  WriteFile(folder + "/inside", "kept");
  ExpectDefaultsAndRefusedSave(folder, "folder");
  EXPECT_EQ(ReadFile(folder + "/inside"), "kept");

  ExpectDefaultsAndRefusedSave("/dev/zero", "character device");

  // Sparse files: their size costs no disk, but a reader that trusts it
  // allocates it.
  const struct {
    const char* name;
    off_t size;
  } sparse[] = {
      {"100 GB", off_t{100} << 30},
      {"one byte over 16 MiB", (off_t{16} << 20) + 1},
  };
  for (const auto& c : sparse) {
    const std::string path = folder_.File("sparse.INI");
    WriteFile(path, "[Setting]\r\nFontSize=14\r\n");
    ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
    ExpectDefaultsAndRefusedSave(path, c.name);
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, c.size) << c.name;
    std::ifstream file(path, std::ios::binary);
    std::string start(11, '\0');
    file.read(start.data(), 11);
    EXPECT_EQ(start, "[Setting]\r\n") << c.name;
    std::filesystem::remove(path);
  }
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"fifo.INI", "folder.INI"}));
}

// Symbolic links as the settings file: followed when every link of the chain
// belongs to the user who runs the program, refused otherwise.
class SettingsLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ::chmod(folder_.Path().c_str(), 0755);
    ASSERT_TRUE(std::filesystem::create_directory(elsewhere_));
    WriteFile(target_, kOriginal);
  }

  // A link at `link` to `to`, owned by `owner`.
  void Link(const std::string& to, const std::string& link, Ids owner) {
    ASSERT_EQ(::symlink(to.c_str(), link.c_str()), 0) << link;
    ASSERT_EQ(::lchown(link.c_str(), owner.uid, owner.gid), 0) << link;
  }

  // Loads and saves through `path` as `runner`; 0 when the load gave the
  // target's FontSize and the save replaced the target, 1 when the load gave
  // the defaults and the save failed with the write error.
  int LoadAndSaveAs(Ids runner, const std::string& path) {
    return InChild([&] {
      if (::setgroups(0, nullptr) != 0 ||
          ::setresgid(runner.gid, runner.gid, runner.gid) != 0 ||
          ::setresuid(runner.uid, runner.uid, runner.uid) != 0) {
        return 9;
      }
      DataTable table;
      const int font_size = LoadSettings(path, table, "font").FontSize;
      const int saved = SaveOutcome(path, TableOf("new"));
      if (font_size == 12 && saved == 0) return 0;
      if (font_size == 10 && saved == 1) return 1;
      return 2;
    });
  }

  // The target holds the save and nothing else lies beside it.
  void ExpectFollowed(const std::string& link, const std::string& name) {
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << name;
    DataTable table;
    LoadSettings(target_, table, "");
    EXPECT_EQ(table.TableCell(0, 1), "new1") << name;
    EXPECT_EQ(std::filesystem::directory_iterator(elsewhere_)->path(), target_)
        << name;
  }
  void ExpectRefused(const std::string& name) {
    EXPECT_EQ(ReadFile(target_), kOriginal) << name;
  }

  TempFolder folder_;
  std::string elsewhere_ = folder_.File("elsewhere");
  std::string target_ = elsewhere_ + "/target.INI";
  std::string link_ = folder_.File("Quillmark.INI");
};

TEST_F(SettingsLink, TheUsersOwnLinksAreFollowedAndSurviveTheSave) {
  const Ids self{::geteuid(), ::getegid()};
  const struct {
    const char* name;
    std::string to;
  } cases[] = {
      {"absolute", target_},
      {"relative", "elsewhere/target.INI"},
  };
  for (const auto& c : cases) {
    WriteFile(target_, kOriginal);
    Link(c.to, link_, self);
    EXPECT_EQ(LoadAndSaveAs(self, link_), 0) << c.name;
    ExpectFollowed(link_, c.name);
    EXPECT_EQ(std::filesystem::read_symlink(link_), c.to) << c.name;
    std::filesystem::remove(link_);
  }

  // A chain of the user's own links, and one too long to follow.
  WriteFile(target_, kOriginal);
  std::string previous = target_;
  for (int i = 0; i < kMaxLinks; ++i) {
    const std::string link = folder_.File("link" + std::to_string(i));
    Link(previous, link, self);
    previous = link;
  }
  EXPECT_EQ(LoadAndSaveAs(self, previous), 0) << "eight links";
  WriteFile(target_, kOriginal);
  Link(previous, link_, self);
  EXPECT_EQ(LoadAndSaveAs(self, link_), 1) << "nine links";
  ExpectRefused("nine links");
}

TEST_F(SettingsLink, ALinkOfAnotherUserAnywhereInTheChainIsRefused) {
  const auto nobody = NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  const Ids root{0, 0};
  // The target lies where either user may replace it, so that only the
  // links decide.
  ChangeOwner(elsewhere_, *nobody);
  ChangeOwner(target_, *nobody);
  ::chmod(folder_.Path().c_str(), 0777);
  const std::string middle = folder_.File("middle");
  const struct {
    const char* name;
    Ids runner;
    std::optional<Ids> middle_owner;  // a second link between them
    Ids link_owner;
    int expected;
  } cases[] = {
      {"root through root's link", root, std::nullopt, root, 0},
      {"root through nobody's link", root, std::nullopt, *nobody, 1},
      {"nobody through nobody's link", *nobody, std::nullopt, *nobody, 0},
      {"nobody through root's link", *nobody, std::nullopt, root, 1},
      {"root's link to nobody's link", root, *nobody, root, 1},
      {"root's link to root's link", root, root, root, 0},
  };
  for (const auto& c : cases) {
    WriteFile(target_, kOriginal);
    ChangeOwner(target_, *nobody);
    if (c.middle_owner) {
      Link(target_, middle, *c.middle_owner);
      Link(middle, link_, c.link_owner);
    } else {
      Link(target_, link_, c.link_owner);
    }
    EXPECT_EQ(LoadAndSaveAs(c.runner, link_), c.expected) << c.name;
    if (c.expected == 0) {
      ExpectFollowed(link_, c.name);
    } else {
      ExpectRefused(c.name);
      EXPECT_TRUE(std::filesystem::is_symlink(link_)) << c.name;
    }
    std::filesystem::remove(link_);
    std::filesystem::remove(middle);
  }
}

}  // namespace
}  // namespace quillmark
