#include "settings/settings_location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "settings/settings.h"

namespace quillmark {
namespace {

constexpr const char* kProgramFolder = "/quillmark";

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string HomeFolder(const EnvironmentLookup& environment) {
  if (const char* home = environment("HOME"); IsSet(home)) return home;
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && IsSet(entry->pw_dir) ? entry->pw_dir : "";
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename();
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsWritableFolder(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

std::string UserSettingsFolder(const EnvironmentLookup& environment) {
  // Only an absolute XDG_CONFIG_HOME counts: a relative one would depend on
  // the folder the program was started in.
  if (const char* config = environment("XDG_CONFIG_HOME");
      IsSet(config) && config[0] == '/') {
    return config + std::string(kProgramFolder);
  }
  const std::string home = HomeFolder(environment);
  return home.empty() ? "" : home + "/.config" + kProgramFolder;
}

SettingsLocation LocateSettings(std::string_view executable_path,
                                const EnvironmentLookup& environment) {
  const std::string beside = SettingsPathFor(executable_path);
  const std::string user_folder = UserSettingsFolder(environment);
  if (user_folder.empty()) return {beside, beside};
  const std::string own = user_folder + "/" + NameOf(beside);
  if (Exists(own)) return {own, own};
  return {beside, IsWritableFolder(FolderOf(beside)) ? beside : own};
}

void CreateFoldersAbove(const std::string& path) {
  const std::filesystem::path folder =
      std::filesystem::path(path).parent_path();
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    ::mkdir(partial.c_str(), 0700);  // an existing folder is left as it is
  }
}

}  // namespace quillmark
