#include "table/paste_text.h"

#include <cstddef>
#include <optional>

#include "table/paste_rows.h"
#include "text/cp932.h"
#include "text/lines.h"

namespace quillmark {
namespace {

// Hands out the lines of a text one at a time, without collecting them.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  std::optional<std::string_view> Next() {
    if (pos_ >= text_.size()) return std::nullopt;
    const Line line = LineAt(text_, pos_);
    pos_ = line.next;
    return line.text;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x01 && byte <= 0x20;
}

// A field as it stands in the line: for a quoted field the part between the
// quotes, with its doubled quotes not yet reduced.
struct RawField {
  std::string_view text;
  bool has_quote_pairs = false;

  // The length of the field's text, without copying it.
  std::size_t Size() const;
  // The field's text, its doubled quotes read as one.
  std::string Text() const;
};

// Calls `take` with each piece of the field's text once its doubled quotes
// are read as one.
template <class Take>
void ForEachDecodedPiece(const RawField& field, Take take) {
  if (!field.has_quote_pairs) {
    take(field.text);
    return;
  }
  for (std::size_t pos = 0; pos < field.text.size();) {
    const std::size_t length = CharLengthAt(field.text, pos);
    take(field.text.substr(pos, length));
    // Inside the field every quote is the first of a pair.
    pos += field.text[pos] == '"' ? 2 : length;
  }
}

std::string RawField::Text() const {
  std::string decoded;
  decoded.reserve(text.size());
  ForEachDecodedPiece(*this,
                      [&decoded](std::string_view piece) { decoded += piece; });
  return decoded;
}

std::size_t RawField::Size() const {
  std::size_t size = 0;
  ForEachDecodedPiece(
      *this, [&size](std::string_view piece) { size += piece.size(); });
  return size;
}

// Hands out the fields of one line one at a time, so that a caller who needs
// only the first two never reads or copies the rest. Every position it stops
// at is the start of a character, so a second byte is never taken for a
// comma, a quote or a blank.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line) : line_(line) { SkipBlanks(); }

  std::optional<RawField> Next() {
    if (empty_last_field_pending_) {
      empty_last_field_pending_ = false;
      return RawField{};
    }
    if (AtEnd()) return std::nullopt;
    const RawField field = line_[pos_] == '"' ? ReadQuoted() : ReadPlain();
    SkipBlanks();
    if (!AtEnd() && line_[pos_] == ',') {
      empty_last_field_pending_ = pos_ + 1 == line_.size();
      ++pos_;
      SkipBlanks();
    }
    return field;
  }

 private:
  bool AtEnd() const { return pos_ >= line_.size(); }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(line_[pos_])) ++pos_;
  }

  RawField ReadPlain() {
    const std::size_t start = pos_;
    while (!AtEnd() && !IsBlank(line_[pos_]) && line_[pos_] != ',') {
      pos_ += CharLengthAt(line_, pos_);
    }
    return RawField{line_.substr(start, pos_ - start)};
  }

  // Up to the first quote that does not start a pair; an unclosed field runs
  // to the end of the line.
  RawField ReadQuoted() {
    const std::size_t start = ++pos_;
    RawField field;
    while (!AtEnd()) {
      if (line_[pos_] != '"') {
        pos_ += CharLengthAt(line_, pos_);
      } else if (pos_ + 1 < line_.size() && line_[pos_ + 1] == '"') {
        field.has_quote_pairs = true;
        pos_ += 2;
      } else {
        field.text = line_.substr(start, pos_ - start);
        ++pos_;
        return field;
      }
    }
    field.text = line_.substr(start);
    return field;
  }

  std::string_view line_;
  std::size_t pos_ = 0;
  bool empty_last_field_pending_ = false;
};

// The lines of a text as the rows of the paste, each cut into fields.
class TextRows {
 public:
  explicit TextRows(std::string_view text) : lines_(text) {}

  std::optional<FieldReader> Next() {
    const auto line = lines_.Next();
    if (!line) return std::nullopt;
    return FieldReader(*line);
  }

 private:
  LineReader lines_;
};

std::string_view UpToNul(std::string_view pasted) {
  return pasted.substr(0, pasted.find('\0'));
}

}  // namespace

const std::string& PasteFailureMessage() {
  static const std::string message = Utf8ToCp932(
      "有効な表データをクリップボードにコピーしてから貼り付けてください。");
  return message;
}

std::string FieldTooLongMessage(std::size_t line) {
  return std::to_string(line) +
         Utf8ToCp932(" 行目の項目が長すぎます（1 項目は " +
                     std::to_string(kMaxLineBytes) + " バイトまで）");
}

void CheckPastedFields(std::string_view pasted) {
  paste_rows::CheckFields(TextRows(UpToNul(pasted)));
}

void FillCellsFromText(DataTable& table, std::string_view pasted, int column,
                       int row) {
  paste_rows::FillBlock(table, TextRows(UpToNul(pasted)), column, row);
}

void FillTableFromText(DataTable& table, std::string_view pasted) {
  CheckPastedFields(pasted);
  table.ClearDataRows();
  paste_rows::Fill(table, TextRows(UpToNul(pasted)),
                   paste_rows::EmptyRow::kFails);
}

}  // namespace quillmark
