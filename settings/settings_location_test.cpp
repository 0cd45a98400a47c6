// Where the settings live: beside the program, or in the user's own folder
// when the program's folder is not theirs to write.
#include "settings/settings_location.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "settings/settings.h"
#include "testsupport/temp_folder.h"

namespace quillmark {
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

TEST(SettingsLocation, AWritableProgramFolderHoldsTheFileUnlessTheUserHasOne) {
  TempFolder folder;
  const std::string program = folder.File("quillmark");
  const std::string beside = program + ".INI";
  const std::string own = folder.File("config/quillmark/quillmark.INI");
  const auto environment =
      EnvironmentOf({{"XDG_CONFIG_HOME", folder.File("config")}});

  SettingsLocation location = LocateSettings(program, environment);
  EXPECT_EQ(location.load, beside);
  EXPECT_EQ(location.save, beside);

  CreateFoldersAbove(own);
  WriteFile(own, "");
  location = LocateSettings(program, environment);
  EXPECT_EQ(location.load, own);
  EXPECT_EQ(location.save, own);
}

// The program installed for the whole system and run by an ordinary user:
// the file installed beside it gives the defaults, the user's saves go to
// their own folder and come back from there.
TEST(SettingsLocation, AnOrdinaryUserSavesIntoTheirOwnFolder) {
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
  const std::string system_file = program + ".INI";
  const std::string system_content =
      "[Table]\r\n1,0=system\r\n[Setting]\r\nFontSize=14\r\n";
  WriteFile(system_file, system_content);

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
    if (record.FontSize != 14 || table.TableCell(0, 1) != "system") {
      ::_exit(11);
    }
    record.FontSize = 16;
    table.TableCell(0, 1, "mine");
    CreateFoldersAbove(location.save);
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
      << "10: no user change, 11: system file not read, 12: save failed, "
         "13: the saved file not read back";

  EXPECT_EQ(ReadFile(system_file), system_content);
  const std::string own_folder = home + "/.config/quillmark";
  EXPECT_TRUE(std::filesystem::exists(own_folder + "/quillmark.INI"));
  for (const std::string& created : {home + "/.config", own_folder}) {
    struct stat info;
    ASSERT_EQ(::stat(created.c_str(), &info), 0) << created;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
    EXPECT_EQ(info.st_uid, nobody->pw_uid) << created;
  }
}

}  // namespace
}  // namespace quillmark
