#include "app/font_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmark {
namespace {

constexpr QSize kSwatchSize(32, 14);

QPixmap Swatch(const QColor& colour) {
  QPixmap swatch(kSwatchSize);
  swatch.fill(colour);
  return swatch;
}

}  // namespace

OutputFontDialog::OutputFontDialog(const QFont& font, const QColor& colour,
                                   QWidget* parent)
    : QDialog(parent) {
  // Qt's font dialog, shown as a part of this one. Without its own buttons
  // it still closes on Escape, and with it the whole dialog closes.
  Fonts = new QFontDialog(font, this);
  Fonts->setOption(QFontDialog::NoButtons);
  Fonts->setWindowFlags(Qt::Widget);
  connect(Fonts, &QDialog::finished, this, &QDialog::done);
  setWindowTitle(Fonts->windowTitle());

  auto* colour_label = new QLabel(QStringLiteral("色(&C):"), this);
  ColourButton = new QPushButton(this);
  ColourButton->setIconSize(kSwatchSize);
  colour_label->setBuddy(ColourButton);
  SetColour(colour);
  connect(ColourButton, &QPushButton::clicked, this,
          &OutputFontDialog::ChooseColour);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* colour_row = new QHBoxLayout;
  colour_row->addWidget(colour_label);
  colour_row->addWidget(ColourButton);
  colour_row->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Fonts);
  layout->addLayout(colour_row);
  layout->addWidget(buttons);
}

QFont OutputFontDialog::SelectedFont() const { return Fonts->currentFont(); }

QColor OutputFontDialog::SelectedColour() const { return colour_; }

void OutputFontDialog::SetColour(const QColor& colour) {
  colour_ = colour;
  ColourButton->setIcon(Swatch(colour));
}

void OutputFontDialog::ChooseColour() {
  const QColor chosen = QColorDialog::getColor(colour_, this);
  if (chosen.isValid()) SetColour(chosen);
}

}  // namespace quillmark
