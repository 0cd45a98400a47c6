// What the window program sets up around its QApplication: the resolution
// the layout is drawn at, and the language of Qt's own dialogs.
#pragma once

class QCoreApplication;

namespace quillmark {

// The window's layout is in pixels at 96 dots per inch. Pins the resolution
// that Qt's scaling, the style's metrics and the fonts see to 96, whatever
// the screen reports (Xft.dpi included), so no control, indicator, arrow or
// caption grows out of its place. REQUIRES: no QApplication exists yet.
void PinLayoutResolution();

// Makes Qt's own dialogs, buttons and context menus speak Japanese, like the
// rest of the window, whatever the user's locale: installs Qt's Japanese
// translations from Qt's translations folder. False when they are missing;
// Qt's texts then stay in English and nothing else changes.
bool InstallQtJapanese(QCoreApplication& application);

}  // namespace quillmark
