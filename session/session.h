// What one window, or one page, works on, and every rule of what its
// handlers do with it: the data table, the options record, the renderer's
// last values, the one-level undo of a paste or a clear, the output pane's
// text and the re-render timer's state.
//
// No user interface and no clock: a front end turns its controls' events
// into the calls below and shows what they return, and its periodic 2000 ms
// timer, which the session switches through TimerSwitch, calls
// TimerExpired. So the window, quillmark-chart and the page apply the same
// rules and draw the same chart, byte for byte. All texts are code page 932.
//
// Failures are thrown as UserError with the message for the user; each call
// says what a failure leaves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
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

// How a paste went, for the front end to show.
struct PasteOutcome {
  // The paste's notice (code page 932) when the text filled no table.
  std::optional<std::string> notice;
  // The characters that became "?" for want of a code page 932 form, each
  // once, in the order they stand; empty when none did.
  std::u32string replaced;
};

// The notice that names the characters a paste replaced with "?":
// "次の文字はシフト JIS にないため ? に置き換えました: " and the characters,
// the first 20 of them and "…" for the rest. UTF-8, unlike the core's other
// messages, since code page 932 cannot hold what it names.
// REQUIRES: !replaced.empty().
std::string ReplacedCharactersNotice(std::u32string_view replaced);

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

  // The paste of what the clipboard or a drop offers: the cells of the
  // HTML's first table when it has one (ReadHtmlTable, FillTableFromCells),
  // else the text, as Paste(cp932) pastes it. The replaced characters are
  // those of the text.
  PasteOutcome Paste(const Offered& offered);

  // The paste of a dropped file's bytes, after ReadTextFile's checks: taken
  // as UTF-8 or code page 932 (FileTextToCp932), then as Paste(cp932).
  PasteOutcome PasteFile(std::string_view bytes);

  // True when Ctrl+V in a cell pastes `offered` into the cells from there
  // (PasteIntoCells) rather than into the one cell: a text holding a tab or
  // a line break, or HTML holding a table.
  static bool FillsCells(const Offered& offered);

  // Ctrl+V in cell (column, row) of such a block: the table's cells, else
  // the text's fields, from that cell to the right and down, as far as the
  // table reaches (FillCellsFromCells, FillCellsFromText); the pane is left
  // alone. One step for Undo, and the timer is switched on. A field too long
  // for a chart line refuses the block (UserError) before anything changes.
  // REQUIRES: 0 <= column < 2, 1 <= row <= 50.
  PasteOutcome PasteIntoCells(int column, int row, const Offered& offered);

  // The paste of `cp932` (a text already in code page 932):
  // refuses a text with a field too long for a chart line by throwing
  // UserError(FieldTooLongMessage) before anything changes; else keeps the
  // table and the pane for undo, clears both, and fills the table from the
  // text. Returns the paste's notice when the text fills no table (what was
  // written stays, the timer as it was), else nothing, and the timer is on.
  std::optional<std::string> Paste(std::string_view cp932);

  // The clear command: keeps the table and the pane for undo, then clears
  // the data rows and empties the pane. The timer is left alone.
  void Clear();

  // Ctrl+Z in the grid: swaps the data rows and the pane with those kept
  // before the last paste or clear, so a second call redoes it, and
  // switches the timer on. False, changing nothing, when nothing is kept.
  bool Undo();

  // --- The options ------------------------------------------------------

  // The options as the controls show them now. A change of the material,
  // the unit, the scale text, either check box of the number and the unit,
  // or the scale mode switches the timer on, as the controls' handlers do;
  // a new width, the HTML choice or the font alone do not.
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

  enum class Tick { kDeclined, kRendered };

  // The timer's expiry (Timer1Timer). While row 1's value is exactly "0",
  // "0." or "." it declines: nothing changes and the timer stays on.
  // Otherwise the timer goes off and the chart is rendered with the
  // options; on success the pane holds its lines. A failure of the render
  // is thrown (UserError), the pane as it was and the timer off.
  Tick TimerExpired();

  // The chart's lines for the table and options now, without the decline
  // rule and without touching the pane or the timer: the render of a front
  // end that draws once, such as quillmark-chart. Throws as TimerExpired.
  std::vector<std::string> Render();

  // The pane's text as the user edited it (lines separated by LF).
  void SetPaneText(std::string text);

  // The text the copy puts on the clipboard: the pane's lines separated by
  // CR LF, with HTML-safe spaces (ReplaceSpacePairs) when chosen.
  std::string CopyText() const;
  // The HTML the copy puts beside it, for a rich-text composer: the pane's
  // lines as ChartHtml gives them, whether HTML-safe spaces are chosen or
  // not.
  std::string CopyHtml() const;

  // --- The settings file --------------------------------------------------

  // The table and the options from the settings (LoadSettings): the data
  // rows are replaced, the options set as SetOptions sets them. A missing
  // FontName gives `current_font_name`. Never fails.
  void LoadSettings(const SettingsStore& store,
                    std::string_view current_font_name);
  // The table and the options into the settings' 110 entries
  // (WriteSettings); committing a file is the caller's.
  void WriteSettings(SettingsStore& store) const;

  bool TimerOn() const { return timer_.IsOn(); }

 private:
  void SwitchTimerOn();
  void SwitchTimerOff();
  void KeepForUndo();
  // Runs a fill of the whole table: its failure's message is the paste's
  // notice; a fill that succeeds switches the timer on.
  std::optional<std::string> Filled(const std::function<void()>& fill);

  DataTable table_;
  SettingsRecord options_;
  LastValues last_values_{};
  UndoSlot undo_;
  std::string pane_;
  std::string scale_label_;
  TimerState own_timer_;
  TimerSwitch& timer_;
};

}  // namespace quillmark
