// Where the settings file lives for a running executable: beside it, or in
// the user's own configuration folder when the program's folder cannot be
// written by this user (a program installed for the whole system). No user
// interface and no Qt: the executable's path and the environment come in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmark {

// An environment variable's value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The per-user folder of the settings: "$XDG_CONFIG_HOME/quillmark", where
// a relative or empty XDG_CONFIG_HOME counts as unset; else
// "$HOME/.config/quillmark", with the home folder of the passwd entry of
// the effective user when HOME is unset or empty. Empty when there is no
// home folder either.
std::string UserSettingsFolder(const EnvironmentLookup& environment);

struct SettingsLocation {
  std::string load;  // the file the load reads
  std::string save;  // the file the save writes
};

// The file beside the executable is SettingsPathFor(executable_path); the
// per-user file has the same name in UserSettingsFolder. The load reads the
// per-user file when it exists, else the one beside the executable, so a
// file installed with the program serves as the defaults. The save writes
// the per-user file when the executable's folder is not writable by this
// user (by the effective ids) or when the per-user file exists already (so
// the next load reads what the save wrote), else the file beside the
// executable. Without a per-user folder both are the file beside the
// executable. Touches no file.
SettingsLocation LocateSettings(std::string_view executable_path,
                                const EnvironmentLookup& environment);

// Creates the missing folders above the file at `path`, each with mode 0700
// (less the umask). A failure is left to the save, which then reports the
// file as not writable.
void CreateFoldersAbove(const std::string& path);

}  // namespace quillmark
