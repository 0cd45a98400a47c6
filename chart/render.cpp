// The render pass: measuring the table, choosing the scale, checking every
// line's length, then composing the rows, the empty line and the legend.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chart/arithmetic.h"
#include "chart/chart.h"
#include "chart/compose.h"
#include "chart/messages.h"
#include "chart/number.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using namespace chart_internal;

constexpr int kLabel = 0;
constexpr int kValue = 1;

long long WidthOf(std::string_view cp932) {
  return static_cast<long long>(TextWidth(cp932));
}

// A data row's two cells, read once per render.
struct RowText {
  std::string_view label;
  std::string_view value;
  bool IsDrawn() const { return !label.empty() && !value.empty(); }
};

// Entry r is data row r's; entry 0 is unused.
using RowTexts = std::array<RowText, DataTable::kLastRow + 1>;

RowTexts ReadRows(const DataTable& table) {
  RowTexts rows;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    rows[row] = {table.TableCell(kLabel, row), table.TableCell(kValue, row)};
  }
  return rows;
}

TChartLayout MeasureTable(const RowTexts& rows, const TChartOptions& options,
                          LastValues& last_values) {
  TChartLayout layout;
  layout.Minimum = 1000000;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    const std::string_view value_text = rows[row].value;
    layout.LabelWidth = std::max(layout.LabelWidth, WidthOf(rows[row].label));
    if (options.WriteNum) {
      layout.NumberWidth = std::max(layout.NumberWidth, WidthOf(value_text));
    }
    if (!value_text.empty()) {
      last_values[row] = TextToValue(value_text);
    }
    layout.Maximum = std::max(layout.Maximum, last_values[row]);
    layout.Minimum = std::min(layout.Minimum, last_values[row]);
  }
  if (options.WriteNum && options.WriteUnit) {
    layout.UnitWidth = WidthOf(options.UnitText);
  }
  layout.Budget = options.Width - layout.LabelWidth - layout.NumberWidth - 2 -
                  layout.UnitWidth;
  return layout;
}

void ChooseScale(TChartLayout& layout, const TChartOptions& options) {
  const auto budget = static_cast<Extended>(layout.Budget);
  if (!options.AutoScale) {
    const Extended units = TextToNumber(options.ScaleText);
    if (units == 0) throw UserError(ZeroDivideMessage());
    layout.Scale = StoredAsDouble(Extended{1} / units);
  } else if (layout.Minimum < 0) {
    const Extended range = static_cast<Extended>(layout.Maximum) -
                           static_cast<Extended>(layout.Minimum);
    layout.Scale = StoredAsDouble(budget / range);
  } else {
    if (layout.Maximum == 0) {
      throw UserError(budget == 0 ? InvalidOperationMessage()
                                  : ZeroDivideMessage());
    }
    layout.Scale = StoredAsDouble(budget / layout.Maximum);
    layout.Minimum = 0;
  }
}

// The legend's pieces around the material and the number, both ends fixed.
struct LegendText {
  std::string head;    // "（ "
  std::string middle;  // " １個は約"
  std::string tail;    // "。等幅フォントでご覧ください）"
  std::string fixed;   // the whole legend when numbers are written
};

const LegendText& Legend() {
  static const LegendText legend{
      Utf8ToCp932("（ "), Utf8ToCp932(" １個は約"),
      Utf8ToCp932("。等幅フォントでご覧ください）"),
      Utf8ToCp932("（ 等幅フォントでご覧ください ）")};
  return legend;
}

// N of the legend: what one repetition of the material stands for, cut down
// to two digits. Worked out in the scale step so that a scale of exactly 0
// fails before any line exists.
std::string LegendNumber(const TChartLayout& layout) {
  if (layout.Scale == 0) throw UserError(ZeroDivideMessage());
  const double units = StoredAsDouble(Extended{1} / layout.Scale);
  return NumberToText(TruncateDigits(units, 2));
}

void CheckLegendLength(const TChartOptions& options,
                       const std::string& number) {
  if (options.WriteNum) return;
  const LegendText& legend = Legend();
  LineLength length;
  for (std::string_view piece :
       {std::string_view(legend.head), std::string_view(options.Material),
        std::string_view(legend.middle), std::string_view(number),
        std::string_view(legend.tail)}) {
    length.Text(piece);
  }
  if (length.TooLong()) throw UserError(LegendTooLongMessage());
}

template <class Sink>
void DrawnRow(Sink& out, const RowTexts& rows, int row,
              const LastValues& last_values, const TChartLayout& layout,
              const TChartOptions& options) {
  ComposeRow(out, rows[row].label, rows[row].value, last_values[row],
             last_values[row + 1], layout, options);
}

bool HasTopEdge(int row, const TChartOptions& options) {
  return row == 1 && IsOutline(options.Material);
}

// The length of each line the rows draw, in drawing order: at most one line
// per data row and row 1's top edge.
struct LineLengths {
  std::array<long long, DataTable::kLastRow + 1> bytes{};
  std::size_t count = 0;
};

// Measures every line the rows draw; refuses the render when any is over
// kMaxLineBytes.
LineLengths MeasureLines(const RowTexts& rows, const LastValues& last_values,
                         const TChartLayout& layout,
                         const TChartOptions& options) {
  LineLengths lengths;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    if (!rows[row].IsDrawn()) continue;
    LineLength top_edge;
    if (HasTopEdge(row, options)) {
      ComposeTopEdge(top_edge, last_values[row], layout);
      lengths.bytes[lengths.count++] = top_edge.Bytes();
    }
    LineLength line;
    DrawnRow(line, rows, row, last_values, layout, options);
    if (top_edge.TooLong() || line.TooLong()) {
      throw UserError(RowTooLongMessage(row));
    }
    lengths.bytes[lengths.count++] = line.Bytes();
  }
  return lengths;
}

std::vector<std::string> ComposeLines(const RowTexts& rows,
                                      const LastValues& last_values,
                                      const TChartLayout& layout,
                                      const TChartOptions& options,
                                      const LineLengths& lengths,
                                      const std::string& legend_number) {
  std::vector<std::string> lines;
  lines.reserve(lengths.count + 2);
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    if (!rows[row].IsDrawn()) continue;
    if (HasTopEdge(row, options)) {
      LineText top_edge(lengths.bytes[lines.size()]);
      ComposeTopEdge(top_edge, last_values[row], layout);
      lines.push_back(top_edge.Take());
    }
    LineText line(lengths.bytes[lines.size()]);
    DrawnRow(line, rows, row, last_values, layout, options);
    lines.push_back(line.Take());
  }
  lines.emplace_back();
  const LegendText& legend = Legend();
  lines.push_back(options.WriteNum
                      ? legend.fixed
                      : legend.head + options.Material + legend.middle +
                            legend_number + legend.tail);
  return lines;
}

}  // namespace

bool DeclinesToRender(std::string_view row1_value) {
  return row1_value == "0" || row1_value == "0." || row1_value == ".";
}

std::vector<std::string> RenderChart(const DataTable& table,
                                     const TChartOptions& options,
                                     LastValues& last_values) {
  const RowTexts rows = ReadRows(table);
  TChartLayout layout = MeasureTable(rows, options, last_values);
  ChooseScale(layout, options);
  const std::string legend_number =
      options.WriteNum ? std::string() : LegendNumber(layout);
  const LineLengths lengths = MeasureLines(rows, last_values, layout, options);
  CheckLegendLength(options, legend_number);
  return ComposeLines(rows, last_values, layout, options, lengths,
                      legend_number);
}

}  // namespace quillmark
