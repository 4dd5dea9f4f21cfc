/*
 * Holds the small steps that department pages share and the record-set walk that stores build
 * their lists on. walkRecords steps from the first record to the last counted one, calling back
 * once per record. walkRecordsInto adds progress reports and empties the TextRows when the walk is
 * stopped or incomplete. listCellText and addListCell turn the current record's fields into list
 * text.
 */
#include "operations/recordforms.h"

#include "platform/convert.h"

#include "appshell/dbaccess.h"
#include "appshell/mainwindow.h"
#include "platform/recordset.h"
#include "platform/textrows.h"

namespace operations {

namespace {

// Height of the bottom frame of the department pages.
constexpr int kDepartmentFrameHeight = 492;

} // namespace

void showDepartmentPage(appshell::MainWindow &main, int page, const QString &frameName)
{
    main.showFunctionPage(page);
    main.setPageFrameHeight(page, frameName, kDepartmentFrameHeight);
}

void enterDepartmentPage(appshell::MainWindow &main, const QString &statusText)
{
    main.SetOperationStatus(statusText);
    main.SetMainMenusEnabled(0);
}

bool appendRecordValues(platform::RecordSet &recordSet, const RecordValues &values)
{
    // Nothing is written when the append fails; the individual writes are not checked here, so
    // update alone decides the result.
    if (!recordSet.append())
        return false;
    for (const auto &[column, value] : values)
        recordSet.write(column, value);
    return recordSet.update();
}

bool walkRecords(platform::RecordSet &recordSet, const std::function<bool()> &visit)
{
    const int count = recordSet.recordCount();
    // A set that could not be counted counts none, with its error kept.
    if (count <= 0)
        return recordSet.lastError().isEmpty();
    bool reached = recordSet.first();
    for (int i = 0; i < count; ++i) {
        // Fewer records than counted: the walk broke off on one that could
        // not be read.
        if (!reached || recordSet.isEof())
            return false;
        if (!visit())
            return true;
        // Moving past the last counted record may fail without harm. With count 3: visit record 1,
        // next; record 2, next; record 3, then next fails but i + 1 == 3, so reached stays true
        // and the walk returns true. Had next failed after record 1, the check at i = 1 would
        // return false.
        reached = recordSet.next() || i + 1 == count;
    }
    return true;
}

bool walkRecordsInto(platform::RecordSet &recordSet, platform::TextRows &rows, const WalkProgress &progress,
                     const std::function<void(qint64 number)> &readRow)
{
    const int count = recordSet.recordCount();
    rows.reserve(count);
    int done = 0;
    bool stopped = false;
    // done counts the records read: progress sees (0, count) before the first record, and readRow
    // is given the 1-based number after the increment.
    const bool whole = walkRecords(recordSet, [&] {
        if (progress && !progress(done, count)) {
            stopped = true;
            return false;
        }
        readRow(++done);
        return true;
    });
    // reset keeps the column count but drops every row read so far.
    if (stopped || !whole)
        rows.reset(rows.columnCount());
    return whole && !stopped;
}

QString listCellText(platform::RecordSet &recordSet, int column)
{
    switch (recordSet.fieldType(column)) {
    case platform::FieldSmallInt:
    case platform::FieldInteger:
        return platform::integerToText(recordSet.readInt(column));
    case platform::FieldDouble:
        return platform::numberToText(recordSet.readDouble(column));
    case platform::FieldDateTime: {
        // Stored date-times read as their text straight away; anything else
        // stored there as the conversions read it (empty when they cannot).
        const QString text = recordSet.readText(column);
        // A non-empty text that does not end in 秒 is read again as a date-time and formatted by
        // dateTimeToText; an empty text, or one ending in 秒, is returned as read.
        if (!text.isEmpty() && !text.endsWith(u'秒'))
            return platform::dateTimeToText(recordSet.readDateTime(column));
        return text;
    }
    default:
        return recordSet.readText(column);
    }
}

void addListCell(platform::RecordSet &recordSet, int column, platform::TextRows &rows)
{
    QByteArrayView stored;
    const int type = recordSet.fieldType(column);
    // Integers go in as numbers. Other fields go in as their stored bytes when readStoredText
    // yields them, and only otherwise through listCellText.
    if (type == platform::FieldInteger || type == platform::FieldSmallInt)
        rows.addCellNumber(recordSet.readInt(column));
    else if (recordSet.readStoredText(column, &stored))
        rows.addCellUtf8(stored);
    else
        rows.addCell(listCellText(recordSet, column));
}

void closePair(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    // Closes through a fresh DbAccess rather than the program state's QueryDb.
    appshell::DbAccess().close(connection, recordSet);
}

QString dayOrMomentText(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    // A moment exactly at midnight shows as its date alone, so a time of 00:00 is never shown.
    if (moment.time() == QTime(0, 0))
        return platform::dateToText(moment.date());
    return platform::dateTimeToText(moment);
}

} // namespace operations
