// The settings file where the program has no file system of its own (the
// WebAssembly page): there is no settings file to read, and none can be
// written. The page keeps its settings as a text (SettingsStore::Text).

#include <string_view>

#include "settings/file_replace.h"

namespace quillmark {

FileContent ReadWholeFile(const SettingsFile& /*file*/) {
  return {FileContent::State::kMissing, {}};
}

bool ReplaceFileContent(const SettingsFile& /*file*/,
                        std::string_view /*content*/) {
  return false;
}

}  // namespace quillmark
