#include "table/html_scan.h"

#include <algorithm>
#include <array>

namespace quillmark::html_scan {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Elements whose content a browser never reads as markup. Their content is
// never a cell's text, so the scan passes over it, and a "<td>" inside a
// script cannot open a cell.
constexpr std::array<std::string_view, 9> kRawTextElements = {
    "script", "style",   "title",    "textarea", "xmp",
    "iframe", "noembed", "noframes", "noscript"};

}  // namespace

bool NameIs(std::string_view name, std::string_view lower_name) {
  return name.size() == lower_name.size() &&
         std::equal(name.begin(), name.end(), lower_name.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; });
}

bool Scanner::Next(Token& token) {
  while (!AtEnd()) {
    const std::string_view rest = html_.substr(pos_);
    if (rest.starts_with("<!--")) {
      pos_ += 4;
      // "<!-->" and "<!--->" are whole, empty comments.
      if (html_.substr(pos_).starts_with(">")) {
        ++pos_;
      } else if (html_.substr(pos_).starts_with("->")) {
        pos_ += 2;
      } else {
        SkipPast("-->");
      }
      continue;
    }
    const bool is_end = rest.starts_with("</");
    const std::size_t name_start = pos_ + (is_end ? 2 : 1);
    if (rest.starts_with("<") && name_start < html_.size() &&
        IsAsciiLetter(html_[name_start])) {
      pos_ = name_start;
      while (!AtEnd() && !IsSpace(html_[pos_]) && html_[pos_] != '/' &&
             html_[pos_] != '>') {
        ++pos_;
      }
      token.kind = is_end ? Token::Kind::kEndTag : Token::Kind::kStartTag;
      token.text = html_.substr(name_start, pos_ - name_start);
      SkipAttributes();
      if (!is_end) {
        for (std::string_view element : kRawTextElements) {
          if (NameIs(token.text, element)) SkipRawText(element);
        }
      }
      return true;
    }
    // A doctype, a processing instruction, or "</" before no name: skipped
    // up to its ">", as a browser does.
    if (rest.starts_with("<!") || rest.starts_with("<?") || is_end) {
      pos_ += 2;
      SkipPast(">");
      continue;
    }
    // Text, a "<" that starts no markup included.
    const std::size_t end = html_.find('<', pos_ + 1);
    token.kind = Token::Kind::kText;
    token.text = html_.substr(pos_, end == std::string_view::npos
                                        ? std::string_view::npos
                                        : end - pos_);
    pos_ += token.text.size();
    return true;
  }
  return false;
}

void Scanner::SkipPast(std::string_view end) {
  const std::size_t found = html_.find(end, pos_);
  pos_ = found == std::string_view::npos ? html_.size() : found + end.size();
}

// Up to and past the ">" that ends the tag. A quoted value may hold ">"; an
// attribute name may start with "=" or hold quotes, as in any browser.
void Scanner::SkipAttributes() {
  const auto skip_spaces = [this] {
    while (!AtEnd() && IsSpace(html_[pos_])) ++pos_;
  };
  while (true) {
    while (!AtEnd() && (IsSpace(html_[pos_]) || html_[pos_] == '/')) ++pos_;
    if (AtEnd()) return;
    if (html_[pos_] == '>') {
      ++pos_;
      return;
    }
    ++pos_;  // the name's first character, whatever it is
    while (!AtEnd() && !IsSpace(html_[pos_]) && html_[pos_] != '/' &&
           html_[pos_] != '>' && html_[pos_] != '=') {
      ++pos_;
    }
    skip_spaces();
    if (AtEnd() || html_[pos_] != '=') continue;
    ++pos_;
    skip_spaces();
    if (AtEnd()) return;
    const char quote = html_[pos_];
    if (quote == '"' || quote == '\'') {
      ++pos_;
      SkipPast(std::string_view(&quote, 1));
    } else {
      while (!AtEnd() && !IsSpace(html_[pos_]) && html_[pos_] != '>') ++pos_;
    }
  }
}

// Up to and past the end tag of `element`; an element never closed runs to
// the end of the input.
void Scanner::SkipRawText(std::string_view element) {
  while (!AtEnd()) {
    const std::size_t open = html_.find("</", pos_);
    if (open == std::string_view::npos) break;
    pos_ = open + 2;
    const std::size_t after = pos_ + element.size();
    if (after <= html_.size() &&
        NameIs(html_.substr(pos_, element.size()), element) &&
        (after == html_.size() || IsSpace(html_[after]) ||
         html_[after] == '/' || html_[after] == '>')) {
      pos_ = after;
      SkipAttributes();
      return;
    }
  }
  pos_ = html_.size();
}

}  // namespace quillmark::html_scan
