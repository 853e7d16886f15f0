#pragma once

#include <QString>

namespace zorvek {

// Workbooks store a character that XML cannot hold (a control character, a carriage return in
// some writers) as "_xHHHH_", four hexadecimal digits of its UTF-16 unit; a literal text of
// that form is stored with its underscore escaped as "_x005F_". These two are the reading and
// the writing side of that convention, so that a text comes back from a workbook as it went in.

// The text with every "_xHHHH_" (digits of either case) replaced by its unit. The result may
// hold what no project stores (NUL, a lone surrogate): the caller checks it.
QString decoded_workbook_escapes(const QString& stored);

// The text with the underscore of every literal "_xHHHH_" written as "_x005F_", so that the
// decoding gives the text back unchanged. Control characters are left to the workbook writer,
// which escapes them itself.
QString escaped_workbook_literals(const QString& text);

}  // namespace zorvek
