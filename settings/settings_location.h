// Where the settings file lives for a running executable: beside a copy of
// the program kept in a folder of the user's own, else in the user's own
// configuration folder, so that an installed program never writes beside
// itself and one user's settings never reach another. No user interface and
// no Qt: the executable's path and the environment come in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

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
  SettingsFile load;  // the file the load reads
  SettingsFile save;  // the file the save writes
};

// The file beside the executable is SettingsPathFor(executable_path); the
// per-user file has the same name in UserSettingsFolder, and its two own
// folders (SettingsFile::own_folders), the configuration home and
// quillmark/, must be the user's.
//
// An installed program uses the per-user file alone, for the load and the
// save, never the file beside it, root included: the executable's folder is
// installed when it does not belong to the effective user, when its owner
// cannot be found out (stat fails: it is gone, or lies inside a folder the
// user may not search), or when it lies under /usr, /opt, /bin, /sbin,
// /lib, /lib32, /lib64 or /libx32, where a package or an administrator put
// it. Without a per-user folder it has no settings file: the load gives the
// defaults and the save fails.
//
// A copy in a folder of the user's own elsewhere is portable, whatever the
// folder's permission bits: the user may change them. The load reads the
// per-user file when it exists, else the one beside the executable. The
// save writes the per-user file when the executable's folder is not
// writable by this user (by the effective ids) or when the per-user file
// exists already (so the next load reads what the save wrote), else the
// file beside the executable. So a folder of the user's own that they may
// not read, search or write gives the defaults at the first load (the file
// beside cannot be read) and saves into the per-user file, which every
// later load reads. Without a per-user folder both are the file beside the
// executable.
//
// Touches no file.
SettingsLocation LocateSettings(std::string_view executable_path,
                                const EnvironmentLookup& environment);

}  // namespace quillmark
