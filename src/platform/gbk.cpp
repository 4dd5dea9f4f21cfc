#include "platform/gbk.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QAbstractSpinBox>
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
#include <memory>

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

// Puts the one-line rule in front of a one-line box's validator.
void keepOneLine(QLineEdit *edit);

// Which widget the user is working right now. A limit applies to what the
// user types, pastes, drops or undoes; a text the program puts into a box is
// kept whole, as a native edit box keeps a text set by its program. An
// application-wide filter notes the receiver of each keyboard, input-method,
// mouse and drop event (the popup of a context menu leaves the box it was
// opened on as the one worked); keys that edit nothing (Return, Tab, Escape)
// and input to another widget end it.
class UserInputTracker : public QObject {
public:
    static UserInputTracker &instance()
    {
        static QPointer<UserInputTracker> tracker;
        if (!tracker) {
            tracker = new UserInputTracker;
            if (QCoreApplication *app = QCoreApplication::instance()) {
                tracker->setParent(app);
                app->installEventFilter(tracker);
            }
        }
        return *tracker;
    }

    // True while the user's input goes to the widget (or to the viewport of
    // a scroll area such as a text edit).
    bool isWorked(const QWidget *widget) const
    {
        const QObject *target = m_target.data();
        if (!widget || !target)
            return false;
        return target == widget || target->parent() == widget;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // A line break in a text edit; an action in a line edit.
                note(watched, !qobject_cast<QLineEdit *>(watched));
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
                note(watched, false);
                break;
            default:
                note(watched, true);
            }
            break;
        }
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            note(watched, true);
            break;
        case QEvent::Polish:
            if (m_showBeginning)
                watchLineEdit(watched);
            break;
        default:
            break;
        }
        return false;
    }

public:
    void setShowBeginning() { m_showBeginning = true; }
    void setKeepOneLine() { m_keepOneLine = true; }

    // A line edit shows the beginning of a text the program puts into it, as
    // a native edit box does (Qt leaves the cursor, and so the view, at the
    // end). Typing keeps Qt's behaviour. The line edits of spin and date
    // boxes keep theirs.
    void watchLineEdit(QObject *watched)
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            return;
        if (!edit->isModified() && !isWorked(edit))
            edit->setCursorPosition(0);
        // A change the user made is announced by textEdited just before its
        // textChanged; any other change came from the program.
        auto userEdit = std::make_shared<bool>(false);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [userEdit] { *userEdit = true; });
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, userEdit] {
            if (*userEdit)
                *userEdit = false;
            else
                edit->setCursorPosition(0);
        });
    }

private:
    void note(QObject *watched, bool edits)
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return;
        // A popup (the context menu of a box, a combo's list) keeps the
        // widget it was opened from.
        if (widget->window() && widget->window()->windowType() == Qt::Popup)
            return;
        m_target = edits ? widget : nullptr;
        if (edits && m_keepOneLine)
            keepOneLine(qobject_cast<QLineEdit *>(widget));
    }

    QPointer<QObject> m_target;
    bool m_showBeginning = false;
    bool m_keepOneLine = false;
};

// Validator that cuts what the user would type beyond the limit instead of
// refusing the whole change, so a long paste keeps the part that fits. A box
// that holds more than the limit (a text the program put there) keeps it; the
// user can shorten it but not lengthen it. Another validator the box had
// keeps working in front of it.
class GbkLimitValidator : public QValidator {
public:
    GbkLimitValidator(QLineEdit *edit, int maxBytes, const QValidator *inner)
        : QValidator(edit), m_edit(edit), m_max(maxBytes), m_inner(inner),
          m_shown(gbkLength(edit->text()))
    {
        UserInputTracker::instance();
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString &text) { m_shown = gbkLength(text); });
    }

    State validate(QString &input, int &pos) const override
    {
        State state = Acceptable;
        if (m_inner) {
            state = m_inner->validate(input, pos);
            if (state == Invalid)
                return Invalid;
        }
        if (m_edit && UserInputTracker::instance().isWorked(m_edit))
            cutToLimit(input, pos, qMax(m_max, m_shown));
        return state;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

    const QValidator *inner() const { return m_inner; }
    void setMax(int maxBytes) { m_max = maxBytes; }

private:
    QPointer<QLineEdit> m_edit;
    int m_max;
    QPointer<const QValidator> m_inner;
    int m_shown;   // GBK bytes of the text the box shows
};

// True for the characters that end a line (a paste from a spreadsheet cell
// or a document brings them).
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// A one-line box keeps one line: each run of line breaks the user pastes,
// drops or types into it becomes one blank between the lines, and a run at
// either end of the text goes ("钢管\n螺丝钉" is kept as "钢管 螺丝钉").
// The box cannot show a second line, and a stored break would follow the
// text into lists, exports and prints. A text the program puts into the box
// is kept whole. Another validator the box has (a limit, a number's) keeps
// working behind it, on the text as one line.
class OneLineValidator : public QValidator {
public:
    OneLineValidator(QLineEdit *edit, const QValidator *inner)
        : QValidator(edit), m_edit(edit), m_inner(inner)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        if (m_edit && UserInputTracker::instance().isWorked(m_edit))
            joinLines(input, pos);
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

    const QValidator *inner() const { return m_inner; }
    void setInner(const QValidator *inner) { m_inner = inner; }

private:
    static void joinLines(QString &text, int &cursor)
    {
        if (std::none_of(text.cbegin(), text.cend(), isLineBreak))
            return;
        QString joined;
        joined.reserve(text.size());
        int joinedCursor = -1;
        for (qsizetype i = 0; i < text.size();) {
            if (i == cursor)
                joinedCursor = int(joined.size());
            if (!isLineBreak(text.at(i))) {
                joined += text.at(i++);
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && isLineBreak(text.at(end)))
                ++end;
            if (i > 0 && end < text.size())
                joined += QLatin1Char(' ');
            if (cursor > i && cursor <= end)
                joinedCursor = int(joined.size());
            i = end;
        }
        text = joined;
        cursor = joinedCursor < 0 ? int(joined.size()) : joinedCursor;
    }

    QPointer<QLineEdit> m_edit;
    QPointer<const QValidator> m_inner;
};

// Puts the one-line rule in front of the box's validator, once; the line
// edits of spin and date boxes read their own kind of text and are left
// alone.
void keepOneLine(QLineEdit *edit)
{
    if (!edit || qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
        || dynamic_cast<const OneLineValidator *>(edit->validator()))
        return;
    edit->setValidator(new OneLineValidator(edit, edit->validator()));
}

// Keeps what the user types into a text document within the limit: after
// each change the excess is removed from the end of the inserted text (then
// from the end of the document), joined to the edit's own undo step. A text
// the program sets is kept whole; a document holding more than the limit can
// be shortened but not lengthened.
class GbkTextLimiter : public QObject {
public:
    GbkTextLimiter(QWidget *edit, QTextDocument *doc, int maxBytes)
        : QObject(edit), m_edit(edit), m_doc(doc), m_max(maxBytes),
          m_shown(gbkLength(doc->toPlainText()))
    {
        UserInputTracker::instance();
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
    }

private:
    void trim()
    {
        if (m_busy || !m_doc)
            return;
        const QString plain = m_doc->toPlainText();
        const int bytes = gbkLength(plain);
        const int allowed = qMax(m_max, m_shown);
        if (!m_edit || !UserInputTracker::instance().isWorked(m_edit) || bytes <= allowed) {
            m_shown = bytes;
            m_start = m_end = 0;
            return;
        }
        int excess = bytes - allowed;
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
            const QString keep = truncateToGbk(now, allowed);
            cursor.setPosition(int(keep.size()));
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
        m_start = m_end = 0;
        m_shown = gbkLength(m_doc->toPlainText());
        m_busy = false;
    }

    QPointer<QWidget> m_edit;
    QPointer<QTextDocument> m_doc;
    int m_max;
    int m_shown;   // GBK bytes of the text the document holds
    int m_start = 0;
    int m_end = 0;
    bool m_busy = false;
};

void limitDocument(QWidget *edit, QTextDocument *doc, int maxBytes)
{
    if (auto *existing = edit->findChild<GbkTextLimiter *>(QStringLiteral("platform_gbkLimiter"),
                                                          Qt::FindDirectChildrenOnly)) {
        existing->setMax(maxBytes);
        return;
    }
    new GbkTextLimiter(edit, doc, maxBytes);
}

} // namespace

// GBK's first 128 codes are ASCII's: such a text needs no converter. The
// converters are made once a thread (each made anew cost more than most
// texts' conversion) and start every text from their first state.
QByteArray toGbk(const QString &text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    thread_local QStringEncoder encoder("GBK");
    encoder.resetState();
    return encoder.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder("GBK");
    decoder.resetState();
    return decoder.decode(bytes);
}

QString firstNonGbkCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size()
                && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString one = text.mid(i, units);
        if (one.at(0).unicode() >= 0x80 && fromGbk(toGbk(one)) != one)
            return one;
        i += units - 1;
    }
    return QString();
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
    // The limit goes behind the one-line rule when the box has it already.
    auto *oneLine = const_cast<OneLineValidator *>(dynamic_cast<const OneLineValidator *>(edit->validator()));
    const QValidator *inner = oneLine ? oneLine->inner() : edit->validator();
    if (auto *own = dynamic_cast<const GbkLimitValidator *>(inner)) {
        const_cast<GbkLimitValidator *>(own)->setMax(maxBytes);
        return;
    }
    auto *limit = new GbkLimitValidator(edit, maxBytes, inner);
    if (oneLine)
        oneLine->setInner(limit);
    else
        edit->setValidator(limit);
}

namespace {

void installOneLineBoxes()
{
    UserInputTracker::instance().setKeepOneLine();
}

} // namespace

// Every program that links the platform keeps its one-line boxes to one
// line, from its first window on: the program and each test alike.
Q_COREAPP_STARTUP_FUNCTION(installOneLineBoxes)

void installEditBoxBehaviour()
{
    UserInputTracker::instance().setShowBeginning();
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
