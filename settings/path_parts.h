// The two parts of a file-system path that the settings code takes apart:
// the folder and the last name. Text only: no file is looked at, and no
// link followed.
#pragma once

#include <string>

namespace quillmark {

// The path without its last name: "a/b" for "a/b/c", "/" for "/c", and "."
// for a path with no folder part.
std::string FolderOf(const std::string& path);

// The last name of the path: "c" for "a/b/c", and empty for a path that ends
// with "/".
std::string NameOf(const std::string& path);

}  // namespace quillmark
