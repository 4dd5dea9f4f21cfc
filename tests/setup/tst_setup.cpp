// The setup step: database files from the schema, the administrator account,
// program.ini, the working folders and the shipped files.
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/passwordhash.h"
#include "setup/setup.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small read-only view of one database file through the sqlite3 API.
class Db {
public:
    // Opens without SQLITE_OPEN_CREATE, so a missing path fails instead of creating an empty
    // database; sqlite3 may still hand back a handle on failure, so it is closed and cleared and
    // isOpen reports false.
    explicit Db(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    // sqlite3_close accepts a null handle, so a failed open needs no special case here.
    ~Db() { sqlite3_close(m_db); }
    bool isOpen() const { return m_db != nullptr; }

    // Rows of a query, each a list of values (NULL as an invalid QVariant).
    QList<QVariantList> rows(const QString &sql)
    {
        // A statement that fails to prepare gives an empty list, which cannot be told apart from a
        // query with no rows; stepping stops at the first result other than SQLITE_ROW.
        QList<QVariantList> result;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return result;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_NULL: row << QVariant(); break;
                case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, i)); break;
                // Text and blob values both end up as UTF-8 decoded strings.
                default:
                    row << QVariant(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))));
                }
            }
            result << row;
        }
        sqlite3_finalize(stmt);
        return result;
    }
    bool exec(const QString &sql)
    {
        // Runs every statement in the text without reading results; any error gives false.
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // "name TYPE" for each column in declared order.
    QStringList columns(const QString &table)
    {
        QStringList result;
        for (const QVariantList &row : rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            result << row.at(1).toString() + QLatin1Char(' ') + row.at(2).toString();
        return result;
    }
    // Sorted by name so the result can be compared with an expected list sorted the same way.
    QStringList tables()
    {
        QStringList result;
        for (const QVariantList &row :
             rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
            result << row.at(0).toString();
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing file and an empty file both read as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, so a file can be placed in a folder that does not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Quotes, a semicolon, "--", a space and Chinese characters make any setup code that pastes the
// password into SQL text, or mishandles non-ASCII, fail the administrator checks.
const QString kPassword = QStringLiteral("a'b\"c 管理;--");

} // namespace

class TestSetup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void createsEveryTable_data();
    void createsEveryTable();
    void declaredColumns_data();
    void declaredColumns();
    void onlyKnownTypesAndNoKeys();
    void serialTablesHaveTheirFirstRows();
    void stageColumnsDefaultToNo_data();
    void stageColumnsDefaultToNo();
    void commissionRowsGetARecordNumber();
    void administratorRow();
    void generatedPasswordWhenNoneGiven();
    void existingDatabasesAreNotTouched();
    void staleTemporaryFileIsReplaced();
    void programIniIsGbkWithDeliveredLists();
    void existingProgramIniIsKept();
    void foldersAndShippedFiles();
    void passwordVerification_data();
    void passwordVerification();
    void hashesAreSalted();

private:
    setup::Result runSetup(const QString &password = kPassword);
    QString data(const QString &file) const { return m_folder + QStringLiteral("/data/") + file; }

    // Replaced in init before each test, which deletes the previous temporary folder, so every
    // test starts from an empty program folder.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Not created by init; setup itself must create it, except where a test writes a file into it
    // first.
    QString m_folder;
    QString m_resources;
};

void TestSetup::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_folder = m_tmp->filePath(QStringLiteral("程序"));
    m_resources = m_tmp->filePath(QStringLiteral("resources"));
    // A folder of shipped files: two layouts, a help page in a subfolder,
    // the delivered ini text and a stray database that must not be copied.
    QVERIFY(writeFile(m_resources + QStringLiteral("/grd/业务单.grd"), "layout v1"));
    QVERIFY(writeFile(m_resources + QStringLiteral("/help/pages/index.htm"), "<html>help</html>"));
    QVERIFY(writeFile(m_resources + QStringLiteral("/program.ini.utf8"), "[x]\ny=z\n"));
    // Shipped under data/, but the test expects setup to build real SQLite files instead of
    // copying this text.
    QVERIFY(writeFile(m_resources + QStringLiteral("/data/main.mdb"), "not a database"));
}

// Default password is kPassword; an empty QString asks setup to generate one.
setup::Result TestSetup::runSetup(const QString &password)
{
    setup::Options options;
    options.adminAccount = QStringLiteral("boss");
    options.adminPassword = password;
    options.resourceDir = m_resources;
    return setup::layoutProgramFolder(m_folder, options);
}

void TestSetup::createsEveryTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tables");
    // Expected names are sorted because Db::tables lists tables in name order.
    auto row = [](const char *file, std::initializer_list<const char *> names) {
        QStringList tables;
        for (const char *n : names)
            tables << QString::fromUtf8(n);
        tables.sort();
        QTest::newRow(file) << QString::fromUtf8(file) << tables;
    };
    row("system.mdb", {"操作员", "累加单号值", "开单次数", "单号起始值"});
    row("main.mdb", {"业务单", "业务状态", "检货及仓库", "检货临时库", "出库临时表"});
    row("ywzhxx.mdb", {"客户信息", "发货清单", "外地入埠货物", "检货异常情况", "外部合作公司",
                       "代理机构记录", "客户投诉"});
    row("ddxx.mdb", {"车辆信息", "司机信息", "调度记录", "维修保养记录", "加油记录"});
    row("rzhq.mdb", {"职员表", "工资固定信息", "工资表", "办公用品采购", "办公用品分发", "餐饮",
                     "招待费", "房租水电通讯费", "电器设备"});
    row("sc.mdb", {"市场人员", "客户拜访记录", "业绩提成"});
    row("jlxx.mdb", {"发信记录", "回信记录"});
}

void TestSetup::createsEveryTable()
{
    QFETCH(QString, file);
    QFETCH(QStringList, tables);
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    // On a first run every database is created, in the order databaseFileNames gives.
    QCOMPARE(result.createdDatabases, setup::databaseFileNames());
    Db db(data(file));
    QVERIFY(db.isOpen());
    QCOMPARE(db.tables(), tables);
    // No temporary build files are left beside the databases.
    const QStringList leftovers =
        QDir(m_folder + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = setup::databaseFileNames();
    // Compared as sets, including hidden files, so a leftover ".main.mdb.setup-tmp" or another
    // temporary would fail.
    QCOMPARE(QSet<QString>(leftovers.begin(), leftovers.end()),
             QSet<QString>(expected.begin(), expected.end()));
}

void TestSetup::declaredColumns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    // Only some positions are listed per table; count checks the total number of columns.
    QTest::addColumn<QStringList>("expected");   // "pos name TYPE"
    auto list = [](std::initializer_list<const char *> items) {
        QStringList l;
        for (const char *i : items)
            l << QString::fromUtf8(i);
        return l;
    };
    QTest::newRow("操作员") << "system.mdb" << QString::fromUtf8("操作员") << 8
        << list({"0 登陆帐号 TEXT", "1 姓名 TEXT", "2 密码 TEXT", "3 级别 TEXT", "4 权限 TEXT",
                 "5 部门 TEXT", "6 最后登陆时间 DATETIME", "7 登陆次数 INTEGER"});
    QTest::newRow("累加单号值") << "system.mdb" << QString::fromUtf8("累加单号值") << 4
        << list({"0 业务单号 TEXT", "1 检货号 TEXT", "2 发货清单号 TEXT", "3 调度单号 TEXT"});
    // Positions start at 1 because column 0 of this table is not checked;
    // serialTablesHaveTheirFirstRows skips it too.
    QTest::newRow("单号起始值") << "system.mdb" << QString::fromUtf8("单号起始值") << 5
        << list({"1 业务单号 TEXT", "2 检货号 TEXT", "3 发货清单号 TEXT", "4 调度单号 TEXT"});
    QTest::newRow("业务单") << "main.mdb" << QString::fromUtf8("业务单") << 55
        << list({"0 业务单号 TEXT", "8 实际件数 INTEGER", "10 实际重量 INTEGER",
                 "12 实际体积 INTEGER", "13 计泡否 TEXT", "14 计泡重量 INTEGER",
                 "15 希望到达时间 DATETIME", "34 合作公司费用 INTEGER", "37 中转费 INTEGER",
                 "40 派送费 INTEGER", "42 实收费用 INTEGER", "43 开票人 TEXT",
                 "44 开票时间 DATETIME", "45 货物到达时间 DATETIME", "52 结款金额 INTEGER",
                 "54 签收录入时间 DATETIME"});
    QTest::newRow("检货临时库") << "main.mdb" << QString::fromUtf8("检货临时库") << 9
        << list({"7 计抛否 TEXT", "8 计抛重量 INTEGER"});
    QTest::newRow("客户信息") << "ywzhxx.mdb" << QString::fromUtf8("客户信息") << 11
        << list({"0 单位名称 TEXT", "9 累计发货次数 SMALLINT", "10 最后发货日期 DATETIME"});
    QTest::newRow("检货异常情况") << "ywzhxx.mdb" << QString::fromUtf8("检货异常情况") << 6
        << list({"2 记录时间 DATETIME", "4 异常情况描述 MEMO", "5 处理结果 MEMO"});
    QTest::newRow("加油记录") << "ddxx.mdb" << QString::fromUtf8("加油记录") << 10
        << list({"5 加油量 DOUBLE", "7 合计费用 DOUBLE"});
    QTest::newRow("电器设备") << "rzhq.mdb" << QString::fromUtf8("电器设备") << 8
        << list({"3 购置日期 DATETIME", "4 购置费用 INTEGER"});
    QTest::newRow("客户拜访记录") << "sc.mdb" << QString::fromUtf8("客户拜访记录") << 15
        << list({"7 预约否 BOOLEAN", "11 车费开支 INTEGER", "12 礼品开支 INTEGER",
                 "13 宴请开支 INTEGER", "14 拜访效果 TEXT"});
    QTest::newRow("业绩提成") << "sc.mdb" << QString::fromUtf8("业绩提成") << 10
        << list({"1 姓名 TEXT", "5 运费金额 INTEGER"});
    QTest::newRow("发信记录") << "jlxx.mdb" << QString::fromUtf8("发信记录") << 7
        << list({"6 是否新信件 BOOLEAN"});
}

void TestSetup::declaredColumns()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(int, count);
    QFETCH(QStringList, expected);
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    Db db(data(file));
    const QStringList columns = db.columns(table);
    QCOMPARE(columns.size(), count);
    for (const QString &item : expected) {
        // Splits at the first space: "8 实际件数 INTEGER" gives position 8 and expects columns[8] to
        // equal "实际件数 INTEGER".
        const int space = item.indexOf(QLatin1Char(' '));
        const int pos = item.left(space).toInt();
        QCOMPARE(columns.at(pos), item.mid(space + 1));
    }
}

void TestSetup::onlyKnownTypesAndNoKeys()
{
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    const QStringList vocabulary = {QStringLiteral("TEXT"),    QStringLiteral("MEMO"),
                                    QStringLiteral("SMALLINT"), QStringLiteral("INTEGER"),
                                    QStringLiteral("DOUBLE"),   QStringLiteral("DATETIME"),
                                    QStringLiteral("BOOLEAN")};
    int positions = 0;
    for (const QString &file : setup::databaseFileNames()) {
        Db db(data(file));
        for (const QString &table : db.tables()) {
            const auto info = db.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
            for (const QVariantList &column : info) {
                // Counts every column of every table in every database file, so adding or dropping
                // a column anywhere changes the total checked against 419.
                ++positions;
                QVERIFY2(vocabulary.contains(column.at(2).toString()),
                         qPrintable(table + QLatin1Char('.') + column.at(1).toString()));
                // Field 5 of table_info is the primary-key position, 0 for columns outside the
                // key.
                QCOMPARE(column.at(5).toInt(), 0);   // not part of a primary key
            }
            // Only plain indexes: nothing unique.
            const auto indexes = db.rows(QStringLiteral("PRAGMA index_list(\"%1\")").arg(table));
            // Field 2 of index_list is the unique flag, which must be 0 for every index.
            for (const QVariantList &index : indexes)
                QCOMPARE(index.at(2).toInt(), 0);
        }
    }
    QCOMPARE(positions, 419);
}

void TestSetup::serialTablesHaveTheirFirstRows()
{
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    Db db(data(QStringLiteral("system.mdb")));
    const auto next = db.rows(QStringLiteral("SELECT * FROM 累加单号值"));
    QCOMPARE(next.size(), 1);
    QCOMPARE(next.at(0).size(), 4);
    // Each value must be nine ASCII letters or digits; the four must differ from each other and be
    // stored as text.
    const QRegularExpression form(QStringLiteral("^[0-9A-Za-z]{9}$"));
    QSet<QString> distinct;
    for (const QVariant &value : next.at(0)) {
        QCOMPARE(value.typeId(), QMetaType::QString);
        QVERIFY2(form.match(value.toString()).hasMatch(), qPrintable(value.toString()));
        distinct << value.toString();
    }
    QCOMPARE(distinct.size(), 4);
    const auto counts = db.rows(QStringLiteral("SELECT * FROM 开单次数"));
    QCOMPARE(counts.size(), 1);
    // The counters start at integer zero, read back as qint64.
    QCOMPARE(counts.at(0), (QVariantList{qint64(0), qint64(0), qint64(0), qint64(0)}));
    // The start values page shows the numbers in use from the start.
    const auto start = db.rows(QStringLiteral("SELECT * FROM 单号起始值"));
    QCOMPARE(start.size(), 1);
    // Dropping column 0 of the start-value row must leave the same four values as the running row.
    QCOMPARE(start.at(0).mid(1), next.at(0));
}

void TestSetup::stageColumnsDefaultToNo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("select");
    QTest::newRow("业务状态") << "main.mdb"
        << QString::fromUtf8("INSERT INTO 业务状态 (业务单号, 已受理) VALUES ('YW2600000', '是')")
        << QString::fromUtf8("SELECT 已入库, 已出库, 已物流, 已中转, 已到港, 已派送, 已签收, 已结款 FROM 业务状态");
    QTest::newRow("检货及仓库") << "main.mdb"
        << QString::fromUtf8("INSERT INTO 检货及仓库 (检货号, 实际件数) VALUES ('JH2600000', 3)")
        << QString::fromUtf8("SELECT 已入库, 已出库 FROM 检货及仓库");
    QTest::newRow("外地入埠货物") << "ywzhxx.mdb"
        << QString::fromUtf8("INSERT INTO 外地入埠货物 (品名) VALUES ('茶叶')")
        << QString::fromUtf8("SELECT 已提货 FROM 外地入埠货物");
}

void TestSetup::stageColumnsDefaultToNo()
{
    QFETCH(QString, file);
    QFETCH(QString, insert);
    QFETCH(QString, select);
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    Db db(data(file));
    // Each insert supplies only a key or a few columns, so the stage columns read back are
    // whatever default the schema gives them.
    QVERIFY(db.exec(insert));
    const auto rows = db.rows(select);
    QCOMPARE(rows.size(), 1);
    for (const QVariant &value : rows.at(0))
        QCOMPARE(value.toString(), QString::fromUtf8("否"));
}

void TestSetup::commissionRowsGetARecordNumber()
{
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    Db db(data(QStringLiteral("sc.mdb")));
    QVERIFY(db.exec(QString::fromUtf8("INSERT INTO 业绩提成 (姓名, 运费金额) VALUES ('甲', 300)")));
    QVERIFY(db.exec(QString::fromUtf8("INSERT INTO 业绩提成 (姓名, 运费金额) VALUES ('乙', 500)")));
    const auto rows = db.rows(QString::fromUtf8("SELECT rowid, 编号, 姓名 FROM 业绩提成 ORDER BY rowid"));
    QCOMPARE(rows.size(), 2);
    // Each inserted row's 编号 equals its rowid, so the record number is filled in without the
    // insert naming it.
    for (const QVariantList &row : rows)
        QCOMPARE(row.at(1), row.at(0));
    // The second row by rowid is the second insert, confirming the order.
    QCOMPARE(rows.at(1).at(2).toString(), QString::fromUtf8("乙"));
}

void TestSetup::administratorRow()
{
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.generatedPassword.isEmpty());
    Db db(data(QStringLiteral("system.mdb")));
    const auto rows = db.rows(QStringLiteral("SELECT * FROM 操作员"));
    QCOMPARE(rows.size(), 1);
    const QVariantList row = rows.at(0);
    QCOMPARE(row.at(0).toString(), QStringLiteral("boss"));
    QCOMPARE(row.at(1).toString(), QString::fromUtf8("系统管理员"));
    // Column 2 holds a password hash: it must not contain the plain text, must verify, and must
    // reject the same password with its last character dropped.
    const QString hash = row.at(2).toString();
    QVERIFY(!hash.contains(kPassword));
    QVERIFY(platform::verifyPassword(hash, kPassword));
    QVERIFY(!platform::verifyPassword(hash, QStringLiteral("a'b\"c 管理;-")));
    QCOMPARE(row.at(3).toString(), QString::fromUtf8("管理员"));
    // Permission and department are empty strings, not NULL, while the last-login time (column 6)
    // is NULL and the login count is integer 0.
    QCOMPARE(row.at(4), QVariant(QString()));
    QCOMPARE(row.at(5), QVariant(QString()));
    QVERIFY(!row.at(6).isValid());
    QCOMPARE(row.at(7), QVariant(qint64(0)));
}

void TestSetup::generatedPasswordWhenNoneGiven()
{
    const setup::Result result = runSetup(QString());
    QVERIFY2(result.ok, qPrintable(result.error));
    // Only a minimum length is checked here; hashesAreSalted checks that generatePassword gives
    // exactly 12 characters.
    QVERIFY(result.generatedPassword.size() >= 12);
    Db db(data(QStringLiteral("system.mdb")));
    const auto rows = db.rows(QStringLiteral("SELECT 密码 FROM 操作员"));
    QCOMPARE(rows.size(), 1);
    QVERIFY(platform::verifyPassword(rows.at(0).at(0).toString(), result.generatedPassword));
}

void TestSetup::existingDatabasesAreNotTouched()
{
    setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    // A database in use, and a file under a database's name that is no
    // database at all: neither may change.
    {
        // The scope closes the connection before file bytes are read for the snapshot.
        Db db(data(QStringLiteral("main.mdb")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO 业务状态 (业务单号) VALUES ('YW2600007')")));
    }
    QVERIFY(QFile::remove(data(QStringLiteral("sc.mdb"))));
    QVERIFY(QFile::remove(data(QStringLiteral("jlxx.mdb"))));
    // A file under a database's name that is not a database must be kept byte for byte, not
    // rebuilt.
    QVERIFY(writeFile(data(QStringLiteral("jlxx.mdb")), "someone else's file"));
    QMap<QString, QByteArray> before;
    for (const QString &file : setup::databaseFileNames())
        before[file] = fileBytes(data(file));

    // A second run with another password; only the deleted sc.mdb may be created, and the stored
    // administrator hash must still verify against kPassword.
    result = runSetup(QStringLiteral("another password"));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.createdDatabases, QStringList{QStringLiteral("sc.mdb")});
    QVERIFY(result.generatedPassword.isEmpty());
    for (const QString &file : setup::databaseFileNames()) {
        if (file == QLatin1String("sc.mdb"))
            continue;
        QVERIFY2(fileBytes(data(file)) == before[file], qPrintable(file));
    }
    Db sc(data(QStringLiteral("sc.mdb")));
    QCOMPARE(sc.columns(QString::fromUtf8("业绩提成")).size(), 10);
    Db system(data(QStringLiteral("system.mdb")));
    const auto rows = system.rows(QStringLiteral("SELECT 密码 FROM 操作员"));
    QCOMPARE(rows.size(), 1);
    QVERIFY(platform::verifyPassword(rows.at(0).at(0).toString(), kPassword));
}

void TestSetup::staleTemporaryFileIsReplaced()
{
    // A run that was interrupted leaves only its temporary file behind, never
    // a half-made database under the real name.
    QVERIFY(writeFile(data(QStringLiteral(".main.mdb.setup-tmp")), "half written"));
    // writeFile created the data folder for the stale file, so setup finds a temporary file from
    // an earlier run, removes it and builds main.mdb with all 55 columns of 业务单.
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(!QFileInfo::exists(data(QStringLiteral(".main.mdb.setup-tmp"))));
    Db db(data(QStringLiteral("main.mdb")));
    QCOMPARE(db.columns(QString::fromUtf8("业务单")).size(), 55);
}

void TestSetup::programIniIsGbkWithDeliveredLists()
{
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    const QString ini = m_folder + QStringLiteral("/program.ini");
    const QByteArray bytes = fileBytes(ini);
    // The heading must appear in GBK bytes and not in UTF-8 bytes, so the file is written in GBK.
    QVERIFY(bytes.contains(platform::toGbk(QString::fromUtf8("[业务单项目]"))));
    QVERIFY(!bytes.contains(QString::fromUtf8("业务单项目").toUtf8()));
    const QString text = platform::fromGbk(bytes);
    // Delivered lists use '&' between items.
    QVERIFY(text.contains(QString::fromUtf8("发货方式=班车&合作公司&航空&铁路")));
    QCOMPARE(platform::readIni(ini, QString::fromUtf8("客户投诉项目"), QString::fromUtf8("投诉类别")),
             QString::fromUtf8("破损&晚点&丢失&回单&代收款&其它"));
    QCOMPARE(platform::readIni(ini, QString::fromUtf8("代理机构项目"), QString::fromUtf8("机构类型")),
             QString::fromUtf8("航空&铁路"));
    QCOMPARE(platform::readIni(ini, QString::fromUtf8("加油项目"), QString::fromUtf8("加油类型")),
             QString::fromUtf8("90号汽油&93号汽油&0号柴油&-10号柴油"));
    // Keys without a delivered list read as empty, so the settings window
    // writes its path defaults on first opening.
    QCOMPARE(platform::readIni(ini, QString::fromUtf8("数据库备份路径"), QString::fromUtf8("路径")),
             QString());
    QCOMPARE(platform::readIni(ini, QString::fromUtf8("发货清单项目"), QString::fromUtf8("表格路径")),
             QString());
}

void TestSetup::existingProgramIniIsKept()
{
    // writeFile creates the program folder, so the ini exists before setup runs.
    QVERIFY(writeFile(m_folder + QStringLiteral("/program.ini"), "[a]\nb=c\n"));
    const setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    // Compared byte for byte: setup neither rewrites nor adds to an existing program.ini.
    QCOMPARE(fileBytes(m_folder + QStringLiteral("/program.ini")), QByteArray("[a]\nb=c\n"));
}

void TestSetup::foldersAndShippedFiles()
{
    setup::Result result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    // Includes nested export folders, which setup must create with their parents.
    for (const char *folder : {"data", "grd", "grd_fhqd", "doc", "help", "pic", "dbbak",
                               "导出电子表格/业务单查询", "导出电子表格/客户查询",
                               "导出电子表格/检货异常情况", "导出电子表格/后勤开支"})
        QVERIFY2(QFileInfo(m_folder + QLatin1Char('/') + QString::fromUtf8(folder)).isDir(), folder);
    const QString layout = m_folder + QString::fromUtf8("/grd/业务单.grd");
    QCOMPARE(fileBytes(layout), QByteArray("layout v1"));
    QCOMPARE(fileBytes(m_folder + QStringLiteral("/help/pages/index.htm")),
             QByteArray("<html>help</html>"));
    // The UTF-8 ini resource is not copied under its own name.
    QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/program.ini.utf8")));
    // "SQLite format 3" is the start of every SQLite file header, so main.mdb was built by setup
    // rather than copied from the stray shipped file.
    QVERIFY(fileBytes(data(QStringLiteral("main.mdb"))).startsWith("SQLite format 3"));

    // A newer shipped file replaces the copy in the folder.
    QVERIFY(writeFile(m_resources + QString::fromUtf8("/grd/业务单.grd"), "layout v2"));
    // A second run copies the changed layout over the old copy while main.mdb stays a database.
    result = runSetup();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(fileBytes(layout), QByteArray("layout v2"));
    QVERIFY(fileBytes(data(QStringLiteral("main.mdb"))).startsWith("SQLite format 3"));
}

void TestSetup::passwordVerification_data()
{
    // A null hashed value means the stored column is used as is; QString() is null, unlike an
    // empty literal.
    QTest::addColumn<QString>("hashed");     // password that was hashed; null: stored as is
    QTest::addColumn<QString>("stored");     // used when hashed is null
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("right") << QStringLiteral("geheim") << QString() << QStringLiteral("geheim") << true;
    QTest::newRow("wrong") << QStringLiteral("geheim") << QString() << QStringLiteral("Geheim") << false;
    QTest::newRow("quotes") << QStringLiteral("it's \"x\"") << QString() << QStringLiteral("it's \"x\"") << true;
    QTest::newRow("chinese") << QString::fromUtf8("密码口令") << QString() << QString::fromUtf8("密码口令") << true;
    QTest::newRow("empty typed") << QStringLiteral("geheim") << QString() << QString() << false;
    // Null stored value and null typed value still do not match.
    QTest::newRow("empty stored") << QString() << QString() << QString() << false;
    // A plain-text stored value never verifies, even when it equals what was typed.
    QTest::newRow("plain stored") << QString() << QStringLiteral("geheim") << QStringLiteral("geheim") << false;
    // Has the hash prefix but is incomplete, and must be rejected rather than matched.
    QTest::newRow("broken hash") << QString() << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$xx")
                                 << QStringLiteral("geheim") << false;
}

void TestSetup::passwordVerification()
{
    QFETCH(QString, hashed);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    const QString value = hashed.isNull() ? stored : platform::hashPassword(hashed);
    // Every value produced by hashPassword starts with "$argon2".
    QVERIFY(hashed.isNull() || value.startsWith(QLatin1String("$argon2")));
    QCOMPARE(platform::verifyPassword(value, typed), matches);
}

void TestSetup::hashesAreSalted()
{
    const QString a = platform::hashPassword(QStringLiteral("same"));
    const QString b = platform::hashPassword(QStringLiteral("same"));
    QVERIFY(!a.isEmpty());
    // Two hashes of the same password differ, so each carries its own salt, yet both verify.
    QVERIFY(a != b);
    QVERIFY(platform::verifyPassword(a, QStringLiteral("same")));
    QVERIFY(platform::verifyPassword(b, QStringLiteral("same")));
    const QString generated = platform::generatePassword();
    QCOMPARE(generated.size(), 12);
    // Two generated passwords of 12 characters are expected to differ.
    QVERIFY(generated != platform::generatePassword());
}

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
