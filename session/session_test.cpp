#include "session/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The message a call throws, or "" when it returns.
std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const UserError& error) {
    return Cp932ToUtf8(error.what());
  }
  return "";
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
  EXPECT_EQ(session.TimerExpired(), Session::Tick::kRendered);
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
  const struct {
    const char* name;
    std::string pasted;
    Rows rows;           // rows 1 and 2 afterwards
    std::string notice;  // the paste's notice, UTF-8
    std::string error;   // a refusal before anything changes, UTF-8
  } cases[] = {
      {"two rows", "A,10\r\nB,20\r\n", {{"A", "10"}, {"B", "20"}}, "", ""},
      {"nothing to paste", "", {{"", "0"}, {"", "0"}}, "", ""},
      {"a line with one field",
       "A,1\nB\n",
       {{"A", "1"}, {"B", "0"}},
       "有効な表データをクリップボードにコピーしてから貼り付けてください。",
       ""},
      {"a field too long for a chart line",
       "A,1\n" + longest + "x,2\n",
       {{"typed", "5"}, {"", "0"}},
       "",
       "2 行目の項目が長すぎます（1 項目は 10000 バイトまで）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    Prepare(session, {{"typed", "5"}});
    ASSERT_FALSE(session.TimerOn());
    std::optional<std::string> notice;
    EXPECT_EQ(FailureOf([&] { notice = session.Paste(c.pasted); }), c.error);
    EXPECT_EQ(RowsOf(session, 2), c.rows);
    EXPECT_EQ(notice ? Cp932ToUtf8(*notice) : "", c.notice);
    const bool filled = c.notice.empty() && c.error.empty();
    EXPECT_EQ(session.TimerOn(), filled);
    const bool changed = c.error.empty();
    EXPECT_EQ(session.PaneText().empty(), changed);
    // What the paste replaced comes back, unless it was refused.
    EXPECT_EQ(session.Undo(), changed);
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
    const Rows before_undo = RowsOf(session, 1);
    const std::string pane_before_undo = session.PaneText();
    const int starts = timer.starts;
    const bool timer_was_on = session.TimerOn();
    EXPECT_EQ(session.Undo(), !c.type_afterwards);
    EXPECT_EQ(RowsOf(session, 1), c.after_undo);
    if (c.type_afterwards) {
      EXPECT_EQ(timer.starts, starts);
      continue;
    }
    // The undo switches the timer on (starting a count only from off).
    EXPECT_TRUE(session.TimerOn());
    EXPECT_EQ(timer.starts, starts + (timer_was_on ? 0 : 1));
    EXPECT_EQ(session.PaneText(), "old chart");
    EXPECT_TRUE(session.Undo());  // redo
    EXPECT_EQ(RowsOf(session, 1), before_undo);
    EXPECT_EQ(session.PaneText(), pane_before_undo);
  }
}

TEST(SessionTest, TypingBeforeTheCommandIsWhatUndoBringsBack) {
  Session session;
  Prepare(session, {{"A", "1"}});
  session.EditCell(1, 1, "7");
  session.Paste("B,2");
  EXPECT_TRUE(session.Undo());
  EXPECT_EQ(RowsOf(session, 1), (Rows{{"A", "7"}}));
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
  EXPECT_EQ(session.TimerExpired(), Session::Tick::kRendered);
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
    Session::Tick tick;
    std::string pane;   // UTF-8, LF between lines
    std::string error;  // UTF-8
  } cases[] = {
      {"zero", {{"A", "0"}, {"B", "5"}}, Session::Tick::kDeclined, "old", ""},
      {"zero and point", {{"A", "0."}}, Session::Tick::kDeclined, "old", ""},
      {"point", {{"A", "."}}, Session::Tick::kDeclined, "old", ""},
      {"blank and zero",
       {{"A", " 0"}, {"B", "-2"}},
       Session::Tick::kRendered,
       "A|  |  0\nB|**| -2\n\n（ 等幅フォントでご覧ください ）",
       ""},
      {"two rows",
       {{"A", "1"}, {"B", "2"}},
       Session::Tick::kRendered,
       "A|* 1\nB|** 2\n\n（ 等幅フォントでご覧ください ）",
       ""},
      {"not a number",
       {{"A", "1,5"}},
       Session::Tick::kRendered,
       "old",
       "'1,5' は浮動小数点数ではありません"},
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
    Session::Tick tick{};
    EXPECT_EQ(FailureOf([&] { tick = session.TimerExpired(); }), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(tick, c.tick);
    }
    EXPECT_EQ(Cp932ToUtf8(session.PaneText()), c.pane);
    EXPECT_EQ(session.TimerOn(),
              tick == Session::Tick::kDeclined && c.error.empty());
  }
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
  ASSERT_EQ(session.TimerExpired(), Session::Tick::kRendered);
  session.EditCell(1, 2, "");
  ASSERT_EQ(session.TimerExpired(), Session::Tick::kRendered);
  EXPECT_EQ(Cp932ToUtf8(session.PaneText()),
            "A|*****\n\n（ * １個は約1。等幅フォントでご覧ください）");
}

TEST(SessionTest, CopyTextHasCrLfAndHtmlSafeSpacesWhenChosen) {
  Session session;
  session.SetPaneText("A|  x\n  B|");
  EXPECT_EQ(session.CopyText(), "A|  x\r\n  B|");
  SettingsRecord options = session.Options();
  options.AsHtml = true;
  session.SetOptions(options);
  EXPECT_EQ(session.CopyText(), "A| &nbspx\r\n&nbsp B|");
  EXPECT_EQ(session.PaneText(), "A|  x\n  B|");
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
    const PasteOutcome outcome = session.Paste(c.offered);
    EXPECT_FALSE(outcome.notice);
    EXPECT_EQ(RowsOf(session, 1), c.rows);
    EXPECT_TRUE(session.TimerOn());
  }
}

// The characters without a code page 932 form are named, each once; the
// paste itself goes on with "?" in their place.
TEST(SessionTest, APasteNamesTheCharactersItReplaced) {
  Session session;
  const PasteOutcome outcome =
      session.Paste(Offered{"𠮷野家,1\n😀,2\n𠮷,3\n", ""});
  EXPECT_TRUE(outcome.replaced == U"𠮷😀");
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)), "?野家");
  EXPECT_EQ(ReplacedCharactersNotice(outcome.replaced),
            "次の文字はシフト JIS にないため ? に置き換えました: 𠮷 😀");
  std::u32string many;
  for (char32_t c = 0x1F600; c < 0x1F600 + 25; ++c) many += c;
  const std::string notice = ReplacedCharactersNotice(many);
  EXPECT_TRUE(notice.ends_with("\U0001F613 …")) << notice;

  const PasteOutcome file = session.PasteFile("\xEF\xBB\xBF𠮷,5\n");
  EXPECT_TRUE(file.replaced == U"𠮷");
  EXPECT_EQ(session.Table().TableCell(0, 1), "?");
  // A file in code page 932 has nothing to replace.
  EXPECT_TRUE(session.PasteFile(Utf8ToCp932("東京,5\n")).replaced.empty());
  EXPECT_EQ(Cp932ToUtf8(session.Table().TableCell(0, 1)), "東京");
}

TEST(SessionTest, CtrlVInACellFillsCellsOnlyForABlock) {
  const struct {
    Offered offered;
    bool fills_cells;
  } cases[] = {
      {{"札幌", ""}, false},
      {{"札幌\t9", ""}, true},
      {{"札幌\n", ""}, true},
      {{"a\rb", ""}, true},
      {{"札幌 9", "<b>札幌 9</b>"}, false},
      {{"札幌 9", "<table><td>札幌<td>9</table>"}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Session::FillsCells(c.offered), c.fills_cells) << c.offered.text;
  }
}

// A block pasted into a cell is one step for undo; one that is refused
// changes nothing, not even what undo would bring back.
TEST(SessionTest, ABlockPastedIntoCellsIsOneStepForUndo) {
  CountingTimer timer;
  Session session(timer);
  Prepare(session, {{"A", "1"}, {"B", "2"}}, "chart");
  session.Paste("typed,7");
  session.EditCell(0, 1, "A");
  session.EditCell(1, 1, "1");
  session.PasteIntoCells(0, 2, {"札幌\t9\r\n福岡\t3.5", ""});
  EXPECT_EQ(RowsOf(session, 3), (Rows{{"A", "1"},
                                      {Utf8ToCp932("札幌"), "9"},
                                      {Utf8ToCp932("福岡"), "3.5"}}));
  EXPECT_TRUE(session.TimerOn());
  EXPECT_EQ(
      FailureOf([&] {
        session.PasteIntoCells(1, 1, {"1\n" + std::string(10001, '9'), ""});
      }),
      "2 行目の項目が長すぎます（1 項目は 10000 バイトまで）");
  EXPECT_TRUE(session.Undo());
  EXPECT_EQ(RowsOf(session, 3), (Rows{{"A", "1"}, {"", "0"}, {"", "0"}}));
  EXPECT_TRUE(session.Undo());
  EXPECT_EQ(RowsOf(session, 2), (Rows{{"A", "1"}, {Utf8ToCp932("札幌"), "9"}}));
}

TEST(SessionTest, ACellNeverHoldsATabOrALineBreak) {
  Session session;
  session.EditCell(0, 1, "a\tb\r\nc");
  EXPECT_EQ(session.Table().TableCell(0, 1), "a b  c");
}

}  // namespace
}  // namespace quillmark
