#include "session/session.h"

#include <utility>

#include "export/export.h"
#include "settings/opened_file.h"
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

// An offer a paste finds no text in: it would only empty the table.
bool OffersNoText(const Offered& offered) {
  return offered.text.empty() || offered.text.front() == '\0';
}

bool IsDataCell(int column, int row) {
  return column >= 0 && column < DataTable::kColumns && row >= 1 &&
         row <= DataTable::kLastRow;
}

// A block fills cells; a single field is the cell editor's to paste.
bool FillsCells(const Offered& offered,
                const std::optional<TableRows>& html_rows) {
  return html_rows || offered.text.find_first_of("\t\r\n") != std::string::npos;
}

}  // namespace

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
  ForgetUndo();
}

void Session::KeyReleasedInGrid() {
  SwitchTimerOff();
  SwitchTimerOn();
}

// The fills below throw UserError; it never leaves the session.
template <class Fill>
Outcome Session::Filled(Fill fill) {
  try {
    fill();
  } catch (const UserError& failure) {
    return Outcome::Notice(failure.what(), true);
  }
  SwitchTimerOn();
  return Outcome::Done(true);
}

Outcome Session::Paste(std::string_view cp932) {
  try {
    CheckPastedFields(cp932);
  } catch (const UserError& refusal) {
    return Outcome::Error(refusal.what());
  }
  KeepForUndo();
  pane_.clear();
  return Filled([&] { FillTableFromText(table_, cp932); });
}

Outcome Session::Paste(const Offered& offered) {
  return PasteOffered(
      offered,
      Outcome::Notice(Utf8ToCp932("クリップボードに文字がありません"), false));
}

Outcome Session::PasteOffered(const Offered& offered, Outcome without_text) {
  std::u32string replaced = CharactersWithoutCp932Form(offered.text);
  const std::optional<TableRows> rows = ReadHtmlTable(offered.html);
  if (!rows && OffersNoText(offered)) return without_text;
  if (!rows) {
    return Paste(Utf8ToCp932(offered.text)).Replacing(std::move(replaced));
  }
  try {
    CheckPastedCells(*rows);
  } catch (const UserError& refusal) {
    return Outcome::Error(refusal.what());
  }
  KeepForUndo();
  pane_.clear();
  return Filled([&] { FillTableFromCells(table_, *rows); })
      .Replacing(std::move(replaced));
}

Outcome Session::PasteFile(std::string_view bytes) {
  std::u32string replaced;
  if (IsUtf8(bytes)) {
    replaced = CharactersWithoutCp932Form(WithoutByteOrderMark(bytes));
  }
  return Paste(FileTextToCp932(bytes)).Replacing(std::move(replaced));
}

bool Session::DropReadsFile(std::size_t files) { return files == 1; }

// The readers of text/text_file.h throw UserError; it never leaves the
// session.
Outcome Session::Drop(const Dropped& dropped) {
  if (dropped.files > 1) return Outcome::Error(OneFileAtATimeMessage());
  if (!DropReadsFile(dropped.files)) {
    return PasteOffered(dropped.offered, Outcome::Done(false));
  }
  try {
    if (dropped.file_bytes) {
      CheckTextFileBytes(dropped.file, *dropped.file_bytes);
      return PasteFile(*dropped.file_bytes);
    }
    return PasteFile(ReadTextFile(dropped.file));
  } catch (const UserError& refusal) {
    return Outcome::Error(refusal.what());
  }
}

Outcome Session::PasteIntoCell(int column, int row, const Offered& offered) {
  const std::optional<TableRows> rows = ReadHtmlTable(offered.html);
  if (!FillsCells(offered, rows)) return Outcome::ForCellEditor();
  if (!IsDataCell(column, row)) return Outcome::Done(false);
  TableState before = TableState::Of(table_, pane_);
  try {
    if (rows) {
      FillCellsFromCells(table_, *rows, column, row);
    } else {
      FillCellsFromText(table_, Utf8ToCp932(offered.text), column, row);
    }
  } catch (const UserError& refusal) {
    return Outcome::Error(refusal.what());
  }
  KeepForUndo(std::move(before));
  SwitchTimerOn();
  return Outcome::Done(true).Replacing(
      CharactersWithoutCp932Form(offered.text));
}

Outcome Session::Clear() {
  KeepForUndo();
  table_.ClearDataRows();
  pane_.clear();
  return Outcome::Done(true);
}

Outcome Session::UndoInGrid(bool editor_has_typing) {
  if (editor_has_typing) return Outcome::ForCellEditor();
  if (!undo_.Holds()) return Outcome::Done(false);
  const TableState kept = undo_.SwapWith(TableState::Of(table_, pane_));
  kept.WriteRowsTo(table_);
  pane_ = kept.pane;
  if (undo_options_) {
    SettingsRecord current = options_;
    ApplyOptions(*undo_options_);
    undo_options_ = std::move(current);
  }
  SwitchTimerOn();
  return Outcome::Done(true);
}

void Session::SetOptions(const SettingsRecord& options) {
  if (undo_options_ && !(options == options_)) ForgetUndo();
  ApplyOptions(options);
}

void Session::ApplyOptions(const SettingsRecord& options) {
  const bool change_handler = ChangeHandlerRuns(options_, options);
  const bool mode_changed = options_.AutoScale != options.AutoScale;
  options_ = options;
  if (change_handler) {
    scale_label_ = Utf8ToCp932(kScaleLabelHead) + options_.Material +
                   Utf8ToCp932(kScaleLabelTail);
  }
  if (change_handler || mode_changed) SwitchTimerOn();
}

Outcome Session::TimerExpired() {
  if (DeclinesToRender(table_.TableCell(1, 1))) return Outcome::Done(false);
  SwitchTimerOff();
  return Rendered();
}

Outcome Session::Draw() { return Rendered(); }

// The renderer's failures are UserError; they never leave the session.
Outcome Session::Rendered() {
  try {
    pane_ = JoinLines(
        RenderChart(table_, ChartOptionsFor(options_), last_values_), "\n");
  } catch (const UserError& failure) {
    return Outcome::Error(failure.what());
  }
  return Outcome::Done(true);
}

void Session::SetPaneText(std::string text) { pane_ = std::move(text); }

std::string Session::CopyText(Platform platform) const {
  const std::string text = PlainTextLineEnds(pane_, platform);
  return options_.AsHtml ? ReplaceSpacePairs(text) : text;
}

std::string Session::CopyHtml(Platform platform,
                              std::string_view shown_in) const {
  return ChartHtml(LfToCrLf(pane_), ChartFontFamilies(platform, shown_in));
}

std::string Session::ChartOutput() const {
  const std::string text = pane_ + '\n';
  return options_.AsHtml ? ReplaceSpacePairs(text) : text;
}

void Session::LoadSettings(const SettingsStore& store,
                           std::string_view current_font_name) {
  ForgetUndo();
  ApplyOptions(quillmark::LoadSettings(store, table_, current_font_name));
}

Outcome Session::OpenSettingsFile(std::string_view name,
                                  std::string_view cp932) {
  if (std::optional<std::string> refusal = OpenedFileRefusal(name, cp932)) {
    return Outcome::Error(*refusal);
  }
  TableState before = TableState::Of(table_, pane_);
  SettingsRecord options_before = options_;
  LoadSettings(SettingsStore(SettingsStore::Text{std::string(cp932)}),
               options_before.FontName);
  KeepForUndo(std::move(before), std::move(options_before));
  return Outcome::Done(true);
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

void Session::KeepForUndo() { KeepForUndo(TableState::Of(table_, pane_)); }

void Session::KeepForUndo(TableState state,
                          std::optional<SettingsRecord> options) {
  undo_.Keep(std::move(state));
  undo_options_ = std::move(options);
}

void Session::ForgetUndo() {
  undo_.Forget();
  undo_options_.reset();
}

}  // namespace quillmark
