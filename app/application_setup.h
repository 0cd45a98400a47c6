// What the window program sets up around its QApplication: the resolution
// the layout is drawn at, and the language of Qt's own dialogs.
#pragma once

class QCoreApplication;

namespace quillmark {

// The window's layout is in pixels at 96 dots per inch. Pins the resolution
// that the layout, the style's metrics and the fonts see to 96 dots per
// inch, and has Qt draw all of it at the screen's resolution (under X11,
// Xft.dpi) through the device pixel ratio, unrounded: 1.25 at 120 dpi, 1.5
// at 144, 2 at 192. So the window keeps its 96-dpi layout, only larger, and
// a font in points keeps its size against the controls. A scale the user
// asks Qt for (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI) is
// taken the same way. REQUIRES: no QApplication exists yet.
void PinLayoutResolution();

// Makes Qt's own dialogs, buttons and context menus speak Japanese, like the
// rest of the window, whatever the user's locale: installs Qt's Japanese
// translations from Qt's translations folder. False when they are missing;
// Qt's texts then stay in English and nothing else changes.
bool InstallQtJapanese(QCoreApplication& application);

}  // namespace quillmark
