#include "web/capi/session_api.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "session/session.h"
#include "settings/option_captions.h"
#include "settings/settings.h"
#include "text/cp932.h"
#include "text/error_display.h"
#include "text/text_file.h"
#include "text/user_error.h"

namespace {

using quillmark::Offered;
using quillmark::PasteOutcome;
using quillmark::Session;
using quillmark::SettingsRecord;

// The page's timer as the session switches it: only a state, which the page
// reads after each call, and a count of the fresh starts.
class PageTimer final : public quillmark::TimerSwitch {
 public:
  bool IsOn() const override { return on_; }
  void SwitchOn() override {
    on_ = true;
    ++starts_;
  }
  void SwitchOff() override { on_ = false; }
  unsigned Starts() const { return starts_; }

 private:
  bool on_ = false;
  unsigned starts_ = 0;
};

std::string_view View(const char* bytes, std::size_t length) {
  return length == 0 ? std::string_view() : std::string_view(bytes, length);
}

std::string ToCp932(const char* utf8, std::size_t length) {
  return quillmark::Utf8ToCp932(View(utf8, length));
}

// A message as a message box shows it (app/message_display.cpp does the
// same): an error with its full stop, either cut down when too long.
std::string ShownNotice(std::string_view cp932) {
  return quillmark::ShortenForDisplay(quillmark::Cp932ToUtf8(cp932));
}

std::string ShownError(const quillmark::UserError& error) {
  return ShownNotice(quillmark::WithFullStop(error.what()));
}

Offered OfferedOf(const char* text, std::size_t text_length, const char* html,
                  std::size_t html_length) {
  return Offered{std::string(View(text, text_length)),
                 std::string(View(html, html_length))};
}

std::string NoticeOfReplaced(std::u32string_view replaced) {
  return replaced.empty() ? std::string()
                          : quillmark::ShortenForDisplay(
                                quillmark::ReplacedCharactersNotice(replaced));
}

bool IsDataCell(int column, int row) {
  return column >= 0 && column < quillmark::DataTable::kColumns && row >= 1 &&
         row <= quillmark::DataTable::kLastRow;
}

}  // namespace

struct QuillmarkSession {
  // The timer outlives the session that switches it.
  PageTimer timer;
  Session session{timer};
  std::string result;

  const char* Result(std::string text) {
    result = std::move(text);
    return result.c_str();
  }
  const char* Utf8Result(std::string_view cp932) {
    return Result(quillmark::Cp932ToUtf8(cp932));
  }

  // Runs a paste: its outcome, the text to show in the result and the
  // notice of the characters it replaced kept apart.
  int Pasted(const std::function<PasteOutcome()>& paste) {
    replaced_notice.clear();
    try {
      const PasteOutcome outcome = paste();
      replaced_notice = NoticeOfReplaced(outcome.replaced);
      Result(outcome.notice ? ShownNotice(*outcome.notice) : std::string());
      return outcome.notice ? kQuillmarkNotice : kQuillmarkDone;
    } catch (const quillmark::UserError& error) {
      Result(ShownError(error));
      return kQuillmarkError;
    }
  }

  std::string replaced_notice;
};

extern "C" {

const char* quillmark_session_caption(int caption) {
  namespace captions = quillmark::option_captions;
  static const std::string auto_scale_and_width =
      std::string(captions::kAutoScale) + captions::kAutoScaleWidthGap +
      captions::kWidth;
  switch (caption) {
    case kQuillmarkCaptionMaterial:
      return captions::kMaterial;
    case kQuillmarkCaptionWriteNum:
      return captions::kWriteNum;
    case kQuillmarkCaptionWriteUnit:
      return captions::kWriteUnit;
    case kQuillmarkCaptionAsHtml:
      return captions::kAsHtml;
    case kQuillmarkCaptionAutoScale:
      return captions::kAutoScale;
    case kQuillmarkCaptionAutoScaleAndWidth:
      return auto_scale_and_width.c_str();
    default:
      return "";
  }
}

QuillmarkSession* quillmark_session_new() { return new QuillmarkSession; }

void quillmark_session_delete(QuillmarkSession* session) { delete session; }

const char* quillmark_session_result(const QuillmarkSession* session) {
  return session->result.c_str();
}

std::size_t quillmark_session_result_length(const QuillmarkSession* session) {
  return session->result.size();
}

int quillmark_session_timer_interval() {
  return quillmark::TimerSwitch::kIntervalMs;
}

int quillmark_session_timer_on(const QuillmarkSession* session) {
  return session->timer.IsOn() ? 1 : 0;
}

unsigned quillmark_session_timer_starts(const QuillmarkSession* session) {
  return session->timer.Starts();
}

int quillmark_session_data_rows() { return quillmark::DataTable::kLastRow; }

void quillmark_session_set_initial_headers(QuillmarkSession* session) {
  session->session.SetInitialHeaders();
}

void quillmark_session_centre_headers(QuillmarkSession* session,
                                      int label_width, int value_width) {
  session->session.CentreHeaders(label_width, value_width);
}

void quillmark_session_edit_cell(QuillmarkSession* session, int column, int row,
                                 const char* utf8, std::size_t length) {
  session->session.EditCell(column, row, ToCp932(utf8, length));
}

const char* quillmark_session_cell(QuillmarkSession* session, int column,
                                   int row) {
  return session->Utf8Result(session->session.Table().TableCell(column, row));
}

void quillmark_session_key_released(QuillmarkSession* session) {
  session->session.KeyReleasedInGrid();
}

int quillmark_session_paste(QuillmarkSession* session, const char* text,
                            std::size_t text_length, const char* html,
                            std::size_t html_length) {
  const Offered offered = OfferedOf(text, text_length, html, html_length);
  return session->Pasted([&] { return session->session.Paste(offered); });
}

int quillmark_session_paste_file(QuillmarkSession* session, const char* name,
                                 std::size_t name_length, const char* bytes,
                                 std::size_t length) {
  const std::string_view content = View(bytes, length);
  return session->Pasted([&] {
    quillmark::CheckTextFileBytes(std::string(View(name, name_length)),
                                  content);
    return session->session.PasteFile(content);
  });
}

std::size_t quillmark_session_file_bytes_read() {
  return quillmark::kMaxInputBytes + 1;
}

int quillmark_session_refuse_several_files(QuillmarkSession* session) {
  return session->Pasted([]() -> PasteOutcome {
    throw quillmark::UserError(quillmark::OneFileAtATimeMessage());
  });
}

int quillmark_session_fills_cells(const char* text, std::size_t text_length,
                                  const char* html, std::size_t html_length) {
  return Session::FillsCells(OfferedOf(text, text_length, html, html_length))
             ? 1
             : 0;
}

int quillmark_session_paste_into_cells(QuillmarkSession* session, int column,
                                       int row, const char* text,
                                       std::size_t text_length,
                                       const char* html,
                                       std::size_t html_length) {
  const Offered offered = OfferedOf(text, text_length, html, html_length);
  return session->Pasted([&] {
    if (!IsDataCell(column, row)) return PasteOutcome{};
    return session->session.PasteIntoCells(column, row, offered);
  });
}

const char* quillmark_session_replaced_notice(QuillmarkSession* session) {
  return session->Result(session->replaced_notice);
}

const char* quillmark_session_typed_notice(QuillmarkSession* session,
                                           const char* utf8,
                                           std::size_t length) {
  return session->Result(NoticeOfReplaced(
      quillmark::CharactersWithoutCp932Form(View(utf8, length))));
}

void quillmark_session_clear(QuillmarkSession* session) {
  session->session.Clear();
}

int quillmark_session_undo(QuillmarkSession* session) {
  return session->session.Undo() ? 1 : 0;
}

void quillmark_session_set_options(
    QuillmarkSession* session, const char* material,
    std::size_t material_length, const char* unit, std::size_t unit_length,
    const char* scale, std::size_t scale_length, const char* font_name,
    std::size_t font_name_length, int write_num, int write_unit, int as_html,
    int auto_scale, int width, int font_size) {
  SettingsRecord options;
  options.Material = ToCp932(material, material_length);
  options.Unit = ToCp932(unit, unit_length);
  options.Scale = ToCp932(scale, scale_length);
  options.FontName = ToCp932(font_name, font_name_length);
  options.WriteNum = write_num != 0;
  options.WriteUnit = write_unit != 0;
  options.AsHtml = as_html != 0;
  options.AutoScale = auto_scale != 0;
  options.Width = width;
  options.FontSize = font_size;
  session->session.SetOptions(options);
}

const char* quillmark_session_option_text(QuillmarkSession* session,
                                          int option) {
  const SettingsRecord& options = session->session.Options();
  switch (option) {
    case kQuillmarkMaterial:
      return session->Utf8Result(options.Material);
    case kQuillmarkUnit:
      return session->Utf8Result(options.Unit);
    case kQuillmarkScale:
      return session->Utf8Result(options.Scale);
    case kQuillmarkFontName:
      return session->Utf8Result(options.FontName);
    default:
      return session->Result({});
  }
}

int quillmark_session_option_number(const QuillmarkSession* session,
                                    int option) {
  const SettingsRecord& options = session->session.Options();
  switch (option) {
    case kQuillmarkWriteNum:
      return options.WriteNum ? 1 : 0;
    case kQuillmarkWriteUnit:
      return options.WriteUnit ? 1 : 0;
    case kQuillmarkAsHtml:
      return options.AsHtml ? 1 : 0;
    case kQuillmarkAutoScale:
      return options.AutoScale ? 1 : 0;
    case kQuillmarkWidth:
      return options.Width;
    case kQuillmarkFontSize:
      return options.FontSize;
    default:
      return 0;
  }
}

const char* quillmark_session_scale_label_caption(QuillmarkSession* session) {
  return session->Utf8Result(session->session.ScaleLabelCaption());
}

int quillmark_session_unit_controls_enabled(const QuillmarkSession* session) {
  return session->session.UnitControlsEnabled() ? 1 : 0;
}

int quillmark_session_scale_field_enabled(const QuillmarkSession* session) {
  return session->session.ScaleFieldEnabled() ? 1 : 0;
}

int quillmark_session_width_field_enabled(const QuillmarkSession* session) {
  return session->session.WidthFieldEnabled() ? 1 : 0;
}

int quillmark_session_timer_expired(QuillmarkSession* session) {
  try {
    const bool rendered =
        session->session.TimerExpired() == Session::Tick::kRendered;
    session->Result({});
    return rendered ? kQuillmarkDone : kQuillmarkDeclined;
  } catch (const quillmark::UserError& error) {
    session->Result(ShownError(error));
    return kQuillmarkError;
  }
}

void quillmark_session_set_pane_text(QuillmarkSession* session,
                                     const char* utf8, std::size_t length) {
  session->session.SetPaneText(ToCp932(utf8, length));
}

const char* quillmark_session_pane_text(QuillmarkSession* session) {
  return session->Utf8Result(session->session.PaneText());
}

const char* quillmark_session_copy_text(QuillmarkSession* session) {
  return session->Utf8Result(session->session.CopyText());
}

const char* quillmark_session_copy_html(QuillmarkSession* session) {
  return session->Utf8Result(session->session.CopyHtml());
}

void quillmark_session_load_settings(QuillmarkSession* session,
                                     const char* cp932, std::size_t length,
                                     const char* current_font_name,
                                     std::size_t current_font_name_length) {
  const quillmark::SettingsStore store(
      quillmark::SettingsStore::Text{std::string(View(cp932, length))});
  session->session.LoadSettings(
      store, ToCp932(current_font_name, current_font_name_length));
}

const char* quillmark_session_write_settings(QuillmarkSession* session,
                                             const char* cp932,
                                             std::size_t length) {
  quillmark::SettingsStore store(
      quillmark::SettingsStore::Text{std::string(View(cp932, length))});
  session->session.WriteSettings(store);
  return session->Result(store.Content());
}

const char* quillmark_session_write_settings_text(QuillmarkSession* session,
                                                  const char* utf8,
                                                  std::size_t length) {
  const std::string kept = ToCp932(utf8, length);
  quillmark_session_write_settings(session, kept.data(), kept.size());
  return session->Utf8Result(std::string(session->result));
}

void quillmark_session_load_settings_text(
    QuillmarkSession* session, const char* utf8, std::size_t length,
    const char* current_font_name, std::size_t current_font_name_length) {
  const std::string file = ToCp932(utf8, length);
  quillmark_session_load_settings(session, file.data(), file.size(),
                                  current_font_name, current_font_name_length);
}

}  // extern "C"
