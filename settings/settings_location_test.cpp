// Where the settings live: in the user's own folder for an installed
// program, root included, and beside a portable copy in a folder of the
// user's own unless the user has a file of their own or cannot write there.
#include "settings/settings_location.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "settings/settings.h"
#include "settings/test_users.h"
#include "testsupport/temp_folder.h"

namespace quillmark {

void PrintTo(const SettingsFile& file, std::ostream* out) {
  *out << file.path << " (own folders: " << file.own_folders << ")";
}

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

using Variables = std::map<std::string, std::string>;

EnvironmentLookup EnvironmentOf(const Variables& variables) {
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

TEST(SettingsLocation, TheUserFolderFollowsTheEnvironment) {
  const passwd* entry = ::getpwuid(::geteuid());
  ASSERT_NE(entry, nullptr);
  const std::string from_passwd = entry->pw_dir + std::string("/.config");
  const struct {
    const char* name;
    Variables variables;
    std::string expected;
  } cases[] = {
      {"absolute XDG_CONFIG_HOME",
       {{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/h"}},
       "/x/conf/quillmark"},
      {"relative XDG_CONFIG_HOME",
       {{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/h"}},
       "/h/.config/quillmark"},
      {"empty XDG_CONFIG_HOME",
       {{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}},
       "/h/.config/quillmark"},
      {"HOME alone", {{"HOME", "/h"}}, "/h/.config/quillmark"},
      {"empty HOME", {{"HOME", ""}}, from_passwd + "/quillmark"},
      {"nothing set", {}, from_passwd + "/quillmark"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserSettingsFolder(EnvironmentOf(c.variables)), c.expected)
        << c.name;
  }
}

TEST(SettingsLocation, APortableCopyHoldsTheFileUnlessTheUserHasOne) {
  TempFolder folder;  // the running user's, under /tmp
  const std::string program = folder.File("quillmark");
  const std::string beside = program + ".INI";
  const SettingsFile own(folder.File("config/quillmark/quillmark.INI"), 2);
  const auto environment =
      EnvironmentOf({{"XDG_CONFIG_HOME", folder.File("config")}});

  SettingsLocation location = LocateSettings(program, environment);
  EXPECT_EQ(location.load, SettingsFile(beside));
  EXPECT_EQ(location.save, SettingsFile(beside));

  std::filesystem::create_directories(folder.File("config/quillmark"));
  WriteFile(own.path, "");
  location = LocateSettings(program, environment);
  EXPECT_EQ(location.load, own);
  EXPECT_EQ(location.save, own);
}

// A portable copy's folder the user took every permission away from is
// still theirs: the first load finds nothing it can read beside the
// program, the save goes to the per-user file, and the next load reads it.
TEST(SettingsLocation, AnUnreadableFolderOfTheUsersOwnIsAPortableCopys) {
  const auto nobody = test_users::NobodyWhenRoot();
  if (!nobody) GTEST_SKIP() << "needs root and the user nobody";
  TempFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const std::string program_folder = folder.File("program");
  const std::string config = folder.File("config");
  for (const std::string& made : {program_folder, config}) {
    ASSERT_TRUE(std::filesystem::create_directory(made));
    test_users::ChangeOwner(made, *nobody);
  }
  const std::string program = program_folder + "/quillmark";
  const SettingsFile own(config + "/quillmark/quillmark.INI", 2);
  ::chmod(program_folder.c_str(), 0000);

  const int status = test_users::InChild([&] {
    if (!test_users::BecomeUser(*nobody)) return 10;
    const auto environment = EnvironmentOf({{"XDG_CONFIG_HOME", config}});
    SettingsLocation location = LocateSettings(program, environment);
    if (!(location.load == SettingsFile(program + ".INI")) ||
        !(location.save == own)) {
      return 11;
    }
    DataTable table;
    table.TableCell(0, 1, "mine");
    try {
      SaveSettings(location.save, table, SettingsRecord{});
    } catch (...) {
      return 12;
    }
    location = LocateSettings(program, environment);
    DataTable again;
    LoadSettings(location.load, again, "");
    return location.load == own && again.TableCell(0, 1) == "mine" ? 0 : 13;
  });
  ::chmod(program_folder.c_str(), 0755);
  EXPECT_EQ(status, 0) << "10: no user change, 11: not a portable copy's "
                          "files, 12: save failed, 13: the saved file not "
                          "read back";
}

// Root's own program folders: root could write beside the program, and a
// save there would hand root's table to every user of the program.
TEST(SettingsLocation, AnInstalledProgramUsesThePerUserFileEvenForRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  TempFolder config;
  const auto environment = EnvironmentOf({{"XDG_CONFIG_HOME", config.Path()}});
  const SettingsFile own(config.File("quillmark/quillmark.INI"), 2);
  for (const char* folder : {"/usr/bin", "/usr/lib", "/usr/local/bin", "/bin",
                             "/sbin", "/lib", "/lib64", "/opt"}) {
    struct stat info;
    if (::stat(folder, &info) != 0) continue;
    ASSERT_EQ(info.st_uid, 0u) << folder;
    const SettingsLocation location =
        LocateSettings(std::string(folder) + "/quillmark", environment);
    EXPECT_EQ(location.load, own) << folder;
    ASSERT_EQ(location.save, own) << folder;
  }

  const SettingsLocation location =
      LocateSettings("/usr/bin/quillmark", environment);
  DataTable table;
  table.TableCell(0, 1, "root's");
  SaveSettings(location.save, table, SettingsRecord{});
  DataTable loaded;
  LoadSettings(location.load, loaded, "");
  EXPECT_EQ(loaded.TableCell(0, 1), "root's");
  EXPECT_FALSE(std::filesystem::exists("/usr/bin/quillmark.INI"));
  struct stat created;
  ASSERT_EQ(::stat(config.File("quillmark").c_str(), &created), 0);
  EXPECT_EQ(created.st_mode & 07777, 0700u);
}

// The program installed by root for every user, with root's table beside
// it: an ordinary user starts from the defaults, never sees root's table,
// and saves into and loads from their own folder.
TEST(SettingsLocation, AnOrdinaryUserNeverSeesTheFileBesideAnInstalledProgram) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) {
    GTEST_SKIP() << "needs root and the user nobody";
  }
  TempFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const std::string program_folder = folder.File("lib");
  const std::string home = folder.File("home");
  ASSERT_TRUE(std::filesystem::create_directory(program_folder));
  ASSERT_TRUE(std::filesystem::create_directory(home));
  ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const std::string program = program_folder + "/quillmark";
  const std::string root_file = program + ".INI";
  const std::string root_content =
      "[Table]\r\n1,0=SECRET-ROOT\r\n[Setting]\r\nFontSize=14\r\n";
  WriteFile(root_file, root_content);
  ::chmod(root_file.c_str(), 0644);

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 ||
        ::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
        ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0) {
      ::_exit(10);
    }
    const auto environment = EnvironmentOf({{"HOME", home}});
    SettingsLocation location = LocateSettings(program, environment);
    DataTable table;
    SettingsRecord record = LoadSettings(location.load, table, "");
    if (record.FontSize != 10 || !table.TableCell(0, 1).empty()) ::_exit(11);
    record.FontSize = 16;
    table.TableCell(0, 1, "mine");
    try {
      SaveSettings(location.save, table, record);
    } catch (...) {
      ::_exit(12);
    }
    location = LocateSettings(program, environment);
    DataTable again;
    record = LoadSettings(location.load, again, "");
    ::_exit(record.FontSize == 16 && again.TableCell(0, 1) == "mine" ? 0 : 13);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: no user change, 11: root's file read, 12: save failed, "
         "13: the saved file not read back";

  EXPECT_EQ(ReadFile(root_file), root_content);
  const std::string own_folder = home + "/.config/quillmark";
  const std::string own_file = own_folder + "/quillmark.INI";
  EXPECT_EQ(ReadFile(own_file).find("SECRET"), std::string::npos);
  for (const std::string& created : {home + "/.config", own_folder, own_file}) {
    struct stat info;
    ASSERT_EQ(::stat(created.c_str(), &info), 0) << created;
    EXPECT_EQ(info.st_uid, nobody->pw_uid) << created;
    if (created != own_file) {
      EXPECT_EQ(info.st_mode & 07777, 0700u) << created;
    }
  }
}

}  // namespace
}  // namespace quillmark
