// Folder customers/: the customer-records window — sign-off and payment,
// customers, partner companies, agents, complaints and their query.
#pragma once
// Database work of the customer-records window (sign-off, customers,
// partner companies, complaints, agents) and of the complaint query.
//
// Every routine opens its record set through the DbAccess instance and the
// window's pair it is given, and closes the pair again before it returns,
// whatever the outcome. Typed values travel as values of the record set,
// never inside SQL text.
#include "appshell/dbaccess.h"
#include "operations/recordforms.h"
#include "platform/recordset.h"
#include "platform/textrows.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace operations {

// A window's DbAccess instance with the connection and record set it opens.
struct DbPair {
    appshell::DbAccess &db;
    platform::DbConnection &connection;
    platform::RecordSet &recordSet;
};

// The pair of the customer-records window that holds the page (through
// CustomerRecordsDb), and that of the marketing window (through MarketingDb).
// A page outside such a window works on a pair of its own.
DbPair customerRecordsPair(QWidget *page);
DbPair marketingPair(QWidget *page);

// The database of the customer-records tables.
inline const QString kCustomerRecordsFile = QStringLiteral("ywzhxx.mdb");

// Columns and the values written into them (the record set stores each in
// the column's form: a QDateTime as a date-time, an invalid one as empty).
using ColumnValues = RecordValues;

// Appends one record to the table and writes the values by column name in
// the order given. True only when the record was written back; false when
// the table could not be opened (DbAccess has said so) or the write failed.
bool appendRecord(const DbPair &pair, const QString &file, const QString &table,
                  const ColumnValues &values);

// Appends the record to the table of ywzhxx.mdb through the page's pair
// (appendRecord) and says "保存成功!" or "保存失败!". True when it was stored.
bool saveRecord(QWidget *page, const QString &table, const ColumnValues &values);

enum class TextMatch {
    ContainsIgnoringCase,   // the typed text anywhere in the field, letter case ignored
    Exact,                  // the whole field, every character counting
};

// Walks the table in table order and returns the texts (fieldText) of the
// columns asked for, from the first record whose key column matches the
// typed text. No value when none matches or the table could not be opened.
std::optional<QHash<QString, QString>> findFirstRecord(const DbPair &pair, const QString &file,
                                                       const QString &table,
                                                       const QString &keyColumn,
                                                       const QString &typed, TextMatch match,
                                                       const QStringList &columns);

// A field as the forms show it: date-times as date-time text (empty when
// there is none), integers as decimal digits, everything else as its text.
QString fieldText(platform::RecordSet &recordSet, const QString &column);

// Splits a stored choice list ("破损&晚点&...") into its items; an empty
// text gives no item.
QStringList splitChoiceList(const QString &text);

// ----------------------------------------------------------- sign-off

// The orders the sign-off entry sees were issued after this moment: the
// start of the day 15 days before today.
QDateTime recentOrderBound();

// The sign-off and payment columns of an order, as the page shows them.
struct SignOffData {
    QString 签收录入人;
    QString 签收录入时间;
    QString 签收人;
    QString 签收时间;
    QString 结款否;
    QString 结款金额;
    QString 结款时间;
};

// The stored sign-off of the first recent order with exactly that number
// (签收录入人 is not read). No value when no recent order has it, or when
// the orders could not be read (*readFailed is set then; DbAccess or the
// record set has said why). *shown gets what was read of the order (its
// number and sign-off columns), for saveSignOff.
std::optional<SignOffData> findRecentOrderSignOff(const DbPair &pair, const QString &orderNumber,
                                                  appshell::ShownRecord *shown = nullptr,
                                                  bool *readFailed = nullptr);

// A sign-off as it is written: the dates already read (an invalid one is
// stored empty) and the amount as an integer.
struct SignOffEntry {
    QString 签收录入人;
    QDateTime 签收录入时间;
    QString 签收人;
    QDateTime 签收时间;
    QString 结款否;
    qint64 结款金额 = 0;
    QDateTime 结款时间;
};

// NotRead: the orders could not be read to find the order (DbAccess or the
// record set has said why); nothing is written.
enum class SignOffOutcome { Saved, Failed, NotFound, Changed, NotRead };
// Writes the entry into the order a lookup showed, while it still holds
// what the lookup read (Changed otherwise: another desk signed it off or
// changed it meanwhile, or it is gone). Without a lookup (shown unknown),
// into the first recent order with exactly that number.
SignOffOutcome saveSignOff(const DbPair &pair, const QString &orderNumber, const SignOffEntry &entry,
                           const appshell::ShownRecord &shown = {});

// ----------------------------------------------------- complaint query

// The ten columns of a complaint as the query grid shows them.
QStringList complaintGridColumns();

// The complaints whose customer name contains the typed name (letter case
// ignored), in the order of the query, each a row of the texts of the ten
// grid columns. False when the query could not be run. progress, when
// given, is told (done, total) as the records are read; when it gives false
// the walk stops and no row is given back.
bool queryComplaints(const DbPair &pair, const QString &customerName, platform::TextRows *rows,
                     const std::function<bool(int, int)> &progress = {});

} // namespace operations
