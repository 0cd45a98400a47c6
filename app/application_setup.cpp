#include "app/application_setup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillmark {

void PinLayoutResolution() {
  // A scale factor would move every control off its place.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  // Even unscaled, the X platform takes the screen's logical resolution from
  // Xft.dpi, and the style's indicators, arrows and scroll bars and every
  // font sized in points (the output pane's) grow with it. This is the one
  // override the X platform honours.
  qputenv("QT_FONT_DPI", "96");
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
