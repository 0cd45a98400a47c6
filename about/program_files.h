// The files the help command shows, the icon and the help page, and where
// it finds them. Both lie beside the program; the icon may also be given in
// the folder the program was started from, which is looked at first. Nothing
// here opens or reads a file.
#pragma once

#include <QString>

namespace quillmark {

inline constexpr char kIconFileName[] = "Quillmark.ico";
inline constexpr char kHelpPageName[] = "Help.htm";

// The folder of the running executable, with links resolved: for
// /usr/bin/quillmark, the /usr/lib/quillmark it links to. REQUIRES: a
// QCoreApplication exists.
QString ProgramFolder();

// The icon file the help command loads: kIconFileName, relative, when the
// current folder holds a readable file of that name; otherwise its path in
// `program_folder` when that folder holds one; otherwise kIconFileName
// again, so that the load's error names the file as the user knows it.
QString FindIconFile(const QString& program_folder);

// The help page's full path: kHelpPageName in `program_folder`. The current
// folder is never looked at: a page of that common name there would most
// likely belong to something else.
QString HelpPagePath(const QString& program_folder);

}  // namespace quillmark
