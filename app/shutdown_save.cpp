#include "app/shutdown_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/Mainform.h"
#include "text/cp932.h"
#include "text/error_display.h"

namespace quillmark {
namespace {

constexpr int kShutdownSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler's only work, a byte into this pipe, is safe in a signal
// handler; the byte wakes the message loop, which does the rest.
int signal_pipe[2] = {-1, -1};

extern "C" void NoteSignal(int /*signal*/) {
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

bool IsIgnored(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

ShutdownSave::ShutdownSave(TMain& window) : window_(window) {
  if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    signals_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(signals_, &QSocketNotifier::activated, this, [this] {
      char bytes[16];
      while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
      }
      CloseAndEnd();
    });
    for (const int signal : kShutdownSignals) {
      if (!IsIgnored(signal)) Handle(signal, NoteSignal);
    }
  }
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager& /*manager*/) {
            try {
              window_.FormClose();
            } catch (const std::exception& error) {
              Report(error.what());
            }
          });
  QCoreApplication::instance()->installEventFilter(this);
}

ShutdownSave::~ShutdownSave() {
  if (signals_ == nullptr) return;
  for (const int signal : kShutdownSignals) {
    if (!IsIgnored(signal)) Handle(signal, SIG_DFL);
  }
  for (int& fd : signal_pipe) {
    ::close(fd);
    fd = -1;
  }
}

// The session manager's order to end comes as a Quit event, as does the
// end of the message loop after the window has closed: only the first, with
// the window still shown, closes it here.
bool ShutdownSave::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() &&
      event->type() == QEvent::Quit) {
    if (ending_) return true;
    if (window_.isVisible()) {
      CloseAndEnd();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void ShutdownSave::CloseAndEnd() {
  if (ending_) return;
  ending_ = true;
  const std::optional<std::string> failure = window_.CloseWithoutAsking();
  if (failure) Report(*failure);
  // Ends every message loop, a message box's included.
  QCoreApplication::exit(failure ? 1 : 0);
}

void ShutdownSave::Report(const std::string& cp932_message) {
  if (reported_ == cp932_message) return;
  reported_ = cp932_message;
  std::string line =
      "quillmark: " +
      ShortenForDisplay(Cp932ToUtf8(WithFullStop(cp932_message)));
  for (char& byte : line) {
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = '?';
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace quillmark
