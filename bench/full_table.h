// The table and options the render benchmarks draw, natively (chart_bench)
// and under node (web_render), so that their times compare: 50 labelled
// rows of negative and decimal values, with numbers and the unit.
#pragma once

#include <cstdlib>
#include <string>

#include "chart/chart.h"
#include "table/data_table.h"

namespace quillmark {

inline DataTable FullTable() {
  DataTable table;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    const int tenths = (row * 37) % 500 - 150;  // -15.0 .. 34.9
    table.TableCell(0, row, "Row " + std::to_string(row));
    table.TableCell(1, row,
                    std::to_string(tenths / 10) + "." +
                        std::to_string(std::abs(tenths % 10)));
  }
  return table;
}

// The options of a full-table render with `material`: "*" fills the bars,
// "_" draws their outlines.
inline TChartOptions FullTableOptions(const char* material) {
  TChartOptions options;
  options.Material = material;
  options.WriteUnit = true;
  return options;
}

}  // namespace quillmark
