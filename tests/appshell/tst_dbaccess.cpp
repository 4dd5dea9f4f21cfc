// DbAccess: opening a window's pair on a file of data/, the two failure
// messages, and closing.
#include "appshell/dbaccess.h"
#include "appshelltest.h"
#include "platform/lockwait.h"
#include "databaselock.h"
#include "testsupport.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>

using namespace platform;

class TestDbAccess : public QObject {
    Q_OBJECT

private slots:
    // Each row opens the same one-row table two ways, once as SQL text with OpenSql and once as a
    // bare table name with OpenTable. The kind travels through QFETCH as an int and is passed back
    // to open as it is.
    void opensTableAndSql_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("sql") << "select * from 操作员" << int(OpenSql);
        QTest::newRow("table") << "操作员" << int(OpenTable);
    }
    void opensTableAndSql()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        // Every slot builds its own ProgramFolderFixture. Its dialogs() lists the messages shown
        // during the slot, so the tests count and read them instead of answering them.
        testsupport::ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        DbConnection conn;
        RecordSet rs;
        appshell::DbAccess db;
        // The file name is given relative to the fixture's data folder, followed by an empty
        // string and 0, then the text and its kind. One call connects conn and opens rs on it.
        QVERIFY(db.open(conn, rs, QStringLiteral("system.mdb"), QString(), 0, text, kind));
        // The fixture's operator table holds exactly one row, whose first field is kAdminAccount,
        // and it has 8 fields. The same numbers must hold whichever way the table was opened.
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.readText(0), testsupport::kAdminAccount);
        QCOMPARE(rs.fieldCount(), 8);
        QVERIFY(rs.isUpdatable());
        db.close(conn, rs);
        QVERIFY(!conn.isConnected());
        QVERIFY(!rs.isOpen());
        // A successful open shows no message at all.
        QCOMPARE(fx.dialogs().count(), 0);
    }

    // Each row fails at a different step. A missing file fails while connecting, so connected is
    // false. A missing table and bad SQL fail after connecting, so connected stays true. prefix is
    // the start of the single message expected.
    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("connected");
        QTest::newRow("missing file") << "nothere.mdb" << "操作员" << int(OpenTable) << "数据库连接失败!" << false;
        QTest::newRow("missing table") << "system.mdb" << "无此表" << int(OpenTable) << "查询失败!" << true;
        QTest::newRow("bad sql") << "system.mdb" << "select * from 操作员 where" << int(OpenSql) << "查询失败!"
                                 << true;
    }
    void failures()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, prefix);
        QFETCH(bool, connected);
        testsupport::ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        DbConnection conn;
        RecordSet rs;
        appshell::DbAccess db;
        QVERIFY(!db.open(conn, rs, file, QString(), 0, text, kind));
        QCOMPARE(fx.dialogs().count(), 1);
        const QString shown = fx.dialogs().lastText();
        QVERIFY2(shown.startsWith(prefix), qPrintable(shown));
        // The standard message is only the prefix of what is shown; the platform's error text
        // comes after it, so the whole text must be longer than the prefix.
        QVERIFY2(shown.size() > prefix.size(), "the platform's error text follows the message");
        // Failure messages are shown with an empty title.
        QCOMPARE(fx.dialogs().last()->title, QString());
        // open closes nothing on failure; close releases both, silently.
        QCOMPARE(conn.isConnected(), connected);
        // Even after a failed open, rs is still bound to conn, which lets close release both.
        QCOMPARE(rs.connection(), &conn);
        db.close(conn, rs);
        QVERIFY(!conn.isConnected());
        // close adds no message of its own, so the count stays at the one shown by open.
        QCOMPARE(fx.dialogs().count(), 1);
        // Trying to connect to a missing file must not leave a new file of that name behind in
        // data/.
        QVERIFY(!QFile::exists(fx.dataPath(QStringLiteral("nothere.mdb"))));
    }

    // "empty" truncates ddxx.mdb to 0 bytes. "foreign" makes it an SQLite database holding one
    // unrelated table. "swapped" replaces it with a copy of system.mdb. "garbage" fills it with
    // 4096 'x' bytes. "table" keeps the real file but drops one table. The first three fail while
    // connecting with notProgramDatabaseText() as the cause, garbage has a cause of its own, and
    // the dropped table fails at the query, naming that table.
    void fileThatIsNotTheProgramsIsNotOpened_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cause");
        const QString notOurs = notProgramDatabaseText();
        QTest::newRow("emptied to 0 bytes") << "empty" << "数据库连接失败!" << notOurs;
        QTest::newRow("another program's database") << "foreign" << "数据库连接失败!" << notOurs;
        QTest::newRow("another file of the program") << "swapped" << "数据库连接失败!" << notOurs;
        QTest::newRow("no database at all") << "garbage" << "数据库连接失败!"
                                            << "该文件不是数据库文件,或已损坏.";
        // One table missing: the file is the program's, the table open fails.
        QTest::newRow("one table missing") << "table" << "查询失败!" << "数据库中缺少本程序需要的数据表: 车辆信息";
    }
    // A file of data/ that holds none of the program's tables opens as an
    // empty database: it is refused like a file that cannot be opened, with
    // the cause beside the error, never read as an empty result.
    void fileThatIsNotTheProgramsIsNotOpened()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(QString, cause);
        testsupport::ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        const QString path = fx.dataPath(QStringLiteral("ddxx.mdb"));
        // The dropped-table case changes the real file in place through appshelltest::execute, so
        // everything else in the file stays as the program made it.
        if (damage == QLatin1String("table")) {
            QVERIFY(appshelltest::execute(QStringLiteral("ddxx.mdb"), QStringLiteral("drop table 车辆信息")));
        } else {
            // Every other case removes the file first. QFile::copy refuses to overwrite an
            // existing file, so the copy for "swapped" needs the removal.
            QVERIFY(QFile::remove(path));
            if (damage == QLatin1String("swapped")) {
                QVERIFY(QFile::copy(fx.dataPath(QStringLiteral("system.mdb")), path));
            } else {
                QFile file(path);
                // Opening WriteOnly creates the file or truncates it to 0 bytes. Only "garbage"
                // writes into it; "empty" and "foreign" leave it empty.
                QVERIFY(file.open(QIODevice::WriteOnly));
                if (damage == QLatin1String("garbage"))
                    file.write(QByteArray(4096, 'x'));
                file.close();
                if (damage == QLatin1String("foreign")) {
                    sqlite3 *other = nullptr;
                    // SQLite treats a zero-byte file as a new, empty database, so opening it and
                    // creating one table gives a valid database that holds none of the program's
                    // tables.
                    QVERIFY(sqlite3_open(QFile::encodeName(path).constData(), &other) == SQLITE_OK);
                    QVERIFY(sqlite3_exec(other, "create table 别的程序 (名称 TEXT)", nullptr, nullptr, nullptr)
                            == SQLITE_OK);
                    sqlite3_close(other);
                }
            }
        }
        DbConnection conn;
        RecordSet rs;
        appshell::DbAccess db;
        QVERIFY(!db.open(conn, rs, QStringLiteral("ddxx.mdb"), QString(), 0, QStringLiteral("车辆信息"), OpenTable));
        QCOMPARE(fx.dialogs().count(), 1);
        const QString shown = fx.dialogs().lastText();
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        // The cause is checked at the end of the shown text and the message at its start, so both
        // must appear in the one dialog.
        QVERIFY2(shown.endsWith(cause), qPrintable(shown));
        db.close(conn, rs);
    }

    // The trailing list supplies the value for the ? placeholder. Because it is bound as a value,
    // the quotes in "admin' or '1'='1" are compared as part of an account name and no row matches,
    // giving 0 records. Spliced into the SQL text, the or clause would match the table's one row.
    void boundValuesReachTheSql()
    {
        testsupport::ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        DbConnection conn;
        RecordSet rs;
        appshell::DbAccess db;
        QVERIFY(db.open(conn, rs, QStringLiteral("system.mdb"), QString(), 0,
                        QStringLiteral("select * from 操作员 where 登陆帐号 = ?"), OpenSql,
                        {QStringLiteral("admin' or '1'='1")}));
        QCOMPARE(rs.recordCount(), 0);
        db.close(conn, rs);
    }

    // The routine every store opens its pair with: the result tells which
    // step failed, and the messages shown are the ones asked for (the
    // standard ones with the error text, given ones as they are, or none).
    // Connecting alone (an empty text) binds and connects and opens nothing.
    void openPairReportsAsAsked_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");   // exact text, or the prefix when withError
        QTest::addColumn<bool>("withError");
        QTest::addColumn<bool>("connected");
        // The enum values are stored as ints so the rows can carry them through QFETCH and compare
        // them with the int cast of openPair's result.
        const int opened = int(appshell::OpenResult::Opened);
        const int notConnected = int(appshell::OpenResult::NotConnected);
        const int notOpened = int(appshell::OpenResult::NotOpened);
        // The mode column selects OpenMessages. "standard" appends the error text, so withError is
        // true and shown is a prefix. "quiet" shows nothing. "given" shows the two given texts
        // exactly. "given connection only" supplies no table message, so a failed table open shows
        // nothing.
        QTest::newRow("standard, opened") << "system.mdb" << "操作员" << "standard" << opened << "" << false << true;
        QTest::newRow("standard, no file")
            << "nothere.mdb" << "操作员" << "standard" << notConnected << "数据库连接失败!" << true << false;
        QTest::newRow("standard, no table")
            << "system.mdb" << "无此表" << "standard" << notOpened << "查询失败!" << true << true;
        QTest::newRow("quiet, no file") << "nothere.mdb" << "操作员" << "quiet" << notConnected << "" << false << false;
        QTest::newRow("quiet, no table") << "system.mdb" << "无此表" << "quiet" << notOpened << "" << false << true;
        QTest::newRow("given, no file")
            << "nothere.mdb" << "操作员" << "given" << notConnected << "连接数据库失败!" << false << false;
        QTest::newRow("given, no table")
            << "system.mdb" << "无此表" << "given" << notOpened << "打开数据表失败!" << false << true;
        QTest::newRow("given connection only, no table")
            << "system.mdb" << "无此表" << "given connection only" << notOpened << "" << false << true;
        // Rows with an empty text go through connectPair, which returns a bool. For them, result
        // Opened stands for true and either failure stands for false.
        QTest::newRow("connect alone") << "system.mdb" << "" << "standard" << opened << "" << false << true;
        QTest::newRow("connect alone, quiet, no file")
            << "nothere.mdb" << "" << "quiet" << notConnected << "" << false << false;
        QTest::newRow("connect alone, given, no file")
            << "nothere.mdb" << "" << "given" << notConnected << "连接数据库失败!" << false << false;
    }
    void openPairReportsAsAsked()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, mode);
        QFETCH(int, result);
        QFETCH(QString, shown);
        QFETCH(bool, withError);
        QFETCH(bool, connected);
        testsupport::ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        appshell::OpenMessages messages = appshell::OpenMessages::standard();
        if (mode == QStringLiteral("quiet"))
            messages = appshell::OpenMessages::quiet();
        else if (mode == QStringLiteral("given"))
            messages = appshell::OpenMessages::given(QStringLiteral("连接数据库失败!"), QStringLiteral("打开数据表失败!"));
        else if (mode == QStringLiteral("given connection only"))
            messages = appshell::OpenMessages::given(QStringLiteral("连接数据库失败!"));
        DbConnection conn;
        RecordSet rs;
        // Only the text decides which routine runs. openPair is always called with OpenTable here,
        // so a bad table name is the only way a table open fails.
        if (text.isEmpty()) {
            const bool ok = appshell::DbAccess::connectPair(conn, rs, file, messages);
            QCOMPARE(ok, result == int(appshell::OpenResult::Opened));
        } else {
            QCOMPARE(int(appshell::DbAccess::openPair(conn, rs, file, text, OpenTable, messages)), result);
        }
        if (shown.isEmpty()) {
            QCOMPARE(fx.dialogs().count(), 0);
        } else {
            QCOMPARE(fx.dialogs().count(), 1);
            QCOMPARE(fx.dialogs().last()->title, QString());
            // This text hides the fetched text only inside the else block; the rs.isOpen check
            // further down uses the fetched text again.
            const QString text = fx.dialogs().lastText();
            if (withError) {
                QVERIFY2(text.startsWith(shown) && text.size() > shown.size(), qPrintable(text));
            } else {
                QCOMPARE(text, shown);
            }
        }
        // Nothing is closed on failure; the record set is bound to the pair.
        QCOMPARE(conn.isConnected(), connected);
        QCOMPARE(rs.connection(), &conn);
        // The record set is open only when a text was given and openPair reported Opened.
        // connectPair binds rs to conn but opens nothing.
        QCOMPARE(rs.isOpen(), !text.isEmpty() && result == int(appshell::OpenResult::Opened));
        // When connecting worked but nothing was opened, the same pair can still open a real
        // table. This shows that a failed or skipped open leaves the connection usable.
        if (conn.isConnected() && !rs.isOpen()) {
            // The pair can still be opened on a table of the connected file.
            QVERIFY(rs.open(QStringLiteral("操作员"), OpenTable));
            QCOMPARE(rs.recordCount(), 1);
        }
        // close is called on a fresh DbAccess here, and that is enough to disconnect the pair
        // opened through the static routines.
        appshell::DbAccess().close(conn, rs);
        QVERIFY(!conn.isConnected());
        QVERIFY(!QFile::exists(fx.dataPath(QStringLiteral("nothere.mdb"))));
    }

    // Clicks that reach the window while a handler opens its pair are not
    // handled inside that handler (which would reuse the same pair), nor
    // afterwards: a double click on a button acts once.
    void noClickHandledWhileOpening()
    {
        testsupport::ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("保存"), &window);
        button->resize(100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        DbConnection conn;
        RecordSet rs;
        appshell::DbAccess db;
        int handled = 0;
        connect(button, &QPushButton::clicked, this, [&]() { ++handled; });
        const QPointF at(10, 10);
        // A press and a release at (10,10) make one click, and a space key press follows. Posted
        // events wait in the queue until the event loop runs, so they are pending when open
        // starts.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                                                held, Qt::NoModifier));
        }
        QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        // open runs while the input is still queued. handled staying 0 means open did not deliver
        // that input to the button while it ran.
        QVERIFY(db.open(conn, rs, QStringLiteral("system.mdb"), QString(), 0, QStringLiteral("操作员"), OpenTable));
        QCOMPARE(handled, 0);
        db.close(conn, rs);
        // processEvents delivers anything still queued after close. A count still at 0 shows the
        // queued input produced no click later either.
        QCoreApplication::processEvents();
        QCOMPARE(handled, 0);

        // Input after the handler is handled as usual.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(handled, 1);
    }

    void lockWaitIsShown_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("shown");
        // A lock held for 60 ms ends without the notice appearing. A lock held for 1200 ms makes
        // it appear, both for a read through rs.open and for a write through conn.execute.
        QTest::newRow("query, brief lock") << false << 60 << false;
        QTest::newRow("query, long lock") << false << 1200 << true;
        QTest::newRow("save, long lock") << true << 1200 << true;
    }

    // While a query or a save waits for another program's lock, the window
    // says so and keeps painting; the notice goes once the work runs on.
    void lockWaitIsShown()
    {
        QFETCH(bool, save);
        QFETCH(int, heldMs);
        QFETCH(bool, shown);
        testsupport::ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        QWidget window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int paints = 0;
        bool seen = false;
        // Every 20 ms the timer records whether the notice has been shown and counts a tick. Ticks
        // only arrive while the event loop keeps turning during the wait, so paints measures that
        // the window was not frozen.
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            seen = seen || platform::lockWaitShown();
            ++paints;
        });
        look.start(20);

        DbConnection conn;
        RecordSet rs;
        appshell::DbAccess db;
        QVERIFY(db.connectPair(conn, rs, QStringLiteral("system.mdb"), appshell::OpenMessages::standard()));
        {
            // BriefLock takes a lock on the data file when it is built and holds it for heldMs.
            // The enclosing block destroys it once the query or save has returned.
            testsupport::BriefLock lock(fx.dataPath(QStringLiteral("system.mdb")), heldMs);
            QVERIFY(lock.isHeld());
            // The tick count is reset after the lock is taken, so paints covers only the blocked
            // operation.
            paints = 0;
            if (save)
                QVERIFY(conn.execute(QStringLiteral("insert into 操作员 (登陆帐号) values (?)"), {QStringLiteral("等候")}));
            else
                QVERIFY(rs.open(QStringLiteral("操作员"), OpenTable));
        }
        QCOMPARE(seen, shown);
        if (shown) {
            // 10 ticks of 20 ms need at least 200 ms of a turning event loop during the 1200 ms
            // hold.
            QVERIFY2(paints >= 10, qPrintable(QString::number(paints)));   // not frozen while waiting
            // Once the work has run on, the notice must go away within 2 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!platform::lockWaitShown(), 2000);
        }
        // Whether or not it was shown, the notice text contains "等待".
        QVERIFY(platform::lockWaitText().contains(QStringLiteral("等待")));
        db.close(conn, rs);
    }
};

QTEST_MAIN(TestDbAccess)
#include "tst_dbaccess.moc"
