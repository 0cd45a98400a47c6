// The command line of quillmark-chart, the program that draws the chart of
// a pasted table on a terminal.
//
// Parsing only: it reads no file and writes nothing.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace quillmark {

enum class Encoding { kUtf8, kCp932 };

struct CliOptions {
  // The options the window would hold: Material, Unit and Scale already in
  // code page 932, AsHtml for the HTML-safe spaces. The font is not used.
  SettingsRecord Chart;
  // The encoding of the option texts and the output, and of the input when
  // it was given.
  quillmark::Encoding Encoding = quillmark::Encoding::kUtf8;
  // No encoding was given: the input is read as a dropped file is, as UTF-8
  // when it is well-formed UTF-8 and as code page 932 otherwise.
  bool DetectInputEncoding = true;
  bool Help = false;
  bool Version = false;
  std::optional<std::string> File;  // standard input when absent
};

// A command line that cannot be obeyed; the message names the fault.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. "--name VALUE" and
// "--name=VALUE" are the same; the value may start with "-". "--" ends the
// options, and "-" names standard input. When an option comes twice, the last
// one counts. "--help" and "--version" stop the parse at once. Texts given in
// UTF-8 are converted to code page 932 (what has no form there becomes "?").
// The width is read as the window's field reads it (WidthFromText: a whole
// number, cut to the widths the window takes). Throws UsageError.
CliOptions ParseOptions(const std::vector<std::string>& args);

// The help text: the synopsis, every option and the exit statuses. ASCII.
const std::string& UsageText();

// What "--version" prints: the program's name and the project's version, as
// GNU tools do ("quillmark-chart" and the version). ASCII.
const std::string& VersionText();

}  // namespace quillmark
