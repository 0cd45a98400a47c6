#include "app/application_setup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillmark {

void PinLayoutResolution() {
  // Unscaled, the X platform hands Xft.dpi to the style's indicators, arrows
  // and scroll bars and to every font sized in points (the output pane's),
  // which then grow out of the pixel layout. Qt 6 scales unless told not to.
  qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
  // Any rounding of the scale factor leaves the remainder in the logical
  // resolution: rounded to 1 at 120 dpi, the layout sees 120 dpi, and
  // rounded to 2 at 144 dpi, 72. Only the unrounded factor leaves it at 96.
  // The environment variable would override the call.
  qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

bool InstallQtJapanese(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan),
                        QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace quillmark
