#pragma once
// GBK text: encoding and the edit-box limits counted in GBK bytes
// (ASCII one byte, other characters two).
#include <QByteArray>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace platform {

QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);
int gbkLength(const QString &text);
// The first character of the text that GBK cannot hold (an emoji, a rare
// character outside the code page); empty when GBK holds the whole text.
QString firstNonGbkCharacter(const QString &text);
// The longest leading part of the text that fits in maxBytes GBK bytes.
QString truncateToGbk(const QString &text, int maxBytes);
// Limits what the user can type, paste, drop or undo into the box to
// maxBytes GBK bytes, as a native edit box's limit does. A text the program
// puts into the box is shown and kept whole; the user can then shorten it
// but not lengthen it.
void setGbkLimit(QLineEdit *edit, int maxBytes);
void setGbkLimit(QPlainTextEdit *edit, int maxBytes);
void setGbkLimit(QTextEdit *edit, int maxBytes);
// Every line edit of a program that links the platform (but those of spin
// and date boxes) keeps one line from its first window on, without a call:
// a line break the user pastes, drops or types in is joined into a blank
// between the lines (dropped at either end of the text). A text the program
// puts into a box is kept whole. A limit set with setGbkLimit applies to the
// joined text.
//
// From now on every line edit shown shows the beginning of a text the
// program puts into it (Qt shows its end), as a native edit box does; what
// the user types scrolls as usual. Called once at program start.
void installEditBoxBehaviour();

} // namespace platform
