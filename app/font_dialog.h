// FontDialog1, the dialog of the font button: Qt's font dialog (family,
// style, size, underline, strike-out) with a choice of the text colour beside
// it, as the output pane's font carries a colour too.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace quillmark {

class OutputFontDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens on `font` and `colour`; every font is listed, and the size field
  // takes Qt's 1 to 512 points, the range a settings load keeps
  // (kMinFontSize to kMaxFontSize). Its title is Qt's own for the font
  // dialog.
  OutputFontDialog(const QFont& font, const QColor& colour,
                   QWidget* parent = nullptr);

  QFont SelectedFont() const;
  QColor SelectedColour() const;
  void SetColour(const QColor& colour);

  // The parts inside: Qt's font dialog without its buttons, and the button
  // that shows the colour and opens Qt's colour dialog.
  QFontDialog* Fonts;
  QPushButton* ColourButton;

 private:
  void ChooseColour();

  QColor colour_;
};

}  // namespace quillmark
