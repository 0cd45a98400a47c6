// Quillmark's window program: the application object, the main window and
// the message loop. It ends with status 0, or 1 when a signal or a logout
// ended it and the save then failed (app/shutdown_save.h).
#include <QApplication>
#include <csignal>
#include <exception>

#include "about/About_box.h"
#include "about/window_icon.h"
#include "app/Mainform.h"
#include "app/application_setup.h"
#include "app/message_display.h"
#include "app/shutdown_save.h"

int main(int argc, char* argv[]) {
  // Past a file-size limit (ulimit -f) a write then fails, and the save
  // says so, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  quillmark::PinLayoutResolution();
  QApplication application(argc, argv);
  quillmark::InstallQtJapanese(application);
  QApplication::setApplicationName("Quillmark");
  QApplication::setWindowIcon(quillmark::ProgramWindowIcon());
  quillmark::MessageBoxDisplay messages;
  try {
    quillmark::TMain main_window(messages);
    // A child of the main window, so that closing the main window ends the
    // program even while the box is open.
    main_window.UseAboutBox(
        *new quillmark::TAboutBox(quillmark::OpenWithDesktop, &main_window));
    main_window.show();
    quillmark::ShutdownSave shutdown(main_window);
    return QApplication::exec();
  } catch (const std::exception& error) {
    messages.ShowError(error.what());
  }
  return 0;
}
