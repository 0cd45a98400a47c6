#include "web/capi/session_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/paste_text.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"

namespace {

// A result as the page reads it, released once read.
struct Got {
  QuillmarkKind kind;
  std::string text;
  std::string replaced;
  bool changed;
};

Got Take(QuillmarkResult* result) {
  Got got{quillmark_result_kind(result),
          {quillmark_result_text(result), quillmark_result_text_length(result)},
          {quillmark_result_replaced(result),
           quillmark_result_replaced_length(result)},
          quillmark_result_changed(result) != 0};
  quillmark_result_delete(result);
  return got;
}

std::uint32_t Size(std::string_view text) {
  return static_cast<std::uint32_t>(text.size());
}

// A session as the page holds it.
class PageSession {
 public:
  QuillmarkSession* get() const { return session_.get(); }

  Got Edit(int column, int row, std::string_view utf8) {
    return Take(quillmark_session_edit_cell(get(), column, row, utf8.data(),
                                            Size(utf8)));
  }
  std::string Cell(int column, int row) const {
    return Take(quillmark_session_cell(get(), column, row)).text;
  }
  void Offer(QuillmarkFlavour flavour, std::string_view bytes) {
    bytes.copy(quillmark_session_offer(get(), flavour, Size(bytes)),
               bytes.size());
  }
  Got Paste(std::string_view text, std::string_view html = {}) {
    Offer(kQuillmarkFlavourText, text);
    Offer(kQuillmarkFlavourHtml, html);
    return Take(quillmark_session_paste(get()));
  }
  Got PasteIntoCell(int column, int row, std::string_view text,
                    std::string_view html = {}) {
    Offer(kQuillmarkFlavourText, text);
    Offer(kQuillmarkFlavourHtml, html);
    return Take(quillmark_session_paste_into_cell(get(), column, row));
  }
  Got Undo(bool editor_has_typing = false) {
    return Take(quillmark_session_undo_in_grid(get(), editor_has_typing));
  }
  Got SetText(QuillmarkOption option, std::string_view utf8) {
    return Take(quillmark_session_set_text_option(get(), option, utf8.data(),
                                                  Size(utf8)));
  }
  std::string OptionText(QuillmarkOption option) const {
    return Take(quillmark_session_option_text(get(), option)).text;
  }
  int Number(QuillmarkOption option) const {
    return quillmark_session_option_number(get(), option);
  }
  std::string Pane() const {
    return Take(quillmark_session_pane_text(get())).text;
  }
  bool TimerOn() const { return quillmark_session_timer_on(get()) != 0; }
  std::uint32_t Starts() const { return quillmark_session_timer_starts(get()); }

 private:
  std::unique_ptr<QuillmarkSession, void (*)(QuillmarkSession*)> session_{
      quillmark_session_new(), quillmark_session_delete};
};

const std::string kLegend = "（ 等幅フォントでご覧ください ）";
const std::string kReplacedHead =
    "次の文字はシフト JIS にないため ? に置き換えました: ";

TEST(SessionApi, AFreshSessionHasTheFirstRunsOptionsAndItsTimerOn) {
  const PageSession page;
  EXPECT_TRUE(page.TimerOn());
  EXPECT_EQ(page.Starts(), 1u);
  EXPECT_EQ(Take(quillmark_session_scale_label_caption(page.get())).text,
            "を _ １個とする");
  EXPECT_EQ(page.OptionText(kQuillmarkOptionMaterial), "_");
  EXPECT_EQ(page.OptionText(kQuillmarkOptionUnit), "%");
  EXPECT_EQ(page.Number(kQuillmarkOptionWidth), 70);
  EXPECT_EQ(page.Number(kQuillmarkOptionAutoScale), 1);
  EXPECT_EQ(quillmark_session_unit_controls_enabled(page.get()), 1);
  EXPECT_EQ(quillmark_session_scale_field_enabled(page.get()), 0);
  EXPECT_EQ(quillmark_session_width_field_enabled(page.get()), 1);
  EXPECT_EQ(page.Cell(0, 1), "");
  EXPECT_EQ(page.Pane(), "");
}

TEST(SessionApi, TheFactsOfTheCoreAreItsOwn) {
  const struct {
    QuillmarkCaption caption;
    std::string text;
  } captions[] = {
      {kQuillmarkCaptionMaterial, "棒の素材となる文字（半角）："},
      {kQuillmarkCaptionWriteNum, "数値も記入"},
      {kQuillmarkCaptionWriteUnit, "単位も記入"},
      {kQuillmarkCaptionAsHtml, "HTML形式でクリップボード出力"},
      {kQuillmarkCaptionAutoScale, "メーラーの折り返し幅に合わせる（自動）"},
      {kQuillmarkCaptionWidth, "幅（半角文字数）："},
      {static_cast<QuillmarkCaption>(6), ""},
  };
  for (const auto& c : captions) {
    EXPECT_EQ(Take(quillmark_caption(c.caption)).text, c.text) << c.caption;
  }
  EXPECT_EQ(quillmark_timer_interval(), 2000);
  const Got copied = Take(quillmark_copied_notice());
  EXPECT_EQ(copied.kind, kQuillmarkKindNotice);
  EXPECT_EQ(copied.text, "クリップボードにコピーしました");
  EXPECT_EQ(quillmark_copied_notice_ms(), 3000);
  EXPECT_EQ(quillmark_data_rows(), 50);
  EXPECT_EQ(quillmark_pane_font_pixels(10), 14);
  EXPECT_EQ(quillmark_dropped_file_bytes_read(), (64u << 20) + 1);
  EXPECT_EQ(quillmark_settings_file_bytes_read(), (16u << 20) + 1);
  EXPECT_EQ(quillmark_drop_reads_file(0), 0);
  EXPECT_EQ(quillmark_drop_reads_file(1), 1);
  EXPECT_EQ(quillmark_drop_reads_file(2), 0);
}

// The page's own words take the core's full stop and cut.
TEST(SessionApi, APagesOwnMessageIsShownAsTheCoresAre) {
  const struct {
    QuillmarkKind kind;
    std::string message;
    std::string shown;
  } cases[] = {
      {kQuillmarkKindError, "開けません", "開けません."},
      {kQuillmarkKindError, "done.", "done."},
      {kQuillmarkKindNotice, "開けません", "開けません"},
      {kQuillmarkKindNotice, std::string(2001, 'a'),
       std::string(1000, 'a') + "…" + std::string(999, 'a')},
  };
  for (const auto& c : cases) {
    const Got got = Take(
        quillmark_shown_message(c.kind, c.message.data(), Size(c.message)));
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.text, c.shown);
  }
}

TEST(SessionApi, CellsCrossAsUtf8AndOnlyTheTableTakesWrites) {
  PageSession page;
  EXPECT_EQ(page.Edit(0, 1, "りんご").text, "りんご");
  page.Edit(1, 1, std::string("1\0002", 3));
  page.Edit(0, 51, "beyond");
  page.Edit(2, 1, "beyond");
  EXPECT_EQ(page.Cell(0, 1), "りんご");
  EXPECT_EQ(page.Cell(1, 1), std::string("1\0002", 3));
  EXPECT_EQ(page.Cell(0, 51), "");
  EXPECT_EQ(page.Cell(2, 1), "");
  EXPECT_EQ(page.Cell(-1, -1), "");
  // What code page 932 has no form for becomes "?", as in the window, and
  // the typed characters that did are named.
  const Got typed = page.Edit(0, 2, "a😀b€😀");
  EXPECT_EQ(typed.text, "a?b??");
  EXPECT_EQ(typed.replaced, kReplacedHead + "😀 €");
  EXPECT_EQ(page.Edit(0, 3, "東京 ｱ ①").replaced, "");

  quillmark_session_set_initial_headers(page.get());
  const std::string label_header = page.Cell(0, 0);
  EXPECT_NE(label_header, "");
  quillmark_session_centre_headers(page.get(), 400, 80);
  EXPECT_NE(page.Cell(0, 0), label_header);
}

// Each result is its own: reading one never changes another.
TEST(SessionApi, EachResultHoldsItsOwnText) {
  PageSession page;
  page.Edit(0, 1, "A");
  page.Edit(0, 2, "B");
  QuillmarkResult* first = quillmark_session_cell(page.get(), 0, 1);
  QuillmarkResult* second = quillmark_session_cell(page.get(), 0, 2);
  EXPECT_STREQ(quillmark_result_text(first), "A");
  EXPECT_STREQ(quillmark_result_text(second), "B");
  quillmark_result_delete(first);
  quillmark_result_delete(second);
}

TEST(SessionApi, APasteGivesItsOutcomeAndTheTextToShow) {
  const struct {
    const char* name;
    std::string text, html;
    QuillmarkKind kind;
    std::string message, replaced;
    bool changed;
    std::string row1;  // label / value afterwards
  } cases[] = {
      {"two rows", "A,10\nB,20\n", "", kQuillmarkKindDone, "", "", true,
       "A/10"},
      {"a line with one field", "A\n", "", kQuillmarkKindNotice,
       quillmark::Cp932ToUtf8(quillmark::PasteFailureMessage()), "", true,
       "A/0"},
      {"a field too long", "A," + std::string(20000, '1') + "\n", "",
       kQuillmarkKindError,
       quillmark::Cp932ToUtf8(quillmark::FieldTooLongMessage(1)) + ".", "",
       false, "kept/1"},
      {"characters without a form", "A\t😀\n€,2\n", "", kQuillmarkKindDone, "",
       kReplacedHead + "😀 €", true, "A/?"},
      {"a spreadsheet's table wins over its text", "ignored",
       "<table><tr><td>東京</td><td>5</td></table>", kQuillmarkKindDone, "", "",
       true, "東京/5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageSession page;
    page.Paste("kept,1\n");
    const Got got = page.Paste(c.text, c.html);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.text, c.message);
    EXPECT_EQ(got.replaced, c.replaced);
    EXPECT_EQ(got.changed, c.changed);
    EXPECT_EQ(page.Cell(0, 1) + "/" + page.Cell(1, 1), c.row1);
  }
}

// A command takes what was offered and empties the offer: the next paste
// finds no text.
TEST(SessionApi, EachCommandTakesTheOfferAndEmptiesIt) {
  PageSession page;
  page.Offer(kQuillmarkFlavourText, "A,1\n");
  Take(quillmark_session_paste(page.get()));
  EXPECT_EQ(page.Cell(0, 1), "A");
  const Got again = Take(quillmark_session_paste(page.get()));
  EXPECT_EQ(again.kind, kQuillmarkKindNotice);
  EXPECT_EQ(again.text, "クリップボードに文字がありません");
  EXPECT_EQ(page.Cell(0, 1), "A");
}

TEST(SessionApi, ADropIsPastedOrRefusedAsTheWindowTakesIt) {
  const std::string kName = "表.txt";
  const struct {
    const char* what;
    std::uint32_t files;
    std::string bytes;  // the one file's, when there is one
    std::string text;   // the drop's text
    QuillmarkKind kind;
    std::string message;
    std::string label;  // row 1's afterwards
  } cases[] = {
      {"UTF-8 with its mark", 1, "\xEF\xBB\xBF東京,5\n", "", kQuillmarkKindDone,
       "", "東京"},
      {"Shift-JIS", 1, quillmark::Utf8ToCp932("東京,5\r\n"), "",
       kQuillmarkKindDone, "", "東京"},
      {"empty", 1, "", "", kQuillmarkKindError, "ファイル 表.txt は空です.",
       "kept"},
      {"UTF-16", 1,
       std::string("\xFF\xFE"
                   "A\0",
                   4),
       "", kQuillmarkKindError,
       "ファイル 表.txt は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
       "で保存してください）.",
       "kept"},
      {"a NUL byte", 1, std::string("A,1\nB\0,2\n", 9), "", kQuillmarkKindError,
       "ファイル 表.txt の 2 行目に NUL バイトがあります.", "kept"},
      {"one byte over 64 MiB", 1, std::string((64u << 20) + 1, 'A'), "",
       kQuillmarkKindError, "ファイル 表.txt は大きすぎます（64 MiB まで）.",
       "kept"},
      {"several files", 2, "", "", kQuillmarkKindError,
       "ファイルは 1 つずつドロップしてください.", "kept"},
      {"a text", 0, "", "札幌,3\n", kQuillmarkKindDone, "", "札幌"},
      {"neither", 0, "", "", kQuillmarkKindDone, "", "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageSession page;
    page.Paste("kept,1\n");
    page.Offer(kQuillmarkFlavourFileName, kName);
    page.Offer(kQuillmarkFlavourFileBytes, c.bytes);
    page.Offer(kQuillmarkFlavourText, c.text);
    const Got got = Take(quillmark_session_drop(page.get(), c.files));
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.text, c.message);
    EXPECT_EQ(page.Cell(0, 1), c.label);
    EXPECT_TRUE(page.Undo().changed)
        << "a refused drop leaves the kept undo state too";
  }
}

TEST(SessionApi, CtrlVInACellFillsTheCellsFromThereOnlyForABlock) {
  PageSession page;
  page.Paste("A,1\nB,2\nC,3\n");
  for (const auto& [text, html] :
       {std::pair<std::string, std::string>{"12", ""}, {"a", "<b>a</b>"}}) {
    EXPECT_EQ(page.PasteIntoCell(1, 1, text, html).kind,
              kQuillmarkKindCellEditor);
  }
  EXPECT_EQ(page.Cell(1, 1), "1");

  const Got pasted = page.PasteIntoCell(1, 2, "7\n😀\n");
  EXPECT_EQ(pasted.kind, kQuillmarkKindDone);
  EXPECT_TRUE(pasted.changed);
  EXPECT_EQ(pasted.replaced, kReplacedHead + "😀");
  EXPECT_EQ(page.Cell(1, 1), "1");
  EXPECT_EQ(page.Cell(1, 2), "7");
  EXPECT_EQ(page.Cell(1, 3), "?");
  EXPECT_TRUE(page.Undo().changed);
  EXPECT_EQ(page.Cell(1, 2), "2");

  // The header row and cells beyond the table take nothing.
  for (const auto& [column, row] :
       {std::pair{0, 0}, {2, 1}, {0, 51}, {-1, 3}}) {
    const Got got = page.PasteIntoCell(column, row, "x\ty\n");
    EXPECT_EQ(got.kind, kQuillmarkKindDone);
    EXPECT_FALSE(got.changed);
  }
  EXPECT_EQ(page.Cell(0, 1), "A");

  const Got refused = page.PasteIntoCell(0, 1, std::string(20000, 'x') + "\n");
  EXPECT_EQ(refused.kind, kQuillmarkKindError);
  EXPECT_EQ(refused.text,
            quillmark::Cp932ToUtf8(quillmark::FieldTooLongMessage(1)) + ".");
  EXPECT_EQ(page.Cell(0, 1), "A");
}

TEST(SessionApi, UndoInTheGridLeavesTheEditorsTypingToIt) {
  PageSession page;
  page.Paste("A,1\n");
  page.Paste("B,2\n");
  EXPECT_EQ(page.Undo(true).kind, kQuillmarkKindCellEditor);
  EXPECT_EQ(page.Cell(0, 1), "B");
  EXPECT_TRUE(page.Undo().changed);
  EXPECT_EQ(page.Cell(0, 1), "A");
  EXPECT_TRUE(page.Undo().changed);
  EXPECT_EQ(page.Cell(0, 1), "B");
  EXPECT_TRUE(Take(quillmark_session_clear(page.get())).changed);
  EXPECT_EQ(page.Cell(1, 1), "0");
  page.Edit(0, 1, "typed");
  const Got nothing = page.Undo();
  EXPECT_EQ(nothing.kind, kQuillmarkKindDone);
  EXPECT_FALSE(nothing.changed);
  EXPECT_EQ(page.Cell(0, 1), "typed");
}

TEST(SessionApi, TheTimerStateTellsThePageWhenToStartItsInterval) {
  PageSession page;
  Take(quillmark_session_timer_expired(page.get()));
  EXPECT_FALSE(page.TimerOn());
  // The material's change switches the timer on and rewrites the caption.
  page.SetText(kQuillmarkOptionMaterial, "*");
  EXPECT_TRUE(page.TimerOn());
  EXPECT_EQ(Take(quillmark_session_scale_label_caption(page.get())).text,
            "を *１個とする");

  page.Paste("A,10\nB,20\n");
  const std::uint32_t starts = page.Starts();
  quillmark_session_key_released(page.get());
  EXPECT_TRUE(page.TimerOn());
  EXPECT_EQ(page.Starts(), starts + 1) << "a key restarts the count";

  const Got drawn = Take(quillmark_session_timer_expired(page.get()));
  EXPECT_EQ(drawn.kind, kQuillmarkKindDone);
  EXPECT_TRUE(drawn.changed);
  EXPECT_FALSE(page.TimerOn());
  EXPECT_EQ(page.Pane(), "A|" + std::string(32, '*') + " 10\nB|" +
                             std::string(65, '*') + " 20\n\n" + kLegend);
}

TEST(SessionApi, TheTimerDeclinesOnABareZeroAndReportsAFailedRender) {
  PageSession page;
  page.Paste("A,0\nB,2\n");
  const Got declined = Take(quillmark_session_timer_expired(page.get()));
  EXPECT_EQ(declined.kind, kQuillmarkKindDone);
  EXPECT_FALSE(declined.changed);
  EXPECT_TRUE(page.TimerOn());

  page.Edit(1, 1, "x");
  const Got failed = Take(quillmark_session_timer_expired(page.get()));
  EXPECT_EQ(failed.kind, kQuillmarkKindError);
  EXPECT_EQ(failed.text, "'x' は浮動小数点数ではありません.");
  EXPECT_FALSE(page.TimerOn());
}

TEST(SessionApi, OptionsAreSetByNameAndComeBackAsSet) {
  PageSession page;
  const struct {
    QuillmarkOption option;
    std::string typed, shown;
  } texts[] = {
      {kQuillmarkOptionMaterial, "■", "■"},
      {kQuillmarkOptionUnit, "円€", "円?"},
      {kQuillmarkOptionScale, "2.5\n3", "2.5\n3"},
      {kQuillmarkOptionFontName, "ＭＳ ゴシック", "ＭＳ ゴシック"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(page.SetText(t.option, t.typed).text, t.shown) << t.typed;
    EXPECT_EQ(page.OptionText(t.option), t.shown);
  }
  for (const QuillmarkOption flag :
       {kQuillmarkOptionWriteNum, kQuillmarkOptionAutoScale}) {
    quillmark_session_set_flag_option(page.get(), flag, 0);
    EXPECT_EQ(page.Number(flag), 0);
  }
  quillmark_session_set_flag_option(page.get(), kQuillmarkOptionAsHtml, 7);
  EXPECT_EQ(page.Number(kQuillmarkOptionAsHtml), 1);
  EXPECT_EQ(quillmark_session_unit_controls_enabled(page.get()), 0);
  EXPECT_EQ(quillmark_session_scale_field_enabled(page.get()), 1);
  EXPECT_EQ(quillmark_session_width_field_enabled(page.get()), 0);

  // An option of the wrong kind takes nothing and reads as nothing.
  EXPECT_EQ(page.SetText(kQuillmarkOptionWriteUnit, "1").text, "");
  quillmark_session_set_flag_option(page.get(), kQuillmarkOptionMaterial, 1);
  EXPECT_EQ(page.OptionText(kQuillmarkOptionMaterial), "■");
  EXPECT_EQ(page.OptionText(kQuillmarkOptionWidth), "");
  EXPECT_EQ(page.Number(kQuillmarkOptionMaterial), 0);
  EXPECT_EQ(page.Number(kQuillmarkOptionFontSize), 10);
}

// The width field's text is read as the window reads its own, and a whole
// number beyond the window's range is shown as the nearer end.
TEST(SessionApi, TheWidthIsSetByTheFieldsText) {
  const struct {
    std::string typed;
    int width;
    std::string shown;
  } cases[] = {
      {"40", 40, "40"},
      {"-12", -12, "-12"},
      {"99999", 10000, "10000"},
      {"-10001", -10000, "-10000"},
      {"", 0, ""},
      {"-", 0, "-"},
      {"1e3", 0, "1e3"},
  };
  for (const auto& c : cases) {
    PageSession page;
    EXPECT_EQ(page.SetText(kQuillmarkOptionWidth, c.typed).text, c.shown)
        << c.typed;
    EXPECT_EQ(page.Number(kQuillmarkOptionWidth), c.width) << c.typed;
  }
}

// The copy's plain text ends its lines as the platform does, and its HTML
// leads with the platform's own font: the page's pane font is the page's.
TEST(SessionApi, ThePaneGoesInAndTheCopyComesOutForThePlatform) {
  PageSession page;
  const std::string pane = "A|  x\n\nend";
  const Got set = Take(
      quillmark_session_set_pane_text(page.get(), pane.data(), Size(pane)));
  EXPECT_EQ(set.text, pane);
  EXPECT_EQ(set.replaced, "");
  EXPECT_EQ(page.Pane(), pane);
  const struct {
    const char* name;
    QuillmarkPlatform platform;
    const char* text;
    const char* html_safe;
    const char* first_font;
  } cases[] = {
      {"Windows", kQuillmarkPlatformWindows, "A|  x\r\n\r\nend",
       "A| &nbspx\r\n\r\nend", "ＭＳ ゴシック"},
      {"macOS", kQuillmarkPlatformMacOs, "A|  x\n\nend", "A| &nbspx\n\nend",
       "Osaka-Mono"},
      {"Linux", kQuillmarkPlatformLinux, "A|  x\n\nend", "A| &nbspx\n\nend",
       "IPAGothic"},
      {"another number", static_cast<QuillmarkPlatform>(3), "A|  x\n\nend",
       "A| &nbspx\n\nend", "IPAGothic"},
  };
  for (const auto& c : cases) {
    quillmark_session_set_flag_option(page.get(), kQuillmarkOptionAsHtml, 0);
    EXPECT_EQ(Take(quillmark_session_copy_text(page.get(), c.platform)).text,
              c.text)
        << c.name;
    quillmark_session_set_flag_option(page.get(), kQuillmarkOptionAsHtml, 1);
    EXPECT_EQ(Take(quillmark_session_copy_text(page.get(), c.platform)).text,
              c.html_safe)
        << c.name;
    const std::string copied =
        Take(quillmark_session_copy_html(page.get(), c.platform)).text;
    EXPECT_TRUE(copied.starts_with(
        std::string("<style>pre.quillmark-chart { font-family: '") +
        c.first_font + "', "))
        << c.name << ": " << copied;
    EXPECT_NE(copied.find(">A|  x\r\n\r\nend</pre>"), std::string::npos)
        << c.name
        << ": CR LF and plain spaces, whatever the choice: " << copied;
  }

  const std::string typed = "x😀";
  const Got replaced = Take(
      quillmark_session_set_pane_text(page.get(), typed.data(), Size(typed)));
  EXPECT_EQ(replaced.text, "x?");
  EXPECT_EQ(replaced.replaced, kReplacedHead + "😀");
}

// The table and options a fresh window saves into a new file, as the
// settings tests hold them.
TEST(SessionApi, WritesTheSettingsFileAFreshWindowWrites) {
  PageSession page;
  Take(quillmark_session_clear(page.get()));
  page.Edit(0, 1, "りんご");
  page.Edit(1, 1, "120");
  page.Edit(0, 50, "last");
  page.Edit(1, 50, "-3.5");
  page.SetText(kQuillmarkOptionFontName, "ＭＳ ゴシック");
  const std::string written =
      Take(quillmark_session_write_settings(page.get(), nullptr, 0)).text;
  EXPECT_EQ(written, quillmark::test_support::ReadFile(
                         QUILLMARK_SETTINGS_TESTDATA "/fresh_save.INI"));

  PageSession loaded;
  quillmark_session_load_settings(loaded.get(), written.data(), Size(written));
  EXPECT_EQ(loaded.Cell(0, 1), "りんご");
  EXPECT_EQ(loaded.Cell(1, 50), "-3.5");
  EXPECT_EQ(loaded.OptionText(kQuillmarkOptionFontName), "ＭＳ ゴシック");
}

// The browser keeps the same file as a text.
TEST(SessionApi, TheSettingsFileGoesOutAndInAsUtf8Text) {
  PageSession page;
  page.Edit(0, 1, "りんご");
  page.Edit(1, 50, "-3.5");
  const std::string kept = "[Other]\r\nkept=あ\r\n";
  const std::string text = Take(quillmark_session_write_settings_text(
                                    page.get(), kept.data(), Size(kept)))
                               .text;
  EXPECT_TRUE(text.starts_with(kept + "\r\n[Table]\r\n1,0=りんご\r\n")) << text;
  EXPECT_NE(text.find("\r\n50,1=-3.5\r\n"), std::string::npos);

  PageSession loaded;
  quillmark_session_load_settings_text(loaded.get(), text.data(), Size(text));
  EXPECT_EQ(loaded.Cell(0, 1), "りんご");
  EXPECT_EQ(loaded.Cell(1, 50), "-3.5");
}

TEST(SessionApi, SettingsAreLoadedAndWrittenAsCodePage932Bytes) {
  PageSession page;
  page.SetText(kQuillmarkOptionFontName, "Noto Sans");
  const std::string file = quillmark::Utf8ToCp932(
      "[Other]\r\nkept=あ\r\n[Table]\r\n1,0=東京\r\n1,1=3\r\n");
  quillmark_session_load_settings(page.get(), file.data(), Size(file));
  EXPECT_EQ(page.Cell(0, 1), "東京");
  EXPECT_EQ(page.Cell(1, 2), "0") << "a missing value loads as 0";
  EXPECT_EQ(page.OptionText(kQuillmarkOptionFontName), "Noto Sans")
      << "a missing font name keeps the session's";
  const std::string written = Take(quillmark_session_write_settings(
                                       page.get(), file.data(), Size(file)))
                                  .text;
  EXPECT_TRUE(written.starts_with(
      quillmark::Utf8ToCp932("[Other]\r\nkept=あ\r\n[Table]\r\n1,0=東京\r\n")))
      << "what the session does not own is kept";
}

// The page refuses a settings file the desktop would not read, over 16 MiB,
// and changes nothing.
TEST(SessionApi, AnOpenedSettingsFileIsLoadedOrRefusedAsTooLarge) {
  const std::string file =
      quillmark::Utf8ToCp932("[Table]\r\n1,0=東京\r\n1,1=3\r\n");
  const struct {
    const char* what;
    std::string bytes;
    QuillmarkKind kind;
    std::string message;
    std::string label;
  } cases[] = {
      {"a settings file", file, kQuillmarkKindDone, "", "東京"},
      {"16 MiB", file + std::string((16u << 20) - file.size(), ' '),
       kQuillmarkKindDone, "", "東京"},
      {"one byte over 16 MiB",
       file + std::string((16u << 20) - file.size() + 1, ' '),
       kQuillmarkKindError, "ファイル a.INI は大きすぎます（16 MiB まで）.",
       "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageSession page;
    page.Paste("kept,1\n");
    page.Offer(kQuillmarkFlavourFileName, "a.INI");
    page.Offer(kQuillmarkFlavourFileBytes, c.bytes);
    const Got got = Take(quillmark_session_open_settings_file(page.get()));
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.text, c.message);
    EXPECT_EQ(got.changed, c.kind == kQuillmarkKindDone);
    EXPECT_EQ(page.Cell(0, 1), c.label);
  }
}

}  // namespace
