#include "table/html_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "table/html_scan.h"
#include "text/cp932.h"

namespace quillmark {
namespace {

using html_scan::NameIs;
using html_scan::Token;

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kBeyondUnicode = 0x110000;

bool IsAsciiSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The spaces a browser collapses, and the no-break space, which a cell of
// the data table has no use for.
bool IsCollapsibleSpace(char32_t c) {
  return IsAsciiSpace(c) || c == kNoBreakSpace;
}

template <std::size_t N>
bool NameIsOneOf(std::string_view name,
                 const std::array<std::string_view, N>& lower_names) {
  for (std::string_view lower_name : lower_names) {
    if (NameIs(name, lower_name)) return true;
  }
  return false;
}

// Elements that start a line of their own where a browser shows them; at
// their edges a cell's words stay apart.
constexpr std::array<std::string_view, 37> kLineBreakingElements = {
    "br",         "p",      "div",    "li",  "ul",      "ol",      "dl",
    "dt",         "dd",     "h1",     "h2",  "h3",      "h4",      "h5",
    "h6",         "table",  "tr",     "td",  "th",      "caption", "thead",
    "tbody",      "tfoot",  "pre",    "hr",  "address", "section", "article",
    "blockquote", "header", "footer", "nav", "aside",   "main",    "figure",
    "figcaption", "center"};

// Elements that close the open row of the table: what follows them is no
// cell of that row.
constexpr std::array<std::string_view, 6> kRowClosingElements = {
    "caption", "colgroup", "col", "thead", "tbody", "tfoot"};

struct NamedReference {
  std::string_view name;
  char32_t character;
};

// The named references that tables of labels and numbers use; HTML reads the
// four upper-case spellings too.
constexpr std::array<NamedReference, 16> kNamedReferences = {{
    {"amp", U'&'},
    {"AMP", U'&'},
    {"lt", U'<'},
    {"LT", U'<'},
    {"gt", U'>'},
    {"GT", U'>'},
    {"quot", U'"'},
    {"QUOT", U'"'},
    {"apos", U'\''},
    {"nbsp", kNoBreakSpace},
    {"yen", U'\u00A5'},
    {"minus", U'\u2212'},
    {"times", U'\u00D7'},
    {"divide", U'\u00F7'},
    {"plusmn", U'\u00B1'},
    {"deg", U'\u00B0'},
}};
constexpr std::size_t kLongestReferenceName = 6;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiAlphanumeric(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigitValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A character reference read: the character, or '?' for a number that names
// none, and the length of the reference in the text.
struct Reference {
  char32_t character;
  std::size_t length;
};

// "&#" digits or "&#x" hex digits, the ";" optional. A huge number stops
// growing once it is beyond Unicode, so the digits are read in one pass.
std::optional<Reference> ReadNumericReference(std::string_view text) {
  const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
  const int base = hex ? 16 : 10;
  std::size_t pos = hex ? 3 : 2;
  const std::size_t first_digit = pos;
  char32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = HexDigitValue(text[pos]);
    if (digit < 0 || digit >= base) break;
    if (value < kBeyondUnicode) {
      value =
          value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
    }
  }
  if (pos == first_digit) return std::nullopt;
  if (pos < text.size() && text[pos] == ';') ++pos;
  const bool names_a_character = value != 0 && value < kBeyondUnicode &&
                                 (value < 0xD800 || value > 0xDFFF);
  return Reference{names_a_character ? value : U'?', pos};
}

// "&" name ";" for a name of kNamedReferences.
std::optional<Reference> ReadNamedReference(std::string_view text) {
  std::size_t end = 1;
  while (end < text.size() && end <= kLongestReferenceName &&
         IsAsciiAlphanumeric(text[end])) {
    ++end;
  }
  if (end >= text.size() || text[end] != ';') return std::nullopt;
  const std::string_view name = text.substr(1, end - 1);
  for (const NamedReference& reference : kNamedReferences) {
    if (reference.name == name) return Reference{reference.character, end + 1};
  }
  return std::nullopt;
}

// The reference at the start of `text`, which starts with "&"; none when the
// "&" is only an ampersand.
std::optional<Reference> ReadReference(std::string_view text) {
  return text.starts_with("&#") ? ReadNumericReference(text)
                                : ReadNamedReference(text);
}

void AppendUtf8(std::string& out, char32_t c) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xC0 | (c >> 6));
    out += byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  } else {
    out += byte(0xF0 | (c >> 18));
    out += byte(0x80 | ((c >> 12) & 0x3F));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
}

// The first reading of a table: how many rows it has and how many bytes of
// UTF-8 its texts take, so that the second can make room for exactly that.
class TextCount {
 public:
  void Append(std::string_view utf8) { bytes_ += utf8.size(); }
  void EndRow(std::uint32_t /*cells*/) { ++rows_; }

  std::size_t Rows() const { return rows_; }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::size_t rows_ = 0;
  std::size_t bytes_ = 0;
};

// The second reading: the texts, converted to code page 932 a piece at a
// time as they come (one conversion per cell would cost more than the
// reading itself, and one at the end would hold the UTF-8 and the code
// page 932 texts at once), and each row's count of cells.
class TextKeeper {
 public:
  explicit TextKeeper(const TextCount& count) {
    cp932_.reserve(count.Bytes());  // code page 932 is never longer
    cells_per_row_.reserve(count.Rows());
    pending_.reserve(std::min(count.Bytes(), kPiece) + 4);
  }

  void Append(std::string_view utf8) {
    pending_ += utf8;
    if (pending_.size() >= kPiece) Convert(false);
  }
  void EndRow(std::uint32_t cells) { cells_per_row_.push_back(cells); }

  TableRows Rows() && {
    Convert(true);
    return TableRows(std::move(cp932_), std::move(cells_per_row_));
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} * 1024;

  static bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
  }

  // Converts what is pending, but for a character that may still be cut
  // off: one that starts in the last three bytes. Cut before a byte that
  // starts a character, the pieces convert as the whole text would.
  void Convert(bool all) {
    std::size_t cut = pending_.size();
    if (!all) {
      for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
        if (!IsContinuationByte(pending_[pending_.size() - back])) {
          cut = pending_.size() - back;
          break;
        }
      }
    }
    cp932_ += Utf8ToCp932(std::string_view(pending_).substr(0, cut));
    pending_.erase(0, cut);
  }

  std::string pending_;  // UTF-8
  std::string cp932_;
  std::vector<std::uint32_t> cells_per_row_;
};

// Gathers the rows and the cells' texts of one table as the markup goes by,
// into `Texts` (TextCount or TextKeeper): each cell's text ended by a NUL
// (a text never holds one), and each row's count of cells.
template <class Texts>
class CellCollector {
 public:
  explicit CellCollector(Texts& texts) : texts_(texts) {}

  bool InCell() const { return in_cell_; }
  bool HasCell() const { return has_cell_; }

  void StartRow() {
    EndRow();
    in_row_ = true;
    cells_in_row_ = 0;
  }

  void EndRow() {
    EndCell();
    if (!in_row_) return;
    texts_.EndRow(cells_in_row_);
    in_row_ = false;
  }

  // A cell where no row is open opens one, as a browser does; so does a
  // cell beyond the most a row can count.
  void StartCell() {
    EndCell();
    if (!in_row_ || cells_in_row_ == kMostCells) StartRow();
    in_cell_ = true;
    has_cell_ = true;
    cell_has_text_ = false;
    space_pending_ = false;
  }

  void EndCell() {
    if (!in_cell_) return;
    texts_.Append(std::string_view("\0", 1));
    ++cells_in_row_;
    in_cell_ = false;
  }

  // A break between words: one space, if any text follows in the cell.
  void AddBreak() { space_pending_ = true; }

  // Raw text of the markup, its character references not yet read.
  void AddText(std::string_view raw) {
    if (!in_cell_) return;
    for (std::size_t pos = 0; pos < raw.size();) {
      const char c = raw[pos];
      if (c == '&') {
        if (const auto reference = ReadReference(raw.substr(pos))) {
          AddCharacter(reference->character);
          pos += reference->length;
          continue;
        }
      }
      if (raw.substr(pos).starts_with("\xC2\xA0")) {
        AddBreak();
        pos += 2;
      } else if (IsAsciiSpace(static_cast<unsigned char>(c))) {
        AddBreak();
        ++pos;
      } else {
        // A NUL byte would end the text early; it is no character anyway.
        AddVisible(std::string_view(c == '\0' ? "?" : &raw[pos], 1));
        ++pos;
      }
    }
  }

  // Ends the table: its last cell and row.
  void End() { EndRow(); }

 private:
  static constexpr std::uint32_t kMostCells = 0xFFFFFFFF;

  void AddCharacter(char32_t c) {
    if (IsCollapsibleSpace(c)) {
      AddBreak();
      return;
    }
    std::string utf8;
    AppendUtf8(utf8, c);
    AddVisible(utf8);
  }

  // Bytes of a visible character, after the space that a break before them
  // leaves, unless they start the cell.
  void AddVisible(std::string_view bytes) {
    if (space_pending_ && cell_has_text_) texts_.Append(" ");
    space_pending_ = false;
    cell_has_text_ = true;
    texts_.Append(bytes);
  }

  Texts& texts_;
  std::uint32_t cells_in_row_ = 0;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool has_cell_ = false;
  bool cell_has_text_ = false;
  bool space_pending_ = false;
};

// Reads the tokens of the table after its <table> tag, up to the tag that
// ends it, into `cells`.
template <class Texts>
void ReadTable(html_scan::Scanner& scanner, CellCollector<Texts>& cells) {
  // Tables open: the first one and those inside its cells. A count, not a
  // stack, so no nesting is too deep.
  std::size_t open_tables = 1;
  Token token;
  while (open_tables > 0 && scanner.Next(token)) {
    const std::string_view name = token.text;
    if (token.kind == Token::Kind::kText) {
      cells.AddText(token.text);
    } else if (open_tables > 1) {
      // Inside a cell's own table: its cells and rows are breaks.
      if (NameIs(name, "table")) {
        if (token.kind == Token::Kind::kStartTag) {
          ++open_tables;
        } else {
          --open_tables;
        }
      }
      if (NameIsOneOf(name, kLineBreakingElements)) cells.AddBreak();
    } else if (token.kind == Token::Kind::kStartTag) {
      if (NameIs(name, "td") || NameIs(name, "th")) {
        cells.StartCell();
      } else if (NameIs(name, "tr")) {
        cells.StartRow();
      } else if (NameIs(name, "table")) {
        // A table in a cell is part of it; one outside any cell ends the
        // first table, as in a browser.
        if (!cells.InCell()) return;
        ++open_tables;
        cells.AddBreak();
      } else if (NameIsOneOf(name, kRowClosingElements)) {
        cells.EndRow();
      } else if (NameIsOneOf(name, kLineBreakingElements)) {
        cells.AddBreak();
      }
    } else if (NameIs(name, "table")) {
      return;
    } else if (NameIs(name, "td") || NameIs(name, "th")) {
      cells.EndCell();
    } else if (NameIs(name, "tr") || NameIsOneOf(name, kRowClosingElements)) {
      cells.EndRow();
    } else if (NameIsOneOf(name, kLineBreakingElements)) {
      cells.AddBreak();
    }
  }
}

}  // namespace

std::optional<TableRows> ReadHtmlTable(std::string_view utf8_html) {
  if (utf8_html.starts_with("\xEF\xBB\xBF")) utf8_html.remove_prefix(3);
  html_scan::Scanner scanner(utf8_html);
  Token token;
  while (scanner.Next(token)) {
    if (token.kind == Token::Kind::kStartTag && NameIs(token.text, "table")) {
      // The table is read twice from here: counted, then kept.
      html_scan::Scanner again = scanner;
      TextCount count;
      CellCollector counted(count);
      ReadTable(scanner, counted);
      counted.End();
      if (!counted.HasCell()) return std::nullopt;
      TextKeeper texts(count);
      CellCollector kept(texts);
      ReadTable(again, kept);
      kept.End();
      return std::move(texts).Rows();
    }
  }
  return std::nullopt;
}

}  // namespace quillmark
