// The window's ends that no one is there to answer: SIGTERM, SIGHUP and
// SIGINT (a kill, the terminal closed, Ctrl+C, a shutdown without a session
// manager), and a logout through the X session manager. Each saves the
// table and the options as the exit button does, but never asks: a save
// that fails leaves the file as it was, and its message goes to standard
// error on one line, "quillmark: " and the message as the error display
// words it, with every control character made "?" so it stays one line.
//
// - A signal closes the window, saving, and ends the program with status 0,
//   or 1 when the save failed. A second signal while that runs changes
//   nothing. A signal the program was started with ignored (nohup) stays
//   ignored.
// - The session manager's request to save (Qt's commitDataRequest, at a
//   logout and at a checkpoint) saves and leaves the window open; its order
//   to end (a Quit event while the window is shown) closes the window as a
//   signal does.
// - A failure is written once: a save that fails at the session manager's
//   request and again at its order to end gives one line.
// Only the entry point uses it; nothing here decides what is saved.
#pragma once

#include <QObject>
#include <optional>
#include <string>

class QSocketNotifier;

namespace quillmark {

class TMain;

class ShutdownSave : public QObject {
 public:
  // Listens for the signals and the session manager from now on.
  // REQUIRES: the QApplication exists, `window` has been shown (so its
  // settings were loaded) and outlives this object, and no other object of
  // this class exists: the signals' handling is the process's.
  explicit ShutdownSave(TMain& window);
  // Gives the signals back their default handling.
  ~ShutdownSave() override;

  ShutdownSave(const ShutdownSave&) = delete;
  ShutdownSave& operator=(const ShutdownSave&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CloseAndEnd();
  void Report(const std::string& cp932_message);

  TMain& window_;
  QSocketNotifier* signals_ = nullptr;
  bool ending_ = false;
  std::optional<std::string> reported_;
};

}  // namespace quillmark
