// The session (session/session.h) as the page's JavaScript calls it: plain
// C functions on one opaque session, so that the page runs the very core the
// window runs. A thin edge: it converts texts between UTF-8 and code page
// 932, notes the characters that had no code page 932 form, and keeps the
// state of the page's re-render timer; every rule is the session's.
//
// Texts go in as UTF-8, a pointer and a length in bytes (so a NUL byte is
// text too), or written into room the session makes for them (what a paste
// or a drop brings), except the settings file, which crosses as its code
// page 932 bytes. Whatever a call gives back beyond a number comes as a
// QuillmarkResult of its own: what a command came to (its kind, its
// message as the user is to see it, the notice naming the characters that
// became "?", whether the table or the pane changed), or the text a call
// reads. The caller reads it and releases it with quillmark_result_delete;
// no call touches another call's result. No input of the page's is refused:
// a column or row outside the table reads as the empty text and takes no
// writes, an option of the wrong kind reads as the empty text or 0 and
// takes nothing. Nothing is thrown across the interface but running out of
// memory.
//
// The build reads this header twice: every function it declares is
// exported from the WebAssembly module, and every enum becomes a frozen
// object of quillmark-enums.mjs, named after the enum without "Quillmark",
// its members named after the enumerators without "kQuillmark" and the
// enum's name, with a small first letter (kQuillmarkKindCellEditor:
// Kind.cellEditor). So an enum is written here as "typedef enum QuillmarkX
// {", one "kQuillmarkXName = N," a line, "} QuillmarkX;".
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuillmarkSession QuillmarkSession;
typedef struct QuillmarkResult QuillmarkResult;

// What a command came to (session/outcome.h OutcomeKind).
typedef enum QuillmarkKind {
  kQuillmarkKindDone = 0,
  kQuillmarkKindNotice = 1,
  kQuillmarkKindError = 2,
  kQuillmarkKindCellEditor = 3,
} QuillmarkKind;

// The fields of the options record (settings/settings.h SettingsRecord):
// texts, flags and numbers.
typedef enum QuillmarkOption {
  kQuillmarkOptionMaterial = 0,   // text
  kQuillmarkOptionUnit = 1,       // text
  kQuillmarkOptionScale = 2,      // text
  kQuillmarkOptionFontName = 3,   // text
  kQuillmarkOptionWriteNum = 4,   // flag
  kQuillmarkOptionWriteUnit = 5,  // flag
  kQuillmarkOptionAsHtml = 6,     // flag
  kQuillmarkOptionAutoScale = 7,  // flag
  kQuillmarkOptionWidth = 8,      // number, set by the width field's text
  kQuillmarkOptionFontSize = 9,   // number
} QuillmarkOption;

// The option controls' captions that are also keys of the settings file,
// so that the page cannot show other words than the file stores.
typedef enum QuillmarkCaption {
  kQuillmarkCaptionMaterial = 0,   // the label before the material
  kQuillmarkCaptionWriteNum = 1,   // the number's check box
  kQuillmarkCaptionWriteUnit = 2,  // the unit's check box
  kQuillmarkCaptionAsHtml = 3,     // the HTML check box
  kQuillmarkCaptionAutoScale = 4,  // the automatic scale's radio button
  kQuillmarkCaptionWidth = 5,      // the width field
} QuillmarkCaption;

// What a paste, a drop or an opened file brings, one flavour at a time.
typedef enum QuillmarkFlavour {
  kQuillmarkFlavourText = 0,       // the plain text, UTF-8
  kQuillmarkFlavourHtml = 1,       // the HTML beside it, UTF-8
  kQuillmarkFlavourFileName = 2,   // a file's name, UTF-8
  kQuillmarkFlavourFileBytes = 3,  // the bytes read of that file
} QuillmarkFlavour;

// The platform the page runs on, as the browser tells it: the copy's line
// ends and the first font its HTML names follow it (export/export.h
// Platform). Another number is taken for Linux.
typedef enum QuillmarkPlatform {
  kQuillmarkPlatformWindows = 0,
  kQuillmarkPlatformMacOs = 1,
  kQuillmarkPlatformLinux = 2,
} QuillmarkPlatform;

// --- Results ----------------------------------------------------------

QuillmarkKind quillmark_result_kind(const QuillmarkResult* result);
// The message to show, or the text the call reads; NUL-terminated, its
// length in bytes beside it. UTF-8, except the settings file's bytes.
const char* quillmark_result_text(const QuillmarkResult* result);
uint32_t quillmark_result_text_length(const QuillmarkResult* result);
// The notice naming the characters that became "?"
// (Outcome::ReplacedNotice), UTF-8; empty when none did. NUL-terminated.
const char* quillmark_result_replaced(const QuillmarkResult* result);
uint32_t quillmark_result_replaced_length(const QuillmarkResult* result);
// 1 when the table or the pane changed, else 0.
int32_t quillmark_result_changed(const QuillmarkResult* result);
void quillmark_result_delete(QuillmarkResult* result);

// --- Facts of the core ------------------------------------------------

// The caption in UTF-8; the empty text for another number.
QuillmarkResult* quillmark_caption(QuillmarkCaption caption);
// A message of the page's own (UTF-8) as the kind shows it (ShownNotice,
// ShownError): a result of that kind.
QuillmarkResult* quillmark_shown_message(QuillmarkKind kind, const char* utf8,
                                         uint32_t length);
// The confirmation the page shows once a copy is on the clipboard
// (CopiedNotice): a notice; and for how many milliseconds (kCopiedNoticeMs).
QuillmarkResult* quillmark_copied_notice(void);
int32_t quillmark_copied_notice_ms(void);
// The re-render timer's period in milliseconds (2000).
int32_t quillmark_timer_interval(void);
// The number of data rows, 1 to this (50), that a page's grid shows.
int32_t quillmark_data_rows(void);
// The output pane's font size in CSS pixels for a size in points
// (PaneFontPixels): the even size nearest to the points' size.
int32_t quillmark_pane_font_pixels(int32_t points);
// 1 when a drop of `files` files reads its file (Session::DropReadsFile):
// the page reads the bytes of only such a drop.
int32_t quillmark_drop_reads_file(uint32_t files);
// How many bytes of a dropped file (kMaxInputBytes + 1) and of an opened
// settings file (kMaxFileBytes + 1) the page hands over: one beyond the
// largest taken, so that a larger one is told apart.
uint32_t quillmark_dropped_file_bytes_read(void);
uint32_t quillmark_settings_file_bytes_read(void);

// --- The session ------------------------------------------------------

// A fresh session (Session's fresh start), its timer on; to be released
// with quillmark_session_delete.
QuillmarkSession* quillmark_session_new(void);
void quillmark_session_delete(QuillmarkSession* session);

// The re-render timer. The page reads these after each call: while the
// timer is on it runs a periodic interval and calls
// quillmark_session_timer_expired at each expiry; when the count of starts
// has grown, the session started a fresh count (a key released in the grid
// restarts it), so the interval starts anew.
int32_t quillmark_session_timer_on(const QuillmarkSession* session);
uint32_t quillmark_session_timer_starts(const QuillmarkSession* session);

// --- The table --------------------------------------------------------

void quillmark_session_set_initial_headers(QuillmarkSession* session);
void quillmark_session_centre_headers(QuillmarkSession* session,
                                      int32_t label_width, int32_t value_width);
// Session::EditCell with the typed text: the result's text is the cell as
// the session now holds it, and it names the typed characters that became
// "?".
QuillmarkResult* quillmark_session_edit_cell(QuillmarkSession* session,
                                             int32_t column, int32_t row,
                                             const char* utf8, uint32_t length);
QuillmarkResult* quillmark_session_cell(const QuillmarkSession* session,
                                        int32_t column, int32_t row);
void quillmark_session_key_released(QuillmarkSession* session);

// Room in the session for `length` bytes of one flavour of what the next
// paste, drop or opened settings file brings, in place of any given before:
// the caller writes the bytes there before its next call, so that even a
// file of 64 MiB is never copied on the way in. Each of those commands
// takes what was offered and empties the offer.
char* quillmark_session_offer(QuillmarkSession* session,
                              QuillmarkFlavour flavour, uint32_t length);
// Session::Paste of the offered text and HTML.
QuillmarkResult* quillmark_session_paste(QuillmarkSession* session);
// Session::Drop of `files` files, the one file being the offered name and
// bytes, else of the offered text and HTML.
QuillmarkResult* quillmark_session_drop(QuillmarkSession* session,
                                        uint32_t files);
// Session::PasteIntoCell of the offered text and HTML. A result of
// kQuillmarkKindCellEditor leaves the paste to the cell's own editor.
QuillmarkResult* quillmark_session_paste_into_cell(QuillmarkSession* session,
                                                   int32_t column, int32_t row);
QuillmarkResult* quillmark_session_clear(QuillmarkSession* session);
// Session::UndoInGrid; `editor_has_typing` is true unless 0.
QuillmarkResult* quillmark_session_undo_in_grid(QuillmarkSession* session,
                                                int32_t editor_has_typing);

// --- The options ------------------------------------------------------

// A text option, or the width by the width field's text (WidthFromText),
// as the control now shows it; Session::SetOptions with that one change.
// The result's text is what the control is to show: the text as the
// session holds it, or the width field's text (WidthFieldText). It names
// the typed characters that became "?".
QuillmarkResult* quillmark_session_set_text_option(QuillmarkSession* session,
                                                   QuillmarkOption option,
                                                   const char* utf8,
                                                   uint32_t length);
// A flag, true unless `on` is 0; Session::SetOptions with that one change.
void quillmark_session_set_flag_option(QuillmarkSession* session,
                                       QuillmarkOption option, int32_t on);
// A text option's text; the empty text for another option.
QuillmarkResult* quillmark_session_option_text(const QuillmarkSession* session,
                                               QuillmarkOption option);
// A flag (0 or 1) or a number; 0 for a text option.
int32_t quillmark_session_option_number(const QuillmarkSession* session,
                                        QuillmarkOption option);
QuillmarkResult* quillmark_session_scale_label_caption(
    const QuillmarkSession* session);
int32_t quillmark_session_unit_controls_enabled(
    const QuillmarkSession* session);
int32_t quillmark_session_scale_field_enabled(const QuillmarkSession* session);
int32_t quillmark_session_width_field_enabled(const QuillmarkSession* session);

// --- The chart and the pane -------------------------------------------

QuillmarkResult* quillmark_session_timer_expired(QuillmarkSession* session);
// Session::SetPaneText: the result's text is the pane as the session now
// holds it, and it names the characters that became "?".
QuillmarkResult* quillmark_session_set_pane_text(QuillmarkSession* session,
                                                 const char* utf8,
                                                 uint32_t length);
QuillmarkResult* quillmark_session_pane_text(const QuillmarkSession* session);
// The text the copy puts on the clipboard of `platform` (its line ends,
// HTML-safe when chosen), and the HTML it puts beside it, for a rich-text
// composer, led by the platform's own fixed-pitch Japanese font: the page's
// pane font is the page's own, which no other program has.
QuillmarkResult* quillmark_session_copy_text(const QuillmarkSession* session,
                                             QuillmarkPlatform platform);
QuillmarkResult* quillmark_session_copy_html(const QuillmarkSession* session,
                                             QuillmarkPlatform platform);

// --- The settings -----------------------------------------------------

// Session::LoadSettings from a settings file's code page 932 bytes; a
// missing FontName keeps the session's.
void quillmark_session_load_settings(QuillmarkSession* session,
                                     const char* cp932, uint32_t length);
// Session::OpenSettingsFile of the offered file name and bytes.
QuillmarkResult* quillmark_session_open_settings_file(
    QuillmarkSession* session);
// The settings file the session writes into `cp932` (the bytes of the file
// kept so far, empty for none): its code page 932 bytes.
QuillmarkResult* quillmark_session_write_settings(
    const QuillmarkSession* session, const char* cp932, uint32_t length);
// The same file as UTF-8 text, for a store of texts (the browser's), and
// loaded back from it.
QuillmarkResult* quillmark_session_write_settings_text(
    const QuillmarkSession* session, const char* utf8, uint32_t length);
void quillmark_session_load_settings_text(QuillmarkSession* session,
                                          const char* utf8, uint32_t length);

#ifdef __cplusplus
}  // extern "C"
#endif
