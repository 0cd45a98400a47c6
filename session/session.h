// What one window, or one page, works on, and every rule of what its
// handlers do with it: the data table, the options record, the renderer's
// last values, the one-level undo of a paste, a clear or an opened settings
// file, the output pane's text and the re-render timer's state.
//
// No user interface and no clock: a front end turns its controls' events
// into the calls below and shows what they return, and its periodic 2000 ms
// timer, which the session switches through TimerSwitch, calls
// TimerExpired. So the window, quillmark-chart and the page apply the same
// rules and draw the same chart, byte for byte. All texts are code page 932
// unless a call says otherwise.
//
// Each command returns an Outcome (session/outcome.h): what it came to, the
// message as the user is to see it, and whether the table or the pane
// changed; nothing is thrown for what the user did (only running out of
// memory throws). Each call says what a refusal leaves.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart.h"
#include "export/export.h"
#include "session/outcome.h"
#include "settings/settings.h"
#include "table/data_table.h"
#include "table/undo_slot.h"

namespace quillmark {

// The front end's re-render timer as the session switches it: periodic,
// 2000 ms, either on or off. The front end calls Session::TimerExpired at
// each expiry while it is on.
class TimerSwitch {
 public:
  // The period of every front end's timer.
  static constexpr int kIntervalMs = 2000;

  virtual ~TimerSwitch() = default;
  virtual bool IsOn() const = 0;
  // Starts a fresh count. REQUIRES: !IsOn().
  virtual void SwitchOn() = 0;
  virtual void SwitchOff() = 0;
};

// A timer that is only a state, for a front end that draws once
// (quillmark-chart) and for tests.
class TimerState final : public TimerSwitch {
 public:
  bool IsOn() const override { return on_; }
  void SwitchOn() override { on_ = true; }
  void SwitchOff() override { on_ = false; }

 private:
  bool on_ = false;
};

// What a paste or a drop offers: its text, and the HTML that a spreadsheet
// or a page puts beside it (empty when there is none); UTF-8, as the
// clipboard and the browser hand them over.
struct Offered {
  std::string text;
  std::string html;
};

// A drop on the window or the page: the files it brings, or else its text
// and the HTML beside it.
struct Dropped {
  // How many files it brings (local files, for the window).
  std::size_t files = 0;
  // The one file, when it brings one: the window names it by its path,
  // which the session reads (ReadTextFile); the page by its name, with the
  // bytes the browser read of it (at most kMaxInputBytes + 1).
  std::string file;
  std::optional<std::string_view> file_bytes;
  // What it offers without a file.
  Offered offered;
};

class Session {
 public:
  // A fresh start: every cell empty, the options of a first run, all last
  // values 0, nothing kept for undo, an empty pane, and `timer` switched on
  // (it must outlive the session). Without a timer of the front end's, the
  // session keeps a TimerState of its own.
  explicit Session(TimerSwitch& timer);
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const DataTable& Table() const { return table_; }
  const SettingsRecord& Options() const { return options_; }
  const std::string& PaneText() const { return pane_; }

  // --- The table --------------------------------------------------------

  // The header texts a first show puts in row 0 (InitialLabelHeader and
  // InitialValueHeader).
  void SetInitialHeaders();
  // The header texts rebuilt from the column widths in pixels, as a mouse
  // button released over the grid rebuilds them.
  void CentreHeaders(int label_width, int value_width);

  // A cell typed by hand: writes it, each tab and line break made a space
  // (a cell never holds one), and empties the undo slot, so an undo never
  // throws away what was typed after the command it would undo. A row
  // beyond 50 is ignored.
  void EditCell(int column, int row, std::string text);

  // A key released in the grid, its cell editor included: restarts the
  // timer's count, whatever key it was.
  void KeyReleasedInGrid();

  // The paste of `cp932` (a text already in code page 932). A text with a
  // field too long for a chart line is refused (kError,
  // FieldTooLongMessage) before anything changes. Otherwise the table and
  // the pane are kept for undo, both cleared, and the table filled from the
  // text: kDone, the timer switched on; or, for a text that fills no table,
  // kNotice with the paste's notice (PasteFailureMessage), what was written
  // staying and the timer as it was. Either way the outcome is Changed. An
  // empty text fills no row and is done.
  Outcome Paste(std::string_view cp932);

  // The paste of what the clipboard or a drop offers: the cells of the
  // HTML's first table when it has one (ReadHtmlTable, FillTableFromCells),
  // else the text, each as Paste(cp932) pastes it. The outcome names the
  // characters of the text that became "?". An offer with no table and no
  // text before its first NUL byte (the clipboard holds no text, or the
  // browser handed none over) changes nothing, the undo slot and the timer
  // included: kNotice "クリップボードに文字がありません", unchanged. So a
  // paste that has nothing to give never empties the table.
  Outcome Paste(const Offered& offered);

  // The paste of a text file's bytes: taken as UTF-8 when they are
  // well-formed UTF-8, else as code page 932 (FileTextToCp932), then as
  // Paste(cp932). The outcome names the characters of a UTF-8 text that
  // became "?".
  Outcome PasteFile(std::string_view bytes);

  // A drop, on the window or the page. Several files are refused
  // (OneFileAtATimeMessage). One file is read and checked (ReadTextFile, or
  // CheckTextFileBytes for the bytes the page read), a refusal being the
  // outcome's error, and pasted as PasteFile pastes it. Without a file, a
  // text is pasted with the HTML beside it, as Paste(offered); a drop with
  // no text and no table in it changes nothing and says nothing. A refusal
  // changes nothing, the undo slot included.
  Outcome Drop(const Dropped& dropped);
  // True when a drop of `files` files reads its file, so that the page
  // reads the bytes of only such a drop.
  static bool DropReadsFile(std::size_t files);

  // Ctrl+V in the grid's cell (column, row). A block (a text holding a tab
  // or a line break, or HTML holding a table) fills the cells from there:
  // the table's cells, else the text's fields, to the right and down, as far
  // as the table reaches (FillCellsFromCells, FillCellsFromText); the pane
  // is left alone, it is one step for undo, and the timer is switched on.
  // Anything else is the cell editor's own paste (kCellEditor). A field too
  // long for a chart line refuses the block (kError) before anything
  // changes. A cell outside the data rows takes nothing (kDone, unchanged).
  Outcome PasteIntoCell(int column, int row, const Offered& offered);

  // The clear command: keeps the table and the pane for undo, then clears
  // the data rows and empties the pane. The timer is left alone.
  Outcome Clear();

  // Ctrl+Z in the grid. What was typed into the open cell editor is undone
  // first, by the editor itself: while it has typing of its own
  // (`editor_has_typing`), the outcome is kCellEditor. Otherwise the data
  // rows and the pane are swapped with those kept before the last paste,
  // clear or opened settings file (and, for an opened file, the options
  // too, as SetOptions sets them), so a second undo redoes it, and the timer
  // is switched on; with nothing kept, nothing changes.
  Outcome UndoInGrid(bool editor_has_typing);

  // --- The options ------------------------------------------------------

  // The options as the controls show them now. A change of the material,
  // the unit, the scale text, either check box of the number and the unit,
  // or the scale mode switches the timer on, as the controls' handlers do;
  // a new width, the HTML choice or the font alone do not. Any change after
  // an opened settings file empties the undo slot, as typing does, so an
  // undo never takes back the options chosen since.
  void SetOptions(const SettingsRecord& options);

  // The caption of the label after the scale field: "を _ １個とする" until
  // the material, unit, scale or a number check box first changes, then
  // "を " + material + "１個とする".
  const std::string& ScaleLabelCaption() const { return scale_label_; }

  // Which option controls take input: the unit's check box and field only
  // while numbers are written, the scale field only in manual mode, the
  // width only in automatic mode.
  bool UnitControlsEnabled() const { return options_.WriteNum; }
  bool ScaleFieldEnabled() const { return !options_.AutoScale; }
  bool WidthFieldEnabled() const { return options_.AutoScale; }

  // --- The chart and the pane --------------------------------------------

  // The timer's expiry (Timer1Timer). While row 1's value is exactly "0",
  // "0." or "." it declines: kDone, unchanged, and the timer stays on.
  // Otherwise the timer goes off and the chart is rendered with the
  // options: on success the pane holds its lines (kDone, changed); a
  // failure of the render is the outcome's error, the pane as it was.
  Outcome TimerExpired();

  // The chart rendered into the pane now, without the decline rule and
  // without touching the timer: the render of a front end that draws once,
  // such as quillmark-chart. Outcomes as TimerExpired's render.
  Outcome Draw();

  // The pane's text as the user edited it (lines separated by LF).
  void SetPaneText(std::string text);

  // The text the copy puts on the clipboard of `platform`: the pane's lines
  // separated by the platform's line end (PlainTextLineEnds: CR LF on
  // Windows, LF elsewhere), with HTML-safe spaces (ReplaceSpacePairs) when
  // chosen.
  std::string CopyText(Platform platform) const;
  // The HTML the copy puts beside it, for a rich-text composer or a word
  // processor: the pane's lines separated by CR LF, as ChartHtml gives them
  // in the families ChartFontFamilies(platform, shown_in) lists, whether
  // HTML-safe spaces are chosen or not. `shown_in` is the family the pane
  // shows the chart in, when programs on the platform may have it (the
  // window's); empty for a font of the front end's own (the page's), so
  // that the platform's own font leads.
  std::string CopyHtml(Platform platform, std::string_view shown_in) const;
  // The chart as a terminal or a text file takes it: the pane's lines, each
  // ended by LF, with HTML-safe spaces when chosen, as the copy has them.
  std::string ChartOutput() const;

  // --- The settings file --------------------------------------------------

  // The table and the options from the settings (LoadSettings): the data
  // rows are replaced, the options set as SetOptions sets them, and the
  // undo slot emptied, since what it kept belongs to another table. A
  // missing FontName gives `current_font_name`. Never fails.
  void LoadSettings(const SettingsStore& store,
                    std::string_view current_font_name);
  // A settings file the user opened on the page, `name` its name (UTF-8)
  // and `cp932` the bytes the browser read of it (at most kMaxFileBytes +
  // 1). A file the desktop would not load as its settings file is refused
  // (kError, OpenedFileRefusal's message: too large, UTF-16, a NUL byte, no
  // entry the load reads), changing nothing, the undo slot included.
  // Otherwise the table, the pane and the options are kept for undo and
  // the file loaded as LoadSettings loads it, a missing FontName keeping
  // the current one (kDone, changed).
  Outcome OpenSettingsFile(std::string_view name, std::string_view cp932);
  // The table and the options into the settings' 110 entries
  // (WriteSettings); committing a file is the caller's.
  void WriteSettings(SettingsStore& store) const;

  bool TimerOn() const { return timer_.IsOn(); }

 private:
  // Paste(offered), but `without_text` is the outcome of an offer with no
  // table and no text, which changes nothing.
  Outcome PasteOffered(const Offered& offered, Outcome without_text);
  void SwitchTimerOn();
  void SwitchTimerOff();
  void ApplyOptions(const SettingsRecord& options);
  // Keeps the table and the pane as they are now for undo.
  void KeepForUndo();
  // Keeps `state` for undo, and the options when given.
  void KeepForUndo(TableState state,
                   std::optional<SettingsRecord> options = std::nullopt);
  void ForgetUndo();
  // Runs `fill`, a fill of the whole table after the table and the pane
  // were kept and cleared: its failure's message is the paste's notice; a
  // fill that succeeds switches the timer on.
  template <class Fill>
  Outcome Filled(Fill fill);
  Outcome Rendered();

  DataTable table_;
  SettingsRecord options_;
  LastValues last_values_{};
  UndoSlot undo_;
  // The options an undo brings back with the table: only an opened file's.
  std::optional<SettingsRecord> undo_options_;
  std::string pane_;
  std::string scale_label_;
  TimerState own_timer_;
  TimerSwitch& timer_;
};

}  // namespace quillmark
