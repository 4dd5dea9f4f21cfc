// The compact rows of result lists and the model that shows them.
#include "platform/textrows.h"

#include <QSignalSpy>
#include <QTest>

using platform::TextRows;
using platform::TextRowsModel;

class TestTextRows : public QObject {
    Q_OBJECT
private slots:
    void cellsReadBackAsAdded_data();
    void cellsReadBackAsAdded();
    void outsideTheListIsEmpty();
    void modelShowsRowsAndTitles();
    void modelResetDropsOldRows();
};

void TestTextRows::cellsReadBackAsAdded_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<QStringList>>("expected");
    const QString longText(5000, QChar(u'货'));
    QTest::newRow("plain") << QList<QStringList>{{"YW2600000", "2026年1月1日9时5分0秒", "800"}}
                           << QList<QStringList>{{"YW2600000", "2026年1月1日9时5分0秒", "800"}};
    QTest::newRow("empty cells kept in place")
        << QList<QStringList>{{"", "b", ""}, {"", "", ""}, {"a", "", "c"}}
        << QList<QStringList>{{"", "b", ""}, {"", "", ""}, {"a", "", "c"}};
    QTest::newRow("short row padded, long row cut")
        << QList<QStringList>{{"a"}, {"x", "y", "z", "extra"}}
        << QList<QStringList>{{"a", "", ""}, {"x", "y", "z"}};
    QTest::newRow("long text and line breaks")
        << QList<QStringList>{{longText, "小心轻放\n勿倒置", "😀"}}
        << QList<QStringList>{{longText, "小心轻放\n勿倒置", "😀"}};
}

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
        byCell.beginRow(r);
        for (const QString &cell : rows.at(r))
            byCell.addCell(cell);
    }
    for (int r = 0; r < expected.size(); ++r)
        QCOMPARE(byCell.row(r), expected.at(r));
}

void TestTextRows::outsideTheListIsEmpty()
{
    TextRows list(2);
    QVERIFY(list.isEmpty());
    QCOMPARE(list.cell(0, 0), QString());
    list.appendRow({"a", "b"}, 7);
    QCOMPARE(list.cell(-1, 0), QString());
    QCOMPARE(list.cell(0, 2), QString());
    QCOMPARE(list.cell(1, 0), QString());
    QCOMPARE(list.position(1), qint64(-1));
    list.reset(4);
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.columnCount(), 4);
}

static void fillModel(TextRowsModel &model, int rows)
{
    auto list = std::make_shared<TextRows>(2);
    for (int r = 0; r < rows; ++r)
        list->appendRow({QStringLiteral("YW%1").arg(r), QString::number(r * 10)}, r + 1);
    model.setRows({QStringLiteral("业务单号"), QStringLiteral("运费")}, list);
}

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

QTEST_MAIN(TestTextRows)
#include "tst_textrows.moc"
