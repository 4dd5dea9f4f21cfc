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
// The longest leading part of the text that fits in maxBytes GBK bytes.
QString truncateToGbk(const QString &text, int maxBytes);
// Limits what can be typed or pasted into the box to maxBytes GBK bytes.
void setGbkLimit(QLineEdit *edit, int maxBytes);
void setGbkLimit(QPlainTextEdit *edit, int maxBytes);
void setGbkLimit(QTextEdit *edit, int maxBytes);

} // namespace platform
