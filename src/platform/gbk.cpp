#include "platform/gbk.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

// Units and GBK bytes of the code point that ends just before index i.
int unitsBefore(const QString &text, qsizetype i)
{
    if (i >= 2 && text.at(i - 1).isLowSurrogate() && text.at(i - 2).isHighSurrogate())
        return 2;
    return 1;
}

int bytesOfUnit(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

// Removes the excess over maxBytes from the characters just before cursor
// (the text typed or pasted last), then from the end if that is not enough.
void cutToLimit(QString &text, int &cursor, int maxBytes)
{
    int excess = gbkLength(text) - maxBytes;
    if (excess <= 0)
        return;
    qsizetype end = std::clamp<qsizetype>(cursor, 0, text.size());
    qsizetype start = end;
    while (excess > 0 && start > 0) {
        const int units = unitsBefore(text, start);
        excess -= bytesOfUnit(text.at(start - units));
        start -= units;
    }
    text.remove(start, end - start);
    cursor = int(start);
    if (excess > 0) {
        text = truncateToGbk(text, maxBytes);
        cursor = qMin(cursor, int(text.size()));
    }
}

// Validator that cuts what would exceed the limit instead of refusing the
// whole change, so a long paste keeps the part that fits. Another validator
// the box had keeps working in front of it.
class GbkLimitValidator : public QValidator {
public:
    GbkLimitValidator(int maxBytes, const QValidator *inner, QObject *parent)
        : QValidator(parent), m_max(maxBytes), m_inner(inner)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        State state = Acceptable;
        if (m_inner) {
            state = m_inner->validate(input, pos);
            if (state == Invalid)
                return Invalid;
        }
        cutToLimit(input, pos, m_max);
        return state;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
        if (gbkLength(input) > m_max)
            input = truncateToGbk(input, m_max);
    }

    const QValidator *inner() const { return m_inner; }
    void setMax(int maxBytes) { m_max = maxBytes; }

private:
    int m_max;
    QPointer<const QValidator> m_inner;
};

// Keeps a text document within the limit: after each change the excess is
// removed from the end of the inserted text (then from the end of the
// document), joined to the edit's own undo step.
class GbkTextLimiter : public QObject {
public:
    GbkTextLimiter(QTextDocument *doc, int maxBytes, QObject *parent)
        : QObject(parent), m_doc(doc), m_max(maxBytes)
    {
        setObjectName(QStringLiteral("platform_gbkLimiter"));
        QObject::connect(doc, &QTextDocument::contentsChange, this,
                         [this](int position, int, int added) {
                             if (m_busy)
                                 return;
                             m_start = position;
                             m_end = position + added;
                         });
        QObject::connect(doc, &QTextDocument::contentsChanged, this, [this] { trim(); });
    }

    void setMax(int maxBytes)
    {
        m_max = maxBytes;
        m_start = m_end = 0;
        trim();
    }

private:
    void trim()
    {
        if (m_busy || !m_doc)
            return;
        const QString plain = m_doc->toPlainText();
        int excess = gbkLength(plain) - m_max;
        if (excess <= 0)
            return;
        m_busy = true;
        QTextCursor cursor(m_doc);
        cursor.joinPreviousEditBlock();
        // Document positions match the plain text's indexes as long as the
        // document holds text only; otherwise the end is cut.
        const bool plainPositions = plain.size() == m_doc->characterCount() - 1;
        if (plainPositions) {
            const qsizetype end = std::clamp<qsizetype>(m_end, 0, plain.size());
            const qsizetype from = std::clamp<qsizetype>(m_start, 0, end);
            qsizetype start = end;
            while (excess > 0 && start > from) {
                const int units = unitsBefore(plain, start);
                excess -= bytesOfUnit(plain.at(start - units));
                start -= units;
            }
            if (start < end) {
                cursor.setPosition(int(start));
                cursor.setPosition(int(end), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
        }
        if (excess > 0) {
            const QString now = m_doc->toPlainText();
            const QString keep = truncateToGbk(now, m_max);
            cursor.setPosition(int(keep.size()));
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
        m_start = m_end = 0;
        m_busy = false;
    }

    QPointer<QTextDocument> m_doc;
    int m_max;
    int m_start = 0;
    int m_end = 0;
    bool m_busy = false;
};

void limitDocument(QObject *edit, QTextDocument *doc, int maxBytes)
{
    if (auto *existing = edit->findChild<GbkTextLimiter *>(QStringLiteral("platform_gbkLimiter"),
                                                          Qt::FindDirectChildrenOnly)) {
        existing->setMax(maxBytes);
        return;
    }
    new GbkTextLimiter(doc, maxBytes, edit);
}

} // namespace

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

int gbkLength(const QString &text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;   // one character, counted once
        bytes += bytesOfUnit(c);
    }
    return bytes;
}

QString truncateToGbk(const QString &text, int maxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const int units =
            (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const int cost = bytesOfUnit(c);
        if (bytes + cost > maxBytes)
            break;
        bytes += cost;
        i += units;
    }
    return text.left(i);
}

void setGbkLimit(QLineEdit *edit, int maxBytes)
{
    if (!edit)
        return;
    const QValidator *inner = edit->validator();
    if (auto *own = dynamic_cast<const GbkLimitValidator *>(inner)) {
        const_cast<GbkLimitValidator *>(own)->setMax(maxBytes);
        return;
    }
    edit->setValidator(new GbkLimitValidator(maxBytes, inner, edit));
}

void setGbkLimit(QPlainTextEdit *edit, int maxBytes)
{
    if (edit)
        limitDocument(edit, edit->document(), maxBytes);
}

void setGbkLimit(QTextEdit *edit, int maxBytes)
{
    if (edit)
        limitDocument(edit, edit->document(), maxBytes);
}

} // namespace platform
