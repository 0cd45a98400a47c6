#include "cli/run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>

#include "cli/options.h"
#include "export/export.h"
#include "session/session.h"
#include "text/cp932.h"
#include "text/error_display.h"
#include "text/lines.h"
#include "text/text_file.h"
#include "text/user_error.h"
#include "text/utf8.h"

namespace quillmark {
namespace {

constexpr const char* kProgram = "quillmark-chart";

// The stream up to one byte beyond kMaxInputBytes, so that a larger input
// is recognised without being held; nothing when reading fails (errno then
// says why).
std::optional<std::string> ReadAll(std::istream& in) {
  std::string data;
  char buffer[1 << 16];
  while (data.size() <= kMaxInputBytes) {
    in.read(buffer, static_cast<std::streamsize>(std::min(
                        sizeof buffer, kMaxInputBytes + 1 - data.size())));
    data.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) return std::nullopt;
  return data;
}

bool WriteOut(std::ostream& out, std::string_view text, std::ostream& err) {
  errno = 0;
  if (out.write(text.data(), static_cast<std::streamsize>(text.size()))
          .flush()) {
    return true;
  }
  err << kProgram << ": cannot write to standard output";
  if (errno != 0) err << ": " << std::strerror(errno);
  err << '\n';
  return false;
}

// The input as code page 932, without a UTF-8 byte order mark.
std::string InputToCp932(std::string_view input, Encoding encoding) {
  if (encoding == Encoding::kCp932) return std::string(input);
  return Utf8ToCp932(WithoutByteOrderMark(input));
}

std::string Cp932ToOutput(std::string_view cp932, Encoding encoding) {
  return encoding == Encoding::kCp932 ? std::string(cp932) : Cp932ToUtf8(cp932);
}

// A message as the window's message box shows it: one too long for a screen
// is cut down by ShortenForDisplay. One of at most kMaxShownCharacters bytes
// has no more characters than that, and keeps its bytes as they are.
std::string MessageToOutput(std::string_view cp932, Encoding encoding) {
  if (cp932.size() <= kMaxShownCharacters) {
    return Cp932ToOutput(cp932, encoding);
  }
  const std::string shown = ShortenForDisplay(Cp932ToUtf8(cp932));
  return encoding == Encoding::kCp932 ? Utf8ToCp932(shown) : shown;
}

int Draw(std::string_view input, const CliOptions& options, std::ostream& out,
         std::ostream& err) {
  auto fail = [&](std::string_view cp932_message) {
    err << MessageToOutput(cp932_message, options.Encoding) << '\n';
    return kExitFailure;
  };
  Session session;
  session.SetOptions(options.Chart);
  // As in the window: a field too long for a chart line is an error, shown
  // with the full stop; a text that fills no table gives the paste's notice,
  // shown as it is.
  std::optional<std::string> notice;
  try {
    notice = session.Paste(InputToCp932(input, options.Encoding));
  } catch (const UserError& e) {
    return fail(WithFullStop(e.what()));
  }
  if (notice) return fail(*notice);
  std::string chart;
  try {
    // A chart has at least its empty line and the legend; as in any text
    // file, its last line ends too.
    chart = JoinLines(session.Render(), "\n");
    chart += '\n';
  } catch (const UserError& e) {
    return fail(WithFullStop(e.what()));
  }
  if (options.Chart.AsHtml) chart = ReplaceSpacePairs(chart);
  return WriteOut(out, Cp932ToOutput(chart, options.Encoding), err)
             ? kExitSuccess
             : kExitFailure;
}

std::optional<std::string> ReadInput(const CliOptions& options,
                                     std::istream& in, std::ostream& err) {
  const bool from_file = options.File && *options.File != "-";
  errno = 0;
  std::ifstream file;
  // A folder opens as a file and fails at the first read; but libc++ (the
  // WebAssembly build's library) reports no read error, and the folder
  // would read as empty there. So it is refused before, with the error the
  // read would give.
  if (std::error_code error;
      from_file && std::filesystem::is_directory(*options.File, error)) {
    errno = EISDIR;
  } else if (from_file) {
    file.open(*options.File, std::ios::binary);
  }
  std::optional<std::string> input;
  if (!from_file || file.is_open()) input = ReadAll(from_file ? file : in);
  if (input && input->size() > kMaxInputBytes) {
    err << kProgram << ": input is larger than " << InputLimitText() << '\n';
    return std::nullopt;
  }
  // The paste would end the text at a NUL byte and drop the rest unseen.
  if (const std::size_t nul = input ? input->find('\0') : std::string::npos;
      nul != std::string::npos) {
    err << kProgram << ": the input holds a NUL byte on line "
        << LineNumberAt(*input, nul) << '\n';
    return std::nullopt;
  }
  if (!input) {
    const std::string name =
        from_file ? "'" + *options.File + "'" : "standard input";
    err << kProgram << ": cannot read " << name;
    if (errno != 0) err << ": " << std::strerror(errno);
    err << '\n';
  }
  return input;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err) {
  CliOptions options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.what() << "\n\n" << UsageText();
    return kExitUsage;
  }
  if (options.Help || options.Version) {
    return WriteOut(out, options.Help ? UsageText() : VersionText(), err)
               ? kExitSuccess
               : kExitFailure;
  }
  const std::optional<std::string> input = ReadInput(options, in, err);
  if (!input) return kExitFailure;
  return Draw(*input, options, out, err);
}

}  // namespace quillmark
