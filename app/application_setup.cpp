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
  // Without scaling, the X platform still takes the logical resolution from
  // Xft.dpi, and fonts given in points and the style's indicators, arrows and
  // scroll bars grow with it. This pins the screens' logical resolution...
  qputenv("QT_FONT_DPI", "96");
  // ...and this the one the style's metrics and the fonts are scaled by.
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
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
