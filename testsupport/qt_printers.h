// Readable GoogleTest failure messages for the Qt values the window tests
// compare. GoogleTest finds them by argument-dependent lookup: the Qt types
// live in the global namespace, and so do these.
#pragma once

#include <QColor>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QUrl& url, std::ostream* out) {
  PrintTo(url.toString(), out);
}
inline void PrintTo(const QPoint& p, std::ostream* out) {
  *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QSize& s, std::ostream* out) {
  *out << s.width() << 'x' << s.height();
}
inline void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.width() << 'x' << r.height() << '+' << r.x() << '+' << r.y();
}
inline void PrintTo(const QColor& c, std::ostream* out) {
  PrintTo(c.name(QColor::HexArgb), out);
}
inline void PrintTo(const QModelIndex& i, std::ostream* out) {
  *out << "row " << i.row() << ", column " << i.column();
}
