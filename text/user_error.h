// The one error type of the core: a failure whose message is meant for the
// user, thrown by the modules below the session (a paste refused, a render
// that fails, a file that cannot be read or saved). The session turns each
// into an Outcome (session/outcome.h), so no command of it throws one; only
// a settings file's failed commit reaches a front end this way. The message
// is code page 932 text; whoever shows it converts it.
#pragma once

#include <stdexcept>
#include <string>

namespace quillmark {

class UserError : public std::runtime_error {
 public:
  explicit UserError(const std::string& cp932_message)
      : std::runtime_error(cp932_message) {}
};

}  // namespace quillmark
