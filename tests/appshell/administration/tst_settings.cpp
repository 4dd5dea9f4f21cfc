// The settings window: the defaults written at the openings, program.ini
// read into the pages and written back in GBK by the four saves, the tree
// that chooses the inner pages, and the start values of the serial numbers.
#include "appshell/administration/programsettingspage.h"
#include "appshell/administration/settingswindow.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/recordset.h"
#include "programfoldercopy.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Returns the whole file as bytes, or an empty array when the file cannot be opened, so a missing
// file and an empty file compare equal. The tests compare these snapshots before and after an
// opening or a save to show that nothing was written.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every read, write and removal of program.ini in these tests goes through this path in the
// fixture's program folder.
QString ini(const ProgramFolderFixture &fx)
{
    return fx.path(QStringLiteral("program.ini"));
}

// Section and key arrive as UTF-8 literals and become QString here, so callers can pass the
// Chinese section and key names straight from the source.
QString readKey(const ProgramFolderFixture &fx, const char *section, const char *key)
{
    return platform::readIni(ini(fx), QString::fromUtf8(section), QString::fromUtf8(key));
}

// Maps a flat index to a tree item in display order, one level deep: a top-level group, then each
// of its children, then the next group. Example from the rows of treeChoosesInnerPage: index 0 is
// the first group, 1 is the group 固定信息预设, and 2 is that group's first child.
QTreeWidgetItem *treeItemAt(QTreeWidget *tree, int index)
{
    int i = 0;
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        QTreeWidgetItem *group = tree->topLevelItem(top);
        // The post-increment compares the group with the count before the count moves on to the
        // group's children.
        if (i++ == index)
            return group;
        for (int child = 0; child < group->childCount(); ++child) {
            if (i++ == index)
                return group->child(child);
        }
    }
    // An index past the last item gives null, which the caller checks before it uses the item.
    return nullptr;
}

// Runs a query on system.mdb that returns one text, or all rows' texts.
QStringList firstRow(const ProgramFolderFixture &fx, const QString &table, int columns, int *rowCount = nullptr)
{
    // Only the first row is read: its first `columns` texts, in column order. An empty list can
    // mean the database failed to open, the table failed to open, or the table has no rows;
    // callers check the size where the difference matters.
    QStringList values;
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    // On a failed connection rowCount is left untouched, so a caller's starting value of 0 stays.
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return values;
    recordSet.bind(&connection);
    // rowCount is filled only when the table opens. A table with no rows still sets it to 0 but
    // leaves the list empty.
    if (recordSet.open(table, platform::OpenTable)) {
        if (rowCount)
            *rowCount = recordSet.recordCount();
        if (recordSet.first()) {
            for (int i = 0; i < columns; ++i)
                values << recordSet.readText(i);
        }
        // The record set is closed before its connection, in the reverse order of opening.
        recordSet.close();
    }
    connection.close();
    return values;
}

// Binds the values in order to the statement's '?' marks and runs it on a fresh connection. It
// returns false both when the connection fails and when the statement fails.
bool execute(const ProgramFolderFixture &fx, const QString &sql, const QVariantList &values = {})
{
    platform::DbConnection connection;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return false;
    const bool ok = connection.execute(sql, values);
    connection.close();
    return ok;
}

} // namespace

// Each test builds its own ProgramFolderFixture and reaches program.ini, system.mdb and the
// recorded dialog messages through it. QtTest runs each test that has a _data twin once per row of
// that twin.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void firstAndSecondOpeningDefaults();
    void programFolderGbkCannotHoldIsNotWritten_data();
    void programFolderGbkCannotHoldIsNotWritten();
    void emptiedBackupFolderIsWrittenAgain();
    void userTableFolderSurvives();
    void loadsEveryKey();
    void savesWriteTheirKeysInGbk_data();
    void savesWriteTheirKeysInGbk();
    void mainTitleSaveMessages();
    void nonGbkSettingRefused_data();
    void nonGbkSettingRefused();
    void treeChoosesInnerPage_data();
    void treeChoosesInnerPage();
    void openingsSetFrameHeights();
    void serialStartValuesShownAndSaved();
    void serialStartValuesIntoEmptyTable();
    void startPageShowsTheNumbersInUse();
    void malformedStartValueRefused_data();
    void malformedStartValueRefused();
    void counterTableThatCannotBeWritten_data();
    void counterTableThatCannotBeWritten();
    void staleStartPageSetsNothingBack_data();
    void staleStartPageSetsNothingBack();
};

// The first opening, with no program.ini, is expected to create the file and write only the backup
// folder "<folder>/dbbak/", which shows in both the title page box and the backup page box. The
// table folder "<folder>/grd_fhqd/" is expected to appear only at the second opening.
void TestSettings::firstAndSecondOpeningDefaults()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // remove fails when the file is already absent, so the || keeps the check true in both cases.
    QVERIFY(QFile::remove(ini(fx)) || !QFile::exists(ini(fx)));
    const QString backupFolder = fx.folder() + QStringLiteral("/dbbak/");
    const QString tableFolder = fx.folder() + QStringLiteral("/grd_fhqd/");
    {
        // Each window lives in its own block, so it is destroyed before the next one is built and
        // the two openings stay separate.
        appshell::SettingsWindow window;
        QVERIFY(QFile::exists(ini(fx)));
        QCOMPARE(readKey(fx, "数据库备份路径", "路径"), backupFolder);
        QCOMPARE(readKey(fx, "发货清单项目", "表格路径"), QString());
        QCOMPARE(text(&window, QStringLiteral("编辑框_标题路径_数据库备份路径")), backupFolder);
        QCOMPARE(text(&window, QStringLiteral("编辑框_数据备份_备份路径")), backupFolder);
        QCOMPARE(text(&window, QStringLiteral("编辑框_业务_表格路径")), QString());
        // A key missing from the file empties the layout text of its box.
        QCOMPARE(text(&window, QStringLiteral("编辑框_业务_发货方式")), QString());
    }
    {
        appshell::SettingsWindow window;
        QCOMPARE(readKey(fx, "发货清单项目", "表格路径"), tableFolder);
        QCOMPARE(text(&window, QStringLiteral("编辑框_业务_表格路径")), tableFolder);
        QCOMPARE(readKey(fx, "数据库备份路径", "路径"), backupFolder);
    }
}

// The backup folder is stored before the opening. When it is empty, the opening tries to write the
// backup default and fails. When it is set, that default is skipped and the table default is the
// write that fails. %1 receives the copy's folder path.
void TestSettings::programFolderGbkCannotHoldIsNotWritten_data()
{
    QTest::addColumn<QString>("backupFolder");   // stored before the opening
    QTest::addColumn<QString>("expected");       // %1 the program folder
    QTest::newRow("backup folder") << QString()
                                   << QStringLiteral("默认的数据库备份路径\"%1/dbbak/\"中的字符\"ß\"无法写入配置文件"
                                                     "program.ini,没有保存.");
    QTest::newRow("table folder") << QStringLiteral("/备份/")
                                  << QStringLiteral("默认的表格路径\"%1/grd_fhqd/\"中的字符\"ß\"无法写入配置文件"
                                                    "program.ini,没有保存.");
}

// The two defaults hold the program's folder: a folder that GBK cannot
// hold is named with its character, and program.ini keeps its content.
void TestSettings::programFolderGbkCannotHoldIsNotWritten()
{
    QFETCH(QString, backupFolder);
    QFETCH(QString, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The copy sits in a folder whose name holds "ß", the character that both expected messages
    // name.
    const ProgramFolderCopy copy(fx, QStringLiteral("Straße"));
    QVERIFY(copy.isValid());
    const QString programIni = copy.path(QStringLiteral("program.ini"));
    QVERIFY(platform::writeIni(programIni, QStringLiteral("数据库备份路径"), QStringLiteral("路径"), backupFolder));
    QVERIFY(platform::writeIni(programIni, QStringLiteral("发货清单项目"), QStringLiteral("表格路径"), QString()));
    // The snapshot is taken after both writes, so the final comparison catches any write the
    // opening makes.
    const QByteArray before = fileBytes(programIni);
    {
        appshell::SettingsWindow window;
        // Exactly one message is expected: the row's text with copy.folder() put in for %1.
        QCOMPARE(fx.dialogs().messages(), QStringList{expected.arg(copy.folder())});
        // The box keeps the stored value (empty in the first row), so the refused default is not
        // put in the box either.
        QCOMPARE(text(&window, QStringLiteral("编辑框_数据备份_备份路径")), backupFolder);
    }
    QCOMPARE(fileBytes(programIni), before);
}

// Once the backup folder has been saved as empty from the title page, the next opening is expected
// to write the default again.
void TestSettings::emptiedBackupFolderIsWrittenAgain()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QFile::remove(ini(fx));
    {
        // The first opening writes the backup default; the second window then empties it through
        // the title page's save.
        appshell::SettingsWindow window;   // writes the backup folder
    }
    {
        appshell::SettingsWindow window;
        window.show();
        QVERIFY(type(&window, QStringLiteral("编辑框_标题路径_数据库备份路径"), QString()));
        QVERIFY(click(&window, QStringLiteral("按钮_主窗口设置_保存")));
        QCOMPARE(readKey(fx, "数据库备份路径", "路径"), QString());
    }
    // Remove the table folder again: the opening that restores the backup
    // folder skips it.
    QVERIFY(platform::writeIni(ini(fx), QStringLiteral("发货清单项目"), QStringLiteral("表格路径"), QString()));
    {
        appshell::SettingsWindow window;
        // The default is compared exactly, trailing slash included.
        QCOMPARE(readKey(fx, "数据库备份路径", "路径"), fx.folder() + QStringLiteral("/dbbak/"));
        QCOMPARE(readKey(fx, "发货清单项目", "表格路径"), QString());
    }
}

// A table folder typed and saved on the business page must stay through three later openings. The
// openings are expected to fill that default only while the key is empty.
void TestSettings::userTableFolderSurvives()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The path holds Chinese letters that GBK can encode, so its save is expected to succeed.
    const QString mine = QStringLiteral("/srv/清单表格/");
    {
        appshell::SettingsWindow window;
        window.show();
        QVERIFY(type(&window, QStringLiteral("编辑框_业务_表格路径"), mine));
        QVERIFY(click(&window, QStringLiteral("按钮_业务_保存")));
    }
    for (int opening = 0; opening < 3; ++opening) {
        appshell::SettingsWindow window;
        QCOMPARE(text(&window, QStringLiteral("编辑框_业务_表格路径")), mine);
    }
    QCOMPARE(readKey(fx, "发货清单项目", "表格路径"), mine);
}

// Writes a distinct value into every key that ProgramSettingsPage lists and expects each key's box
// to show it. Each value carries its index i, so a box showing another key's value fails.
void TestSettings::loadsEveryKey()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QFile::remove(ini(fx));
    const auto *keys = appshell::ProgramSettingsPage::settingKeys();
    const int count = appshell::ProgramSettingsPage::settingKeyCount();
    // The 23 keys match the save rows of savesWriteTheirKeysInGbk_data, which together cover
    // indexes 0 to 22.
    QCOMPARE(count, 23);
    for (int i = 0; i < count; ++i)
        QVERIFY(platform::writeIni(ini(fx), QString::fromUtf8(keys[i].section), QString::fromUtf8(keys[i].key),
                                   QStringLiteral("值%1甲&乙").arg(i)));
    appshell::SettingsWindow window;
    for (int i = 0; i < count; ++i)
        QCOMPARE(text(&window, QString::fromUtf8(keys[i].editName)), QStringLiteral("值%1甲&乙").arg(i));
    // Key 1, the backup path, also fills the backup page's own box. With i = 1 the value is
    // "值1甲&乙".
    QCOMPARE(text(&window, QStringLiteral("编辑框_数据备份_备份路径")), QStringLiteral("值1甲&乙"));
}

// Each row names one save button and the inclusive range of key indexes its page writes: 0–1,
// 2–10, 11–17 and 18–22. The four ranges do not overlap.
void TestSettings::savesWriteTheirKeysInGbk_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("first");   // key indexes from 0
    QTest::addColumn<int>("last");
    QTest::newRow("标题路径") << QStringLiteral("按钮_主窗口设置_保存") << 0 << 1;
    QTest::newRow("业务") << QStringLiteral("按钮_业务_保存") << 2 << 10;
    QTest::newRow("调度") << QStringLiteral("按钮_调度_保存") << 11 << 17;
    QTest::newRow("后勤") << QStringLiteral("按钮_后勤_保存") << 18 << 22;
}

// All 23 boxes get values before a single save is clicked. Only the button's range may then appear
// in the file, and only as GBK.
void TestSettings::savesWriteTheirKeysInGbk()
{
    QFETCH(QString, button);
    QFETCH(int, first);
    QFETCH(int, last);

    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // With the file removed, `before` holds only what this opening writes, so the later inequality
    // shows that the save added something.
    QFile::remove(ini(fx));
    const auto *keys = appshell::ProgramSettingsPage::settingKeys();
    const int count = appshell::ProgramSettingsPage::settingKeyCount();

    appshell::SettingsWindow window;
    window.show();
    // The index makes each value unique, so a value found in the file belongs to exactly one key.
    auto valueFor = [](int i) { return QStringLiteral("项目%1&货运站&第二项").arg(i); };
    for (int i = 0; i < count; ++i)
        QVERIFY(type(&window, QString::fromUtf8(keys[i].editName), valueFor(i)));
    const QByteArray before = fileBytes(ini(fx));
    fx.dialogs().clear();
    QVERIFY(click(&window, button));

    const QByteArray bytes = fileBytes(ini(fx));
    for (int i = 0; i < count; ++i) {
        const QString section = QString::fromUtf8(keys[i].section);
        const QString key = QString::fromUtf8(keys[i].key);
        const QString value = valueFor(i);
        // The key=value line is searched for as GBK bytes, so a match means the save encoded the
        // text as GBK.
        const QByteArray line = platform::toGbk(key + QLatin1Char('=') + value);
        if (i >= first && i <= last) {
            QVERIFY2(bytes.contains(platform::toGbk(QLatin1Char('[') + section + QLatin1Char(']'))), keys[i].section);
            QVERIFY2(bytes.contains(line), keys[i].key);
            // The Chinese characters have different bytes in UTF-8 and in GBK, so the UTF-8 form
            // must be absent.
            QVERIFY2(!bytes.contains(value.toUtf8()), "the value is in UTF-8, not GBK");
            // readIni must give back the exact text, which shows that the reader decodes what the
            // save wrote.
            QCOMPARE(platform::readIni(ini(fx), section, key), value);
        } else {
            // A value outside this button's range must not appear, so each save writes only its
            // own page's keys.
            QVERIFY2(!bytes.contains(platform::toGbk(value)), keys[i].key);
        }
    }
    // Fails a save that writes nothing even though all of its values are new.
    QVERIFY(bytes != before);
    // Only the title page's save speaks.
    if (first == 0)
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("主窗口标题写入配置文件成功!")});
    else
        QVERIFY(fx.dialogs().messages().isEmpty());
}

// The title save reports success. When program.ini cannot be written, it reports a failure whose
// text continues past the fixed first line.
void TestSettings::mainTitleSaveMessages()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    QVERIFY(type(&window, QStringLiteral("编辑框_标题路径_主窗口标题"), QStringLiteral("货运中心")));
    QVERIFY(click(&window, QStringLiteral("按钮_主窗口设置_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("主窗口标题写入配置文件成功!"));
    QCOMPARE(readKey(fx, "主窗口标题", "主窗口标题设置"), QStringLiteral("货运中心"));

    // A program.ini that cannot be written: a folder stands in its place.
    QVERIFY(QFile::remove(ini(fx)));
    // A directory at the ini's path makes every write to it fail, without changing any
    // permissions.
    QVERIFY(QDir().mkpath(ini(fx)));
    QVERIFY(click(&window, QStringLiteral("按钮_主窗口设置_保存")));
    QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("主窗口标题写入配置文件失败!\n")),
             qPrintable(fx.dialogs().lastText()));
    // Only the presence of more text after the first line is checked, not what that text says.
    QVERIFY(fx.dialogs().lastText().size() > QStringLiteral("主窗口标题写入配置文件失败!\n").size());
}

// Each row types one character GBK cannot hold into the box at key index `bad` within first..last.
// The refusal must name that box, in double quotes, as boxName, and must show the character.
void TestSettings::nonGbkSettingRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("first");   // key indexes from 0 of the page
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("bad");     // the box that gets the character
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("boxName");
    QTest::newRow("emoji in the title") << QStringLiteral("按钮_主窗口设置_保存") << 0 << 1 << 0
                                        << QStringLiteral("😀") << QStringLiteral("主窗口标题设置");
    // The character lies outside the Basic Multilingual Plane, so it takes two UTF-16 units, and
    // contains() requires both of them in order in the message.
    QTest::newRow("backup path, second box of its page")
        << QStringLiteral("按钮_主窗口设置_保存") << 0 << 1 << 1 << QStringLiteral("𠀋")
        << QStringLiteral("数据库备份路径设置");
    QTest::newRow("Thai letter in a business list") << QStringLiteral("按钮_业务_保存") << 2 << 10 << 6
                                                    << QStringLiteral("ก") << QStringLiteral("司机姓名");
    QTest::newRow("emoji in a fleet list") << QStringLiteral("按钮_调度_保存") << 11 << 17 << 17
                                           << QStringLiteral("🚚") << QStringLiteral("结款方式");
    // Index 20 falls inside the 后勤 range of 18–22.
    QTest::newRow("emoji in a several-line box") << QStringLiteral("按钮_后勤_保存") << 18 << 22 << 20
                                                 << QStringLiteral("🍚") << QStringLiteral("餐饮物品名称");
}

void TestSettings::nonGbkSettingRefused()
{
    QFETCH(QString, button);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, bad);
    QFETCH(QString, character);
    QFETCH(QString, boxName);

    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const auto *keys = appshell::ProgramSettingsPage::settingKeys();
    appshell::SettingsWindow window;
    window.show();
    for (int i = first; i <= last; ++i) {
        // The other boxes get "新值" plus their index, so the file would change if the save wrote
        // any key of the page.
        const QString text = i == bad ? QStringLiteral("货运%1站").arg(character) : QStringLiteral("新值%1").arg(i);
        QVERIFY(type(&window, QString::fromUtf8(keys[i].editName), text));
    }
    const QByteArray before = fileBytes(ini(fx));
    fx.dialogs().clear();
    QVERIFY(click(&window, button));

    // Nothing of the page is written, and no success is shown.
    QCOMPARE(fileBytes(ini(fx)), before);
    // Exactly one message is expected: the refusal alone, with no success message after it.
    QCOMPARE(fx.dialogs().messages().size(), 1);
    const QString message = fx.dialogs().lastText();
    QVERIFY2(message.contains(QLatin1Char('"') + boxName + QLatin1Char('"')), qPrintable(message));
    QVERIFY2(message.contains(character), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("成功")), qPrintable(message));

    // Without the character the same save goes through.
    QVERIFY(type(&window, QString::fromUtf8(keys[bad].editName), QStringLiteral("货运站")));
    // The retry with the character removed goes through, which shows that the character alone
    // caused the refusal.
    QVERIFY(click(&window, button));
    QCOMPARE(readKey(fx, keys[bad].section, keys[bad].key), QStringLiteral("货运站"));
}

// Each row gives the tree item's flat index, its text, and the inner tab it must select. Items 0
// and 1 both select page 0.
void TestSettings::treeChoosesInnerPage_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::newRow("主窗口标题") << 0 << QStringLiteral("主窗口标题") << 0;
    QTest::newRow("固定信息预设") << 1 << QStringLiteral("固定信息预设") << 0;
    QTest::newRow("单号起始数值") << 2 << QStringLiteral("单号起始数值") << 1;
    QTest::newRow("业务相关") << 3 << QStringLiteral("业务相关") << 2;
    QTest::newRow("调度信息") << 4 << QStringLiteral("调度信息") << 3;
    QTest::newRow("后勤") << 5 << QStringLiteral("后勤") << 4;
}

void TestSettings::treeChoosesInnerPage()
{
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(int, page);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, tree, &window, "树型框_程序设置_设置列表");
    TS_FIND(QTabWidget, inner, &window, "选择夹_程序设置_设置项目");
    // The tab is first set away from the expected page (1 when page 4 is expected, otherwise 4),
    // so the final check passes only if the click moved it.
    inner->setCurrentIndex(page == 4 ? 1 : 4);
    QTreeWidgetItem *chosen = treeItemAt(tree, item);
    QVERIFY(chosen != nullptr);
    QCOMPARE(chosen->text(0), text);
    // Items from index 2 on are expected to be children of 固定信息预设.
    if (item >= 2)
        QCOMPARE(chosen->parent()->text(0), QStringLiteral("固定信息预设"));
    // Scrolling first makes visualItemRect return an on-screen rectangle, so the click at its
    // center lands on the item.
    tree->scrollToItem(chosen);
    const QRect rect = tree->visualItemRect(chosen);
    // The click goes to the viewport because an item view receives its mouse events there.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(tree->currentItem(), chosen);
    QCOMPARE(inner->currentIndex(), page);
}

// With a 512×396 window and opening 2 prepared, the frame, tree and tab heights must reach at
// least 372, 367 and 370.
void TestSettings::openingsSetFrameHeights()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.resize(512, 396);
    // The outer tab and prepareOpening are set before show, so the window is laid out for opening
    // 2 when it first appears.
    window.pageTabs()->setCurrentIndex(2);
    window.prepareOpening(2);
    window.show();
    // The heights are read only after the window is exposed, once layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(find<QWidget>(&window, QStringLiteral("外形框_程序设置_底框"))->height() >= 372);
    QVERIFY(find<QWidget>(&window, QStringLiteral("树型框_程序设置_设置列表"))->height() >= 367);
    QVERIFY(find<QWidget>(&window, QStringLiteral("选择夹_程序设置_设置项目"))->height() >= 370);
    // The tab control fills the window.
    QCOMPARE(window.pageTabs()->geometry(), QRect(0, 0, window.width(), window.height()));
    // After a resize the tabs must match the new size at once, with no event wait.
    window.resize(600, 450);
    QCOMPARE(window.pageTabs()->geometry(), QRect(0, 0, 600, 450));
}

void TestSettings::serialStartValuesShownAndSaved()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The table is emptied and one known row is inserted, so the boxes' starting values are fixed.
    QVERIFY(execute(fx, QStringLiteral("delete from 单号起始值")));
    QVERIFY(execute(fx, QStringLiteral("insert into 单号起始值 (业务单号, 检货号, 发货清单号, 调度单号) values (?, ?, ?, ?)"),
                    {QStringLiteral("YW0000001"), QStringLiteral("JH0000001"), QStringLiteral("FH0000001"),
                     QStringLiteral("DD0000001")}));
    // Only the size of this snapshot is used later, to show that 开单次数 had a readable first row.
    const QStringList countsBefore = firstRow(fx, QStringLiteral("开单次数"), 4);

    appshell::SettingsWindow window;
    window.show();
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_业务单号")), QStringLiteral("YW0000001"));
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_检货单号")), QStringLiteral("JH0000001"));
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_发货清单号")), QStringLiteral("FH0000001"));
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_调度单号")), QStringLiteral("DD0000001"));

    // Nine characters at most.
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_业务单号"), QStringLiteral("YW2026000123")));
    // Twelve characters were typed, and the box keeps only the first nine, "YW2026000".
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_业务单号")), QStringLiteral("YW2026000"));
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_检货单号"), QStringLiteral("JH2026000")));
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_发货清单号"), QStringLiteral("FH2026000")));
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_调度单号"), QStringLiteral("DD2026000")));
    QVERIFY(click(&window, QStringLiteral("按钮_单号起始值_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功.")});

    int rows = 0;
    // mid(1) skips column 0, and the four start values sit in columns 1 to 4. A row count of 1
    // shows that the save updated the single row instead of adding a second one.
    QCOMPARE(firstRow(fx, QStringLiteral("单号起始值"), 5, &rows).mid(1),
             (QStringList{QStringLiteral("YW2026000"), QStringLiteral("JH2026000"), QStringLiteral("FH2026000"),
                          QStringLiteral("DD2026000")}));
    QCOMPARE(rows, 1);
    // The numbers in use take on the same start values.
    QCOMPARE(firstRow(fx, QStringLiteral("累加单号值"), 4),
             (QStringList{QStringLiteral("YW2026000"), QStringLiteral("JH2026000"), QStringLiteral("FH2026000"),
                          QStringLiteral("DD2026000")}));
    // The counts continue from the start values' own last digits, so the
    // numbers go on forward from them.
    QCOMPARE(countsBefore.size(), 4);
    // Each start value here is two letters plus the seven digits 2026000, and each count is
    // expected to be exactly those seven digits.
    QCOMPARE(firstRow(fx, QStringLiteral("开单次数"), 4),
             (QStringList{QStringLiteral("2026000"), QStringLiteral("2026000"), QStringLiteral("2026000"),
                          QStringLiteral("2026000")}));
}

// With 单号起始值 empty, the business box starts empty and the save must insert exactly one row.
void TestSettings::serialStartValuesIntoEmptyTable()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(execute(fx, QStringLiteral("delete from 单号起始值")));
    appshell::SettingsWindow window;
    window.show();
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_业务单号")), QString());
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_业务单号"), QStringLiteral("A00000001")));
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_检货单号"), QStringLiteral("B00000001")));
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_发货清单号"), QStringLiteral("C00000001")));
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_调度单号"), QStringLiteral("D00000001")));
    QVERIFY(click(&window, QStringLiteral("按钮_单号起始值_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功."));
    int rows = 0;
    const QStringList saved = firstRow(fx, QStringLiteral("单号起始值"), 5, &rows);
    QCOMPARE(rows, 1);
    // value() returns an empty string past the end, so a short row fails the comparison instead of
    // crashing.
    QCOMPARE(saved.value(1), QStringLiteral("A00000001"));
    QCOMPARE(saved.value(4), QStringLiteral("D00000001"));
}

// With the fixture's tables untouched, the four boxes must equal the first row of 累加单号值, in the
// same order.
void TestSettings::startPageShowsTheNumbersInUse()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QStringList inUse = firstRow(fx, QStringLiteral("累加单号值"), 4);
    QCOMPARE(inUse.size(), 4);
    appshell::SettingsWindow window;
    window.show();
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_业务单号")), inUse.at(0));
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_检货单号")), inUse.at(1));
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_发货清单号")), inUse.at(2));
    QCOMPARE(text(&window, QStringLiteral("编辑框_单号起始值_调度单号")), inUse.at(3));
}

// A blank value gives the "不能为空" message. A wrong length ("JH26" has four characters), a space or
// another sign gives the "无效" message, which repeats the value and the rule of nine digits or
// letters.
void TestSettings::malformedStartValueRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank order number") << QStringLiteral("业务单号") << QString()
                                        << QStringLiteral("业务单号的起始值不能为空!");
    QTest::newRow("blank dispatch number") << QStringLiteral("调度单号") << QString()
                                           << QStringLiteral("调度单号的起始值不能为空!");
    QTest::newRow("too short") << QStringLiteral("检货单号") << QStringLiteral("JH26")
                               << QStringLiteral("检货单号的起始值无效: JH26\n单号须是9位数字或英文字母.");
    QTest::newRow("blanks inside") << QStringLiteral("发货清单号") << QStringLiteral("FH 260000")
                                   << QStringLiteral("发货清单号的起始值无效: FH 260000\n单号须是9位数字或英文字母.");
    QTest::newRow("other signs") << QStringLiteral("业务单号") << QStringLiteral("YW-260000")
                                 << QStringLiteral("业务单号的起始值无效: YW-260000\n单号须是9位数字或英文字母.");
}

void TestSettings::malformedStartValueRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QStringList startBefore = firstRow(fx, QStringLiteral("单号起始值"), 5);
    const QStringList numbersBefore = firstRow(fx, QStringLiteral("累加单号值"), 4);
    const QStringList countsBefore = firstRow(fx, QStringLiteral("开单次数"), 4);
    appshell::SettingsWindow window;
    window.show();
    for (const char *name : {"业务单号", "检货单号", "发货清单号", "调度单号"})
        QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_") + QString::fromUtf8(name), QStringLiteral("XX2700000")));
    auto *edit = find<QLineEdit>(&window, QStringLiteral("编辑框_单号起始值_") + box);
    QVERIFY(edit);
    // setText puts the value in the box directly, without the type helper, which also allows an
    // empty value.
    edit->setText(value);
    QVERIFY(click(&window, QStringLiteral("按钮_单号起始值_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // Focus must move to the bad box. The check also passes when the window is not active, since
    // focus may not be given then.
    QVERIFY(edit->hasFocus() || !window.isActiveWindow());
    // Nothing was written.
    QCOMPARE(firstRow(fx, QStringLiteral("单号起始值"), 5), startBefore);
    QCOMPARE(firstRow(fx, QStringLiteral("累加单号值"), 4), numbersBefore);
    QCOMPARE(firstRow(fx, QStringLiteral("开单次数"), 4), countsBefore);
}

// Each row names the table that will refuse writes and the start of the message the save must
// show.
void TestSettings::counterTableThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");   // its start
    QTest::newRow("累加单号值") << QStringLiteral("累加单号值")
                               << QStringLiteral("在打开累加单号值表时出现意外错误!请联系管理员解决此问题!");
    QTest::newRow("开单次数") << QStringLiteral("开单次数") << QStringLiteral("保存失败!");
}

// A counter table that refuses the write is named when it is the numbers'
// table, and nothing of the page is stored.
void TestSettings::counterTableThatCannotBeWritten()
{
    QFETCH(QString, table);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // SQLite triggers that abort before both update and insert make the table refuse the write
    // whichever statement the save uses.
    for (const char *when : {"update", "insert"}) {
        QVERIFY(execute(fx, QStringLiteral("create trigger refuse_%1 before %1 on %2 begin "
                                           "select raise(abort, 'refused'); end")
                                .arg(QString::fromLatin1(when), table)));
    }
    const QStringList startBefore = firstRow(fx, QStringLiteral("单号起始值"), 5);
    const QStringList numbersBefore = firstRow(fx, QStringLiteral("累加单号值"), 4);
    appshell::SettingsWindow window;
    window.show();
    QVERIFY(type(&window, QStringLiteral("编辑框_单号起始值_业务单号"), QStringLiteral("YW2799005")));
    QVERIFY(click(&window, QStringLiteral("按钮_单号起始值_保存")));
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QVERIFY2(fx.dialogs().lastText().startsWith(message), qPrintable(fx.dialogs().lastText()));
    // Even when 开单次数 is the table that fails, the start values and the numbers in use stay as they
    // were.
    QCOMPARE(firstRow(fx, QStringLiteral("单号起始值"), 5), startBefore);
    QCOMPARE(firstRow(fx, QStringLiteral("累加单号值"), 4), numbersBefore);
}

void TestSettings::staleStartPageSetsNothingBack_data()
{
    QTest::addColumn<QString>("typed");   // typed into 业务单号 on the stale page; empty: nothing
    // An empty `typed` means the stale page is saved exactly as it was shown.
    QTest::newRow("saved unchanged") << QString();
    QTest::newRow("another value changed") << QStringLiteral("YW2900000");
}

// Two desks on one folder: the first opened its start page before the
// second saved a new start value. Its save stores nothing and says that
// another desk changed the values; the page then shows them as stored, and
// saved unchanged from there it sets nothing back.
void TestSettings::staleStartPageSetsNothingBack()
{
    QFETCH(QString, typed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The start values end in 005 and the numbers in use end in 009, so each check can tell which
    // table a box or row came from.
    QVERIFY(execute(fx, QStringLiteral("update 单号起始值 set 业务单号 = 'YW2700005', 检货号 = 'JH2700005', "
                                       "发货清单号 = 'FH2700005', 调度单号 = 'DD2700005'")));
    QVERIFY(execute(fx, QStringLiteral("update 累加单号值 set 业务单号 = 'YW2700009', 检货号 = 'JH2700009', "
                                       "发货清单号 = 'FH2700009', 调度单号 = 'DD2700009'")));
    appshell::SettingsWindow stale;
    stale.show();
    // The stale window reads its values now, before the other window's save.
    QCOMPARE(text(&stale, QStringLiteral("编辑框_单号起始值_检货单号")), QStringLiteral("JH2700005"));

    {
        // The second window is destroyed before the stale one saves. Its save sets 检货单号 to
        // JH2800000.
        appshell::SettingsWindow other;
        other.show();
        QVERIFY(type(&other, QStringLiteral("编辑框_单号起始值_检货单号"), QStringLiteral("JH2800000")));
        QVERIFY(click(&other, QStringLiteral("按钮_单号起始值_保存")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功.")});
        fx.dialogs().clear();
    }
    // Index 1 of 累加单号值 is the 检货号 column; the other window's save reached it as well.
    QCOMPARE(firstRow(fx, QStringLiteral("累加单号值"), 4).value(1), QStringLiteral("JH2800000"));

    if (!typed.isEmpty())
        QVERIFY(type(&stale, QStringLiteral("编辑框_单号起始值_业务单号"), typed));
    QVERIFY(click(&stale, QStringLiteral("按钮_单号起始值_保存")));
    QCOMPARE(fx.dialogs().messages().size(), 1);
    // The single message must say that the values were changed elsewhere (另一处修改).
    QVERIFY2(fx.dialogs().lastText().contains(QStringLiteral("另一处修改")), qPrintable(fx.dialogs().lastText()));
    const QStringList start = {QStringLiteral("YW2700005"), QStringLiteral("JH2800000"), QStringLiteral("FH2700005"),
                               QStringLiteral("DD2700005")};
    const QStringList counters = {QStringLiteral("YW2700009"), QStringLiteral("JH2800000"), QStringLiteral("FH2700009"),
                                  QStringLiteral("DD2700009")};
    // The tables keep JH2800000 from the other window, and the stale page's own values, including
    // YW2900000 when typed, are not stored.
    QCOMPARE(firstRow(fx, QStringLiteral("单号起始值"), 5).mid(1), start);
    QCOMPARE(firstRow(fx, QStringLiteral("累加单号值"), 4), counters);
    // Shown as stored now.
    QCOMPARE(text(&stale, QStringLiteral("编辑框_单号起始值_业务单号")), QStringLiteral("YW2700005"));
    QCOMPARE(text(&stale, QStringLiteral("编辑框_单号起始值_检货单号")), QStringLiteral("JH2800000"));

    // Saved unchanged from there: nothing is set back.
    fx.dialogs().clear();
    // Now that the page shows the stored values, saving it unchanged succeeds and leaves both
    // tables exactly as they were.
    QVERIFY(click(&stale, QStringLiteral("按钮_单号起始值_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功.")});
    QCOMPARE(firstRow(fx, QStringLiteral("单号起始值"), 5).mid(1), start);
    QCOMPARE(firstRow(fx, QStringLiteral("累加单号值"), 4), counters);
}

// QTEST_MAIN provides main, which creates the application object and runs the private slots in
// order. The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
