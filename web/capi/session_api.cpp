#include "web/capi/session_api.h"

#include <string>
#include <string_view>
#include <utility>

#include "session/session.h"
#include "settings/captions.h"
#include "settings/file_replace.h"
#include "settings/settings.h"
#include "text/cp932.h"
#include "text/error_display.h"
#include "text/text_file.h"

namespace {

using quillmark::Outcome;
using quillmark::OutcomeKind;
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
  std::uint32_t Starts() const { return starts_; }

 private:
  bool on_ = false;
  std::uint32_t starts_ = 0;
};

std::string_view View(const char* bytes, std::uint32_t length) {
  return length == 0 ? std::string_view() : std::string_view(bytes, length);
}

std::string ToCp932(const char* utf8, std::uint32_t length) {
  return quillmark::Utf8ToCp932(View(utf8, length));
}

QuillmarkKind KindOf(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::kDone:
      break;
    case OutcomeKind::kNotice:
      return kQuillmarkKindNotice;
    case OutcomeKind::kError:
      return kQuillmarkKindError;
    case OutcomeKind::kCellEditor:
      return kQuillmarkKindCellEditor;
  }
  return kQuillmarkKindDone;
}

bool IsTextOption(QuillmarkOption option) {
  return option == kQuillmarkOptionMaterial || option == kQuillmarkOptionUnit ||
         option == kQuillmarkOptionScale || option == kQuillmarkOptionFontName;
}

// The record's text field that `option` names. REQUIRES: IsTextOption.
std::string& TextField(SettingsRecord& options, QuillmarkOption option) {
  switch (option) {
    case kQuillmarkOptionMaterial:
      return options.Material;
    case kQuillmarkOptionUnit:
      return options.Unit;
    case kQuillmarkOptionScale:
      return options.Scale;
    default:
      return options.FontName;
  }
}

bool* FlagField(SettingsRecord& options, QuillmarkOption option) {
  switch (option) {
    case kQuillmarkOptionWriteNum:
      return &options.WriteNum;
    case kQuillmarkOptionWriteUnit:
      return &options.WriteUnit;
    case kQuillmarkOptionAsHtml:
      return &options.AsHtml;
    case kQuillmarkOptionAutoScale:
      return &options.AutoScale;
    default:
      return nullptr;
  }
}

}  // namespace

struct QuillmarkResult {
  QuillmarkKind kind = kQuillmarkKindDone;
  std::string text;
  std::string replaced;
  bool changed = false;
};

struct QuillmarkSession {
  // The timer outlives the session that switches it.
  PageTimer timer;
  quillmark::Session session{timer};
  // What the next paste, drop or opened file brings.
  quillmark::Offered offered;
  std::string file_name;
  std::string file_bytes;

  // Empties the offer once a command has taken it.
  void Forget() {
    offered = {};
    file_name.clear();
    file_bytes.clear();
  }
};

namespace {

QuillmarkResult* Text(std::string text) {
  return new QuillmarkResult{kQuillmarkKindDone, std::move(text), {}, false};
}

QuillmarkResult* Utf8Text(std::string_view cp932) {
  return Text(quillmark::Cp932ToUtf8(cp932));
}

QuillmarkResult* ResultOf(const Outcome& outcome) {
  return new QuillmarkResult{KindOf(outcome.Kind()),
                             quillmark::Cp932ToUtf8(outcome.Message()),
                             outcome.ReplacedNotice(), outcome.Changed()};
}

// A text typed into a control: the text the control is to show (UTF-8),
// and the notice of the typed characters that had no code page 932 form.
QuillmarkResult* Typed(std::string shown, const char* typed,
                       std::uint32_t length) {
  QuillmarkResult* result = ResultOf(Outcome::Done(false).Replacing(
      quillmark::CharactersWithoutCp932Form(View(typed, length))));
  result->text = std::move(shown);
  return result;
}

// The session's command on what was offered, the offer emptied after it.
template <class Command>
QuillmarkResult* OnOffer(QuillmarkSession* session, Command command) {
  QuillmarkResult* result = ResultOf(command());
  session->Forget();
  return result;
}

}  // namespace

extern "C" {

QuillmarkKind quillmark_result_kind(const QuillmarkResult* result) {
  return result->kind;
}

const char* quillmark_result_text(const QuillmarkResult* result) {
  return result->text.c_str();
}

std::uint32_t quillmark_result_text_length(const QuillmarkResult* result) {
  return static_cast<std::uint32_t>(result->text.size());
}

const char* quillmark_result_replaced(const QuillmarkResult* result) {
  return result->replaced.c_str();
}

std::uint32_t quillmark_result_replaced_length(const QuillmarkResult* result) {
  return static_cast<std::uint32_t>(result->replaced.size());
}

std::int32_t quillmark_result_changed(const QuillmarkResult* result) {
  return result->changed ? 1 : 0;
}

void quillmark_result_delete(QuillmarkResult* result) { delete result; }

QuillmarkResult* quillmark_caption(QuillmarkCaption caption) {
  namespace captions = quillmark::option_captions;
  switch (caption) {
    case kQuillmarkCaptionMaterial:
      return Text(captions::kMaterial);
    case kQuillmarkCaptionWriteNum:
      return Text(captions::kWriteNum);
    case kQuillmarkCaptionWriteUnit:
      return Text(captions::kWriteUnit);
    case kQuillmarkCaptionAsHtml:
      return Text(captions::kAsHtml);
    case kQuillmarkCaptionAutoScale:
      return Text(captions::kAutoScale);
    case kQuillmarkCaptionAutoScaleAndWidth:
      return Text(std::string(captions::kAutoScale) +
                  captions::kAutoScaleWidthGap + captions::kWidth);
  }
  return Text({});
}

QuillmarkResult* quillmark_shown_message(QuillmarkKind kind, const char* utf8,
                                         std::uint32_t length) {
  const std::string cp932 = ToCp932(utf8, length);
  return ResultOf(kind == kQuillmarkKindError ? Outcome::Error(cp932)
                                              : Outcome::Notice(cp932, false));
}

std::int32_t quillmark_timer_interval(void) {
  return quillmark::TimerSwitch::kIntervalMs;
}

std::int32_t quillmark_data_rows(void) {
  return quillmark::DataTable::kLastRow;
}

std::int32_t quillmark_drop_reads_file(std::uint32_t files) {
  return quillmark::Session::DropReadsFile(files) ? 1 : 0;
}

std::uint32_t quillmark_dropped_file_bytes_read(void) {
  return quillmark::kMaxInputBytes + 1;
}

std::uint32_t quillmark_settings_file_bytes_read(void) {
  return quillmark::kMaxFileBytes + 1;
}

QuillmarkSession* quillmark_session_new(void) { return new QuillmarkSession; }

void quillmark_session_delete(QuillmarkSession* session) { delete session; }

std::int32_t quillmark_session_timer_on(const QuillmarkSession* session) {
  return session->timer.IsOn() ? 1 : 0;
}

std::uint32_t quillmark_session_timer_starts(const QuillmarkSession* session) {
  return session->timer.Starts();
}

void quillmark_session_set_initial_headers(QuillmarkSession* session) {
  session->session.SetInitialHeaders();
}

void quillmark_session_centre_headers(QuillmarkSession* session,
                                      std::int32_t label_width,
                                      std::int32_t value_width) {
  session->session.CentreHeaders(label_width, value_width);
}

QuillmarkResult* quillmark_session_edit_cell(QuillmarkSession* session,
                                             std::int32_t column,
                                             std::int32_t row, const char* utf8,
                                             std::uint32_t length) {
  session->session.EditCell(column, row, ToCp932(utf8, length));
  return Typed(
      quillmark::Cp932ToUtf8(session->session.Table().TableCell(column, row)),
      utf8, length);
}

QuillmarkResult* quillmark_session_cell(const QuillmarkSession* session,
                                        std::int32_t column, std::int32_t row) {
  return Utf8Text(session->session.Table().TableCell(column, row));
}

void quillmark_session_key_released(QuillmarkSession* session) {
  session->session.KeyReleasedInGrid();
}

char* quillmark_session_offer(QuillmarkSession* session,
                              QuillmarkFlavour flavour, std::uint32_t length) {
  std::string* room = &session->file_bytes;
  switch (flavour) {
    case kQuillmarkFlavourText:
      room = &session->offered.text;
      break;
    case kQuillmarkFlavourHtml:
      room = &session->offered.html;
      break;
    case kQuillmarkFlavourFileName:
      room = &session->file_name;
      break;
    case kQuillmarkFlavourFileBytes:
      break;
  }
  room->assign(length, '\0');
  return room->data();
}

QuillmarkResult* quillmark_session_paste(QuillmarkSession* session) {
  return OnOffer(session,
                 [&] { return session->session.Paste(session->offered); });
}

QuillmarkResult* quillmark_session_drop(QuillmarkSession* session,
                                        std::uint32_t files) {
  return OnOffer(session, [&] {
    quillmark::Dropped dropped;
    dropped.files = files;
    dropped.file = session->file_name;
    dropped.file_bytes = session->file_bytes;
    dropped.offered = session->offered;
    return session->session.Drop(dropped);
  });
}

QuillmarkResult* quillmark_session_paste_into_cell(QuillmarkSession* session,
                                                   std::int32_t column,
                                                   std::int32_t row) {
  return OnOffer(session, [&] {
    return session->session.PasteIntoCell(column, row, session->offered);
  });
}

QuillmarkResult* quillmark_session_clear(QuillmarkSession* session) {
  return ResultOf(session->session.Clear());
}

QuillmarkResult* quillmark_session_undo_in_grid(
    QuillmarkSession* session, std::int32_t editor_has_typing) {
  return ResultOf(session->session.UndoInGrid(editor_has_typing != 0));
}

QuillmarkResult* quillmark_session_set_text_option(QuillmarkSession* session,
                                                   QuillmarkOption option,
                                                   const char* utf8,
                                                   std::uint32_t length) {
  SettingsRecord options = session->session.Options();
  if (option == kQuillmarkOptionWidth) {
    const std::string_view typed = View(utf8, length);
    options.Width = quillmark::WidthFromText(typed).value_or(0);
    session->session.SetOptions(options);
    return Text(quillmark::WidthFieldText(typed));
  }
  if (!IsTextOption(option)) return Text({});
  TextField(options, option) = ToCp932(utf8, length);
  session->session.SetOptions(options);
  return Typed(quillmark::Cp932ToUtf8(TextField(options, option)), utf8,
               length);
}

void quillmark_session_set_flag_option(QuillmarkSession* session,
                                       QuillmarkOption option,
                                       std::int32_t on) {
  SettingsRecord options = session->session.Options();
  bool* const flag = FlagField(options, option);
  if (flag == nullptr) return;
  *flag = on != 0;
  session->session.SetOptions(options);
}

QuillmarkResult* quillmark_session_option_text(const QuillmarkSession* session,
                                               QuillmarkOption option) {
  if (!IsTextOption(option)) return Text({});
  SettingsRecord options = session->session.Options();
  return Utf8Text(TextField(options, option));
}

std::int32_t quillmark_session_option_number(const QuillmarkSession* session,
                                             QuillmarkOption option) {
  SettingsRecord options = session->session.Options();
  if (const bool* flag = FlagField(options, option)) return *flag ? 1 : 0;
  if (option == kQuillmarkOptionWidth) return options.Width;
  if (option == kQuillmarkOptionFontSize) return options.FontSize;
  return 0;
}

QuillmarkResult* quillmark_session_scale_label_caption(
    const QuillmarkSession* session) {
  return Utf8Text(session->session.ScaleLabelCaption());
}

std::int32_t quillmark_session_unit_controls_enabled(
    const QuillmarkSession* session) {
  return session->session.UnitControlsEnabled() ? 1 : 0;
}

std::int32_t quillmark_session_scale_field_enabled(
    const QuillmarkSession* session) {
  return session->session.ScaleFieldEnabled() ? 1 : 0;
}

std::int32_t quillmark_session_width_field_enabled(
    const QuillmarkSession* session) {
  return session->session.WidthFieldEnabled() ? 1 : 0;
}

QuillmarkResult* quillmark_session_timer_expired(QuillmarkSession* session) {
  return ResultOf(session->session.TimerExpired());
}

QuillmarkResult* quillmark_session_set_pane_text(QuillmarkSession* session,
                                                 const char* utf8,
                                                 std::uint32_t length) {
  session->session.SetPaneText(ToCp932(utf8, length));
  return Typed(quillmark::Cp932ToUtf8(session->session.PaneText()), utf8,
               length);
}

QuillmarkResult* quillmark_session_pane_text(const QuillmarkSession* session) {
  return Utf8Text(session->session.PaneText());
}

QuillmarkResult* quillmark_session_copy_text(const QuillmarkSession* session) {
  return Utf8Text(session->session.CopyText());
}

QuillmarkResult* quillmark_session_copy_html(const QuillmarkSession* session) {
  return Utf8Text(session->session.CopyHtml());
}

void quillmark_session_load_settings(QuillmarkSession* session,
                                     const char* cp932, std::uint32_t length) {
  const quillmark::SettingsStore store(
      quillmark::SettingsStore::Text{std::string(View(cp932, length))});
  const std::string current_font_name = session->session.Options().FontName;
  session->session.LoadSettings(store, current_font_name);
}

QuillmarkResult* quillmark_session_open_settings_file(
    QuillmarkSession* session) {
  return OnOffer(session, [&] {
    return session->session.OpenSettingsFile(session->file_name,
                                             session->file_bytes);
  });
}

QuillmarkResult* quillmark_session_write_settings(
    const QuillmarkSession* session, const char* cp932, std::uint32_t length) {
  quillmark::SettingsStore store(
      quillmark::SettingsStore::Text{std::string(View(cp932, length))});
  session->session.WriteSettings(store);
  return Text(store.Content());
}

QuillmarkResult* quillmark_session_write_settings_text(
    const QuillmarkSession* session, const char* utf8, std::uint32_t length) {
  quillmark::SettingsStore store(
      quillmark::SettingsStore::Text{ToCp932(utf8, length)});
  session->session.WriteSettings(store);
  return Utf8Text(store.Content());
}

void quillmark_session_load_settings_text(QuillmarkSession* session,
                                          const char* utf8,
                                          std::uint32_t length) {
  const std::string file = ToCp932(utf8, length);
  quillmark_session_load_settings(session, file.data(),
                                  static_cast<std::uint32_t>(file.size()));
}

}  // extern "C"
