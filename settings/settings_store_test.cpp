// How the settings store's reads and writes succeed and fail on real files:
// read-only files and folders (for root, by the mode bits, and for an
// ordinary user), kept permissions, another user's files, a file-size limit,
// the size limit of the file itself, odd files, symbolic links, links and
// folders planted by another user, and no file left behind.
#include <gtest/gtest.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX SIGXFSZ
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "settings/file_replace.h"
#include "settings/settings.h"
#include "settings/test_users.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
using test_users::BecomeUser;
using test_users::ChangeOwner;
using test_users::Ids;
using test_users::InChild;
using test_users::kRoot;
using test_users::kThirdUser;
using test_users::Link;
using test_users::NobodyWhenRoot;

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

// Runs one write in a child process that has dropped to `ids`.
Outcome TryWriteAs(Ids ids, const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!BecomeUser(ids)) ::_exit(static_cast<int>(Outcome::kOtherFailure));
    ::_exit(static_cast<int>(TryWrite(path)));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status))
                           : Outcome::kOtherFailure;
}

// A file that either user may write, in a folder of the one who runs the
// program, put there by the other: its table is never shown, and it is never
// replaced, so no save hands a file to a user who did not make it.
TEST_F(SettingsWrite, AnotherUsersFileIsNeitherReadNorReplaced) {
  const auto nobody = NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  ::chmod(folder_.Path().c_str(), 0755);
  const struct {
    const char* name;
    Ids runner;
    Ids file_owner;
  } cases[] = {
      {"root, nobody's file", kRoot, *nobody},
      {"nobody, root's file", *nobody, kRoot},
  };
  for (const auto& c : cases) {
    WriteFile(path_, kOriginal);
    SetMode(path_, 0666);
    ChangeOwner(path_, c.file_owner);
    ChangeOwner(folder_path_, c.runner);
    const int loaded = InChild([&] {
      if (!BecomeUser(c.runner)) return -1;
      DataTable table;
      return LoadSettings(path_, table, "").FontSize;
    });
    EXPECT_EQ(loaded, 10) << c.name << ": 12 is the file's";
    EXPECT_EQ(TryWriteAs(c.runner, path_), Outcome::kWriteError) << c.name;
    EXPECT_EQ(ReadFile(path_), kOriginal) << c.name;
    struct stat info;
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.file_owner.uid) << c.name;
    ExpectOnlyTheSettingsFile();
  }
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

// What a save reports: 0 on success, 1 for the write error, 2 otherwise.
int SaveOutcome(const SettingsFile& file, const DataTable& table) {
  try {
    SaveSettings(file, table, SettingsRecord{});
    return 0;
  } catch (const UserError& error) {
    return error.what() == WriteError(file.path) ? 1 : 2;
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

TEST_F(SettingsWrite, AFileSizeLimitLeavesTheFileAsItWasAndNoTemporary) {
  SaveSettings(path_, TableOf("old"), SettingsRecord{});
  const std::string before = ReadFile(path_);
  const auto limit_at = static_cast<rlim_t>(before.size() + 600);
  const int outcome = InChild([&] {
    // With the signal ignored, as both programs have it, a file-size limit
    // (ulimit -f) makes a write fail as a full disk does.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limit_at, limit_at};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return SaveOutcome(path_, TableOf("new label " + std::string(20, 'n')));
  });
  EXPECT_EQ(outcome, 1) << "0: the save did not fail";
  EXPECT_EQ(ReadFile(path_), before);
  ExpectOnlyTheSettingsFile();
}

// The load refuses a file over kMaxFileBytes, so the save never writes one:
// content one byte over the limit, or a 17 MB label, fails and leaves the
// file as it was; content at the limit is saved and loads back.
TEST_F(SettingsWrite, NeverWritesAFileTheLoadWouldRefuse) {
  DataTable table;
  table.TableCell(0, 1, "x");
  SaveSettings(path_, table, SettingsRecord{});
  // A label's bytes go into the file as they are: the rest of it is fixed.
  const std::size_t rest = ReadFile(path_).size() - 1;
  const std::string at_limit(kMaxFileBytes - rest, 'a');
  table.TableCell(0, 1, at_limit);
  SaveSettings(path_, table, SettingsRecord{});
  ASSERT_EQ(std::filesystem::file_size(path_), kMaxFileBytes);
  DataTable loaded;
  LoadSettings(path_, loaded, "");
  EXPECT_EQ(loaded.TableCell(0, 1), at_limit.substr(0, 2047));
  const std::string before = ReadFile(path_);

  for (const std::size_t label_bytes :
       {at_limit.size() + 1, std::size_t{17} * 1000 * 1000}) {
    table.TableCell(0, 1, std::string(label_bytes, 'b'));
    EXPECT_EQ(SaveOutcome(path_, table), 1) << label_bytes;
    EXPECT_TRUE(ReadFile(path_) == before) << label_bytes;
    ExpectOnlyTheSettingsFile();
  }
}

// Paths that name no usable settings file, whatever lies there.
class SettingsOddFile : public ::testing::Test {
 protected:
  void ExpectDefaultsAndRefusedSave(const SettingsFile& file,
                                    const char* name) {
    // In a child, so that a load that blocks is caught by the watchdog and
    // the memory high-water mark shows only the load's own growth.
    const int loaded = InChild([&] {
      rusage before, after;
      ::getrusage(RUSAGE_SELF, &before);
      DataTable table = TableOf("filled");
      const SettingsRecord record = LoadSettings(file, table, "font");
      ::getrusage(RUSAGE_SELF, &after);
      if (after.ru_maxrss - before.ru_maxrss > 4096) return 3;  // KiB
      return record.FontSize == 10 && table.TableCell(0, 1).empty() &&
                     table.TableCell(1, 50) == "0"
                 ? 0
                 : 1;
    });
    EXPECT_EQ(loaded, 0) << name << " (1: not the defaults, 3: memory, "
                         << 128 + SIGALRM << ": blocked)";
    EXPECT_EQ(InChild([&] { return SaveOutcome(file, TableOf("x")); }), 1)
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

  // The same as the per-user file, reached through its own folders.
  const std::string own = folder_.File("config/quillmark");
  ASSERT_TRUE(std::filesystem::create_directories(own));
  ASSERT_EQ(::mkfifo((own + "/fifo.INI").c_str(), 0644), 0);
  ExpectDefaultsAndRefusedSave({own + "/fifo.INI", 2}, "FIFO, own folders");
  ASSERT_TRUE(std::filesystem::create_directory(own + "/folder.INI"));
  ExpectDefaultsAndRefusedSave({own + "/folder.INI", 2}, "folder, own folders");
  EXPECT_TRUE(std::filesystem::is_fifo(own + "/fifo.INI"));
  EXPECT_TRUE(std::filesystem::is_empty(own + "/folder.INI"));

  ExpectDefaultsAndRefusedSave(std::string("/dev/zero"), "character device");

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
  EXPECT_EQ(folder_.Names(),
            (std::set<std::string>{"config", "fifo.INI", "folder.INI"}));
  std::set<std::string> own_names;
  for (const auto& entry : std::filesystem::directory_iterator(own)) {
    own_names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(own_names, (std::set<std::string>{"fifo.INI", "folder.INI"}));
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

  // Loads and saves through `path` as `runner`; 0 when the load gave the
  // target's FontSize and the save replaced the target, 1 when the load gave
  // the defaults and the save failed with the write error.
  int LoadAndSaveAs(Ids runner, const std::string& path) {
    return InChild([&] {
      if (!BecomeUser(runner)) return 9;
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
    EXPECT_NE(ReadFile(target_).find("\r\n1,0=new1\r\n"), std::string::npos)
        << name;
    EXPECT_EQ(std::filesystem::directory_iterator(elsewhere_)->path(), target_)
        << name;
  }
  void ExpectRefused(const std::string& name) {
    EXPECT_TRUE(ReadFile(target_) == kOriginal) << name << ": target changed";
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

TEST_F(SettingsLink, ALinkOfAnyoneButTheUserOrRootIsRefused) {
  const auto nobody = NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  // The target belongs to the user who runs the program and lies where
  // either user may replace it, so that only the links decide.
  ChangeOwner(elsewhere_, *nobody);
  ::chmod(folder_.Path().c_str(), 0777);
  const std::string middle = folder_.File("middle");
  const struct {
    const char* name;
    Ids runner;
    std::optional<Ids> middle_owner;  // a second link between them
    Ids link_owner;
    int expected;
  } cases[] = {
      {"root through root's link", kRoot, std::nullopt, kRoot, 0},
      {"root through nobody's link", kRoot, std::nullopt, *nobody, 1},
      {"nobody through nobody's link", *nobody, std::nullopt, *nobody, 0},
      {"nobody through root's link", *nobody, std::nullopt, kRoot, 0},
      {"nobody through a third user's link", *nobody, std::nullopt, kThirdUser,
       1},
      {"root's link to nobody's link", kRoot, *nobody, kRoot, 1},
      {"root's link to root's link", kRoot, kRoot, kRoot, 0},
      {"nobody's link to root's link", *nobody, kRoot, *nobody, 0},
      {"nobody through root's link to a third user's link", *nobody, kThirdUser,
       kRoot, 1},
  };
  for (const auto& c : cases) {
    WriteFile(target_, kOriginal);
    ChangeOwner(target_, c.runner);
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

// A link among the folders on the way to the file, in a followed link's
// text or in the path itself, is held to the same rule: the user's own or
// root's, or the load and the save refuse. Another user's link there would
// lead the settings into a folder of their choice, where they read them.
TEST_F(SettingsLink, ALinkInTheFolderPartCountsLikeAnyOther) {
  const auto nobody = NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  ChangeOwner(elsewhere_, *nobody);
  ::chmod(elsewhere_.c_str(), 0777);
  ::chmod(folder_.Path().c_str(), 0777);
  const std::string via = folder_.File("via");
  const struct {
    const char* name;
    Ids runner;
    Ids via_owner;
    bool through_own_link;  // else the path itself names via/
    int expected;
  } cases[] = {
      {"root's link through nobody's folder link", kRoot, *nobody, true, 1},
      {"root's path through nobody's folder link", kRoot, *nobody, false, 1},
      {"root's link through root's folder link", kRoot, kRoot, true, 0},
      {"nobody's link through root's folder link", *nobody, kRoot, true, 0},
      {"nobody's link through a third user's folder link", *nobody, kThirdUser,
       true, 1},
      {"nobody's path through a third user's folder link", *nobody, kThirdUser,
       false, 1},
      {"nobody's path through nobody's folder link", *nobody, *nobody, false,
       0},
  };
  for (const auto& c : cases) {
    WriteFile(target_, kOriginal);
    ChangeOwner(target_, c.runner);
    Link(elsewhere_, via, c.via_owner);
    const std::string through_via = via + "/target.INI";
    if (c.through_own_link) Link(through_via, link_, c.runner);
    const std::string& path = c.through_own_link ? link_ : through_via;
    EXPECT_EQ(LoadAndSaveAs(c.runner, path), c.expected) << c.name;
    if (c.expected == 0) {
      ExpectFollowed(c.through_own_link ? link_ : via, c.name);
    } else {
      ExpectRefused(c.name);
    }
    std::filesystem::remove(link_);
    std::filesystem::remove(via);
  }
}

// The per-user file's own folders, with links and folders put in their way
// by the other of two users, each user's settings holding a secret. Either
// way round, a refused folder or file gives the defaults at the load, fails
// the save with its message, and changes nothing anywhere, neither in the
// planter's folders nor in the runner's; a missing folder is made for the
// runner alone.
class SettingsOwnFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto nobody = NobodyWhenRoot();
    if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
    nobody_ = *nobody;
    ::chmod(folder_.Path().c_str(), 0755);
  }

  // Each user's own settings, and a shared folder like /tmp, where anyone
  // may add entries (sticky): made anew for each case.
  void MakeFolders() {
    for (const std::string& made : {shared_, root_home_, nobody_home_}) {
      std::filesystem::remove_all(made);
    }
    MakeFolder(shared_, kRoot, 01777);
    MakeConfigHome(root_home_, kRoot, "SECRET-ROOT");
    MakeConfigHome(nobody_home_, nobody_, "SECRET-NOBODY");
  }

  void MakeFolder(const std::string& path, Ids owner, mode_t mode) {
    ASSERT_EQ(::mkdir(path.c_str(), mode), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    ChangeOwner(path, owner);
  }

  // Every folder and the file open to both users, so that only the rules of
  // the own folders and of the file stand in the way.
  void MakeConfigHome(const std::string& home, Ids owner,
                      const std::string& secret) {
    MakeFolder(home, owner, 0777);
    MakeFolder(home + "/quillmark", owner, 0777);
    MakeSettingsFile(home + "/quillmark/quillmark.INI", owner, secret);
  }

  void MakeSettingsFile(const std::string& path, Ids owner,
                        const std::string& secret) {
    WriteFile(path, "[Table]\r\n1,0=" + secret + "\r\n");
    SetMode(path, 0666);
    ChangeOwner(path, owner);
  }

  // Loads and saves the per-user file of the configuration home
  // `config_home` (as LocateSettings names it) as `runner`: 1 when the load
  // showed a secret, plus 2 when the save succeeded, or 4 when it failed
  // with the write error.
  int LoadAndSaveAs(Ids runner, const std::string& config_home) {
    return InChild([&] {
      if (!BecomeUser(runner)) return 64;
      const SettingsFile file(config_home + "/quillmark/quillmark.INI", 2);
      DataTable table;
      LoadSettings(file, table, "");
      const bool secret = table.TableCell(0, 1).starts_with("SECRET");
      const int saved = SaveOutcome(file, TableOf("saved"));
      return (secret ? 1 : 0) + (saved == 0 ? 2 : saved == 1 ? 4 : 32);
    });
  }

  // Every entry under the test's folder: owner, mode, and content or link
  // text.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder_.Path())) {
      const std::string path = entry.path().string();
      struct stat info;
      EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
      std::string& described = entries[path];
      described = std::to_string(info.st_uid) + " " +
                  std::to_string(info.st_mode) + " ";
      if (S_ISLNK(info.st_mode)) {
        described += std::filesystem::read_symlink(path).string();
      } else if (S_ISREG(info.st_mode)) {
        described += ReadFile(path);
      }
    }
    return entries;
  }

  // A folder made by the save for `runner`: theirs, mode 0700.
  void ExpectMadeFor(const std::string& path, Ids runner,
                     const std::string& name) {
    struct stat info;
    ASSERT_EQ(::lstat(path.c_str(), &info), 0) << name << ": " << path;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << name << ": " << path;
    EXPECT_EQ(info.st_uid, runner.uid) << name << ": " << path;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << name << ": " << path;
  }

  TempFolder folder_;
  Ids nobody_{};
  std::string shared_ = folder_.File("shared");
  std::string root_home_ = folder_.File("root-config");
  std::string nobody_home_ = folder_.File("nobody-config");
};

TEST_F(SettingsOwnFolders, APlantedLinkOrAnotherUsersFolderIsRefused) {
  const std::string planted = shared_ + "/config";
  struct Case {
    const char* name;
    Ids runner;
    std::function<void()> plant;
    std::string config_home;
  };
  const Case cases[] = {
      {"root; nobody's link to nobody's folder", kRoot,
       [&] { Link(nobody_home_, planted, nobody_); }, planted},
      {"root; nobody's link to root's folder", kRoot,
       [&] { Link(root_home_, planted, nobody_); }, planted},
      {"nobody; root's link to nobody's folder", nobody_,
       [&] { Link(nobody_home_, planted, kRoot); }, planted},
      {"nobody; root's link to root's folder", nobody_,
       [&] { Link(root_home_, planted, kRoot); }, planted},
      {"root; nobody's folder as the configuration home", kRoot, [] {},
       nobody_home_},
      {"nobody; root's folder as the configuration home", nobody_, [] {},
       root_home_},
      {"root; nobody's link as quillmark/", kRoot,
       [&] {
         MakeFolder(planted, kRoot, 0700);
         Link(nobody_home_ + "/quillmark", planted + "/quillmark", nobody_);
       },
       planted},
      {"root; nobody's folder as quillmark/", kRoot,
       [&] {
         MakeFolder(planted, kRoot, 0700);
         MakeFolder(planted + "/quillmark", nobody_, 0777);
         MakeSettingsFile(planted + "/quillmark/quillmark.INI", nobody_,
                          "SECRET-NOBODY");
       },
       planted},
      {"root; nobody's file in root's folders", kRoot,
       [&] {
         MakeFolder(planted, kRoot, 0700);
         MakeFolder(planted + "/quillmark", kRoot, 0700);
         MakeSettingsFile(planted + "/quillmark/quillmark.INI", nobody_,
                          "SECRET-NOBODY");
       },
       planted},
      {"nobody; root's file in nobody's folders", nobody_,
       [&] {
         MakeFolder(planted, nobody_, 0700);
         MakeFolder(planted + "/quillmark", nobody_, 0700);
         MakeSettingsFile(planted + "/quillmark/quillmark.INI", kRoot,
                          "SECRET-ROOT");
       },
       planted},
      {"root; a missing configuration home in nobody's folder", kRoot, [] {},
       nobody_home_ + "/config"},
  };
  for (const Case& c : cases) {
    MakeFolders();
    c.plant();
    const auto before = Snapshot();
    EXPECT_EQ(LoadAndSaveAs(c.runner, c.config_home), 4)
        << c.name << " (1: a secret shown, 2: saved)";
    EXPECT_TRUE(Snapshot() == before) << c.name << ": something changed";
  }
}

TEST_F(SettingsOwnFolders, MissingFoldersAreMadeForTheRunnerAlone) {
  const struct {
    const char* name;
    Ids runner;
  } cases[] = {{"root", kRoot}, {"nobody", nobody_}};
  MakeFolders();
  for (const auto& c : cases) {
    const std::string home = shared_ + "/" + c.name;
    EXPECT_EQ(LoadAndSaveAs(c.runner, home), 2) << c.name;
    ExpectMadeFor(home, c.runner, c.name);
    ExpectMadeFor(home + "/quillmark", c.runner, c.name);
    struct stat file;
    ASSERT_EQ(::lstat((home + "/quillmark/quillmark.INI").c_str(), &file), 0);
    EXPECT_EQ(file.st_uid, c.runner.uid) << c.name;
  }
}

// An installed program run without any home folder has no place for its
// settings: the load gives the defaults and the save says why it failed,
// naming no file.
TEST(SettingsStoreWithoutAPlace, ReadsNothingAndSaysWhyItCannotSave) {
  SettingsStore store(SettingsFile("", 2));
  EXPECT_EQ(store.ReadInteger("Setting", "FontSize", 10), 10);
  store.WriteInteger("Setting", "FontSize", 14);
  try {
    store.Commit();
    FAIL() << "the save succeeded";
  } catch (const UserError& error) {
    EXPECT_EQ(Cp932ToUtf8(error.what()),
              "設定ファイルを置く場所がありません（ホームフォルダーが見つかりま"
              "せん）");
  }
}

}  // namespace
}  // namespace quillmark
