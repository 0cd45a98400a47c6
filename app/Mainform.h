// The main window `Main` (class TMain): the grid, the chart options, the
// output pane and the six buttons, with the deferred re-render.
//
// A paste or a clear can be undone, and redone, with Ctrl+Z in the grid (the
// rules are UndoSlot's). One file or a plain text dropped on the window is
// pasted like the clipboard's text.
//
// The window wires controls to handlers and converts texts between the
// widgets' Unicode and code page 932; the work is the core's. Every handler
// runs through Dispatch, so an exception that leaves it is shown by the
// error display and the message loop goes on. Positions are pixels at 96
// dots per inch.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/output_pane.h"
#include "app/rerender_timer.h"
#include "chart/chart.h"
#include "settings/settings.h"
#include "settings/settings_location.h"
#include "table/data_table.h"
#include "table/table_grid.h"
#include "table/undo_slot.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;

namespace quillmark {

class MessageDisplay;
class TAboutBox;

class TMain : public QWidget {
  Q_OBJECT

 public:
  // `messages` must outlive the window. Timer1 is on from here.
  explicit TMain(MessageDisplay& messages, QWidget* parent = nullptr);
  ~TMain() override;

  // Tests only: the settings file at `path` for both the load and the save.
  // Without it, each load and save works the place out anew from the
  // executable's path and the environment (LocateSettings: the user's own
  // folder, or beside a copy of the program kept in a folder of theirs).
  void UseSettingsFile(std::string path);

  // Handlers, each as its event runs it.
  // Header texts, the settings load applied to the controls (each value as a
  // programmatic change, so the controls' own handlers run when it differs),
  // then the layout beside the labels.
  void FormShow();
  // Saves the table and the options; throws UserError when the file cannot
  // be written. The close then asks whether to close without saving, and
  // stays refused unless the user says so.
  void FormClose();
  void Timer1Timer();
  void edMaterialChange();
  void radbtnManualClick();
  void radbtnAutoClick();
  void BitBtn1Click();  // paste, then the grid shows row 1
  void BitBtn2Click();  // copy to the clipboard
  void BitBtn3Click();  // help: needs AboutBox
  void BitBtn4Click();  // exit
  void BitBtn5Click();  // clear
  void BitBtn6Click();  // font and text colour of Editor, through FontDialog1
  void TableKeyUp();
  void TableMouseUp();
  // Ctrl+Z in the grid beyond the cell editor's own undo: swaps the table's
  // data rows and the pane's text with those kept before the last paste or
  // clear, then switches Timer1 on. Without a kept state it does nothing.
  void TableUndo();
  // A drop on the window, run once the drop itself has returned, pasted as
  // the clipboard's text is (PasteText): one local file, read by
  // ReadTextFile (UTF-8 or code page 932); without a local file, the plain
  // text (a web link is taken as its text); with neither, nothing. Throws
  // UserError, the table and the kept undo state untouched, for several
  // local files, a file that cannot be read or holds no text to paste, and a
  // text with a field too long for a chart line.
  void FormDragDrop(const QMimeData& dropped);

  // Runs `handler` as the message loop runs a handler: an exception that
  // leaves it is shown by the error display. True when it ran to its end.
  bool Dispatch(const std::function<void()>& handler);

  // The chart's options as the controls give them now (OptionsFromControls).
  // Like the save, it resets a width field whose text is no integer to "0".
  TChartOptions ChartOptions();
  // The whole text of Editor in code page 932, CR LF between lines.
  std::string EditorText() const;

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
  // The about box of the help button, set by the entry point and owned by
  // whoever created it.
  TAboutBox* AboutBox = nullptr;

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
  void CentreOnScreen();
  void LayOutAtFirstShow();
  void SetEditorLines(const std::vector<std::string>& lines);
  // The paste of `cp932` after a clear, the undo state kept before; a text
  // that fills no table gives the paste's notice. A text with a field too
  // long for a chart line is refused (UserError) before anything changes.
  void PasteText(std::string_view cp932);
  void KeepForUndo();
  TableState CurrentState() const;
  void ClearTableAndPane();
  SettingsLocation SettingsFiles() const;
  void ApplySettings(const SettingsRecord& record,
                     const std::string& current_font_name);
  // Every option control read once, for the chart and for the save. A width
  // field whose text is no integer (empty, a lone sign) reads as 0 and
  // shows "0" from then on.
  SettingsRecord OptionsFromControls();

  DataTable table_;
  UndoSlot undo_;
  LastValues last_values_{};
  MessageDisplay& messages_;
  bool shown_ = false;
  std::string settings_path_;
};

}  // namespace quillmark
