#include "session/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testsupport/temp_folder.h"
#include "text/cp932.h"

namespace quillmark {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// An outcome's message as the user reads it.
std::string MessageOf(const Outcome& outcome) {
  return Cp932ToUtf8(outcome.Message());
}

// The front end's timer: counts how often a fresh count was started.
class CountingTimer final : public TimerSwitch {
 public:
  bool IsOn() const override { return on_; }
  void SwitchOn() override {
    EXPECT_FALSE(on_) << "switched on while on";
    on_ = true;
    ++starts;
  }
  void SwitchOff() override { on_ = false; }

  int starts = 0;

 private:
  bool on_ = false;
};

// Fills `session`: `rows` from row 1 on, cleared after them, with an empty
// undo slot, the timer off after a render, and `pane` typed into the pane.
void Prepare(Session& session, const Rows& rows, std::string pane = "chart") {
  session.Clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    session.EditCell(0, int(i) + 1, rows[i].first);
    session.EditCell(1, int(i) + 1, rows[i].second);
  }
  EXPECT_TRUE(session.TimerExpired().Changed());
  session.SetPaneText(std::move(pane));
}

Rows RowsOf(const Session& session, int count) {
  Rows rows;
  for (int row = 1; row <= count; ++row) {
    rows.emplace_back(session.Table().TableCell(0, row),
                      session.Table().TableCell(1, row));
  }
  return rows;
}

TEST(SessionTest, AFreshStartHasTheTimerOnAndNothingElse) {
  CountingTimer timer;
  const Session session(timer);
  EXPECT_TRUE(session.TimerOn());
  EXPECT_EQ(timer.starts, 1);
  EXPECT_EQ(session.Table().TableCell(0, 1), "");
  EXPECT_EQ(session.Table().TableCell(1, 1), "");
  EXPECT_EQ(session.PaneText(), "");
  EXPECT_EQ(Cp932ToUtf8(session.ScaleLabelCaption()), "を _ １個とする");
  EXPECT_EQ(session.Options().Material, "_");
}

// The paste's outcomes, each from a table of one typed row and its chart.
TEST(SessionTest, PasteReplacesTheTableOrSaysWhyNot) {
  const std::string longest(10000, 'x');
  std::string sixty_lines;
  for (int i = 1; i <= 60; ++i) {
    sixty_lines += "L" + std::to_string(i) + "," + std::to_string(i) + "\n";
  }
  const Rows cleared = {{"", "0"}, {"", "0"}};
  const struct {
    const char* name;
    std::string pasted;
    Rows rows;  // rows 1 and 2 afterwards
    OutcomeKind kind;
    std::string message;      // as shown, UTF-8
    Rows last = {{"", "0"}};  // row 50 afterwards
  } cases[] = {
      {"two rows",
       "A,10\r\nB,20\r\n",
       {{"A", "10"}, {"B", "20"}},
       OutcomeKind::kDone,
       ""},
      {"nothing to paste", "", cleared, OutcomeKind::kDone, ""},
      {"sixty lines",
       sixty_lines,
       {{"L1", "1"}, {"L2", "2"}},
       OutcomeKind::kDone,
       "",
       {{"L50", "50"}}},
      {"the longest field, a doubled quote counted once",
       "A,\"" + std::string(9999, 'x') + "\"\"\"",
       {{"A", std::string(9999, 'x') + "\""}, {"", "0"}},
       OutcomeKind::kDone,
       ""},
      {"a line with one field",
       "A,1\nB\n",
       {{"A", "1"}, {"B", "0"}},
       OutcomeKind::kNotice,
       "有効な表データをクリップボードにコピーしてから貼り付けてください。"},
      {"a field too long for a chart line",
       "A,1\n" + longest + "x,2\n",
       {{"typed", "5"}, {"", "0"}},
       OutcomeKind::kError,
       "2 行目の項目が長すぎます（1 項目は 10000 バイトまで）."},
      {"a quoted field a byte too long",
       "A,1\nB,2\n\"C\",\"" + longest + "\"\"\"\n",
       {{"typed", "5"}, {"", "0"}},
       OutcomeKind::kError,
       "3 行目の項目が長すぎます（1 項目は 10000 バイトまで）."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    Prepare(session, {{"typed", "5"}});
    ASSERT_FALSE(session.TimerOn());
    const Outcome outcome = session.Paste(c.pasted);
    EXPECT_EQ(outcome.Kind(), c.kind);
    EXPECT_EQ(MessageOf(outcome), c.message);
    EXPECT_EQ(RowsOf(session, 2), c.rows);
    EXPECT_EQ((Rows{{session.Table().TableCell(0, 50),
                     session.Table().TableCell(1, 50)}}),
              c.last);
    EXPECT_EQ(session.TimerOn(), c.kind == OutcomeKind::kDone);
    const bool changed = c.kind != OutcomeKind::kError;
    EXPECT_EQ(outcome.Changed(), changed);
    EXPECT_EQ(session.PaneText().empty(), changed);
    // What the paste replaced comes back, unless it was refused.
    EXPECT_EQ(session.UndoInGrid(false).Changed(), changed);
    EXPECT_EQ(RowsOf(session, 1), (Rows{{"typed", "5"}}));
  }
}

TEST(SessionTest, ClearEmptiesTableAndPaneAndLeavesTheTimer) {
  for (const bool timer_on : {false, true}) {
    SCOPED_TRACE(timer_on);
    Session session;
    Prepare(session, {{"A", "1"}});
    if (timer_on) session.KeyReleasedInGrid();
    session.CentreHeaders(133, 93);
    const std::string header = session.Table().TableCell(0, 0);
    session.Clear();
    EXPECT_EQ(RowsOf(session, 1), (Rows{{"", "0"}}));
    EXPECT_EQ(session.Table().TableCell(1, 50), "0");
    EXPECT_EQ(session.Table().TableCell(0, 0), header);
    EXPECT_EQ(session.PaneText(), "");
    EXPECT_EQ(session.TimerOn(), timer_on);
  }
}

// Undo swaps with what the last paste or clear replaced; typing after the
// command empties the slot, typing before it does not matter.
TEST(SessionTest, UndoAndRedoOfThePasteOrClearBeforeAnyTyping) {
  const struct {
    const char* name;
    std::function<void(Session&)> command;
    bool type_afterwards;
    Rows after_undo;
  } cases[] = {
      {"paste", [](Session& s) { s.Paste("B,2"); }, false, {{"A", "1"}}},
      {"clear", [](Session& s) { s.Clear(); }, false, {{"A", "1"}}},
      {"paste that fails part-way",
       [](Session& s) { s.Paste("B,2\nC"); },
       false,
       {{"A", "1"}}},
      {"block pasted into cells",
       [](Session& s) {
         s.PasteIntoCell(0, 1, {"B\t2\n", ""});
       },
       false,
       {{"A", "1"}}},
      {"paste, then typing",
       [](Session& s) { s.Paste("B,2"); },
       true,
       {{"typed", "2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingTimer timer;
    Session session(timer);
    Prepare(session, {{"A", "1"}}, "old chart");
    c.command(session);
    if (c.type_afterwards) session.EditCell(0, 1, "typed");
    session.CentreHeaders(64, 64);  // after the command: undo leaves it
    const std::string header = session.Table().TableCell(0, 0);
    const Rows before_undo = RowsOf(session, 1);
    const std::string pane_before_undo = session.PaneText();
    const int starts = timer.starts;
    const bool timer_was_on = session.TimerOn();
    const Outcome undone = session.UndoInGrid(false);
    EXPECT_EQ(undone.Kind(), OutcomeKind::kDone);
    EXPECT_EQ(undone.Changed(), !c.type_afterwards);
    EXPECT_EQ(RowsOf(session, 1), c.after_undo);
    EXPECT_EQ(session.Table().TableCell(0, 0), header);
    if (c.type_afterwards) {
      EXPECT_EQ(timer.starts, starts);
      continue;
    }
    // The undo switches the timer on (starting a count only from off).
    EXPECT_TRUE(session.TimerOn());
    EXPECT_EQ(timer.starts, starts + (timer_was_on ? 0 : 1));
    EXPECT_EQ(session.PaneText(), "old chart");
    EXPECT_TRUE(session.UndoInGrid(false).Changed());  // redo
    EXPECT_EQ(RowsOf(session, 1), before_undo);
    EXPECT_EQ(session.PaneText(), pane_before_undo);
  }
}

TEST(SessionTest, UndoWithNothingKeptChangesNothing) {
  CountingTimer timer;
  Session session(timer);
  Prepare(session, {{"A", "1"}});
  const Outcome outcome = session.UndoInGrid(false);
  EXPECT_EQ(outcome.Kind(), OutcomeKind::kDone);
  EXPECT_FALSE(outcome.Changed());
  EXPECT_EQ(RowsOf(session, 1), (Rows{{"A", "1"}}));
  EXPECT_EQ(session.PaneText(), "chart");
  EXPECT_FALSE(session.TimerOn());
}

TEST(SessionTest, TypingBeforeTheCommandIsWhatUndoBringsBack) {
  Session session;
  Prepare(session, {{"A", "1"}});
  session.EditCell(1, 1, "7");
  session.Paste("B,2");
  EXPECT_TRUE(session.UndoInGrid(false).Changed());
  EXPECT_EQ(RowsOf(session, 1), (Rows{{"A", "7"}}));
}

// The undo key takes back what was typed into the open cell first, and that
// is the cell editor's own: the session changes nothing then.
TEST(SessionTest, TheCellEditorsOwnTypingIsUndoneFirst) {
  CountingTimer timer;
  Session session(timer);
  Prepare(session, {{"A", "1"}});
  session.Paste("B,2");
  session.TimerExpired();
  const int starts = timer.starts;
  const Outcome outcome = session.UndoInGrid(true);
  EXPECT_EQ(outcome.Kind(), OutcomeKind::kCellEditor);
  EXPECT_FALSE(outcome.Changed());
  EXPECT_EQ(RowsOf(session, 1), (Rows{{"B", "2"}}));
  EXPECT_EQ(timer.starts, starts);
  EXPECT_TRUE(session.UndoInGrid(false).Changed());
  EXPECT_EQ(RowsOf(session, 1), (Rows{{"A", "1"}}));
}

// The options whose controls run the change handler switch the timer on and
// rewrite the scale label; the scale mode switches the timer on only; the
// width, the HTML choice and the font change nothing but the record.
TEST(SessionTest, OptionChangesSwitchTheTimerOnAsTheirControlsDo) {
  const struct {
    const char* name;
    std::function<void(SettingsRecord&)> change;
    bool timer_on;
    std::string label;  // UTF-8
  } cases[] = {
      {"nothing", [](SettingsRecord&) {}, false, "を _ １個とする"},
      {"material", [](SettingsRecord& r) { r.Material = "*"; }, true,
       "を *１個とする"},
      {"empty material", [](SettingsRecord& r) { r.Material = ""; }, true,
       "を １個とする"},
      {"unit", [](SettingsRecord& r) { r.Unit = "円"; }, true,
       "を _１個とする"},
      {"scale text", [](SettingsRecord& r) { r.Scale = "2"; }, true,
       "を _１個とする"},
      {"number box", [](SettingsRecord& r) { r.WriteNum = false; }, true,
       "を _１個とする"},
      {"unit box", [](SettingsRecord& r) { r.WriteUnit = true; }, true,
       "を _１個とする"},
      {"manual scale", [](SettingsRecord& r) { r.AutoScale = false; }, true,
       "を _ １個とする"},
      {"width", [](SettingsRecord& r) { r.Width = 40; }, false,
       "を _ １個とする"},
      {"HTML copy", [](SettingsRecord& r) { r.AsHtml = true; }, false,
       "を _ １個とする"},
      {"font", [](SettingsRecord& r) { r.FontSize = 14; }, false,
       "を _ １個とする"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    Prepare(session, {{"A", "1"}});
    SettingsRecord options = session.Options();
    c.change(options);
    session.SetOptions(options);
    EXPECT_EQ(session.TimerOn(), c.timer_on);
    EXPECT_EQ(Cp932ToUtf8(session.ScaleLabelCaption()), c.label);
  }
}

TEST(SessionTest, EnablingFollowsTheNumberBoxAndTheScaleMode) {
  Session session;
  SettingsRecord options = session.Options();
  EXPECT_TRUE(session.UnitControlsEnabled());
  EXPECT_FALSE(session.ScaleFieldEnabled());
  EXPECT_TRUE(session.WidthFieldEnabled());
  options.WriteNum = false;
  options.WriteUnit = true;
  options.AutoScale = false;
  session.SetOptions(options);
  EXPECT_FALSE(session.UnitControlsEnabled());
  EXPECT_TRUE(session.ScaleFieldEnabled());
  EXPECT_FALSE(session.WidthFieldEnabled());
  EXPECT_TRUE(session.Options().WriteUnit);  // its check mark stays
}

// On while on keeps the count going; a key released in the grid starts it
// afresh even while on.
TEST(SessionTest, TheTimerStartsAfreshOnlyFromOffOrAfterAKeyInTheGrid) {
  CountingTimer timer;
  Session session(timer);
  SettingsRecord options = session.Options();
  options.Material = "*";
  session.SetOptions(options);
  EXPECT_EQ(timer.starts, 1);
  session.KeyReleasedInGrid();
  EXPECT_TRUE(session.TimerOn());
  EXPECT_EQ(timer.starts, 2);
  session.EditCell(1, 1, "5");
  session.EditCell(0, 1, "A");
  EXPECT_TRUE(session.TimerExpired().Changed());
  EXPECT_FALSE(session.TimerOn());
  session.SetOptions(session.Options());
  EXPECT_FALSE(session.TimerOn());
  options.Material = "#";
  session.SetOptions(options);
  EXPECT_EQ(timer.starts, 3);
}

// The renderer runs only when row 1's value is something other than a bare
// zero; its failure leaves the pane and keeps the timer off.
TEST(SessionTest, TheTimersExpiryDeclinesRendersOrFails) {
  const struct {
    const char* name;
    Rows rows;
    OutcomeKind kind;
    bool rendered;
    std::string pane;     // UTF-8, LF between lines
    std::string message;  // UTF-8
  } cases[] = {
      {"zero", {{"A", "0"}, {"B", "5"}}, OutcomeKind::kDone, false, "old", ""},
      {"zero and point", {{"A", "0."}}, OutcomeKind::kDone, false, "old", ""},
      {"point", {{"A", "."}}, OutcomeKind::kDone, false, "old", ""},
      {"blank and zero",
       {{"A", " 0"}, {"B", "-2"}},
       OutcomeKind::kDone,
       true,
       "A|  |  0\nB|**| -2\n\n（ 等幅フォントでご覧ください ）",
       ""},
      {"two rows",
       {{"A", "1"}, {"B", "2"}},
       OutcomeKind::kDone,
       true,
       "A|* 1\nB|** 2\n\n（ 等幅フォントでご覧ください ）",
       ""},
      {"not a number",
       {{"A", "1,5"}},
       OutcomeKind::kError,
       false,
       "old",
       "'1,5' は浮動小数点数ではありません."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    SettingsRecord options = session.Options();
    options.Material = "*";
    options.AutoScale = false;  // one "*" per unit
    session.SetOptions(options);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      session.EditCell(0, int(i) + 1, c.rows[i].first);
      session.EditCell(1, int(i) + 1, c.rows[i].second);
    }
    session.SetPaneText("old");
    const Outcome outcome = session.TimerExpired();
    EXPECT_EQ(outcome.Kind(), c.kind);
    EXPECT_EQ(outcome.Changed(), c.rendered);
    EXPECT_EQ(MessageOf(outcome), c.message);
    EXPECT_EQ(Cp932ToUtf8(session.PaneText()), c.pane);
    const bool declined = c.kind == OutcomeKind::kDone && !c.rendered;
    EXPECT_EQ(session.TimerOn(), declined);
  }
}

// quillmark-chart draws at once, the bare zero included, and writes the
// chart as the copy has it, each line ended by LF.
TEST(SessionTest, DrawRendersWithoutTheDeclineAndTheOutputEndsEachLine) {
  CountingTimer timer;
  Session session(timer);
  SettingsRecord options = session.Options();
  options.Material = "*";
  options.AutoScale = false;
  session.SetOptions(options);
  session.Paste(std::string_view("A,0\nBBB,2\n"));
  const int starts = timer.starts;
  const Outcome drawn = session.Draw();
  EXPECT_EQ(drawn.Kind(), OutcomeKind::kDone);
  EXPECT_TRUE(drawn.Changed());
  EXPECT_EQ(timer.starts, starts);
  EXPECT_EQ(Cp932ToUtf8(session.ChartOutput()),
            "A  | 0\nBBB|** 2\n\n（ 等幅フォントでご覧ください ）\n");
  options.AsHtml = true;
  session.SetOptions(options);
  EXPECT_EQ(Cp932ToUtf8(session.ChartOutput()),
            "A &nbsp| 0\nBBB|** 2\n\n（ 等幅フォントでご覧ください ）\n");
  session.EditCell(1, 2, "x");
  EXPECT_EQ(MessageOf(session.Draw()), "'x' は浮動小数点数ではありません.");
}

// The renderer keeps its last values: a row whose value was emptied still
// counts with the value of the last render.
TEST(SessionTest, RendersKeepTheLastValuesOfEmptiedCells) {
  Session session;
  SettingsRecord options = session.Options();
  options.Material = "*";
  options.WriteNum = false;
  options.Width = 13;  // 10 columns for the bars: one "*" for each 1
  session.SetOptions(options);
  session.EditCell(0, 1, "A");
  session.EditCell(1, 1, "5");
  session.EditCell(0, 2, "B");
  session.EditCell(1, 2, "10");
  ASSERT_TRUE(session.TimerExpired().Changed());
  session.EditCell(1, 2, "");
  ASSERT_TRUE(session.TimerExpired().Changed());
  EXPECT_EQ(Cp932ToUtf8(session.PaneText()),
            "A|*****\n\n（ * １個は約1。等幅フォントでご覧ください）");
}

// The plain text takes the platform's line ends, and HTML-safe spaces when
// chosen; the HTML keeps CR LF and
// its <pre> whatever the platform, its first font the one the chart is
// shown in.
TEST(SessionTest, CopyTakesThePlatformsLineEndsAndHtmlSafeSpacesWhenChosen) {
  const struct {
    const char* name;
    Platform platform;
    bool as_html;
    const char* text;
  } cases[] = {
      {"Linux", Platform::kLinux, false, "A|  x\n  <B>|"},
      {"macOS", Platform::kMacOs, false, "A|  x\n  <B>|"},
      {"Windows", Platform::kWindows, false, "A|  x\r\n  <B>|"},
      {"Linux, HTML-safe", Platform::kLinux, true, "A| &nbspx\n&nbsp <B>|"},
      {"Windows, HTML-safe", Platform::kWindows, true,
       "A| &nbspx\r\n&nbsp <B>|"},
  };
  for (const auto& c : cases) {
    Session session;
    session.SetPaneText("A|  x\n  <B>|");
    SettingsRecord options = session.Options();
    options.AsHtml = c.as_html;
    session.SetOptions(options);
    EXPECT_EQ(session.CopyText(c.platform), c.text) << c.name;
    const std::string html = session.CopyHtml(c.platform, "IPAGothic");
    EXPECT_TRUE(html.starts_with(
        "<style>pre.quillmark-chart { font-family: 'IPAGothic', '"))
        << c.name << ": " << html;
    EXPECT_TRUE(html.ends_with(
        "monospace; white-space: pre\">A|  x\r\n  &lt;B&gt;|</pre>"))
        << c.name << ": " << html;
    EXPECT_EQ(session.PaneText(), "A|  x\n  <B>|") << c.name;
    session.SetPaneText("");
    EXPECT_EQ(session.CopyText(c.platform), "") << c.name;
  }
}

// A spreadsheet's copy offers its cells as HTML beside the text: the cells
// win, so a label with a space survives; without a table the text rules.
TEST(SessionTest, APasteTakesTheCellsOfAnOfferedTableOverTheText) {
  const struct {
    const char* name;
    Offered offered;
    Rows rows;
  } cases[] = {
      {"a spreadsheet's copy",
       {"New York\t5\r\n", "<table><tr><td>New York</td><td>5</td></tr>"},
       {{"New York", "5"}}},
      {"digit grouping in a value",
       {"", "<table><tr><td>A</td><td>1,234</td></tr></table>"},
       {{"A", "1234"}}},
      {"HTML without a table", {"B 2", "<p>B 2</p>"}, {{"B", "2"}}},
      {"no HTML", {"C,3\n", ""}, {{"C", "3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    const Outcome outcome = session.Paste(c.offered);
    EXPECT_EQ(outcome.Kind(), OutcomeKind::kDone);
    EXPECT_EQ(RowsOf(session, 1), c.rows);
    EXPECT_TRUE(session.TimerOn());
  }
}

// A paste that finds no text (the clipboard holds none, or the browser
// handed none over) has nothing to give: it keeps the table, the pane, the
// timer and what undo brings back, and says so. A table in the HTML is
// text enough.
TEST(SessionTest, APasteThatFindsNoTextKeepsTheTableAndSaysSo) {
  const struct {
    const char* name;
    Offered offered;
    OutcomeKind kind;
    std::string label;  // row 1's afterwards
  } cases[] = {
      {"nothing offered", {"", ""}, OutcomeKind::kNotice, "typed"},
      {"HTML without a table",
       {"", "<p><img src=x></p>"},
       OutcomeKind::kNotice,
       "typed"},
      {"a text that ends at once",
       {std::string(1, '\0') + "A,1", ""},
       OutcomeKind::kNotice,
       "typed"},
      {"a table and no text",
       {"", "<table><td>B<td>2</table>"},
       OutcomeKind::kDone,
       "B"},
      {"a line break", {"\n", ""}, OutcomeKind::kNotice, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingTimer timer;
    Session session(timer);
    Prepare(session, {{"kept", "1"}});
    session.Paste(std::string_view("typed,5"));
    session.TimerExpired();
    const std::string pane = session.PaneText();
    const int starts = timer.starts;
    const Outcome outcome = session.Paste(c.offered);
    EXPECT_EQ(outcome.Kind(), c.kind);
    EXPECT_EQ(session.Table().TableCell(0, 1), c.label);
    if (c.label != "typed") continue;
    EXPECT_EQ(MessageOf(outcome), "クリップボードに文字がありません");
    EXPECT_FALSE(outcome.Changed());
    EXPECT_EQ(session.PaneText(), pane);
    EXPECT_FALSE(session.TimerOn());
    EXPECT_EQ(timer.starts, starts);
    EXPECT_TRUE(session.UndoInGrid(false).Changed());
    EXPECT_EQ(session.Table().TableCell(0, 1), "kept");
  }
}

// The characters without a code page 932 form are named, each once; the
// paste itself goes on with "?" in their place. A refused paste took
// nothing in and names nothing.
TEST(SessionTest, APasteNamesTheCharactersItReplaced) {
  const std::string head =
      "次の文字はシフト JIS にないため ? に置き換えました: ";
  const std::string too_long = std::string(10001, 'x');
  const struct {
    const char* name;
    std::function<Outcome(Session&)> paste;
    std::string notice;  // UTF-8
    std::string label;   // row 1's afterwards, UTF-8
  } cases[] = {
      {"a text",
       [](Session& s) {
         return s.Paste(Offered{"𠮷野家,1\n😀,2\n𠮷,3\n", ""});
       },
       head + "𠮷 😀", "?野家"},
      {"a text that fills no table",
       [](Session& s) {
         return s.Paste(Offered{"😀\n", ""});
       },
       head + "😀", "?"},
      {"a table beside a text",
       [](Session& s) {
         return s.Paste(Offered{"😀", "<table><td>€<td>1</table>"});
       },
       head + "😀", "?"},
      {"a refused text",
       [&](Session& s) {
         return s.Paste(Offered{"😀," + too_long, ""});
       },
       "", "kept"},
      {"a UTF-8 file with its mark",
       [](Session& s) { return s.PasteFile("\xEF\xBB\xBF𠮷,5\n"); },
       head + "𠮷", "?"},
      {"a file in code page 932",
       [](Session& s) { return s.PasteFile(Utf8ToCp932("東京,5\n")); }, "",
       "東京"},
      {"a block into cells",
       [](Session& s) {
         return s.PasteIntoCell(0, 1, Offered{"😀\t1\n", ""});
       },
       head + "😀", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.Paste(std::string_view("kept,1"));
    const Outcome outcome = c.paste(session);
    EXPECT_EQ(outcome.ReplacedNotice(), c.notice);
    EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)), c.label);
  }
  std::u32string many;
  for (char32_t c = 0x1F600; c < 0x1F600 + 25; ++c) many += c;
  const std::string notice =
      Outcome::Done(true).Replacing(many).ReplacedNotice();
  EXPECT_TRUE(notice.ends_with("\U0001F613 …")) << notice;
}

// Ctrl+V in a cell: a block fills the cells from there, in one step for
// undo; a single field is the cell editor's own paste; a refused block
// changes nothing, not even what undo would bring back.
TEST(SessionTest, CtrlVInACellFillsCellsOnlyForABlock) {
  const std::string too_long(10001, '9');
  const struct {
    const char* name;
    int column, row;
    Offered offered;
    OutcomeKind kind;
    std::string message;  // UTF-8
    Rows rows;            // rows 1 to 3 afterwards
  } cases[] = {
      {"a single field",
       0,
       1,
       {"札幌", ""},
       OutcomeKind::kCellEditor,
       "",
       {{"A", "1"}, {"B", "2"}, {"", "0"}}},
      {"HTML without a table",
       0,
       1,
       {"札幌 9", "<b>札幌 9</b>"},
       OutcomeKind::kCellEditor,
       "",
       {{"A", "1"}, {"B", "2"}, {"", "0"}}},
      {"lines with tabs",
       0,
       2,
       {"札幌\t9\r\n福岡\t3.5", ""},
       OutcomeKind::kDone,
       "",
       {{"A", "1"}, {"札幌", "9"}, {"福岡", "3.5"}}},
      {"a line break alone",
       1,
       1,
       {"7\n", ""},
       OutcomeKind::kDone,
       "",
       {{"A", "7"}, {"B", "2"}, {"", "0"}}},
      {"a lone CR",
       1,
       1,
       {"7\r8", ""},
       OutcomeKind::kDone,
       "",
       {{"A", "7"}, {"B", "8"}, {"", "0"}}},
      {"a table",
       1,
       2,
       {"x", "<table><td>5<td>6</table>"},
       OutcomeKind::kDone,
       "",
       {{"A", "1"}, {"B", "5"}, {"", "0"}}},
      {"a field too long",
       1,
       1,
       {"1\n" + too_long, ""},
       OutcomeKind::kError,
       "2 行目の項目が長すぎます（1 項目は 10000 バイトまで）.",
       {{"A", "1"}, {"B", "2"}, {"", "0"}}},
      {"the header row",
       0,
       0,
       {"x\ty", ""},
       OutcomeKind::kDone,
       "",
       {{"A", "1"}, {"B", "2"}, {"", "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    Prepare(session, {{"A", "1"}, {"B", "2"}});
    session.Paste(std::string_view("typed,7"));
    session.EditCell(0, 1, "A");
    session.EditCell(1, 1, "1");
    session.EditCell(0, 2, "B");
    session.EditCell(1, 2, "2");
    session.TimerExpired();
    const Outcome outcome = session.PasteIntoCell(c.column, c.row, c.offered);
    EXPECT_EQ(outcome.Kind(), c.kind);
    EXPECT_EQ(MessageOf(outcome), c.message);
    Rows rows;
    for (const auto& [label, value] : RowsOf(session, 3)) {
      rows.emplace_back(Cp932ToUtf8(label), Cp932ToUtf8(value));
    }
    EXPECT_EQ(rows, c.rows);
    const bool filled = outcome.Changed();
    EXPECT_EQ(session.TimerOn(), filled);
    // Only a block that filled cells is a step for undo: typing emptied
    // the slot before.
    EXPECT_EQ(session.UndoInGrid(false).Changed(), filled);
  }
}

// A drop as the window and the page take it: one file, read from its path
// or checked as the page read it, else a text with the HTML beside it.
// A refusal changes nothing, the undo slot included.
TEST(SessionTest, ADropPastesOneFileOrItsTextAndRefusesTheRest) {
  test_support::TempFolder folder;
  const std::string table = folder.File("table.csv");
  test_support::WriteFile(table, Utf8ToCp932("東京,5\r\n"));
  const std::string empty = folder.File("empty.csv");
  test_support::WriteFile(empty, "");
  const std::string missing = folder.File("missing.csv");
  const auto file = [](const std::string& path) {
    Dropped dropped;
    dropped.files = 1;
    dropped.file = path;
    return dropped;
  };
  const auto bytes = [](std::string_view content) {
    Dropped dropped;
    dropped.files = 1;
    dropped.file = "表.txt";
    dropped.file_bytes = content;
    return dropped;
  };
  const auto text = [](const char* plain, const char* html) {
    Dropped dropped;
    dropped.offered = {plain, html};
    return dropped;
  };
  Dropped several = file(table);
  several.files = 2;
  const std::string nul_bytes("A,1\nB\0,2\n", 9);
  const std::string huge((64u << 20) + 1, 'A');
  const std::string utf16(
      "\xFF\xFE"
      "A\0,\0"
      "1\0",
      8);
  const std::string long_label = "A,1\n" + std::string(10001, 'x') + ",2\n";
  const struct {
    const char* name;
    Dropped dropped;
    OutcomeKind kind;
    std::string message;  // UTF-8
    std::string label;    // row 1's afterwards, UTF-8
  } cases[] = {
      {"a file", file(table), OutcomeKind::kDone, "", "東京"},
      {"a file's bytes in UTF-8", bytes("\xEF\xBB\xBF札幌,1\n"),
       OutcomeKind::kDone, "", "札幌"},
      {"a file that fills no table", bytes("A\n"), OutcomeKind::kNotice,
       "有効な表データをクリップボードにコピーしてから貼り付けてください。",
       "A"},
      {"several files", several, OutcomeKind::kError,
       "ファイルは 1 つずつドロップしてください.", "kept"},
      {"an empty file", file(empty), OutcomeKind::kError,
       "ファイル " + empty + " は空です.", "kept"},
      {"a missing file", file(missing), OutcomeKind::kError,
       "ファイル " + missing + " を読み込めません.", "kept"},
      {"bytes with a NUL byte", bytes(nul_bytes), OutcomeKind::kError,
       "ファイル 表.txt の 2 行目に NUL バイトがあります.", "kept"},
      {"bytes over 64 MiB", bytes(huge), OutcomeKind::kError,
       "ファイル 表.txt は大きすぎます（64 MiB まで）.", "kept"},
      {"UTF-16 bytes", bytes(utf16), OutcomeKind::kError,
       "ファイル 表.txt は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
       "で保存してください）.",
       "kept"},
      {"a folder", file(folder.Path()), OutcomeKind::kError,
       "フォルダー " + folder.Path() + " は読み込めません.", "kept"},
      {"a label too long for a chart line", bytes(long_label),
       OutcomeKind::kError,
       "2 行目の項目が長すぎます（1 項目は 10000 バイトまで）.", "kept"},
      {"a text", text("札幌\t9", ""), OutcomeKind::kDone, "", "札幌"},
      {"a table beside a text",
       text("ignored", "<table><td>New York<td>1</table>"), OutcomeKind::kDone,
       "", "New York"},
      {"an empty text", text("", ""), OutcomeKind::kDone, "", "kept"},
      {"HTML without a table and no text", text("", "<img src=x>"),
       OutcomeKind::kDone, "", "kept"},
      {"a table and no text", text("", "<table><td>Oslo<td>1</table>"),
       OutcomeKind::kDone, "", "Oslo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.Paste(std::string_view("kept,1"));
    const Outcome outcome = session.Drop(c.dropped);
    EXPECT_EQ(outcome.Kind(), c.kind);
    EXPECT_EQ(MessageOf(outcome), c.message);
    EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)), c.label);
    const bool pasted = c.label != "kept";
    EXPECT_EQ(outcome.Changed(), pasted);
    // The paste before the drop is still the one to undo after a refusal.
    session.UndoInGrid(false);
    EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)),
              pasted ? "kept" : "");
  }
  EXPECT_FALSE(Session::DropReadsFile(0));
  EXPECT_TRUE(Session::DropReadsFile(1));
  EXPECT_FALSE(Session::DropReadsFile(2));
}

// The page opens a settings file only as the desktop would load one
// (OpenedFileRefusal). A refused one changes nothing, not even what the
// undo keeps; a taken one replaces the table and the options, and Ctrl+Z
// brings both back, as after a paste.
TEST(SessionTest, AnOpenedSettingsFileReplacesTheTableOrIsRefused) {
  const std::string file =
      Utf8ToCp932("[Table]\r\n1,0=東京\r\n1,1=3\r\n[Setting]\r\nScale=2\r\n");
  const struct {
    const char* name;
    std::string bytes;
    OutcomeKind kind;
    std::string message;  // UTF-8
    std::string label;    // UTF-8
    std::string scale;
  } cases[] = {
      {"a settings file", file, OutcomeKind::kDone, "", "東京", "2"},
      {"16 MiB", file + std::string((16u << 20) - file.size(), '\n'),
       OutcomeKind::kDone, "", "東京", "2"},
      {"one byte more", file + std::string((16u << 20) - file.size() + 1, '\n'),
       OutcomeKind::kError, "ファイル a.INI は大きすぎます（16 MiB まで）.",
       "kept", "5"},
      {"UTF-16", std::string("\xFF\xFE[\0T\0", 6), OutcomeKind::kError,
       "ファイル a.INI は UTF-16 "
       "のため設定ファイルとして読み込めません（シフト "
       "JIS で保存してください）.",
       "kept", "5"},
      {"a NUL byte", file + std::string(1, '\0'), OutcomeKind::kError,
       "ファイル a.INI は設定ファイルではありません（6 行目に NUL "
       "バイトがあります）.",
       "kept", "5"},
      {"no entry of a settings file", "just a note\r\n", OutcomeKind::kError,
       "ファイル a.INI は設定ファイルではありません（[Table] と [Setting] "
       "の項目がありません）.",
       "kept", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.Paste(std::string_view("kept,1"));
    SettingsRecord options = session.Options();
    options.FontName = "Mine";
    options.Scale = "5";
    session.SetOptions(options);
    session.SetPaneText("chart");
    const Outcome outcome = session.OpenSettingsFile("a.INI", c.bytes);
    EXPECT_EQ(outcome.Kind(), c.kind);
    EXPECT_EQ(MessageOf(outcome), c.message);
    EXPECT_EQ(outcome.Changed(), c.kind == OutcomeKind::kDone);
    EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)), c.label);
    EXPECT_EQ(session.Options().Scale, c.scale);
    EXPECT_EQ(session.Options().FontName, "Mine")
        << "a file without a font name keeps the current one";
    EXPECT_EQ(session.PaneText(), "chart");
    // Undo brings back what the file replaced, or, after a refusal, what
    // the paste before it replaced.
    EXPECT_TRUE(session.UndoInGrid(false).Changed());
    EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)),
              c.kind == OutcomeKind::kDone ? "kept" : "");
    EXPECT_EQ(session.Options().Scale, "5");
  }
}

// Undo and redo of an opened file swap the options with the table; an
// option changed since, like a cell typed since, ends what undo can reach.
TEST(SessionTest, UndoOfAnOpenedFileBringsBackTheOptionsUntilOneChanges) {
  const std::string file = Utf8ToCp932(
      "[Table]\r\n1,0=東京\r\n1,1=3\r\n[Setting]\r\nScale=2\r\n"
      "メーラーの折り返し幅に合わせる（自動）=0\r\n");
  CountingTimer timer;
  Session session(timer);
  Prepare(session, {{"A", "1"}}, "old chart");
  ASSERT_EQ(session.OpenSettingsFile("a.INI", file).Kind(), OutcomeKind::kDone);
  ASSERT_FALSE(session.Options().AutoScale);
  session.TimerExpired();
  const Outcome undone = session.UndoInGrid(false);
  EXPECT_TRUE(undone.Changed());
  EXPECT_EQ(RowsOf(session, 1), (Rows{{"A", "1"}}));
  EXPECT_EQ(session.PaneText(), "old chart");
  EXPECT_TRUE(session.Options().AutoScale);
  EXPECT_EQ(session.Options().Scale, "1");
  EXPECT_TRUE(session.TimerOn());
  EXPECT_TRUE(session.UndoInGrid(false).Changed());  // redo
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)), "東京");
  EXPECT_FALSE(session.Options().AutoScale);
  EXPECT_EQ(session.Options().Scale, "2");

  session.SetOptions(session.Options());  // the same options: no change
  EXPECT_TRUE(session.UndoInGrid(false).Changed());
  EXPECT_TRUE(session.UndoInGrid(false).Changed());
  SettingsRecord options = session.Options();
  options.Width = 40;
  session.SetOptions(options);
  EXPECT_FALSE(session.UndoInGrid(false).Changed());
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)), "東京");
  EXPECT_EQ(session.Options().Width, 40);
}

// What another tab kept, loaded into the session, is another table: the
// undo of a paste made before it would bring back rows it never held.
TEST(SessionTest, LoadedSettingsEndWhatUndoCanReach) {
  Session session;
  session.Paste(std::string_view("pasted,1"));
  session.LoadSettings(
      SettingsStore(SettingsStore::Text{"[Table]\r\n1,0=other\r\n"}), "");
  EXPECT_FALSE(session.UndoInGrid(false).Changed());
  EXPECT_EQ(session.Table().TableCell(0, 1), "other");
}

// The load sets the options as the controls would: only an entry that
// differs from the current option runs that option's rules, the scale
// label's and the timer's among them.
TEST(SessionTest, ALoadRunsTheRulesOfTheOptionsItChangesOnly) {
  const struct {
    const char* entry;  // of section Setting, UTF-8
    bool timer_on;
    std::string label;  // UTF-8
    bool manual;
  } cases[] = {
      {"", false, "を _ １個とする", false},
      {"数値も記入=0", true, "を _１個とする", false},
      {"数値も記入=1", false, "を _ １個とする", false},
      {"単位も記入=1", true, "を _１個とする", false},
      {"単位も記入=0", false, "を _ １個とする", false},
      {"Scale=3", true, "を _１個とする", false},
      {"Scale=1", false, "を _ １個とする", false},
      {"Unit=kg", true, "を _１個とする", false},
      {"Unit=%", false, "を _ １個とする", false},
      {"棒の素材となる文字（半角）：=*", true, "を *１個とする", false},
      {"棒の素材となる文字（半角）：=_", false, "を _ １個とする", false},
      {"メーラーの折り返し幅に合わせる（自動）=0", true, "を _ １個とする",
       true},
      {"メーラーの折り返し幅に合わせる（自動）=1", false, "を _ １個とする",
       false},
      {"HTML形式でクリップボード出力=1", false, "を _ １個とする", false},
      {"幅（半角文字数）：=12", false, "を _ １個とする", false},
      {"FontSize=20", false, "を _ １個とする", false},
      {"FontName=DejaVu Sans", false, "を _ １個とする", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Session session;
    Prepare(session, {{"A", "1"}});
    ASSERT_FALSE(session.TimerOn());
    session.LoadSettings(SettingsStore(SettingsStore::Text{Utf8ToCp932(
                             std::string("[Table]\r\n1,1=5\r\n[Setting]\r\n") +
                             c.entry + "\r\n")}),
                         "IPAGothic");
    EXPECT_EQ(session.TimerOn(), c.timer_on);
    EXPECT_EQ(Cp932ToUtf8(session.ScaleLabelCaption()), c.label);
    EXPECT_EQ(session.ScaleFieldEnabled(), c.manual);
    EXPECT_EQ(session.WidthFieldEnabled(), !c.manual);
    EXPECT_EQ(RowsOf(session, 2), (Rows{{"", "5"}, {"", "0"}}));
  }
}

// A first show gives the headers with ideographic spaces; a mouse release
// over the grid centres them on the columns' widths.
TEST(SessionTest, HeadersStartIdeographicAndThenFollowTheColumns) {
  Session session;
  session.SetInitialHeaders();
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 0)),
            "\u3000    \u3000  \u3000ラベル");
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(1, 0)),
            "\u3000    \u3000数値");
  session.CentreHeaders(133, 93);
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 0)),
            std::string(11, ' ') + "ラベル");
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(1, 0)),
            std::string(8, ' ') + "数値");
  session.CentreHeaders(14, 20);
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 0)), "ラベル");
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(1, 0)), " 数値");
}

TEST(SessionTest, ACellNeverHoldsATabOrALineBreak) {
  Session session;
  session.EditCell(0, 1, "a\tb\r\nc");
  EXPECT_EQ(session.Table().TableCell(0, 1), "a b  c");
}

}  // namespace
}  // namespace quillmark
