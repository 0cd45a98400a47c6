// Names a settings file: its path, and how many of the folders right above
// it are the user's own settings folders, which the load and the save
// refuse to reach through anything another user could have planted.
// A value only: it touches no file.
#pragma once

#include <string>
#include <utility>

namespace quillmark {

struct SettingsFile {
  // A path alone names a file whose folders are the user's own choice, as
  // the file beside the executable is; so a path converts to one.
  SettingsFile(std::string file_path, int own_folder_count = 0)
      : path(std::move(file_path)), own_folders(own_folder_count) {}

  // The path as given; the save's failure message shows it.
  std::string path;
  // How many folders right above the file must each be a real folder (not a
  // symbolic link) owned by the running user (the effective user id); the
  // save creates the missing ones (settings/file_replace.h). The per-user
  // file has two: the configuration home and quillmark/ inside it.
  int own_folders;

  friend bool operator==(const SettingsFile&, const SettingsFile&) = default;
};

}  // namespace quillmark
