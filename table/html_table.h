// Reading the cells of the table that a spreadsheet (LibreOffice Calc,
// Excel, Google Sheets) or a browser puts on the clipboard as HTML beside
// the plain text: with the cells as cells, a label such as "New York" keeps
// its space.
//
// A plain function of text: no clipboard, no window. It reads HTML as far as
// a table's cells need and never builds a document: it never fails on
// malformed markup, never recurses, and takes time linear in the input.
#pragma once

#include <optional>
#include <string_view>

#include "table/table_rows.h"

namespace quillmark {

// The rows of the first table in `utf8_html`, the clipboard's text/html
// flavour as UTF-8; std::nullopt when it holds no table, or when its first
// table holds no cell (<table></table>, rows without cells): such a table
// has nothing to paste, and the text beside it is what the user copied.
//
// A leading byte order mark is skipped. The charset the HTML names in a
// <meta> element is not read: the clipboard's HTML reaches the caller decoded
// already, and bytes that are not UTF-8 become "?" like any character with
// no code page 932 form.
//
// Rows are the table's <tr> elements in the order they stand, in or out of
// <thead>, <tbody> and <tfoot>, a <tr> without cells included; cells before
// any <tr> form a row of their own, as a browser shows them. Cells are the
// <td> and <th> elements of the row. End tags may be left out where HTML
// allows it (</td>, </th>, </tr>, </table>); a table that never ends runs to
// the end of the input. Tag and entity names are read in any case where HTML
// reads them so, attributes are skipped whatever they hold, comments and the
// contents of <script>, <style>, <title>, <textarea> and the like are
// ignored, and text in the table outside its cells (a <caption>, stray text)
// belongs to no cell.
//
// A cell that spans columns or rows is one cell where it stands: the places
// it spans add no cells, so each cell of the markup is read exactly once.
// A table inside a cell adds its text to that cell, its cells apart by a
// space; its rows are not rows of the outer table.
//
// A cell's text is what a browser shows of it, on one line, since a data
// table cell holds no line break: tags are left out; the character
// references &amp; &lt; &gt; &quot; &apos; &nbsp; &yen; &minus; &times;
// &divide; &plusmn; &deg; (each with its semicolon) and &#NNN; &#xHH; (the
// semicolon may be left out) are read as their characters, and one naming
// no character (0, a surrogate, beyond U+10FFFF) and any NUL byte as "?";
// any other "&" stays as written. Runs of spaces, tabs, line breaks and
// no-break spaces (U+00A0, &nbsp;) become one space, and none is kept at
// either end: so a cell holding only &nbsp; is empty. The edges of <br>,
// <p>, <div>, list items, headings and the inner table's cells are such a
// break too, so the words around them stay apart; inline tags (<b>, <span>,
// <font>) join the text around them. The ideographic space is text.
//
// Builds the texts of all cells, rows beyond the 50 a data table holds
// included, in at most the input's size of memory beside the input, for
// any markup (TableRows holds a row in four bytes and a cell's end in one,
// and "<tr>" and "<td>" take four bytes of the input), plus a fixed 64 KiB.
// To make exactly the room it needs, it reads the table twice. A row of
// more cells than 2^32 - 1 (16 GiB of markup) goes on as a new row.
std::optional<TableRows> ReadHtmlTable(std::string_view utf8_html);

}  // namespace quillmark
