/*
 * Finds the program's folder, icon file and help page. FindIconFile prefers a readable file in the
 * current directory, then one beside the program, and otherwise returns the bare name, so the
 * caller's open reports the failure.
 */
#include "about/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillmark {
namespace {

bool IsReadableFile(const QString& path) {
  const QFileInfo file(path);
  return file.isFile() && file.isReadable();
}

}  // namespace

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString FindIconFile(const QString& program_folder) {
  QString name = QString::fromLatin1(kIconFileName);
  if (IsReadableFile(name)) return name;
  QString beside_program = QDir(program_folder).filePath(name);
  if (IsReadableFile(beside_program)) return beside_program;
  return name;
}

QString HelpPagePath(const QString& program_folder) {
  return QDir(program_folder).filePath(QString::fromLatin1(kHelpPageName));
}

}  // namespace quillmark
