#include "cli/options.h"

#include <string_view>
#include <utility>

#include "text/cp932.h"
#include "version.h"

namespace quillmark {
namespace {

Encoding ParseEncoding(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "utf-8") return Encoding::kUtf8;
  if (lower == "cp932") return Encoding::kCp932;
  throw UsageError("unknown encoding '" + std::string(name) +
                   "' (use utf-8 or cp932)");
}

int ParseWidth(std::string_view text) {
  const std::optional<int> width = WidthFromText(text);
  if (!width) {
    throw UsageError("--width needs a whole number, not '" + std::string(text) +
                     "'");
  }
  return *width;
}

void ConvertTextsToCp932(SettingsRecord& chart) {
  chart.Material = Utf8ToCp932(chart.Material);
  chart.Unit = Utf8ToCp932(chart.Unit);
  chart.Scale = Utf8ToCp932(chart.Scale);
}

class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  bool Done() const { return next_ >= args_.size(); }
  const std::string& Take() { return args_[next_++]; }

  // The value of the option `name` just taken: the text after its "=", or
  // the next argument.
  std::string Value(std::string_view name,
                    const std::optional<std::string>& inline_value) {
    if (inline_value) return *inline_value;
    if (Done()) {
      throw UsageError("option '" + std::string(name) + "' needs an argument");
    }
    return Take();
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

void SetFile(CliOptions& options, const std::string& file) {
  if (options.File) {
    throw UsageError("only one FILE can be read, not both '" + *options.File +
                     "' and '" + file + "'");
  }
  options.File = file;
}

bool TakesValue(std::string_view name) {
  return name == "--material" || name == "--unit" || name == "--width" ||
         name == "--scale" || name == "--encoding";
}

void ApplyValueOption(CliOptions& options, std::string_view name,
                      std::string value) {
  SettingsRecord& chart = options.Chart;
  if (name == "--material") {
    chart.Material = std::move(value);
  } else if (name == "--unit") {
    chart.Unit = std::move(value);
  } else if (name == "--width") {
    chart.Width = ParseWidth(value);
  } else if (name == "--scale") {
    chart.Scale = std::move(value);
    chart.AutoScale = false;
  } else {
    options.Encoding = ParseEncoding(value);
    options.DetectInputEncoding = false;
  }
}

// False for a name that is no option of this program.
bool ApplyFlag(CliOptions& options, std::string_view name) {
  if (name == "--no-number") {
    options.Chart.WriteNum = false;
  } else if (name == "--with-unit") {
    options.Chart.WriteUnit = true;
  } else if (name == "--html") {
    options.Chart.AsHtml = true;
  } else if (name == "--help" || name == "-h") {
    options.Help = true;
  } else if (name == "--version") {
    options.Version = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

CliOptions ParseOptions(const std::vector<std::string>& args) {
  CliOptions options;
  ArgumentReader reader(args);
  bool options_ended = false;
  while (!reader.Done()) {
    const std::string& arg = reader.Take();
    if (options_ended || arg == "-" || !arg.starts_with('-')) {
      SetFile(options, arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const auto equals =
        arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> inline_value;
    if (equals != std::string::npos) inline_value = arg.substr(equals + 1);
    if (TakesValue(name)) {
      ApplyValueOption(options, name, reader.Value(name, inline_value));
    } else if (!ApplyFlag(options, name)) {
      throw UsageError("unknown option '" + name + "'");
    } else if (inline_value) {
      throw UsageError("option '" + name + "' takes no argument");
    } else if (options.Help || options.Version) {
      return options;
    }
  }
  if (options.Encoding == Encoding::kUtf8) ConvertTextsToCp932(options.Chart);
  return options;
}

namespace {

// The defaults the help names are those of a first run of the window.
std::string MakeUsageText() {
  const SettingsRecord defaults;
  return "Usage: quillmark-chart [OPTION]... [FILE]\n"
         "Draws a bar chart made of text from a table of labels and values "
         "read\n"
         "from FILE, or from standard input when FILE is absent or \"-\": "
         "one row\n"
         "per line, the label first and the value second, separated by a "
         "comma,\n"
         "a tab or spaces. The first 50 lines are drawn; later lines are "
         "checked\n"
         "and dropped.\n"
         "\n"
         "  --material TEXT   text each bar is made of (default \"" +
         defaults.Material +
         "\": open boxes)\n"
         "  --unit TEXT       unit written after each number (default \"" +
         defaults.Unit +
         "\")\n"
         "  --no-number       write no number after the bars\n"
         "  --with-unit       write the unit after each number\n"
         "  --width N         line width to fit, in half-width columns "
         "(default " +
         std::to_string(defaults.Width) +
         ");\n"
         "                    a wider one counts as " +
         std::to_string(kMaxWidth) + " (or " + std::to_string(kMinWidth) +
         ")\n"
         "  --scale TEXT      manual scale: value units per repetition of the\n"
         "                    material (default: fit the bars to the width)\n"
         "  --html            write each pair of spaces as \" &nbsp\" and a\n"
         "                    space that starts a line as \"&nbsp\"\n"
         "  --encoding NAME   encoding of the input, the option texts and the\n"
         "                    output: utf-8 or cp932; without it, the texts\n"
         "                    and the output are UTF-8 and the input is read\n"
         "                    as UTF-8 when it is valid UTF-8, else as cp932\n"
         "  -h, --help        show this help and exit\n"
         "      --version     show the version and exit\n"
         "\n"
         "Exit status: 0 when the chart is drawn, 1 when the table or the "
         "chart\n"
         "fails or FILE cannot be read, 2 for a command line that is not "
         "understood.\n";
}

}  // namespace

const std::string& UsageText() {
  static const std::string text = MakeUsageText();
  return text;
}

const std::string& VersionText() {
  static const std::string text =
      std::string("quillmark-chart ") + kVersion + "\n";
  return text;
}

}  // namespace quillmark
