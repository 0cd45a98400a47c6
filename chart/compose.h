// How one chart line is put together, written once for two kinds of sink: one
// that only adds up the line's length (saturating, so it is safe for any
// scale and any value) and one that writes the text. The renderer runs the
// measuring sink over every line before it builds any, so a line that would
// be too long is refused before a byte of it is allocated, and the measure
// can never disagree with the text. Private to chart/.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "chart/arithmetic.h"
#include "chart/chart.h"

namespace quillmark::chart_internal {

// Measures a line without building it. Once the line would pass
// kMaxLineBytes it stays "too long" and stops counting.
class LineLength {
 public:
  void Text(std::string_view text) { Repeat(text, 1); }
  void Blanks(Count count) { Repeat(" ", count); }
  void Repeat(std::string_view piece, Count count) {
    if (too_long_ || piece.empty() || count == 0) return;
    const auto room = static_cast<Count>(kMaxLineBytes - bytes_);
    if (count > room / piece.size()) {
      too_long_ = true;
      return;
    }
    bytes_ += static_cast<long long>(count * piece.size());
  }
  bool TooLong() const { return too_long_; }
  long long Bytes() const { return bytes_; }

 private:
  long long bytes_ = 0;
  bool too_long_ = false;
};

// Builds the line, given the length LineLength found for it (never over
// kMaxLineBytes): the text is allocated once and starts as blanks, so that
// blanks cost only a step. No write goes past that length, so even a
// measure that disagreed with the text could not write beyond the line.
class LineText {
 public:
  explicit LineText(long long bytes)
      : line_(static_cast<std::size_t>(bytes), ' ') {}
  void Text(std::string_view text) { Repeat(text, 1); }
  void Blanks(Count count) { next_ += std::min<Count>(count, Room()); }
  void Repeat(std::string_view piece, Count count) {
    if (piece.size() == 1) {
      const auto bytes =
          static_cast<std::size_t>(std::min<Count>(count, Room()));
      std::memset(line_.data() + next_, piece[0], bytes);
      next_ += bytes;
      return;
    }
    if (piece.empty()) return;
    for (Count i = 0; i < count && piece.size() <= Room(); ++i) {
      std::memcpy(line_.data() + next_, piece.data(), piece.size());
      next_ += piece.size();
    }
  }
  std::string Take() { return std::move(line_); }

 private:
  std::size_t Room() const { return line_.size() - next_; }

  std::string line_;
  std::size_t next_ = 0;
};

inline bool IsOutline(std::string_view material) { return material == "_"; }

// The label, blanks up to LabelWidth, and the "|" every line shares.
template <class Sink>
void LabelField(Sink& out, std::string_view label, const TChartLayout& layout) {
  const long long padding =
      layout.LabelWidth - static_cast<long long>(label.size());
  out.Text(label);
  out.Blanks(padding > 0 ? static_cast<Count>(padding) : 0);
  out.Text("|");
}

// Outline mode, v >= 0 and n < 0: the room left of the axis carries the top
// edge of the next row's negative bar.
template <class Sink>
void NextNegativeTopEdge(Sink& out, double n, const TChartLayout& layout) {
  const double s = layout.Scale;
  out.Blanks(CountBelowCeilDifference(s, n, layout.Minimum));
  out.Repeat("_", CountUpToProduct(-n, s));
}

// Bar of a row with v >= 0 (-0 included), after the label field.
template <class Sink>
void PositiveBar(Sink& out, double v, double n, const TChartLayout& layout,
                 const TChartOptions& options) {
  const double s = layout.Scale;
  const bool outline = IsOutline(options.Material);
  if (outline && n < 0) {
    NextNegativeTopEdge(out, n, layout);
  } else {
    out.Blanks(CountUpToProduct(-layout.Minimum, s));
  }
  if (layout.Minimum < 0) out.Text("|");
  const bool has_bar = ProductAboveHalf(s, v);
  if (has_bar) out.Repeat(options.Material, CountUpToProduct(s, v));
  if (!outline) return;
  out.Text(has_bar ? "|" : "_");
  if (v < n) out.Repeat("_", CountBelowFloorDifference(s, n, v));
}

// Room left of a negative bar. In outline mode, when the next bar is longer,
// it carries the part of the next row's top edge left of this row's box.
template <class Sink>
void RoomLeftOfNegativeBar(Sink& out, double v, double n,
                           const TChartLayout& layout, bool outline) {
  const double s = layout.Scale;
  if (outline && n < v) {
    out.Blanks(CountBelowCeilOfRoom(s, n, layout.Minimum));
    out.Repeat("_", CountBelowFloorDifference(s, v, n));
    out.Text("|");
  } else if (v != layout.Minimum) {
    out.Blanks(CountBelowFloorDifference(s, v, layout.Minimum));
    out.Text(outline ? "|" : " ");
  }
}

// Bar of a row with v < 0, after the label field: negative bars grow
// leftward from the zero axis.
template <class Sink>
void NegativeBar(Sink& out, double v, double n, const TChartLayout& layout,
                 const TChartOptions& options) {
  const double s = layout.Scale;
  const bool outline = IsOutline(options.Material);
  RoomLeftOfNegativeBar(out, v, n, layout, outline);
  out.Repeat(options.Material, CountUpToProduct(-v, s));
  out.Text("|");
  if (outline && n > 0) out.Repeat("_", CountUpToProduct(s, n));
}

// One data row's line: the label field, the room left of the zero axis, the
// axis, the bar (filled, or an outline box for the material "_") and the
// number with its unit. v and n are entries r and r + 1 of LastValues.
template <class Sink>
void ComposeRow(Sink& out, std::string_view label, std::string_view value_text,
                double v, double n, const TChartLayout& layout,
                const TChartOptions& options) {
  LabelField(out, label, layout);
  if (v < 0) {
    NegativeBar(out, v, n, layout, options);
  } else {
    PositiveBar(out, v, n, layout, options);
  }
  if (!options.WriteNum) return;
  out.Text(" ");
  out.Text(value_text);
  if (options.WriteUnit) out.Text(options.UnitText);
}

// The line above row 1 in outline mode; u is row 1's value (entry 1 of
// LastValues).
template <class Sink>
void ComposeTopEdge(Sink& out, double u, const TChartLayout& layout) {
  const double s = layout.Scale;
  const long long label_field = layout.LabelWidth + 1;
  out.Blanks(label_field > 0 ? static_cast<Count>(label_field) : 0);
  if (u < 0) {
    out.Blanks(CountBelowCeilDifference(s, u, layout.Minimum));
    out.Repeat("_", CountUpToProduct(-u, s));
    return;
  }
  out.Blanks(CountUpToProduct(-layout.Minimum, s));
  if (layout.Minimum < 0) out.Blanks(1);
  if (ProductAboveHalf(s, u)) out.Repeat("_", CountUpToProduct(s, u));
}

}  // namespace quillmark::chart_internal
