// The program's icon for its windows' title bars, the task bar and the
// window switcher. It is built into the program, so it never depends on the
// current folder or on an installed theme.
#pragma once

#include <QIcon>

namespace quillmark {

// The icon drawn at every size the build made of it, each a whole multiple
// of the 16-pixel drawing, so that no size is blurred by scaling.
QIcon ProgramWindowIcon();

}  // namespace quillmark
