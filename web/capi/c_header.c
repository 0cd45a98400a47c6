// Compiled as C11 only, so that session_api.h stays a header any C program
// can include.
#include "web/capi/session_api.h"

int32_t quillmark_c_header_kind_is_done(const QuillmarkResult* result) {
  return quillmark_result_kind(result) == kQuillmarkKindDone;
}
