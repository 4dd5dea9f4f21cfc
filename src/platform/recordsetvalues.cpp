// Stored values: binding values to statements, the stored form of a value
// for a column's type, and the texts taken as a logical yes.
#include "platform/recordset.h"
#include "platform/recordsetinternal.h"

#include "platform/convert.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace platform {

using namespace detail;

namespace {

// Only QDateTime and QDate count here; a date-time held as text is not date-like, so texts reach
// the date path only through bindCriteriaValue or the FieldDateTime case of storedFormFor.
bool isDateLike(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QDateTime || t == QMetaType::QDate;
}

QDateTime asDateTime(const QVariant &v)
{
    // A bare date becomes the local start of that day, so a date and a midnight date-time of the
    // same day store alike.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// The system's date-time texts begin with a four-digit year and "年".
bool looksLikeSystemDate(const QString &s)
{
    // Static, so the pattern is built once; it allows leading blanks, then needs four digits
    // followed directly by "年".
    static const QRegularExpression re(QStringLiteral("^\\s*\\d{4}年"));
    return re.match(s).hasMatch();
}

} // namespace

// Null and invalid values bind SQL NULL. Dates bind their stored text, or NULL where
// toStoredDateTime gives nothing. Every integer kind widens to 64 bits, and any other type binds
// as its text.
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    if (isDateLike(value)) {
        // An empty stored form means the date-time cannot be stored, so the parameter binds NULL
        // rather than an empty text.
        const QString iso = toStoredDateTime(asDateTime(value));
        if (iso.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_text16(stmt, index, iso.utf16(), int(iso.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    const QString text = value.toString();
    // Lengths are in bytes, two per UTF-16 unit, so a 19-character text binds 38 bytes.
    // SQLITE_TRANSIENT makes SQLite copy the text before the local string is destroyed.
    sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

namespace detail {

void bindCriteriaValue(sqlite3_stmt *stmt, int index, const QVariant &value, int columnType)
{
    // Only string values can be read as dates; any other type, or a string not taken as a date,
    // goes through bindValue. A columnType below zero means the column is unknown. A text like
    // "2020年..." compared with an unknown column is read as a date-time, while the same text
    // compared with a known text column binds as plain text.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const bool asDate = columnType == FieldDateTime || (columnType < 0 && looksLikeSystemDate(text));
        if (asDate) {
            // If textToDateTime cannot read the text, the stored form is empty and the parameter
            // binds NULL, which matches no row.
            const QString iso = toStoredDateTime(textToDateTime(text));
            if (iso.isEmpty())
                sqlite3_bind_null(stmt, index);
            else
                sqlite3_bind_text16(stmt, index, iso.utf16(), int(iso.size() * 2), SQLITE_TRANSIENT);
            return;
        }
    }
    bindValue(stmt, index, value);
}

// Each "?" outside a single-quoted literal adds one entry, named or empty, so the list index lines
// up with the placeholder's position. A "?" inside 'a?b' is skipped.
QStringList placeholderColumns(const QString &sql)
{
    static const QRegularExpression lhs(
        QStringLiteral(R"re(([\w\."\[\]`]+)\s*(?:=|==|<>|!=|<=|>=|<|>|\blike\b|\bnot\s+like\b)\s*$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList columns;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A doubled quote inside a literal closes it and reopens it at once. For 'it''s' the scan
        // is back outside only after the last quote.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Quoted identifiers stay part of the text looked back at.
            if (c == u'\'')
                quote = c;
            continue;
        }
        if (c != u'?')
            continue;
        // Only the 120 characters before the "?" are searched, and the pattern must end right at
        // it. For t."开票时间" >= ? it captures t."开票时间", keeps the part after the last dot and strips
        // the quotes, giving 开票时间. For "x IN (?)" nothing matches, and the name stays empty.
        const QString before = sql.left(i).right(120);
        const QRegularExpressionMatch m = lhs.match(before);
        QString name;
        if (m.hasMatch()) {
            name = m.captured(1);
            const int dot = name.lastIndexOf(u'.');
            if (dot >= 0)
                name = name.mid(dot + 1);
            name.remove(u'"').remove(u'[').remove(u']').remove(u'`');
        }
        columns << name;
    }
    return columns;
}

} // namespace detail

// The value converted to what a column of this field type stores. Null and invalid values give a
// null QVariant for every type.
QVariant storedFormFor(int type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int t = value.typeId();
    const bool isText = t == QMetaType::QString;
    switch (type) {
    case FieldSmallInt:
    case FieldInteger:
        if (isText)
            return QVariant(textToInteger(value.toString()));
        if (t == QMetaType::Double || t == QMetaType::Float)
            return QVariant(qint64(std::trunc(value.toDouble())));
        if (t == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        return QVariant(value.toLongLong());
    case FieldDouble:
        // A number beyond what a double holds stays infinite, so that the
        // store refuses it rather than writing 0.
        if (isText)
            return numberInRange(value.toString(), NumberRange::Real)
                       ? QVariant(textToNumber(value.toString()))
                       : QVariant(std::numeric_limits<double>::infinity());
        return QVariant(value.toDouble());
    case FieldDateTime: {
        QDateTime dt;
        if (isDateLike(value))
            dt = asDateTime(value);
        else
            dt = textToDateTime(value.toString());
        const QString iso = toStoredDateTime(dt);
        // A text or date that cannot be stored gives null, not an empty text.
        return iso.isEmpty() ? QVariant() : QVariant(iso);
    }
    case FieldLogical:
        if (isText)
            return QVariant(qint64(isTrueText(value.toString()) ? 1 : 0));
        // A bool counts only by its own value. Any other non-text value counts as yes when its
        // double value is nonzero.
        return QVariant(qint64(value.toBool() || (t != QMetaType::Bool && value.toDouble() != 0) ? 1 : 0));
    default:
        if (isText)
            return value;
        if (isDateLike(value))
            return QVariant(dateTimeToText(asDateTime(value)));
        if (t == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("真") : QStringLiteral("假"));
        if (t == QMetaType::Double || t == QMetaType::Float)
            return QVariant(numberToText(value.toDouble()));
        return QVariant(value.toString());
    }
}

namespace detail {

bool isTrueText(const QString &t)
{
    const QString s = t.trimmed();
    // The text is trimmed first, so " TRUE " is yes. A blank text is never yes, and a text that
    // textToNumber reads as nonzero also counts as yes.
    return s == QStringLiteral("是") || s == QStringLiteral("真") || s == QStringLiteral("有")
           || s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
           || (!s.isEmpty() && textToNumber(s) != 0);
}

} // namespace detail

} // namespace platform
