#include "web/capi/session_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "table/paste_text.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"

namespace {

// A session as the page holds it, its texts read whole by their length.
class PageSession {
 public:
  QuillmarkSession* get() { return session_.get(); }

  std::string Result() const {
    return {quillmark_session_result(session_.get()),
            quillmark_session_result_length(session_.get())};
  }
  // The text a call gave, read as the page reads it.
  std::string Text(const char* result) const {
    EXPECT_EQ(result, quillmark_session_result(session_.get()));
    return Result();
  }

  void Edit(int column, int row, std::string_view utf8) {
    quillmark_session_edit_cell(get(), column, row, utf8.data(), utf8.size());
  }
  std::string Cell(int column, int row) {
    return Text(quillmark_session_cell(get(), column, row));
  }
  int Paste(std::string_view text, std::string_view html = {}) {
    return quillmark_session_paste(get(), text.data(), text.size(), html.data(),
                                   html.size());
  }
  int PasteFile(std::string_view name, std::string_view bytes) {
    return quillmark_session_paste_file(get(), name.data(), name.size(),
                                        bytes.data(), bytes.size());
  }
  int PasteIntoCells(int column, int row, std::string_view text,
                     std::string_view html = {}) {
    return quillmark_session_paste_into_cells(
        get(), column, row, text.data(), text.size(), html.data(), html.size());
  }
  std::string ReplacedNotice() {
    return Text(quillmark_session_replaced_notice(get()));
  }
  std::string Pane() { return Text(quillmark_session_pane_text(get())); }
  bool TimerOn() { return quillmark_session_timer_on(get()) != 0; }
  unsigned Starts() { return quillmark_session_timer_starts(get()); }

  struct Options {
    std::string material = "_", unit = "%", scale = "1", font_name;
    int write_num = 1, write_unit = 0, as_html = 0, auto_scale = 1, width = 70,
        font_size = 10;
  };
  void SetOptions(const Options& o) {
    quillmark_session_set_options(
        get(), o.material.data(), o.material.size(), o.unit.data(),
        o.unit.size(), o.scale.data(), o.scale.size(), o.font_name.data(),
        o.font_name.size(), o.write_num, o.write_unit, o.as_html, o.auto_scale,
        o.width, o.font_size);
  }

 private:
  std::unique_ptr<QuillmarkSession, void (*)(QuillmarkSession*)> session_{
      quillmark_session_new(), quillmark_session_delete};
};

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
  EXPECT_EQ(quillmark_session_scale_field_enabled(page.get()), 0);
  EXPECT_EQ(quillmark_session_width_field_enabled(page.get()), 1);
  EXPECT_EQ(page.Cell(0, 1), "");
  EXPECT_EQ(page.Pane(), "");
}

TEST(SessionApi, TheCaptionsAreTheSettingsFilesKeys) {
  EXPECT_STREQ(quillmark_session_caption(kQuillmarkCaptionMaterial),
               "棒の素材となる文字（半角）：");
  EXPECT_STREQ(quillmark_session_caption(kQuillmarkCaptionWriteNum),
               "数値も記入");
  EXPECT_STREQ(quillmark_session_caption(kQuillmarkCaptionWriteUnit),
               "単位も記入");
  EXPECT_STREQ(quillmark_session_caption(kQuillmarkCaptionAsHtml),
               "HTML形式でクリップボード出力");
  EXPECT_STREQ(quillmark_session_caption(kQuillmarkCaptionAutoScale),
               "メーラーの折り返し幅に合わせる（自動）");
  EXPECT_STREQ(quillmark_session_caption(kQuillmarkCaptionAutoScaleAndWidth),
               "メーラーの折り返し幅に合わせる（自動）　　幅（半角文字数）：");
  EXPECT_STREQ(quillmark_session_caption(6), "");
}

TEST(SessionApi, CellsCrossAsUtf8AndOnlyTheTableTakesWrites) {
  PageSession page;
  page.Edit(0, 1, "りんご");
  page.Edit(1, 1, std::string("1\0002", 3));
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
  quillmark_session_centre_headers(page.get(), 400, 80);
  EXPECT_NE(page.Cell(0, 0), label_header);
}

TEST(SessionApi, APasteGivesItsOutcomeAndTheTextToShow) {
  PageSession page;
  EXPECT_EQ(page.Paste("A,10\nB,20\n"), kQuillmarkDone);
  EXPECT_EQ(page.Result(), "");
  EXPECT_EQ(page.Cell(0, 2), "B");

  EXPECT_EQ(page.Paste("A\n"), kQuillmarkNotice);
  EXPECT_EQ(page.Result(),
            quillmark::Cp932ToUtf8(quillmark::PasteFailureMessage()));

  // A refused paste changes nothing and its message gets the full stop.
  page.Paste("A,10\n");
  EXPECT_EQ(page.Paste("A," + std::string(20000, '1') + "\n"), kQuillmarkError);
  EXPECT_EQ(page.Result(),
            quillmark::Cp932ToUtf8(quillmark::FieldTooLongMessage(1)) + ".");
  EXPECT_EQ(page.Cell(1, 1), "10");
}

const std::string kReplacedHead =
    "次の文字はシフト JIS にないため ? に置き換えました: ";

TEST(SessionApi, APasteOfTextAndHtmlNamesTheCharactersItReplaced) {
  PageSession page;
  EXPECT_EQ(page.Paste("A\t😀\n€,2\n"), kQuillmarkDone);
  EXPECT_EQ(page.Cell(1, 1), "?");
  EXPECT_EQ(page.Cell(0, 2), "?");
  EXPECT_EQ(page.ReplacedNotice(), kReplacedHead + "😀 €");

  // A spreadsheet's table wins over the text beside it.
  EXPECT_EQ(page.Paste("ignored", "<table><tr><td>東京</td><td>5</td></table>"),
            kQuillmarkDone);
  EXPECT_EQ(page.Cell(0, 1), "東京");
  EXPECT_EQ(page.Cell(1, 1), "5");
  EXPECT_EQ(page.Cell(0, 2), "");
  EXPECT_EQ(page.ReplacedNotice(), "") << "each paste names its own";
}

TEST(SessionApi, ADroppedFileIsPastedOrRefusedAsTheWindowRefusesIt) {
  const std::string kName = "表.txt";
  const struct {
    const char* what;
    std::string bytes;
    int outcome;
    std::string message;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF東京,5\n", kQuillmarkDone, ""},
      {"Shift-JIS", quillmark::Utf8ToCp932("東京,5\r\n"), kQuillmarkDone, ""},
      {"empty", "", kQuillmarkError, "ファイル 表.txt は空です."},
      {"UTF-16",
       std::string("\xFF\xFE"
                   "A\0",
                   4),
       kQuillmarkError,
       "ファイル 表.txt は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
       "で保存してください）."},
      {"a NUL byte", std::string("A,1\nB\0,2\n", 9), kQuillmarkError,
       "ファイル 表.txt の 2 行目に NUL バイトがあります."},
      {"one byte over 64 MiB", std::string((64u << 20) + 1, 'A'),
       kQuillmarkError, "ファイル 表.txt は大きすぎます（64 MiB まで）."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageSession page;
    page.Paste("kept,1\n");
    EXPECT_EQ(page.PasteFile(kName, c.bytes), c.outcome);
    EXPECT_EQ(page.Result(), c.message);
    EXPECT_EQ(page.Cell(0, 1), c.outcome == kQuillmarkDone ? "東京" : "kept");
    EXPECT_EQ(quillmark_session_undo(page.get()), 1)
        << "a refused file leaves the kept undo state too";
  }
}

TEST(SessionApi, ADropOfSeveralFilesIsRefusedWithoutAChange) {
  PageSession page;
  page.Paste("kept,1\n");
  EXPECT_EQ(quillmark_session_refuse_several_files(page.get()),
            kQuillmarkError);
  EXPECT_EQ(page.Result(), "ファイルは 1 つずつドロップしてください.");
  EXPECT_EQ(page.Cell(0, 1), "kept");
}

TEST(SessionApi, CtrlVInACellFillsTheCellsFromThereOnlyForABlock) {
  const struct {
    std::string text, html;
    int fills;
  } offers[] = {
      {"12", "", 0},
      {"12\n", "", 1},
      {"a\tb", "", 1},
      {"a", "<b>a</b>", 0},
      {"a", "<table><tr><td>a</table>", 1},
  };
  for (const auto& offer : offers) {
    EXPECT_EQ(
        quillmark_session_fills_cells(offer.text.data(), offer.text.size(),
                                      offer.html.data(), offer.html.size()),
        offer.fills)
        << offer.text << " " << offer.html;
  }

  PageSession page;
  page.Paste("A,1\nB,2\nC,3\n");
  EXPECT_EQ(page.PasteIntoCells(1, 2, "7\n😀\n"), kQuillmarkDone);
  EXPECT_EQ(page.Cell(1, 1), "1");
  EXPECT_EQ(page.Cell(1, 2), "7");
  EXPECT_EQ(page.Cell(1, 3), "?");
  EXPECT_EQ(page.ReplacedNotice(), kReplacedHead + "😀");
  EXPECT_EQ(quillmark_session_undo(page.get()), 1);
  EXPECT_EQ(page.Cell(1, 2), "2");

  // The header row and cells beyond the table take nothing.
  for (const auto& [column, row] :
       {std::pair{0, 0}, {2, 1}, {0, 51}, {-1, 3}}) {
    EXPECT_EQ(page.PasteIntoCells(column, row, "x\ty\n"), kQuillmarkDone);
  }
  EXPECT_EQ(page.Cell(0, 1), "A");
  EXPECT_EQ(page.Cell(1, 1), "1");

  EXPECT_EQ(page.PasteIntoCells(0, 1, std::string(20000, 'x') + "\n"),
            kQuillmarkError);
  EXPECT_EQ(page.Result(),
            quillmark::Cp932ToUtf8(quillmark::FieldTooLongMessage(1)) + ".");
  EXPECT_EQ(page.Cell(0, 1), "A");
}

TEST(SessionApi, ATypedTextIsToldWhichCharactersBecomeQuestionMarks) {
  PageSession page;
  auto typed = [&](std::string_view utf8) {
    return page.Text(
        quillmark_session_typed_notice(page.get(), utf8.data(), utf8.size()));
  };
  EXPECT_EQ(typed("東京 ｱ ①"), "");
  EXPECT_EQ(typed("a😀b€😀"), kReplacedHead + "😀 €");
}

TEST(SessionApi, UndoSwapsTheTableBackAndForth) {
  PageSession page;
  page.Paste("A,1\n");
  page.Paste("B,2\n");
  EXPECT_EQ(quillmark_session_undo(page.get()), 1);
  EXPECT_EQ(page.Cell(0, 1), "A");
  EXPECT_EQ(quillmark_session_undo(page.get()), 1);
  EXPECT_EQ(page.Cell(0, 1), "B");
  quillmark_session_clear(page.get());
  EXPECT_EQ(page.Cell(0, 1), "");
  EXPECT_EQ(page.Cell(1, 1), "0");
  page.Edit(0, 1, "typed");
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
  EXPECT_EQ(page.Starts(), starts + 1) << "a key restarts the count";

  EXPECT_EQ(quillmark_session_timer_expired(page.get()), kQuillmarkDone);
  EXPECT_FALSE(page.TimerOn());
  EXPECT_EQ(page.Pane(), "A|" + std::string(32, '*') + " 10\nB|" +
                             std::string(65, '*') + " 20\n\n" + kLegend);
}

TEST(SessionApi, TheTimerDeclinesOnABareZeroAndReportsAFailedRender) {
  PageSession page;
  page.Paste("A,0\nB,2\n");
  EXPECT_EQ(quillmark_session_timer_expired(page.get()), kQuillmarkDeclined);
  EXPECT_TRUE(page.TimerOn());

  page.Edit(1, 1, "x");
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
  const std::string copied = page.Text(quillmark_session_copy_html(page.get()));
  EXPECT_TRUE(copied.starts_with("<pre")) << copied;
  EXPECT_NE(copied.find(">A|  x\r\n\r\nend</pre>"), std::string::npos)
      << "plain spaces, whatever the choice: " << copied;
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
  quillmark_session_load_settings(loaded.get(), written.data(), written.size(),
                                  "unused", 6);
  EXPECT_EQ(loaded.Cell(0, 1), "りんご");
  EXPECT_EQ(loaded.Cell(1, 50), "-3.5");
  EXPECT_EQ(loaded.Text(quillmark_session_option_text(loaded.get(),
                                                      kQuillmarkFontName)),
            "ＭＳ ゴシック");
}

// The browser keeps the same file as a text.
TEST(SessionApi, TheSettingsFileGoesOutAndInAsUtf8Text) {
  PageSession page;
  page.Edit(0, 1, "りんご");
  page.Edit(1, 50, "-3.5");
  const std::string kept = "[Other]\r\nkept=あ\r\n";
  const std::string text = page.Text(quillmark_session_write_settings_text(
      page.get(), kept.data(), kept.size()));
  EXPECT_TRUE(text.starts_with(kept + "\r\n[Table]\r\n1,0=りんご\r\n")) << text;
  EXPECT_NE(text.find("\r\n50,1=-3.5\r\n"), std::string::npos);

  PageSession loaded;
  quillmark_session_load_settings_text(loaded.get(), text.data(), text.size(),
                                       "", 0);
  EXPECT_EQ(loaded.Cell(0, 1), "りんご");
  EXPECT_EQ(loaded.Cell(1, 50), "-3.5");
}

TEST(SessionApi, SettingsAreLoadedAndWrittenAsCodePage932Bytes) {
  PageSession page;
  const std::string file = quillmark::Utf8ToCp932(
      "[Other]\r\nkept=あ\r\n[Table]\r\n1,0=東京\r\n1,1=3\r\n");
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
