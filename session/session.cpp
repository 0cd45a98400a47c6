#include "session/session.h"

#include <utility>

#include "export/export.h"
#include "table/grid_headers.h"
#include "table/html_table.h"
#include "table/paste_cells.h"
#include "table/paste_text.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/text_file.h"
#include "text/user_error.h"
#include "text/utf8.h"

namespace quillmark {
namespace {

// The caption of the label after the scale field before the change handler
// first runs, and the parts it is rebuilt from.
constexpr char kDesignScaleLabel[] = "を _ １個とする";
constexpr char kScaleLabelHead[] = "を ";
constexpr char kScaleLabelTail[] = "１個とする";

// The options whose controls run the shared change handler, which rewrites
// the scale label and switches the timer on.
bool ChangeHandlerRuns(const SettingsRecord& before,
                       const SettingsRecord& after) {
  return before.Material != after.Material || before.Unit != after.Unit ||
         before.Scale != after.Scale || before.WriteNum != after.WriteNum ||
         before.WriteUnit != after.WriteUnit;
}

}  // namespace

std::string ReplacedCharactersNotice(std::u32string_view replaced) {
  constexpr std::size_t kNamed = 20;
  std::string notice = "次の文字はシフト JIS にないため ? に置き換えました: ";
  for (std::size_t i = 0; i < replaced.size() && i < kNamed; ++i) {
    if (i > 0) notice += ' ';
    AppendUtf8(replaced[i], notice);
  }
  if (replaced.size() > kNamed) notice += " …";
  return notice;
}

Session::Session(TimerSwitch& timer)
    : scale_label_(Utf8ToCp932(kDesignScaleLabel)), timer_(timer) {
  SwitchTimerOn();
}

Session::Session() : Session(own_timer_) {}

void Session::SetInitialHeaders() {
  table_.TableCell(0, 0, InitialLabelHeader());
  table_.TableCell(1, 0, InitialValueHeader());
}

void Session::CentreHeaders(int label_width, int value_width) {
  table_.TableCell(0, 0, CentredLabelHeader(label_width));
  table_.TableCell(1, 0, CentredValueHeader(value_width));
}

void Session::EditCell(int column, int row, std::string text) {
  for (char& byte : text) {
    if (byte == '\t' || byte == '\r' || byte == '\n') byte = ' ';
  }
  table_.TableCell(column, row, std::move(text));
  undo_.Forget();
}

void Session::KeyReleasedInGrid() {
  SwitchTimerOff();
  SwitchTimerOn();
}

std::optional<std::string> Session::Paste(std::string_view cp932) {
  CheckPastedFields(cp932);
  KeepForUndo();
  pane_.clear();
  return Filled([&] { FillTableFromText(table_, cp932); });
}

std::optional<std::string> Session::Filled(const std::function<void()>& fill) {
  try {
    fill();
  } catch (const UserError& failure) {
    return failure.what();
  }
  SwitchTimerOn();
  return std::nullopt;
}

PasteOutcome Session::Paste(const Offered& offered) {
  PasteOutcome outcome;
  outcome.replaced = CharactersWithoutCp932Form(offered.text);
  if (const std::optional<TableRows> rows = ReadHtmlTable(offered.html)) {
    CheckPastedCells(*rows);
    KeepForUndo();
    pane_.clear();
    outcome.notice = Filled([&] { FillTableFromCells(table_, *rows); });
  } else {
    outcome.notice = Paste(Utf8ToCp932(offered.text));
  }
  return outcome;
}

PasteOutcome Session::PasteFile(std::string_view bytes) {
  PasteOutcome outcome;
  if (IsUtf8(bytes)) {
    outcome.replaced = CharactersWithoutCp932Form(WithoutByteOrderMark(bytes));
  }
  outcome.notice = Paste(FileTextToCp932(bytes));
  return outcome;
}

bool Session::FillsCells(const Offered& offered) {
  return offered.text.find_first_of("\t\r\n") != std::string::npos ||
         ReadHtmlTable(offered.html).has_value();
}

PasteOutcome Session::PasteIntoCells(int column, int row,
                                     const Offered& offered) {
  TableState before = TableState::Of(table_, pane_);
  PasteOutcome outcome;
  outcome.replaced = CharactersWithoutCp932Form(offered.text);
  if (const std::optional<TableRows> rows = ReadHtmlTable(offered.html)) {
    FillCellsFromCells(table_, *rows, column, row);
  } else {
    FillCellsFromText(table_, Utf8ToCp932(offered.text), column, row);
  }
  undo_.Keep(std::move(before));
  SwitchTimerOn();
  return outcome;
}

void Session::Clear() {
  KeepForUndo();
  table_.ClearDataRows();
  pane_.clear();
}

bool Session::Undo() {
  if (!undo_.Holds()) return false;
  const TableState kept = undo_.SwapWith(TableState::Of(table_, pane_));
  kept.WriteRowsTo(table_);
  pane_ = kept.pane;
  SwitchTimerOn();
  return true;
}

void Session::SetOptions(const SettingsRecord& options) {
  const bool change_handler = ChangeHandlerRuns(options_, options);
  const bool mode_changed = options_.AutoScale != options.AutoScale;
  options_ = options;
  if (change_handler) {
    scale_label_ = Utf8ToCp932(kScaleLabelHead) + options_.Material +
                   Utf8ToCp932(kScaleLabelTail);
  }
  if (change_handler || mode_changed) SwitchTimerOn();
}

Session::Tick Session::TimerExpired() {
  if (DeclinesToRender(table_.TableCell(1, 1))) return Tick::kDeclined;
  SwitchTimerOff();
  pane_ = JoinLines(Render(), "\n");
  return Tick::kRendered;
}

std::vector<std::string> Session::Render() {
  return RenderChart(table_, ChartOptionsFor(options_), last_values_);
}

void Session::SetPaneText(std::string text) { pane_ = std::move(text); }

std::string Session::CopyText() const {
  const std::string text = LfToCrLf(pane_);
  return options_.AsHtml ? ReplaceSpacePairs(text) : text;
}

std::string Session::CopyHtml() const { return ChartHtml(LfToCrLf(pane_)); }

void Session::LoadSettings(const SettingsStore& store,
                           std::string_view current_font_name) {
  SetOptions(quillmark::LoadSettings(store, table_, current_font_name));
}

void Session::WriteSettings(SettingsStore& store) const {
  quillmark::WriteSettings(store, table_, options_);
}

// On while on changes nothing: the running count goes on.
void Session::SwitchTimerOn() {
  if (!timer_.IsOn()) timer_.SwitchOn();
}

void Session::SwitchTimerOff() {
  if (timer_.IsOn()) timer_.SwitchOff();
}

void Session::KeepForUndo() { undo_.Keep(TableState::Of(table_, pane_)); }

}  // namespace quillmark
