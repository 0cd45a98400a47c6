// The main window `Main` (class TMain): the grid, the chart options, the
// output pane and the six buttons, with the deferred re-render.
//
// The window is wiring: what it works on, and every rule of what a handler
// does with it, is its Session's (session/session.h), which the command
// line and the page share. Each handler reads its widgets, calls the
// session, and shows the Outcome it returns; texts cross between the
// widgets' Unicode and code page 932 here. Every handler that an event runs
// goes through Dispatch, so an exception that leaves it is shown by the
// error display and the message loop goes on. Positions are pixels at 96
// dots per inch.
//
// The controls are the window's own. Each one's object name is its design
// name ("BitBtn1", "Table", "Timer1", ...), by which a test finds it
// (QObject::findChild), as it would find a control of any Qt window.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "app/rerender_timer.h"
#include "session/session.h"
#include "settings/settings.h"
#include "settings/settings_location.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;

namespace quillmark {

class Memo;
class MessageDisplay;
class OutputPane;
class SpinEdit;
class TAboutBox;
class TableGrid;

class TMain : public QWidget {
  Q_OBJECT

 public:
  // `messages` must outlive the window. Timer1 is on from here.
  explicit TMain(MessageDisplay& messages, QWidget* parent = nullptr);
  ~TMain() override;

  // The about box that the help button shows; it must outlive the window.
  void UseAboutBox(TAboutBox& box);
  // The settings file at `path` for both the load and the save, for tests:
  // without it, each load and save works the place out anew from the
  // executable's path and the environment (LocateSettings: the user's own
  // folder, or beside a copy of the program kept in a folder of theirs).
  void UseSettingsFile(std::string path);

  // Handlers, each as its event runs it.
  // Header texts, the settings load into the session and its options shown
  // by the controls, then the layout beside the labels.
  void FormShow();
  // Saves the table and the options; throws UserError when the file cannot
  // be written. The close then asks whether to close without saving, and
  // stays refused unless the user says so.
  void FormClose();
  // Closes the window as the exit button does, for an end that no one is
  // there to answer (a signal, a logout): a save that fails asks nothing,
  // and the window closes all the same. The failed save's message, if any.
  std::optional<std::string> CloseWithoutAsking();
  void Timer1Timer();
  // The shared change handler of every option control: the controls' options
  // go to the session, which decides what the change switches on.
  void edMaterialChange();
  void radbtnManualClick();
  void radbtnAutoClick();
  void BitBtn1Click();  // paste, then the grid shows row 1
  void BitBtn2Click();  // copy to the clipboard
  void BitBtn3Click();  // help: needs the about box (UseAboutBox)
  void BitBtn4Click();  // exit
  void BitBtn5Click();  // clear
  void BitBtn6Click();  // font and text colour of Editor, through FontDialog1
  void TableKeyUp();
  void TableMouseUp();
  // Ctrl+Z in the grid (Session::UndoInGrid): true when the session took
  // it, false when the cell editor is to undo its own typing.
  bool TableUndo(bool editor_has_typing);
  // A drop on the window, run once the drop itself has returned: its local
  // files, else its text and the HTML beside it (a web link is taken as its
  // text), as Session::Drop takes them.
  void FormDragDrop(const QMimeData& dropped);
  // Ctrl+V in the grid's cell (column, row) (Session::PasteIntoCell): true
  // when the session took it, false when the cell's editor pastes.
  bool TablePaste(int column, int row);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void BindHandlers();
  template <class Sender, class Signal>
  void Bind(Sender* sender, Signal signal, void (TMain::*handler)());
  void BindSelected(QRadioButton* button, void (TMain::*handler)());
  // Runs `handler` as the message loop runs a handler: an exception that
  // leaves it is shown by the error display. True when it ran to its end.
  bool Dispatch(const std::function<void()>& handler);
  void CentreOnScreen();
  void LayOutAtFirstShow();
  // An outcome shown: the table and the pane when they changed, then its
  // messages.
  void Show(const Outcome& outcome);
  // The same for a paste or a drop, the grid at row 1 when it changed.
  void ShowPasted(const Outcome& outcome);
  // Shows the session's table and pane.
  void ShowSession();
  void ShowPane();
  SettingsLocation SettingsFiles() const;
  // The session's options shown by the controls, without running their
  // handlers: the session has applied the options' rules already.
  void ShowOptions(const std::string& current_font_name);
  // The captions and enabling that follow the options.
  void ShowOptionStates();
  // Every option control read once. The width field's text reads as 0
  // while it is no integer (empty, a lone sign), and is left as it is.
  SettingsRecord OptionsFromControls() const;

  // Controls, in tab order, then the labels and the timer.
  TableGrid* Table;
  QPushButton* BitBtn1;
  QLineEdit* edMaterial;
  Memo* Memo1;
  QPushButton* BitBtn2;
  QCheckBox* chkWriteNum;
  QRadioButton* radbtnManual;
  QRadioButton* radbtnAuto;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  OutputPane* Editor;  // draws the wrap line after seWidth's columns
  QPushButton* BitBtn5;
  QCheckBox* chkWriteUnit;
  QLineEdit* edUnit;
  QCheckBox* chkAsHTML;
  SpinEdit* seWidth;
  QPushButton* BitBtn6;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  RerenderTimer Timer1;
  TAboutBox* AboutBox = nullptr;

  Session session_;
  MessageDisplay& messages_;
  bool shown_ = false;
  bool saved_for_close_ = false;  // by CloseWithoutAsking
  std::string settings_path_;
};

}  // namespace quillmark
