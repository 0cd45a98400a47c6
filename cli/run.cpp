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
#include "session/session.h"
#include "text/cp932.h"
#include "text/error_display.h"
#include "text/text_file.h"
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

// A line of the program's own on the error output, cut down as the
// window's message box cuts a message too long for a screen, so that a
// huge argument or file name quoted in it still gives a line that fits.
void Say(std::ostream& err, const std::string& line) {
  err << ShortenForDisplay(line) << '\n';
}

bool WriteOut(std::ostream& out, std::string_view text, std::ostream& err) {
  errno = 0;
  if (out.write(text.data(), static_cast<std::streamsize>(text.size()))
          .flush()) {
    return true;
  }
  std::string line =
      std::string(kProgram) + ": cannot write to standard output";
  if (errno != 0) line += std::string(": ") + std::strerror(errno);
  Say(err, line);
  return false;
}

std::string Cp932ToOutput(std::string_view cp932, Encoding encoding) {
  return encoding == Encoding::kCp932 ? std::string(cp932) : Cp932ToUtf8(cp932);
}

// The input pasted into the session: read as a dropped file is read unless
// an encoding was given. A UTF-8 byte order mark is dropped.
Outcome Pasted(Session& session, std::string_view input,
               const CliOptions& options) {
  if (options.DetectInputEncoding) return session.PasteFile(input);
  if (options.Encoding == Encoding::kCp932) return session.Paste(input);
  return session.Paste(Utf8ToCp932(WithoutByteOrderMark(input)));
}

// As in the window: a refusal or a failure of the chart is an error, shown
// with the full stop; a text that fills no table gives the paste's notice,
// shown as it is; either is cut down when too long for a screen. The
// characters the input had no code page 932 form for are not named: the
// chart shows them as "?".
int Draw(std::string_view input, const CliOptions& options, std::ostream& out,
         std::ostream& err) {
  auto fail = [&](const Outcome& outcome) {
    err << Cp932ToOutput(outcome.Message(), options.Encoding) << '\n';
    return kExitFailure;
  };
  Session session;
  session.SetOptions(options.Chart);
  if (Outcome pasted = Pasted(session, input, options);
      pasted.Kind() != OutcomeKind::kDone) {
    return fail(pasted);
  }
  if (Outcome drawn = session.Draw(); drawn.Kind() != OutcomeKind::kDone) {
    return fail(drawn);
  }
  return WriteOut(out, Cp932ToOutput(session.ChartOutput(), options.Encoding),
                  err)
             ? kExitSuccess
             : kExitFailure;
}

// The input, FILE's or standard input's, checked as a dropped file's bytes
// are (InputRefusal); nothing when it cannot be read or is refused, the
// error output saying why.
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
  if (!input) {
    std::string line =
        std::string(kProgram) + ": cannot read " +
        (from_file ? "'" + *options.File + "'" : "standard input");
    if (errno != 0) line += std::string(": ") + std::strerror(errno);
    Say(err, line);
    return std::nullopt;
  }
  const std::string subject =
      from_file ? FileSubject(*options.File) : StandardInputSubject();
  if (const std::optional<std::string> refusal =
          InputRefusal(subject, *input)) {
    err << Cp932ToOutput(Outcome::Error(*refusal).Message(), options.Encoding)
        << '\n';
    return std::nullopt;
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
    Say(err, std::string(kProgram) + ": " + e.what());
    err << '\n' << UsageText();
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
