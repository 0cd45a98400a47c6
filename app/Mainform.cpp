#include "app/Mainform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QUrl>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>

#include "about/About_box.h"
#include "app/clipboard_text.h"
#include "app/controls.h"
#include "app/font_dialog.h"
#include "app/message_display.h"
#include "app/output_pane.h"
#include "app/table_grid.h"
#include "settings/captions.h"
#include "text/cp932.h"
#include "version.h"

namespace quillmark {
namespace {

namespace captions = option_captions;
namespace buttons = button_captions;

constexpr int kClientWidth = 789;
constexpr int kClientHeight = 452;
constexpr int kFontPixels = 12;
// Gap between a label and the control it names, at first show.
constexpr int kLabelGap = 5;
// What the grid needs beside its two columns: frame, grid lines, scroll bar.
constexpr int kTableExtraWidth = 27;

std::string ToCp932(const QString& text) {
  return Utf8ToCp932(text.toStdString());
}

QString FromCp932(std::string_view text) {
  return QString::fromStdString(Cp932ToUtf8(text));
}

QFont PixelFont(const char* family) {
  QFont font(family);
  font.setPixelSize(kFontPixels);
  return font;
}

// A control of the design: its name, its place and its size.
template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width,
               int height) {
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

QLabel* PlaceLabel(const QString& caption, const char* name, int left, int top,
                   QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  label->adjustSize();
  return label;
}

int RightEdge(const QWidget* control) {
  return control->x() + control->width();
}

// The local files among the URLs of a drop.
QList<QUrl> LocalFiles(const QMimeData& data) {
  QList<QUrl> files;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) files.append(url);
  }
  return files;
}

// The size in whole points; a font still sized in pixels (the design font)
// is converted at the widget's resolution.
int WholePoints(const QFont& font, const QWidget& widget) {
  if (font.pointSize() > 0) return font.pointSize();
  return int(std::lround(font.pixelSize() * 72.0 / widget.logicalDpiY()));
}

}  // namespace

TMain::TMain(MessageDisplay& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Timer1(this),
      session_(Timer1),
      messages_(messages) {
  Timer1.setObjectName("Timer1");
  setWindowTitle(QStringLiteral("Quillmark ver. ") + kVersion);
  setFixedSize(kClientWidth, kClientHeight);
  setAcceptDrops(true);
  setFont(PixelFont("IPAPGothic"));
  CreateControls();
  BindHandlers();
}

// The grid views the session's table, which would be gone before QWidget's
// destructor deletes the children.
TMain::~TMain() { delete Table; }

// The controls start with the options of a first run, enabled as their
// handlers would leave them; FormShow then applies the stored ones.
void TMain::CreateControls() {
  const SettingsRecord& defaults = session_.Options();
  Table = Place(new TableGrid(
                    session_.Table(),
                    [this](int column, int row, std::string text) {
                      session_.EditCell(column, row, std::move(text));
                    },
                    this),
                "Table", 24, 72, 241, 318);
  BitBtn1 = Place(new QPushButton(buttons::kPaste, this), "BitBtn1", 24, 408,
                  137, 25);
  edMaterial = Place(new QLineEdit(FromCp932(defaults.Material), this),
                     "edMaterial", 184, 13, 14, 20);
  Memo1 = Place(new Memo(FromCp932(defaults.Scale), this), "Memo1", 352, 40, 65,
                17);
  Memo1->setEnabled(!defaults.AutoScale);
  BitBtn2 = Place(new QPushButton(buttons::kCopy, this), "BitBtn2", 280, 408,
                  185, 25);
  chkWriteNum = Place(new QCheckBox(captions::kWriteNum, this), "chkWriteNum",
                      40, 40, 81, 17);
  chkWriteNum->setChecked(defaults.WriteNum);
  radbtnManual = Place(new QRadioButton(this), "radbtnManual", 336, 40, 17, 17);
  radbtnAuto = Place(new QRadioButton(this), "radbtnAuto", 336, 16, 17, 17);
  (defaults.AutoScale ? radbtnAuto : radbtnManual)->setChecked(true);
  BitBtn3 =
      Place(new QPushButton(buttons::kHelp, this), "BitBtn3", 573, 408, 90, 25);
  BitBtn4 =
      Place(new QPushButton(buttons::kExit, this), "BitBtn4", 672, 408, 90, 25);
  Editor = Place(new OutputPane(this), "Editor", 280, 72, 481, 318);
  Editor->setFont(PixelFont("IPAGothic"));
  Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Editor->setTabChangesFocus(true);
  BitBtn5 = Place(new QPushButton(buttons::kClear, this), "BitBtn5", 176, 408,
                  89, 25);
  chkWriteUnit = Place(new QCheckBox(captions::kWriteUnit, this),
                       "chkWriteUnit", 144, 40, 81, 17);
  chkWriteUnit->setChecked(defaults.WriteUnit);
  chkWriteUnit->setEnabled(defaults.WriteNum);
  edUnit = Place(new QLineEdit(FromCp932(defaults.Unit), this), "edUnit", 228,
                 39, 38, 20);
  edUnit->setEnabled(defaults.WriteNum);
  chkAsHTML = Place(new QCheckBox(captions::kAsHtml, this), "chkAsHTML", 560,
                    40, 193, 17);
  chkAsHTML->setChecked(defaults.AsHtml);
  seWidth = Place(new SpinEdit(this), "seWidth", 664, 16, 41, 21);
  seWidth->setValue(defaults.Width);
  seWidth->setEnabled(defaults.AutoScale);
  Editor->SetGuideColumns(defaults.Width);
  BitBtn6 =
      Place(new QPushButton(buttons::kFont, this), "BitBtn6", 474, 408, 90, 25);

  Label2 = PlaceLabel(captions::kMaterial, "Label2", 40, 16, this);
  Label3 = PlaceLabel(QString(captions::kAutoScale) +
                          captions::kAutoScaleWidthGap + captions::kWidth,
                      "Label3", 354, 19, this);
  Label1 = PlaceLabel(FromCp932(session_.ScaleLabelCaption()), "Label1", 421,
                      42, this);

  QWidget* const tab_order[] = {
      Table,        BitBtn1,    edMaterial, Memo1,   BitBtn2, chkWriteNum,
      radbtnManual, radbtnAuto, BitBtn3,    BitBtn4, Editor,  BitBtn5,
      chkWriteUnit, edUnit,     chkAsHTML,  seWidth, BitBtn6};
  for (std::size_t i = 1; i < std::size(tab_order); ++i) {
    setTabOrder(tab_order[i - 1], tab_order[i]);
  }
}

template <class Sender, class Signal>
void TMain::Bind(Sender* sender, Signal signal, void (TMain::*handler)()) {
  connect(sender, signal, this, [this, handler] {
    Dispatch([this, handler] { (this->*handler)(); });
  });
}

// A radio button's click runs only when it becomes selected.
void TMain::BindSelected(QRadioButton* button, void (TMain::*handler)()) {
  connect(button, &QRadioButton::toggled, this, [this, handler](bool selected) {
    if (selected) Dispatch([this, handler] { (this->*handler)(); });
  });
}

// Text and check changes are bound to the signals that fire for the user's
// and the program's changes alike, and only when the value really changes.
void TMain::BindHandlers() {
  Bind(Table, &TableGrid::keyReleased, &TMain::TableKeyUp);
  Bind(Table, &TableGrid::mouseReleased, &TMain::TableMouseUp);
  Table->SetUndoTaker(
      [this](bool editor_has_typing) { return TableUndo(editor_has_typing); });
  Table->SetPasteTaker(
      [this](int column, int row) { return TablePaste(column, row); });
  Bind(BitBtn1, &QPushButton::clicked, &TMain::BitBtn1Click);
  Bind(edMaterial, &QLineEdit::textChanged, &TMain::edMaterialChange);
  Bind(Memo1, &Memo::changed, &TMain::edMaterialChange);
  Bind(BitBtn2, &QPushButton::clicked, &TMain::BitBtn2Click);
  Bind(chkWriteNum, &QCheckBox::toggled, &TMain::edMaterialChange);
  BindSelected(radbtnManual, &TMain::radbtnManualClick);
  BindSelected(radbtnAuto, &TMain::radbtnAutoClick);
  Bind(BitBtn3, &QPushButton::clicked, &TMain::BitBtn3Click);
  Bind(BitBtn4, &QPushButton::clicked, &TMain::BitBtn4Click);
  Bind(BitBtn5, &QPushButton::clicked, &TMain::BitBtn5Click);
  Bind(chkWriteUnit, &QCheckBox::toggled, &TMain::edMaterialChange);
  Bind(edUnit, &QLineEdit::textChanged, &TMain::edMaterialChange);
  Bind(BitBtn6, &QPushButton::clicked, &TMain::BitBtn6Click);
  Bind(&Timer1, &RerenderTimer::expired, &TMain::Timer1Timer);
  // The session decides that a new width or HTML choice renders nothing.
  Bind(seWidth, &SpinEdit::textChanged, &TMain::edMaterialChange);
  Bind(chkAsHTML, &QCheckBox::toggled, &TMain::edMaterialChange);
  connect(seWidth, &SpinEdit::valueChanged, Editor,
          &OutputPane::SetGuideColumns);
  // What the user types into the pane is part of the session: the copy and
  // the undo take it from there.
  connect(Editor, &QPlainTextEdit::textChanged, this,
          [this] { session_.SetPaneText(ToCp932(Editor->toPlainText())); });
}

bool TMain::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    messages_.ShowError(error.what());
    return false;
  }
}

void TMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  CentreOnScreen();
  Dispatch([this] { FormShow(); });
}

// A save that fails keeps the window open, but never locks the user in: the
// box asks whether to close without saving.
void TMain::closeEvent(QCloseEvent* event) {
  if (saved_for_close_) {
    event->accept();
    return;
  }
  try {
    FormClose();
    event->accept();
  } catch (const std::exception& error) {
    if (messages_.AskCloseWithoutSaving(error.what())) {
      event->accept();
    } else {
      event->ignore();
    }
  }
}

// A drop is always taken as a copy: a file manager that proposed a move
// would delete the file it was told the window took.
void TMain::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData& offered = *event->mimeData();
  if ((event->possibleActions() & Qt::CopyAction) &&
      (!LocalFiles(offered).isEmpty() || offered.hasText())) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }
}

// The drop is taken as it comes and handled once it has returned: a file
// manager waits for the drop's end, and would hang while a message is open.
void TMain::dropEvent(QDropEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
  const QMimeData& offered = *event->mimeData();
  auto dropped = std::make_shared<QMimeData>();
  dropped->setUrls(offered.urls());
  if (offered.hasText()) dropped->setText(offered.text());
  if (offered.hasHtml()) dropped->setHtml(offered.html());
  QMetaObject::invokeMethod(
      this, [this, dropped] { Dispatch([&] { FormDragDrop(*dropped); }); },
      Qt::QueuedConnection);
}

void TMain::CentreOnScreen() {
  const QRect screen_area = screen()->geometry();
  move(screen_area.center() - QPoint(width() / 2, height() / 2));
}

void TMain::UseAboutBox(TAboutBox& box) { AboutBox = &box; }

void TMain::UseSettingsFile(std::string path) {
  settings_path_ = std::move(path);
}

SettingsLocation TMain::SettingsFiles() const {
  if (!settings_path_.empty()) return {settings_path_, settings_path_};
  return LocateSettings(
      QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
      [](const char* name) { return std::getenv(name); });
}

void TMain::FormShow() {
  session_.SetInitialHeaders();
  const std::string font_name = ToCp932(Editor->font().family());
  session_.LoadSettings(SettingsStore(SettingsFiles().load), font_name);
  ShowSession();
  ShowOptions(font_name);
  LayOutAtFirstShow();
}

// Each control shows its option quietly: the session has run the options'
// rules already. The family changes only for a stored name other than the
// current one, so a missing entry keeps even a family with no code page 932
// form.
void TMain::ShowOptions(const std::string& current_font_name) {
  const SettingsRecord& record = session_.Options();
  {
    const QSignalBlocker blockers[] = {
        QSignalBlocker(edMaterial),   QSignalBlocker(edUnit),
        QSignalBlocker(chkWriteNum),  QSignalBlocker(chkWriteUnit),
        QSignalBlocker(chkAsHTML),    QSignalBlocker(radbtnAuto),
        QSignalBlocker(radbtnManual), QSignalBlocker(seWidth)};
    edMaterial->setText(FromCp932(record.Material));
    edUnit->setText(FromCp932(record.Unit));
    chkWriteNum->setChecked(record.WriteNum);
    chkWriteUnit->setChecked(record.WriteUnit);
    chkAsHTML->setChecked(record.AsHtml);
    (record.AutoScale ? radbtnAuto : radbtnManual)->setChecked(true);
    seWidth->setValue(record.Width);
  }
  Editor->SetGuideColumns(record.Width);
  Memo1->SetTextQuietly(FromCp932(record.Scale));
  QFont font = Editor->font();
  font.setPointSize(record.FontSize);
  if (!record.FontName.empty() && record.FontName != current_font_name) {
    font.setFamily(FromCp932(record.FontName));
  }
  Editor->setFont(font);
  ShowOptionStates();
}

void TMain::ShowOptionStates() {
  Label1->setText(FromCp932(session_.ScaleLabelCaption()));
  Label1->adjustSize();
  chkWriteUnit->setEnabled(session_.UnitControlsEnabled());
  edUnit->setEnabled(session_.UnitControlsEnabled());
  Memo1->setEnabled(session_.ScaleFieldEnabled());
  seWidth->setEnabled(session_.WidthFieldEnabled());
}

SettingsRecord TMain::OptionsFromControls() const {
  SettingsRecord record;
  record.Material = ToCp932(edMaterial->text());
  record.WriteNum = chkWriteNum->isChecked();
  record.WriteUnit = chkWriteUnit->isChecked();
  record.AsHtml = chkAsHTML->isChecked();
  record.Unit = ToCp932(edUnit->text());
  record.AutoScale = radbtnAuto->isChecked();
  record.Width = seWidth->ShownValue();
  record.FontSize = WholePoints(Editor->font(), *Editor);
  record.Scale = ToCp932(Memo1->toPlainText());
  record.FontName = StoredFontName(ToCp932(Editor->font().family()));
  return record;
}

// The labels took their widths from their captions in the window's font, so
// the controls beside them follow whatever the font's metrics.
void TMain::LayOutAtFirstShow() {
  edMaterial->move(RightEdge(Label2) + kLabelGap, edMaterial->y());
  seWidth->move(RightEdge(Label3) + kLabelGap, seWidth->y());
  Table->resize(Table->ColWidths(0) + Table->ColWidths(1) + kTableExtraWidth,
                Table->height());
}

// As every read of the width field does, the save turns a text that is no
// integer into "0".
void TMain::FormClose() {
  seWidth->Value();
  session_.SetOptions(OptionsFromControls());
  SettingsStore store(SettingsFiles().save);
  session_.WriteSettings(store);
  store.Commit();
}

std::optional<std::string> TMain::CloseWithoutAsking() {
  std::optional<std::string> failure;
  try {
    FormClose();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  saved_for_close_ = true;
  close();
  return failure;
}

// The width field is read only when the session renders (a render that
// succeeds or fails; a declined expiry changes nothing and says nothing), and
// a read turns a text that is no integer into "0" (the session took it as 0
// already).
void TMain::Timer1Timer() {
  const Outcome outcome = session_.TimerExpired();
  if (outcome.Changed() || outcome.Kind() == OutcomeKind::kError) {
    seWidth->Value();
  }
  Show(outcome);
}

void TMain::edMaterialChange() {
  session_.SetOptions(OptionsFromControls());
  ShowOptionStates();
}

void TMain::radbtnManualClick() { edMaterialChange(); }

void TMain::radbtnAutoClick() { edMaterialChange(); }

void TMain::BitBtn1Click() { ShowPasted(session_.Paste(ReadClipboard())); }

void TMain::Show(const Outcome& outcome) {
  if (outcome.Changed()) ShowSession();
  messages_.Show(outcome);
}

// After a paste or a drop that changed the table, also one that failed
// part-way, the grid shows row 1: left scrolled down, it would show empty
// rows and the paste would look lost.
void TMain::ShowPasted(const Outcome& outcome) {
  if (outcome.Changed()) {
    ShowSession();
    Table->ShowFirstRow();
  }
  messages_.Show(outcome);
}

bool TMain::TablePaste(int column, int row) {
  const Offered offered = ReadClipboard();
  Outcome outcome = Outcome::ForCellEditor();
  Dispatch([&] { outcome = session_.PasteIntoCell(column, row, offered); });
  if (outcome.Kind() == OutcomeKind::kCellEditor) return false;
  Show(outcome);
  return true;
}

void TMain::FormDragDrop(const QMimeData& dropped) {
  const QList<QUrl> files = LocalFiles(dropped);
  Dropped drop;
  drop.files = static_cast<std::size_t>(files.size());
  if (Session::DropReadsFile(drop.files)) {
    drop.file = QFile::encodeName(files.front().toLocalFile()).toStdString();
  }
  if (dropped.hasText()) drop.offered.text = dropped.text().toStdString();
  if (dropped.hasHtml()) drop.offered.html = dropped.html().toStdString();
  ShowPasted(session_.Drop(drop));
}

void TMain::BitBtn2Click() {
  WriteClipboard(session_.CopyText(), session_.CopyHtml());
}

void TMain::BitBtn3Click() { ShowAboutAndHelp(*AboutBox); }

void TMain::BitBtn4Click() { close(); }

void TMain::BitBtn5Click() { Show(session_.Clear()); }

// The chart is not rendered anew; family and size reach the file at the next
// close, while style and colour last for the run only.
void TMain::BitBtn6Click() {
  OutputFontDialog FontDialog1(Editor->font(),
                               Editor->palette().color(QPalette::Text), this);
  if (FontDialog1.exec() != QDialog::Accepted) return;
  Editor->setFont(FontDialog1.SelectedFont());
  QPalette palette = Editor->palette();
  palette.setColor(QPalette::Text, FontDialog1.SelectedColour());
  Editor->setPalette(palette);
  edMaterialChange();
}

void TMain::TableKeyUp() { session_.KeyReleasedInGrid(); }

void TMain::TableMouseUp() {
  session_.CentreHeaders(Table->ColWidths(0), Table->ColWidths(1));
  Table->ShowTableChanged();
}

bool TMain::TableUndo(bool editor_has_typing) {
  Outcome outcome = Outcome::ForCellEditor();
  Dispatch([&] { outcome = session_.UndoInGrid(editor_has_typing); });
  if (outcome.Kind() == OutcomeKind::kCellEditor) return false;
  Show(outcome);
  return true;
}

void TMain::ShowSession() {
  Table->ShowTableChanged();
  ShowPane();
}

// The pane keeps its caret and scrolling when it holds the text already.
void TMain::ShowPane() {
  const QString text = FromCp932(session_.PaneText());
  if (Editor->toPlainText() != text) Editor->setPlainText(text);
}

}  // namespace quillmark
