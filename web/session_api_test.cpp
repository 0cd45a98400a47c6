/*
 * Tests the C interface the page calls on a session, through a wrapper that owns one session and
 * reads every returned text by pointer and length. Each text call is checked to hand back the
 * session's own result, so all texts pass through one shared result that Result and Text read. The
 * tests cover a fresh session's state, cell edits and their limits, paste outcomes, undo, the
 * timer the page runs its interval from, options and which controls they enable, pane and copy
 * text, and settings files in code page 932.
 */
#include "web/session_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "table/paste_text.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"

namespace {

// A session as the page holds it, its texts read whole by their length.
class PageSession {
 public:
  QuillmarkSession* get() { return session_.get(); }

  // The string is built from pointer and length, not up to a terminator, so an embedded NUL
  // survives, as the "1\0002" cell needs.
  std::string Result() const {
    return {quillmark_session_result(session_.get()),
            quillmark_session_result_length(session_.get())};
  }
  // The text a call gave, read as the page reads it.
  std::string Text(const char* result) const {
    // Checks that the call returned the session's result buffer itself before Result reads that
    // buffer's length.
    EXPECT_EQ(result, quillmark_session_result(session_.get()));
    return Result();
  }

  // Passes the view's data and size, so no terminator is needed and a view of a three-byte string
  // with a NUL in the middle sends all three bytes.
  void Edit(int column, int row, std::string_view utf8) {
    quillmark_session_edit_cell(get(), column, row, utf8.data(), utf8.size());
  }
  std::string Cell(int column, int row) {
    return Text(quillmark_session_cell(get(), column, row));
  }
  // Returns the outcome code (kQuillmarkDone, kQuillmarkNotice or kQuillmarkError in these tests);
  // the text to show is read separately with Result.
  int Paste(std::string_view utf8) {
    return quillmark_session_paste(get(), utf8.data(), utf8.size());
  }
  std::string Pane() { return Text(quillmark_session_pane_text(get())); }
  bool TimerOn() { return quillmark_session_timer_on(get()) != 0; }
  unsigned Starts() { return quillmark_session_timer_starts(get()); }

  // Material, unit, width and auto scale default to what the first test reads from a fresh
  // session, so a test that sets one field sends those others as a fresh session holds them.
  struct Options {
    std::string material = "_", unit = "%", scale = "1", font_name;
    int write_num = 1, write_unit = 0, as_html = 0, auto_scale = 1, width = 70,
        font_size = 10;
  };
  // Arguments go in the order the C function takes them: each text as pointer then size, then the
  // six numbers.
  void SetOptions(const Options& o) {
    quillmark_session_set_options(
        get(), o.material.data(), o.material.size(), o.unit.data(),
        o.unit.size(), o.scale.data(), o.scale.size(), o.font_name.data(),
        o.font_name.size(), o.write_num, o.write_unit, o.as_html, o.auto_scale,
        o.width, o.font_size);
  }

 private:
  // The function-pointer deleter pairs each quillmark_session_new with one
  // quillmark_session_delete, and the unique_ptr makes PageSession move-only.
  std::unique_ptr<QuillmarkSession, void (*)(QuillmarkSession*)> session_{
      quillmark_session_new(), quillmark_session_delete};
};

// The line a rendered pane ends with, after a blank line, as the timer test expects.
const std::string kLegend = "（ 等幅フォントでご覧ください ）";

TEST(SessionApi, AFreshSessionHasTheFirstRunsOptionsAndItsTimerOn) {
  PageSession page;
  EXPECT_TRUE(page.TimerOn());
  EXPECT_EQ(page.Starts(), 1u);
  EXPECT_EQ(page.Text(quillmark_session_scale_label_caption(page.get())),
            "を _ １個とする");
  EXPECT_EQ(
      page.Text(quillmark_session_option_text(page.get(), kQuillmarkMaterial)),
      "_");
  EXPECT_EQ(
      page.Text(quillmark_session_option_text(page.get(), kQuillmarkUnit)),
      "%");
  EXPECT_EQ(quillmark_session_option_number(page.get(), kQuillmarkWidth), 70);
  EXPECT_EQ(quillmark_session_option_number(page.get(), kQuillmarkAutoScale),
            1);
  EXPECT_EQ(quillmark_session_unit_controls_enabled(page.get()), 1);
  // With auto scale on, the scale field is off and the width field on; the options test shows the
  // reverse when auto scale is 0.
  EXPECT_EQ(quillmark_session_scale_field_enabled(page.get()), 0);
  EXPECT_EQ(quillmark_session_width_field_enabled(page.get()), 1);
  EXPECT_EQ(page.Cell(0, 1), "");
  EXPECT_EQ(page.Pane(), "");
}

TEST(SessionApi, CellsCrossAsUtf8AndOnlyTheTableTakesWrites) {
  PageSession page;
  page.Edit(0, 1, "りんご");
  // The octal escape \000 is followed by '2', giving the three bytes '1', NUL, '2'.
  page.Edit(1, 1, std::string("1\0002", 3));
  // Row 51 and column 2 lie outside the table, so these writes are dropped and read back as empty;
  // row 50 is still writable, as the settings test shows.
  page.Edit(0, 51, "beyond");
  page.Edit(2, 1, "beyond");
  EXPECT_EQ(page.Cell(0, 1), "りんご");
  EXPECT_EQ(page.Cell(1, 1), std::string("1\0002", 3));
  EXPECT_EQ(page.Cell(0, 51), "");
  EXPECT_EQ(page.Cell(2, 1), "");
  EXPECT_EQ(page.Cell(-1, -1), "");
  // What code page 932 has no form for becomes "?", as in the window.
  page.Edit(0, 2, "€");
  EXPECT_EQ(page.Cell(0, 2), "?");

  quillmark_session_set_initial_headers(page.get());
  const std::string label_header = page.Cell(0, 0);
  EXPECT_NE(label_header, "");
  // Centring against a 400 by 80 area rewrites the label header the initial call set.
  quillmark_session_centre_headers(page.get(), 400, 80);
  EXPECT_NE(page.Cell(0, 0), label_header);
}

TEST(SessionApi, APasteGivesItsOutcomeAndTheTextToShow) {
  PageSession page;
  // A done paste leaves the result empty and fills rows from 1, so the second line lands in row 2.
  EXPECT_EQ(page.Paste("A,10\nB,20\n"), kQuillmarkDone);
  EXPECT_EQ(page.Result(), "");
  EXPECT_EQ(page.Cell(0, 2), "B");

  // A line with one field gives a notice whose text is the paste failure message converted to
  // UTF-8.
  EXPECT_EQ(page.Paste("A\n"), kQuillmarkNotice);
  EXPECT_EQ(page.Result(),
            quillmark::Cp932ToUtf8(quillmark::PasteFailureMessage()));

  // A refused paste changes nothing and its message gets the full stop.
  page.Paste("A,10\n");
  // A 20000-digit value is refused with an error; the row 1 value still reads "10" from the paste
  // before it.
  EXPECT_EQ(page.Paste("A," + std::string(20000, '1') + "\n"), kQuillmarkError);
  EXPECT_EQ(page.Result(),
            quillmark::Cp932ToUtf8(quillmark::FieldTooLongMessage(1)) + ".");
  EXPECT_EQ(page.Cell(1, 1), "10");
}

TEST(SessionApi, UndoSwapsTheTableBackAndForth) {
  PageSession page;
  page.Paste("A,1\n");
  page.Paste("B,2\n");
  EXPECT_EQ(quillmark_session_undo(page.get()), 1);
  EXPECT_EQ(page.Cell(0, 1), "A");
  // A second undo swaps back, so undo toggles between two tables rather than stepping further
  // back.
  EXPECT_EQ(quillmark_session_undo(page.get()), 1);
  EXPECT_EQ(page.Cell(0, 1), "B");
  quillmark_session_clear(page.get());
  EXPECT_EQ(page.Cell(0, 1), "");
  // Clearing empties the labels and sets the values to "0".
  EXPECT_EQ(page.Cell(1, 1), "0");
  page.Edit(0, 1, "typed");
  // After a typed edit, undo reports 0 and leaves the edit in place.
  EXPECT_EQ(quillmark_session_undo(page.get()), 0);
  EXPECT_EQ(page.Cell(0, 1), "typed");
}

TEST(SessionApi, TheTimerStateTellsThePageWhenToStartItsInterval) {
  PageSession page;
  quillmark_session_timer_expired(page.get());
  EXPECT_FALSE(page.TimerOn());
  // The material's change switches the timer on and rewrites the caption.
  PageSession::Options options;
  options.material = "*";
  page.SetOptions(options);
  EXPECT_TRUE(page.TimerOn());
  EXPECT_EQ(page.Text(quillmark_session_scale_label_caption(page.get())),
            "を *１個とする");

  page.Paste("A,10\nB,20\n");
  const unsigned starts = page.Starts();
  quillmark_session_key_released(page.get());
  EXPECT_TRUE(page.TimerOn());
  // Each key release counts one more start, so the page can restart its interval.
  EXPECT_EQ(page.Starts(), starts + 1) << "a key restarts the count";

  EXPECT_EQ(quillmark_session_timer_expired(page.get()), kQuillmarkDone);
  EXPECT_FALSE(page.TimerOn());
  // With the default width 70 and auto scale, 20 gets 65 marks and 10 gets 32, each followed by a
  // space and its value.
  EXPECT_EQ(page.Pane(), "A|" + std::string(32, '*') + " 10\nB|" +
                             std::string(65, '*') + " 20\n\n" + kLegend);
}

TEST(SessionApi, TheTimerDeclinesOnABareZeroAndReportsAFailedRender) {
  PageSession page;
  page.Paste("A,0\nB,2\n");
  // A bare zero value declines the render and leaves the timer on, so it fires again.
  EXPECT_EQ(quillmark_session_timer_expired(page.get()), kQuillmarkDeclined);
  EXPECT_TRUE(page.TimerOn());

  page.Edit(1, 1, "x");
  // A non-number value fails the render, gives the parse message with a full stop, and switches
  // the timer off.
  EXPECT_EQ(quillmark_session_timer_expired(page.get()), kQuillmarkError);
  EXPECT_EQ(page.Result(), "'x' は浮動小数点数ではありません.");
  EXPECT_FALSE(page.TimerOn());
}

TEST(SessionApi, OptionsComeBackAsSetAndDecideWhichControlsTakeInput) {
  PageSession page;
  PageSession::Options options;
  options.material = "■";
  options.unit = "円";
  options.scale = "2.5\n3";
  options.font_name = "ＭＳ ゴシック";
  options.write_num = 0;
  options.write_unit = 1;
  options.as_html = 1;
  options.auto_scale = 0;
  // A negative width comes back unchanged: setting and reading do not clamp it.
  options.width = -12;
  options.font_size = 14;
  page.SetOptions(options);
  auto text = [&](int option) {
    return page.Text(quillmark_session_option_text(page.get(), option));
  };
  auto number = [&](int option) {
    return quillmark_session_option_number(page.get(), option);
  };
  EXPECT_EQ(text(kQuillmarkMaterial), "■");
  EXPECT_EQ(text(kQuillmarkUnit), "円");
  EXPECT_EQ(text(kQuillmarkScale), "2.5\n3");
  EXPECT_EQ(text(kQuillmarkFontName), "ＭＳ ゴシック");
  EXPECT_EQ(text(kQuillmarkWidth), "") << "not a text option";
  EXPECT_EQ(number(kQuillmarkWriteNum), 0);
  EXPECT_EQ(number(kQuillmarkWriteUnit), 1);
  EXPECT_EQ(number(kQuillmarkAsHtml), 1);
  EXPECT_EQ(number(kQuillmarkAutoScale), 0);
  EXPECT_EQ(number(kQuillmarkWidth), -12);
  EXPECT_EQ(number(kQuillmarkFontSize), 14);
  // Asking for an option of the wrong kind gives "" for text and 0 for a number.
  EXPECT_EQ(number(kQuillmarkMaterial), 0) << "not a number option";
  EXPECT_EQ(quillmark_session_unit_controls_enabled(page.get()), 0);
  EXPECT_EQ(quillmark_session_scale_field_enabled(page.get()), 1);
  EXPECT_EQ(quillmark_session_width_field_enabled(page.get()), 0);
}

TEST(SessionApi, ThePaneGoesInAndTheCopyComesOutWithCrLf) {
  PageSession page;
  const std::string pane = "A|  x\n\nend";
  quillmark_session_set_pane_text(page.get(), pane.data(), pane.size());
  EXPECT_EQ(page.Pane(), pane);
  EXPECT_EQ(page.Text(quillmark_session_copy_text(page.get())),
            "A|  x\r\n\r\nend");
  PageSession::Options html;
  html.as_html = 1;
  page.SetOptions(html);
  EXPECT_EQ(page.Text(quillmark_session_copy_text(page.get())),
            "A| &nbspx\r\n\r\nend");
}

// The table and options a fresh window saves into a new file, as the
// settings tests hold them.
TEST(SessionApi, WritesTheSettingsFileAFreshWindowWrites) {
  PageSession page;
  quillmark_session_clear(page.get());
  page.Edit(0, 1, "りんご");
  page.Edit(1, 1, "120");
  page.Edit(0, 50, "last");
  page.Edit(1, 50, "-3.5");
  PageSession::Options options;
  options.font_name = "ＭＳ ゴシック";
  page.SetOptions(options);
  const std::string written =
      page.Text(quillmark_session_write_settings(page.get(), nullptr, 0));
  EXPECT_EQ(written, quillmark::test_support::ReadFile(
                         QUILLMARK_SETTINGS_TESTDATA "/fresh_save.INI"));

  PageSession loaded;
  // The loaded file names its own font, so the fallback name "unused" is not taken.
  quillmark_session_load_settings(loaded.get(), written.data(), written.size(),
                                  "unused", 6);
  EXPECT_EQ(loaded.Cell(0, 1), "りんご");
  EXPECT_EQ(loaded.Cell(1, 50), "-3.5");
  EXPECT_EQ(loaded.Text(quillmark_session_option_text(loaded.get(),
                                                      kQuillmarkFontName)),
            "ＭＳ ゴシック");
}

TEST(SessionApi, SettingsAreLoadedAndWrittenAsCodePage932Bytes) {
  PageSession page;
  const std::string file = quillmark::Utf8ToCp932(
      "[Other]\r\nkept=あ\r\n[Table]\r\n1,0=東京\r\n1,1=3\r\n");
  // This file has no font entry, so the passed name "Noto Sans" becomes the font option.
  quillmark_session_load_settings(page.get(), file.data(), file.size(),
                                  "Noto Sans", 9);
  EXPECT_EQ(page.Cell(0, 1), "東京");
  EXPECT_EQ(page.Cell(1, 2), "0") << "a missing value loads as 0";
  EXPECT_EQ(
      page.Text(quillmark_session_option_text(page.get(), kQuillmarkFontName)),
      "Noto Sans");
  const std::string written = page.Text(
      quillmark_session_write_settings(page.get(), file.data(), file.size()));
  EXPECT_TRUE(written.starts_with(
      quillmark::Utf8ToCp932("[Other]\r\nkept=あ\r\n[Table]\r\n1,0=東京\r\n")))
      << "what the session does not own is kept";
}

}  // namespace
