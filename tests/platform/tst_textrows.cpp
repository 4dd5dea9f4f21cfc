// The compact rows of result lists and the model that shows them.
#include "platform/textrows.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using platform::TextRows;
using platform::TextRowsModel;

// Qt Test runs each private slot as a test; a slot ending in _data fills the table of rows that
// the slot of the same name without the suffix reads through QFETCH, once per row.
class TestTextRows : public QObject {
    Q_OBJECT
private slots:
    void cellsReadBackAsAdded_data();
    void cellsReadBackAsAdded();
    void outsideTheListIsEmpty();
    void utf8CellsReadAsFromUtf8_data();
    void utf8CellsReadAsFromUtf8();
    void longListKeepsEveryCell();
    void modelShowsRowsAndTitles();
    void modelResetDropsOldRows();
};

// Each row pairs the rows given to a three-column list with what that list must read back, so rows
// of other widths show the padding and cutting rules.
void TestTextRows::cellsReadBackAsAdded_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<QStringList>>("expected");
    // 5000 copies of one CJK character check that a cell far longer than usual comes back whole.
    const QString longText(5000, QChar(u'货'));
    QTest::newRow("plain") << QList<QStringList>{{"YW2600000", "2026年1月1日9时5分0秒", "800"}}
                           << QList<QStringList>{{"YW2600000", "2026年1月1日9时5分0秒", "800"}};
    QTest::newRow("empty cells kept in place")
        << QList<QStringList>{{"", "b", ""}, {"", "", ""}, {"a", "", "c"}}
        << QList<QStringList>{{"", "b", ""}, {"", "", ""}, {"a", "", "c"}};
    // With three columns, {"a"} reads back as {"a", "", ""}, and the fourth cell "extra" of the
    // second row is dropped.
    QTest::newRow("short row padded, long row cut")
        << QList<QStringList>{{"a"}, {"x", "y", "z", "extra"}}
        << QList<QStringList>{{"a", "", ""}, {"x", "y", "z"}};
    // The list holds UTF-8: a lone surrogate reads back as UTF-8 writes it.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    // A lone high surrogate has no UTF-8 form, so the expected cell is whatever
    // QString::fromUtf8(lone.toUtf8()) yields rather than a fixed string.
    QTest::newRow("lone surrogate") << QList<QStringList>{{lone, "", ""}}
                                    << QList<QStringList>{{QString::fromUtf8(lone.toUtf8()), "", ""}};
    QTest::newRow("long text and line breaks")
        << QList<QStringList>{{longText, "小心轻放\n勿倒置", "😀"}}
        << QList<QStringList>{{longText, "小心轻放\n勿倒置", "😀"}};
}

// Every data row is checked on two lists: one filled with appendRow, and one filled with beginRow
// and addCell. Both must give the same padded or cut rows.
void TestTextRows::cellsReadBackAsAdded()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<QStringList>, expected);
    TextRows list(3);
    for (int r = 0; r < rows.size(); ++r)
        list.appendRow(rows.at(r), 100 + r);
    QCOMPARE(list.rowCount(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        QCOMPARE(list.row(r), expected.at(r));
        QCOMPARE(list.position(r), qint64(100 + r));
    }

    // The same rows added cell by cell, some rows left short.
    TextRows byCell(3);
    for (int r = 0; r < rows.size(); ++r) {
        // beginRow takes the row index; the cells that follow go to that row, so short rows must
        // still be padded and a fourth cell dropped.
        byCell.beginRow(r);
        for (const QString &cell : rows.at(r))
            byCell.addCell(cell);
    }
    for (int r = 0; r < expected.size(); ++r)
        QCOMPARE(byCell.row(r), expected.at(r));
}

// Reads outside the list give a null QString and position -1 instead of failing, and reset clears
// the rows while setting a new column count.
void TestTextRows::outsideTheListIsEmpty()
{
    TextRows list(2);
    QVERIFY(list.isEmpty());
    QCOMPARE(list.cell(0, 0), QString());
    list.appendRow({"a", "b"}, 7);
    // Covers a negative row, column 2 in a two-column list, and row 1 when only row 0 exists.
    QCOMPARE(list.cell(-1, 0), QString());
    QCOMPARE(list.cell(0, 2), QString());
    QCOMPARE(list.cell(1, 0), QString());
    QCOMPARE(list.position(1), qint64(-1));
    list.reset(4);
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.columnCount(), 4);
}

// Valid and malformed UTF-8 alike: the test compares against QString::fromUtf8, so the list must
// follow Qt's handling of each input, whatever that is.
void TestTextRows::utf8CellsReadAsFromUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii") << QByteArray("YW2600000");
    QTest::newRow("chinese after ascii") << QStringLiteral("2026年1月1日9时5分0秒").toUtf8();
    QTest::newRow("four-byte character") << QStringLiteral("😀货").toUtf8();
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBF" "abc");
    QTest::newRow("cut sequence") << QByteArray("ab\xE8\xB4");
    QTest::newRow("stray continuation bytes") << QByteArray("\x80\x81货\xBF");
    QTest::newRow("byte order mark inside") << QByteArray("ab\xEF\xBB\xBF" "cd");
    QTest::newRow("overlong forms") << QByteArray("\xC0\x80-\xE0\x80\x80-\xF0\x80\x80\x80");
    QTest::newRow("encoded surrogate") << QByteArray("x\xED\xA0\x80y");
    QTest::newRow("beyond the last character") << QByteArray("\xF4\x90\x80\x80");
    QTest::newRow("noncharacters") << QByteArray("\xEF\xBF\xBE\xEF\xB7\x90\xF0\x9F\xBF\xBF");
    QTest::newRow("every length of sequence") << QStringLiteral("aé货😀z and some more ASCII").toUtf8();
    // Longer than a block of the list: it gets a block of its own.
    QTest::newRow("longer than a block") << QString(300000, QChar(u'货')).toUtf8();
}

// A cell given as UTF-8 reads back as QString::fromUtf8 reads the bytes,
// between cells given as strings, whichever block they land in.
void TestTextRows::utf8CellsReadAsFromUtf8()
{
    QFETCH(QByteArray, utf8);
    TextRows list(3);
    // The UTF-8 cell sits between two string cells in every row, so if its end were misplaced the
    // neighbouring "后" or the next row's first cell would read wrong.
    for (int r = 0; r < 3; ++r) {
        list.beginRow(r);
        list.addCell(QStringLiteral("前%1").arg(r));
        list.addCellUtf8(utf8);
        list.addCell(QStringLiteral("后"));
    }
    for (int r = 0; r < 3; ++r)
        QCOMPARE(list.row(r), (QStringList{QStringLiteral("前%1").arg(r), QString::fromUtf8(utf8), QStringLiteral("后")}));
}

// Many rows fill one block after another; every cell keeps its text and
// place, also cells that did not fit at the end of a block.
void TestTextRows::longListKeepsEveryCell()
{
    TextRows list(4);
    // 30000 rows of 4 columns give 120000 cells, enough to fill many blocks.
    constexpr int kRows = 30000;
    // "r-c " is repeated (r*7 + c) % 13 times, so lengths run from 0 to 12 repeats; r=1, c=2 gives
    // 9 repeats, 36 characters, and r=0, c=0 gives an empty cell.
    auto cellText = [](int r, int c) {
        return QStringLiteral("%1-%2 ").arg(r).arg(c).repeated((r * 7 + c) % 13);
    };
    for (int r = 0; r < kRows; ++r) {
        list.beginRow(r);
        for (int c = 0; c < 4; ++c) {
            // Odd columns go through addCellUtf8 and even ones through addCell, so both paths
            // interleave inside every row.
            if (c % 2)
                list.addCellUtf8(cellText(r, c).toUtf8());
            else
                list.addCell(cellText(r, c));
        }
    }
    QCOMPARE(list.rowCount(), kRows);
    // Sums the UTF-8 size of every expected cell; textBytes must equal that sum.
    std::size_t bytes = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 4; ++c) {
            const QString expected = cellText(r, c);
            bytes += std::size_t(expected.toUtf8().size());
            // QFAIL reports the first wrong row and column with the text actually read.
            if (list.cell(r, c) != expected)
                QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3").arg(r).arg(c).arg(list.cell(r, c))));
        }
    QCOMPARE(list.textBytes(), bytes);

    // Numbers as QString::number writes them.
    TextRows numbers(1);
    // Includes both qint64 extremes, whose decimal text is the longest and, for the minimum,
    // negative.
    const qint64 values[] = {0, 7, -7, 1234567890123LL, std::numeric_limits<qint64>::min(),
                             std::numeric_limits<qint64>::max()};
    for (qint64 v : values) {
        numbers.beginRow();
        numbers.addCellNumber(v);
    }
    for (int r = 0; r < int(std::size(values)); ++r)
        QCOMPARE(numbers.cell(r, 0), QString::number(values[r]));
}

// Builds a two-column list where row r holds "YW<r>" and r*10 at position r+1, then hands the
// titles and the shared list to the model.
static void fillModel(TextRowsModel &model, int rows)
{
    auto list = std::make_shared<TextRows>(2);
    for (int r = 0; r < rows; ++r)
        list->appendRow({QStringLiteral("YW%1").arg(r), QString::number(r * 10)}, r + 1);
    model.setRows({QStringLiteral("业务单号"), QStringLiteral("运费")}, list);
}

// With 60000 rows, row 123 reads "1230" at position 124. Only the display role gives text;
// EditRole gives an invalid QVariant.
void TestTextRows::modelShowsRowsAndTitles()
{
    TextRowsModel model;
    fillModel(model, 60000);
    QCOMPARE(model.rowCount(), 60000);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("运费"));
    QCOMPARE(model.index(59999, 0).data().toString(), QStringLiteral("YW59999"));
    QCOMPARE(model.index(123, 1).data().toString(), QStringLiteral("1230"));
    QCOMPARE(model.rows().position(123), qint64(124));
    QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
}

// clear emits modelReset exactly once and empties the rows, but keeps the titles, so columnCount
// stays 2.
void TestTextRows::modelResetDropsOldRows()
{
    TextRowsModel model;
    fillModel(model, 5);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);   // the titles stay
    QCOMPARE(model.rows().rowCount(), 0);
}

// Creates the application object that the model and signal spy need, then runs every slot.
QTEST_MAIN(TestTextRows)
#include "tst_textrows.moc"
