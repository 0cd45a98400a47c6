// The session (session/session.h) as the page's JavaScript calls it: plain C
// functions on one opaque session, so that the page runs the very core the
// window runs. A thin edge: it converts texts between UTF-8 and code page
// 932, turns the core's failures into the messages the user is shown, and
// keeps the state of the page's re-render timer; every rule is the
// session's.
//
// Texts cross as UTF-8 (a pointer and a length in bytes, so a NUL byte is
// text too), except the settings file, which crosses as its code page 932
// bytes. A call that gives a text puts it in the session's result buffer,
// NUL-terminated, and returns a pointer to it; its length in bytes is
// quillmark_session_result_length. It stays valid until the next call on
// the same session. A failure of the core comes back as an outcome and a
// message, never as an exception (only running out of memory throws), and
// no input of the page's is refused: a column or row outside the table
// reads as the empty text and takes no writes, an unknown option reads as
// the empty text or 0.
#pragma once

#include <cstddef>

extern "C" {

struct QuillmarkSession;

// What a paste or a timer expiry came to.
enum QuillmarkOutcome {
  // The table was filled, or the chart is in the pane: nothing to show.
  kQuillmarkDone = 0,
  // The paste filled no table: the result is its notice, to be shown
  // without the error's icon.
  kQuillmarkNotice = 1,
  // The paste or the render failed: the result is the error as shown.
  kQuillmarkError = 2,
  // The timer's expiry declined to render (row 1's value is a bare zero):
  // nothing changed and the timer stays on.
  kQuillmarkDeclined = 3,
};

// The fields of the options record (settings/settings.h SettingsRecord):
// the first four are texts, the others numbers (the check boxes 0 or 1).
enum QuillmarkOption {
  kQuillmarkMaterial = 0,
  kQuillmarkUnit = 1,
  kQuillmarkScale = 2,
  kQuillmarkFontName = 3,
  kQuillmarkWriteNum = 4,
  kQuillmarkWriteUnit = 5,
  kQuillmarkAsHtml = 6,
  kQuillmarkAutoScale = 7,
  kQuillmarkWidth = 8,
  kQuillmarkFontSize = 9,
};

// The option controls' captions that are also keys of the settings file,
// so that the page cannot show other words than the file stores.
enum QuillmarkCaption {
  kQuillmarkCaptionMaterial = 0,   // the label before the material
  kQuillmarkCaptionWriteNum = 1,   // the number's check box
  kQuillmarkCaptionWriteUnit = 2,  // the unit's check box
  kQuillmarkCaptionAsHtml = 3,     // the HTML check box
  kQuillmarkCaptionAutoScale = 4,  // the automatic scale's radio button
  // The label after that button, which also names the width field.
  kQuillmarkCaptionAutoScaleAndWidth = 5,
};

// The caption in UTF-8 (NUL-terminated, never freed); the empty text for
// another number.
const char* quillmark_session_caption(int caption);

// A fresh session (Session's fresh start), its timer on; to be released
// with quillmark_session_delete.
QuillmarkSession* quillmark_session_new();
void quillmark_session_delete(QuillmarkSession* session);

// The text of the last call that gave one (a paste and a timer expiry
// always give one, empty when there is nothing to show), and its length in
// bytes.
const char* quillmark_session_result(const QuillmarkSession* session);
std::size_t quillmark_session_result_length(const QuillmarkSession* session);

// --- The re-render timer ---------------------------------------------------
// The page reads these after each call: while the timer is on it runs a
// periodic 2000 ms interval and calls quillmark_session_timer_expired at
// each expiry; when the count of starts has grown, the session started a
// fresh count (a key released in the grid restarts it), so the interval
// starts anew.

// The interval's period in milliseconds (2000).
int quillmark_session_timer_interval();
int quillmark_session_timer_on(const QuillmarkSession* session);
unsigned quillmark_session_timer_starts(const QuillmarkSession* session);

// --- The table ---------------------------------------------------------------

// The number of data rows, 1 to this (50), that a page's grid shows.
int quillmark_session_data_rows();

void quillmark_session_set_initial_headers(QuillmarkSession* session);
void quillmark_session_centre_headers(QuillmarkSession* session,
                                      int label_width, int value_width);
void quillmark_session_edit_cell(QuillmarkSession* session, int column, int row,
                                 const char* utf8, std::size_t length);
const char* quillmark_session_cell(QuillmarkSession* session, int column,
                                   int row);
void quillmark_session_key_released(QuillmarkSession* session);
// Session::Paste of what the clipboard or a drop offers: its text and the
// HTML beside it (empty for none). kQuillmarkDone, kQuillmarkNotice or
// kQuillmarkError, the result holding the text to show (empty when done);
// the characters it made "?" are named by
// quillmark_session_replaced_notice.
int quillmark_session_paste(QuillmarkSession* session, const char* text,
                            std::size_t text_length, const char* html,
                            std::size_t html_length);
// Session::PasteFile of a file dropped on the page, `name` its name as the
// messages give it (UTF-8): refused first, as the window refuses a dropped
// file (kQuillmarkError: too large, empty, UTF-16, a NUL byte), the table
// and the kept undo state untouched. Outcomes as quillmark_session_paste.
int quillmark_session_paste_file(QuillmarkSession* session, const char* name,
                                 std::size_t name_length, const char* bytes,
                                 std::size_t length);
// The most bytes of a file the page hands over (kMaxInputBytes + 1): one
// byte beyond the largest file taken, so that a larger one is told apart.
std::size_t quillmark_session_file_bytes_read();
// A drop of several files at once: kQuillmarkError, the result the message
// that asks for one at a time. Nothing changes.
int quillmark_session_refuse_several_files(QuillmarkSession* session);
// Session::FillsCells: 1 when Ctrl+V in a cell pastes this offer into the
// cells from there, 0 when the cell's own editor takes it.
int quillmark_session_fills_cells(const char* text, std::size_t text_length,
                                  const char* html, std::size_t html_length);
// Session::PasteIntoCells from cell (column, row): kQuillmarkDone, or
// kQuillmarkError with the message when a field is too long (nothing
// changed). A cell outside the data rows takes nothing: kQuillmarkDone.
int quillmark_session_paste_into_cells(QuillmarkSession* session, int column,
                                       int row, const char* text,
                                       std::size_t text_length,
                                       const char* html,
                                       std::size_t html_length);
// The notice naming the characters the last paste made "?"
// (ReplacedCharactersNotice, UTF-8), empty when it made none.
const char* quillmark_session_replaced_notice(QuillmarkSession* session);
// The same notice for a text the user typed into a control, which becomes
// code page 932 as the session takes it; empty when every character has a
// form.
const char* quillmark_session_typed_notice(QuillmarkSession* session,
                                           const char* utf8,
                                           std::size_t length);
void quillmark_session_clear(QuillmarkSession* session);
// 1 when a paste or clear was undone (or redone), 0 when nothing was kept.
int quillmark_session_undo(QuillmarkSession* session);

// --- The options -------------------------------------------------------------

// Session::SetOptions with the whole record; the check boxes are true
// unless 0.
void quillmark_session_set_options(
    QuillmarkSession* session, const char* material,
    std::size_t material_length, const char* unit, std::size_t unit_length,
    const char* scale, std::size_t scale_length, const char* font_name,
    std::size_t font_name_length, int write_num, int write_unit, int as_html,
    int auto_scale, int width, int font_size);
const char* quillmark_session_option_text(QuillmarkSession* session,
                                          int option);
int quillmark_session_option_number(const QuillmarkSession* session,
                                    int option);
const char* quillmark_session_scale_label_caption(QuillmarkSession* session);
int quillmark_session_unit_controls_enabled(const QuillmarkSession* session);
int quillmark_session_scale_field_enabled(const QuillmarkSession* session);
int quillmark_session_width_field_enabled(const QuillmarkSession* session);

// --- The chart and the pane --------------------------------------------------

// Session::TimerExpired: kQuillmarkDeclined, kQuillmarkDone (the pane holds
// the chart) or kQuillmarkError (the result holds the error as shown).
int quillmark_session_timer_expired(QuillmarkSession* session);
void quillmark_session_set_pane_text(QuillmarkSession* session,
                                     const char* utf8, std::size_t length);
const char* quillmark_session_pane_text(QuillmarkSession* session);
// The text the copy puts on the clipboard (CR LF, HTML-safe when chosen).
const char* quillmark_session_copy_text(QuillmarkSession* session);
// The HTML the copy puts beside it, for a rich-text composer.
const char* quillmark_session_copy_html(QuillmarkSession* session);

// --- The settings ------------------------------------------------------------

// Session::LoadSettings from a settings file's code page 932 bytes; a
// missing FontName gives `current_font_name`.
void quillmark_session_load_settings(QuillmarkSession* session,
                                     const char* cp932, std::size_t length,
                                     const char* current_font_name,
                                     std::size_t current_font_name_length);
// The settings file the session writes into `cp932` (the bytes of the file
// kept so far, empty for none), as code page 932 bytes.
const char* quillmark_session_write_settings(QuillmarkSession* session,
                                             const char* cp932,
                                             std::size_t length);
// The same file as UTF-8 text, for a store of texts (the browser's), and
// loaded back from it: `utf8` holds the text kept so far (empty for none),
// which the session writes into as into the file.
const char* quillmark_session_write_settings_text(QuillmarkSession* session,
                                                  const char* utf8,
                                                  std::size_t length);
void quillmark_session_load_settings_text(QuillmarkSession* session,
                                          const char* utf8, std::size_t length,
                                          const char* current_font_name,
                                          std::size_t current_font_name_length);

}  // extern "C"
