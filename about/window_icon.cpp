#include "about/window_icon.h"

#include <QDir>
#include <QDirIterator>

namespace quillmark {

// The sizes are the build's to choose: every drawing in the resource is
// taken.
QIcon ProgramWindowIcon() {
  QIcon icon;
  QDirIterator drawings(QStringLiteral(":/quillmark/icons"),
                        {QStringLiteral("*.png")}, QDir::Files,
                        QDirIterator::Subdirectories);
  while (drawings.hasNext()) icon.addFile(drawings.next());
  return icon;
}

}  // namespace quillmark
