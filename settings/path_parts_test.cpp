// Taking a path apart as the own folders of the per-user file need it: an
// XDG_CONFIG_HOME that ends with "/" gives a doubled slash, which must not
// count as a folder of its own.
#include "settings/path_parts.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(PathParts, SplitsOffTheLastName) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/home/u/.config/quillmark", "/home/u/.config", "quillmark"},
      {"/x/conf//quillmark", "/x/conf", "quillmark"},
      {"/quillmark.INI", "/", "quillmark.INI"},
      {"quillmark.INI", ".", "quillmark.INI"},
      {"elsewhere/target.INI", "elsewhere", "target.INI"},
      {"/x/conf/", "/x/conf", ""},
      {"", ".", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(NameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace quillmark
