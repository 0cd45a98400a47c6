#include "help/help_page.h"

#include <charconv>
#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>

#include "chart/messages.h"
#include "session/outcome.h"
#include "settings/file_replace.h"
#include "settings/settings.h"
#include "table/paste_text.h"
#include "text/cp932.h"
#include "text/text_file.h"
#include "text/utf8.h"

namespace quillmark {
namespace {

constexpr std::string_view kOpen = "{{";
constexpr std::string_view kClose = "}}";

[[noreturn]] void Refuse(std::string_view fault, std::string_view what) {
  throw std::invalid_argument(std::string(fault) + ": " + std::string(what));
}

using Arguments = std::vector<std::string>;

std::size_t LineNumber(const std::string& text) {
  std::size_t line = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), line);
  if (error != std::errc() || end != text.data() + text.size() || line == 0) {
    Refuse("not a line number", text);
  }
  return line;
}

std::string Error(std::string_view cp932) {
  return Cp932ToUtf8(Outcome::Error(cp932).Message());
}

std::string Notice(std::string_view cp932) {
  return Cp932ToUtf8(Outcome::Notice(cp932, false).Message());
}

std::string ReplacedNotice(std::string_view utf8) {
  std::u32string characters;
  while (!utf8.empty()) {
    const Utf8Char character = DecodeUtf8(utf8);
    if (character.length == 0) Refuse("not UTF-8", utf8);
    characters += character.code_point;
    utf8.remove_prefix(character.length);
  }
  return Outcome::Done(true).Replacing(characters).ReplacedNotice();
}

struct MessageMaker {
  std::size_t arguments;
  std::function<std::string(const Arguments&)> make;
};

const std::map<std::string, MessageMaker, std::less<>>& MessageMakers() {
  static const std::map<std::string, MessageMaker, std::less<>> makers = {
      {"not-a-number",
       {1,
        [](const Arguments& a) {
          return Error(NotANumberMessage(Utf8ToCp932(a[0])));
        }}},
      {"overflow",
       {0, [](const Arguments&) { return Error(OverflowMessage()); }}},
      {"zero-divide",
       {0, [](const Arguments&) { return Error(ZeroDivideMessage()); }}},
      {"invalid-operation",
       {0, [](const Arguments&) { return Error(InvalidOperationMessage()); }}},
      {"paste-failure",
       {0, [](const Arguments&) { return Notice(PasteFailureMessage()); }}},
      {"field-too-long",
       {1,
        [](const Arguments& a) {
          return Error(FieldTooLongMessage(LineNumber(a[0])));
        }}},
      {"folder",
       {1, [](const Arguments& a) { return Error(FolderMessage(a[0])); }}},
      {"unreadable",
       {1, [](const Arguments& a) { return Error(UnreadableMessage(a[0])); }}},
      {"not-a-file",
       {1, [](const Arguments& a) { return Error(NotAFileMessage(a[0])); }}},
      {"file-too-large",
       {1,
        [](const Arguments& a) {
          return Error(TooLargeMessage(FileSubject(a[0]), kMaxInputBytes));
        }}},
      {"empty-file",
       {1, [](const Arguments& a) { return Error(EmptyFileMessage(a[0])); }}},
      {"nul-byte",
       {2,
        [](const Arguments& a) {
          return Error(NulByteMessage(FileSubject(a[0]), LineNumber(a[1])));
        }}},
      {"utf-16",
       {1, [](const Arguments& a) { return Error(Utf16FileMessage(a[0])); }}},
      {"one-file-at-a-time",
       {0, [](const Arguments&) { return Error(OneFileAtATimeMessage()); }}},
      {"cannot-write",
       {1, [](const Arguments& a) { return Error(CannotWriteMessage(a[0])); }}},
      {"settings-too-large",
       {1,
        [](const Arguments& a) {
          return Error(TooLargeMessage(FileSubject(a[0]), kMaxFileBytes));
        }}},
      {"replaced",
       {1, [](const Arguments& a) { return ReplacedNotice(a[0]); }}},
  };
  return makers;
}

std::string EscapedHtml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The directive's words: its body split at each space.
std::vector<std::string> Words(std::string_view body) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t space; (space = body.find(' ', start)) != body.npos;) {
    words.emplace_back(body.substr(start, space - start));
    start = space + 1;
  }
  words.emplace_back(body.substr(start));
  return words;
}

// Calls `visit` with each directive's body and its place in `text` (from
// its "{{" to its "}}" included), and `copy` with the text between them.
void ForEachDirective(
    std::string_view text,
    const std::function<void(std::string_view body, std::size_t begin,
                             std::size_t end)>& visit,
    const std::function<void(std::string_view between)>& copy) {
  std::size_t done = 0;
  for (std::size_t open; (open = text.find(kOpen, done)) != text.npos;) {
    const std::size_t close = text.find(kClose, open + kOpen.size());
    if (close == text.npos)
      Refuse("directive not closed", text.substr(open, 40));
    copy(text.substr(done, open - done));
    const std::size_t end = close + kClose.size();
    visit(text.substr(open + kOpen.size(), close - open - kOpen.size()), open,
          end);
    done = end;
  }
  copy(text.substr(done));
}

std::string_view PartName(FrontEnd front_end) {
  return front_end == FrontEnd::kWindow ? "window" : "page";
}

// The text for `front_end`: the other front end's parts dropped, every part
// directive gone, the other directives left as they are.
std::string KeptFor(std::string_view source, FrontEnd front_end) {
  std::string kept;
  std::string open_part;
  std::size_t skip_to = 0;  // a directive's line ending goes with it
  ForEachDirective(
      source,
      [&](std::string_view body, std::size_t begin, std::size_t end) {
        const bool closing = body.starts_with('/');
        const std::string_view part = closing ? body.substr(1) : body;
        if (part != "window" && part != "page") {
          if (open_part.empty() || open_part == PartName(front_end)) {
            kept.append(source.substr(begin, end - begin));
          }
          return;
        }
        if (closing != !open_part.empty() || (closing && part != open_part)) {
          Refuse("part not opened or inside another", body);
        }
        open_part = closing ? std::string() : std::string(part);
        const bool alone = (begin == 0 || source[begin - 1] == '\n') &&
                           end < source.size() && source[end] == '\n';
        if (alone) skip_to = end + 1;
      },
      [&](std::string_view between) {
        const std::size_t at = between.data() - source.data();
        if (at < skip_to) between.remove_prefix(skip_to - at);
        if (open_part.empty() || open_part == PartName(front_end)) {
          kept.append(between);
        }
      });
  if (!open_part.empty()) Refuse("part not closed", open_part);
  return kept;
}

// The chapter of each id in `page`: the count of "<h2" before it.
std::map<std::string, int, std::less<>> ChaptersOfIds(std::string_view page) {
  constexpr std::string_view kHeading = "<h2";
  constexpr std::string_view kId = " id=\"";
  std::map<std::string, int, std::less<>> chapters;
  int chapter = 0;
  std::size_t at = 0;
  while (true) {
    const std::size_t heading = page.find(kHeading, at);
    const std::size_t id = page.find(kId, at);
    if (heading == page.npos && id == page.npos) break;
    if (heading < id) {
      ++chapter;
      at = heading + kHeading.size();
      continue;
    }
    const std::size_t name_start = id + kId.size();
    const std::size_t name_end = page.find('"', name_start);
    if (name_end == page.npos) Refuse("id not closed", page.substr(id, 40));
    const std::string_view name =
        page.substr(name_start, name_end - name_start);
    if (!chapters.emplace(name, chapter).second) Refuse("id given twice", name);
    at = name_end;
  }
  return chapters;
}

}  // namespace

std::string HelpMessage(std::string_view name, const Arguments& arguments) {
  const auto maker = MessageMakers().find(name);
  if (maker == MessageMakers().end()) Refuse("no such message", name);
  if (arguments.size() != maker->second.arguments) {
    Refuse("wrong number of arguments to message", name);
  }
  return maker->second.make(arguments);
}

std::string MakeHelpPage(std::string_view source, FrontEnd front_end) {
  const std::string kept = KeptFor(source, front_end);
  const auto chapters = ChaptersOfIds(kept);
  std::string page;
  ForEachDirective(
      kept,
      [&](std::string_view body, std::size_t, std::size_t) {
        std::vector<std::string> words = Words(body);
        const std::string kind = words.front();
        words.erase(words.begin());
        if (kind == "chapter" && words.size() == 1) {
          const auto chapter = chapters.find(words.front());
          if (chapter == chapters.end() || chapter->second == 0) {
            Refuse("no chapter holds the id", words.front());
          }
          page += std::to_string(chapter->second);
        } else if (kind == "message" && !words.empty()) {
          const std::string name = words.front();
          words.erase(words.begin());
          page += EscapedHtml(HelpMessage(name, words));
        } else {
          Refuse("unknown directive", body);
        }
      },
      [&](std::string_view between) { page.append(between); });
  return page;
}

}  // namespace quillmark
