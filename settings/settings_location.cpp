#include "settings/settings_location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "settings/path_parts.h"
#include "settings/settings.h"

namespace quillmark {
namespace {

constexpr const char* kProgramFolder = "/quillmark";
// The configuration home and quillmark/ inside it.
constexpr int kUserOwnFolders = 2;

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string HomeFolder(const EnvironmentLookup& environment) {
  if (const char* home = environment("HOME"); IsSet(home)) return home;
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && IsSet(entry->pw_dir) ? entry->pw_dir : "";
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsWritableFolder(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether `folder` lies where packages and administrators install programs
// for everyone.
bool IsUnderSystemPrefix(const std::string& folder) {
  static constexpr std::string_view kSystemFolders[] = {
      "usr", "opt", "bin", "sbin", "lib", "lib32", "lib64", "libx32"};
  std::error_code no_working_folder;
  const std::filesystem::path relative =
      std::filesystem::absolute(folder, no_working_folder).relative_path();
  if (relative.empty()) return false;
  const std::string top = relative.begin()->string();
  return std::find(std::begin(kSystemFolders), std::end(kSystemFolders), top) !=
         std::end(kSystemFolders);
}

bool IsInstalledProgramFolder(const std::string& folder) {
  struct stat info;
  return ::stat(folder.c_str(), &info) != 0 || info.st_uid != ::geteuid() ||
         IsUnderSystemPrefix(folder);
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
  const SettingsFile own(
      user_folder.empty() ? "" : user_folder + "/" + NameOf(beside),
      kUserOwnFolders);
  if (IsInstalledProgramFolder(FolderOf(beside))) return {own, own};
  if (user_folder.empty()) return {beside, beside};
  if (Exists(own.path)) return {own, own};
  return {beside, IsWritableFolder(FolderOf(beside)) ? beside : own};
}

}  // namespace quillmark
