/*
 * Provides the settings page whose tree switches an inner tab widget and whose edit boxes are
 * loaded from and saved to program.ini, plus the four serial-number start values kept in the 单号起始值
 * table of system.mdb. The key table ties each INI section/key to an edit box found by objectName,
 * and each save button writes one fixed index range of it after checking every box in that range
 * for characters GBK cannot hold. The start values shown by ShowSerialStartValues are remembered
 * so that SaveSerialStartValues can refuse a save when the stored row changed meanwhile, and so
 * that it passes on which of the four values were typed differently. The start values and their
 * counters are written in one transaction.
 */
#include "appshell/administration/programsettingspage.h"

#include "appshell/dbaccess.h"
#include "appshell/formcontrols.h"
#include "appshell/serialcounters.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "ui_programsettingspage.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

namespace appshell {

namespace {

// The order is load-bearing: the save handlers use the hard-coded inclusive ranges 0–1, 2–10,
// 11–17 and 18–22, and keysFitIni names indexes 0 and 1 specially, so inserting or reordering
// entries shifts which keys each button saves.
const ProgramSettingsPage::SettingKey kKeys[] = {
    {"主窗口标题", "主窗口标题设置", "编辑框_标题路径_主窗口标题"},
    {"数据库备份路径", "路径", "编辑框_标题路径_数据库备份路径"},
    {"业务单项目", "发货方式", "编辑框_业务_发货方式"},
    {"业务单项目", "发货类型", "编辑框_业务_发货类型"},
    {"业务单项目", "结算方式", "编辑框_业务_结算方式"},
    {"业务单项目", "重要提示", "编辑框_业务_重要提示"},
    {"发货清单项目", "司机姓名", "编辑框_业务_司机姓名"},
    {"发货清单项目", "表格路径", "编辑框_业务_表格路径"},
    {"客户投诉项目", "投诉类别", "编辑框_业务_投诉类别"},
    {"代理机构项目", "机构类型", "编辑框_业务_机构类型"},
    {"检货异常情况项目", "异常情况类型", "编辑框_业务_异常情况类型"},
    {"车辆信息项目", "车型", "编辑框_调度_车型"},
    {"车辆信息项目", "产权", "编辑框_调度_产权"},
    {"维修保养项目", "事件", "编辑框_调度_事件"},
    {"维修保养项目", "更换配件名称", "编辑框_调度_更换配件名称"},
    {"维修保养项目", "维修厂名称", "编辑框_调度_维修厂名称"},
    {"加油项目", "加油类型", "编辑框_调度_加油类型"},
    {"加油项目", "结款方式", "编辑框_调度_结款方式"},
    {"办公用品", "物品名称", "编辑框_后勤_物品名称"},
    {"房租水电通讯费", "费用名称", "编辑框_后勤_费用名称"},
    {"食堂用料及饮用水", "餐饮物品名称", "编辑框_后勤_餐饮物品名称"},
    {"电器设备", "设备名称", "编辑框_后勤_设备名称"},
    {"应酬招待", "招待项目", "编辑框_后勤_招待项目"},
};
// Derived from the array, so it is 23 and the bounds check in editBox follows any change to the
// table.
constexpr int kKeyCount = int(sizeof(kKeys) / sizeof(kKeys[0]));

// Tree items in order, with the inner page each one shows.
struct TreeItem {
    const char *text;
    int level;
    int page;
};
// Level 0 starts a top-level item and level 1 nests under the latest level-0 item;
// indexOfCurrentTreeItem counts items in this same depth-first order, so this table and the tree
// must stay alike. Both top-level items show page 0.
const TreeItem kTree[] = {
    {"主窗口标题", 0, 0}, {"固定信息预设", 0, 0}, {"单号起始数值", 1, 1},
    {"业务相关", 1, 2},   {"调度信息", 1, 3},     {"后勤", 1, 4},
};
constexpr int kTreeCount = int(sizeof(kTree) / sizeof(kTree[0]));

// The tables and many literals hold Chinese text, so every conversion goes through UTF-8.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

ProgramSettingsPage::ProgramSettingsPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ProgramSettingsPage>())
{
    ui->setupUi(this);

    QTreeWidget *tree = ui->树型框_程序设置_设置列表;
    QTreeWidgetItem *group = nullptr;
    for (const TreeItem &entry : kTree) {
        // A level-1 entry before any level-0 entry becomes a top-level item.
        QTreeWidgetItem *item = (entry.level == 0 || group == nullptr) ? new QTreeWidgetItem(tree)
                                                                        : new QTreeWidgetItem(group);
        if (entry.level == 0)
            group = item;
        item->setText(0, u(entry.text));
    }
    tree->expandAll();

    // Each of the four serial start boxes is held to 9, as measured by platform::setGbkLimit.
    for (QLineEdit *edit : {ui->编辑框_单号起始值_业务单号, ui->编辑框_单号起始值_检货单号,
                            ui->编辑框_单号起始值_发货清单号, ui->编辑框_单号起始值_调度单号})
        platform::setGbkLimit(edit, 9);

    connect(tree, &QTreeWidget::currentItemChanged, this, &ProgramSettingsPage::SelectSettingsPage);
    connect(ui->按钮_主窗口设置_保存, &QPushButton::clicked, this, &ProgramSettingsPage::SaveMainWindowSettings);
    connect(ui->按钮_业务_保存, &QPushButton::clicked, this, &ProgramSettingsPage::SaveBusinessSettings);
    connect(ui->按钮_调度_保存, &QPushButton::clicked, this, &ProgramSettingsPage::SaveFleetSettings);
    connect(ui->按钮_后勤_保存, &QPushButton::clicked, this, &ProgramSettingsPage::SaveBackOfficeSettings);
    connect(ui->按钮_单号起始值_保存, &QPushButton::clicked, this, &ProgramSettingsPage::SaveSerialStartValues);
}

ProgramSettingsPage::~ProgramSettingsPage() = default;

const ProgramSettingsPage::SettingKey *ProgramSettingsPage::settingKeys()
{
    return kKeys;
}

int ProgramSettingsPage::settingKeyCount()
{
    return kKeyCount;
}

QString ProgramSettingsPage::iniPath()
{
    return platform::programPath(QStringLiteral("program.ini"));
}

QTreeWidget *ProgramSettingsPage::settingsTree() const
{
    return ui->树型框_程序设置_设置列表;
}

QTabWidget *ProgramSettingsPage::innerPages() const
{
    return ui->选择夹_程序设置_设置项目;
}

QWidget *ProgramSettingsPage::editBox(int keyIndex) const
{
    // Out-of-range indexes yield null, so editText returns an empty string and setEditText does
    // nothing.
    if (keyIndex < 0 || keyIndex >= kKeyCount)
        return nullptr;
    // The lookup is by objectName: renaming a box in the form makes its key read as empty and
    // ignore loaded text, with no error.
    return findChild<QWidget *>(u(kKeys[keyIndex].editName));
}

QString ProgramSettingsPage::editText(int keyIndex) const
{
    QWidget *box = editBox(keyIndex);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *lines = qobject_cast<QPlainTextEdit *>(box))
        return lines->toPlainText();
    // Any widget that is neither a line box nor a plain-text box also reads as empty.
    return QString();
}

void ProgramSettingsPage::setEditText(int keyIndex, const QString &text)
{
    QWidget *box = editBox(keyIndex);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *lines = qobject_cast<QPlainTextEdit *>(box))
        lines->setPlainText(text);
}

// ---------------------------------------------------------------------------
// program.ini

void ProgramSettingsPage::LoadSettingsPage()
{
    const QString path = iniPath();
    // Each box is overwritten with what readIni returns for its key.
    for (int i = 0; i < kKeyCount; ++i)
        setEditText(i, platform::readIni(path, u(kKeys[i].section), u(kKeys[i].key)));
}

bool ProgramSettingsPage::keysFitIni(int from, int to)
{
    // The range is inclusive and the check stops at the first offending box, so only one character
    // is reported per save.
    for (int i = from; i <= to; ++i) {
        const QString bad = platform::firstNonGbkCharacter(editText(i));
        if (bad.isEmpty())
            continue;
        // The box is named as its label names it.
        const QString box = i == 0 ? QStringLiteral("主窗口标题设置")
                            : i == 1 ? QStringLiteral("数据库备份路径设置")
                                     : u(kKeys[i].key);
        platform::showMessage(QStringLiteral("\"%1\"中的字符\"%2\"无法写入配置文件,本页的设置没有保存.\n"
                                             "请去掉这个字符后再保存.")
                                  .arg(box, bad));
        if (QWidget *edit = editBox(i))
            edit->setFocus();
        return false;
    }
    return true;
}

void ProgramSettingsPage::saveKeys(int from, int to)
{
    // All boxes are checked before any key is written, so one bad character keeps the whole range
    // unwritten.
    if (!keysFitIni(from, to))
        return;
    const QString path = iniPath();
    // Keys written before a failed write stay written.
    for (int i = from; i <= to; ++i) {
        // Each key is written whole or not at all; the first that fails is
        // reported and the rest are not tried.
        if (!platform::writeIni(path, u(kKeys[i].section), u(kKeys[i].key), editText(i))) {
            platform::showMessage(QStringLiteral("写入配置文件失败!\n无法写入文件 %1.").arg(path));
            return;
        }
    }
}

void ProgramSettingsPage::SaveMainWindowSettings()
{
    if (!keysFitIni(0, 1))
        return;
    const QString path = iniPath();
    // The second key is tried only after the first succeeds.
    bool written = platform::writeIni(path, u(kKeys[0].section), u(kKeys[0].key), editText(0));
    if (written)
        written = platform::writeIni(path, u(kKeys[1].section), u(kKeys[1].key), editText(1));
    if (written) {
        platform::showMessage(QStringLiteral("主窗口标题写入配置文件成功!"));
        return;
    }
    const QFileInfo info(path);
    QString reason;
    // Something that exists at the path but is not a file, such as a folder, gets its own reason.
    if (info.exists() && !info.isFile())
        reason = QStringLiteral("%1 不是一个文件.").arg(path);
    else
        reason = QStringLiteral("无法写入文件 %1.").arg(path);
    platform::showMessage(QStringLiteral("主窗口标题写入配置文件失败!\n") + reason);
}

void ProgramSettingsPage::SaveBusinessSettings()
{
    // Nine keys, indexes 2 to 10.
    saveKeys(2, 10);
}

void ProgramSettingsPage::SaveFleetSettings()
{
    // Seven keys, indexes 11 to 17.
    saveKeys(11, 17);
}

void ProgramSettingsPage::SaveBackOfficeSettings()
{
    // Five keys, indexes 18 to 22.
    saveKeys(18, 22);
}

// ---------------------------------------------------------------------------
// Tree

int ProgramSettingsPage::indexOfCurrentTreeItem() const
{
    const QTreeWidget *tree = ui->树型框_程序设置_设置列表;
    const QTreeWidgetItem *current = tree->currentItem();
    if (current == nullptr)
        return -1;
    // Counts a top-level item, then each of its children: with kTree, 主窗口标题 is 0, 固定信息预设 1, 单号起始数值
    // 2, and so on up to 后勤 at 5. Only two levels are walked.
    int index = 0;
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        const QTreeWidgetItem *group = tree->topLevelItem(top);
        if (group == current)
            return index;
        ++index;
        for (int child = 0; child < group->childCount(); ++child) {
            if (group->child(child) == current)
                return index;
            ++index;
        }
    }
    return -1;
}

void ProgramSettingsPage::SelectSettingsPage()
{
    const int index = indexOfCurrentTreeItem();
    // No current item, or an index past kTree, leaves the inner page as it is.
    if (index < 0 || index >= kTreeCount)
        return;
    // For example, 调度信息 has index 4 and shows page 3.
    ui->选择夹_程序设置_设置项目->setCurrentIndex(kTree[index].page);
}

// ---------------------------------------------------------------------------
// Start values of the serial numbers

void ProgramSettingsPage::ShowSerialStartValues()
{
    // Cleared first, so a failed read leaves no shown values, and a later save then treats all
    // four as changed.
    m_shownStartValues.clear();
    QLineEdit *const boxes[4] = {ui->编辑框_单号起始值_业务单号, ui->编辑框_单号起始值_检货单号,
                                 ui->编辑框_单号起始值_发货清单号, ui->编辑框_单号起始值_调度单号};
    DbAccess db;
    // A failed opening or read is told (by DbAccess or the record set).
    const bool opened = db.open(数据库连接_起始单号, 记录集_起始单号, QStringLiteral("system.mdb"), QString(), 0,
                                QStringLiteral("select * from 单号起始值"), platform::OpenSql);
    // A connection that failed to open counts as an empty table.
    const int count = opened ? 记录集_起始单号.recordCount() : 0;
    if (count > 0 && 记录集_起始单号.first()) {
        // Fields 1 to 4 hold the four values; field 0 is not read.
        for (int i = 0; i < 4; ++i)
            m_shownStartValues << 记录集_起始单号.readText(i + 1);
        for (int i = 0; i < 4; ++i)
            boxes[i]->setText(m_shownStartValues.at(i));
    } else if (!opened || !记录集_起始单号.lastError().isEmpty()) {
        // The stored values could not be read: no values shown before stay
        // in the boxes as if they were the stored ones.
        for (QLineEdit *box : boxes)
            box->clear();
    }
    // The connection and record set are closed on every path.
    db.close(数据库连接_起始单号, 记录集_起始单号);
}

void ProgramSettingsPage::SaveSerialStartValues()
{
    QLineEdit *const boxes[4] = {ui->编辑框_单号起始值_业务单号, ui->编辑框_单号起始值_检货单号,
                                 ui->编辑框_单号起始值_发货清单号, ui->编辑框_单号起始值_调度单号};
    const char *const labels[4] = {"业务单号", "检货单号", "发货清单号", "调度单号"};
    QStringList values;
    // All four values are checked before the database is touched; the first bad one stops the save
    // and gets the focus.
    for (int i = 0; i < 4; ++i) {
        // " YW0000001" is YW0000001.
        const QString value = keyText(boxes[i]);
        // A start value becomes the next number the forms propose: an empty
        // or malformed one would be issued as it is.
        if (!isWellFormedSerialNumber(value)) {
            const QString label = QString::fromUtf8(labels[i]);
            platform::showMessage(value.isEmpty()
                                      ? label + QStringLiteral("的起始值不能为空!")
                                      : label + QStringLiteral("的起始值无效: ") + value
                                            + QStringLiteral("\n单号须是9位数字或英文字母."));
            boxes[i]->setFocus();
            return;
        }
        values << value;
    }

    platform::DbConnection &connection = 数据库连接_起始单号;
    platform::RecordSet &recordSet = 记录集_起始单号;
    DbAccess::connectPair(connection, recordSet, QStringLiteral("system.mdb"), OpenMessages::quiet());
    // The start values, the next numbers and the counts are written
    // together or not at all.
    bool saved = beginWriting(connection) && recordSet.open(QStringLiteral("单号起始值"), platform::OpenTable);
    // A start value left as the page showed it leaves its counter alone:
    // the counter has gone on from it since.
    QList<bool> changed = {true, true, true, true};
    // When the page showed no values, all four stay marked as changed.
    for (int i = 0; i < m_shownStartValues.size() && i < 4; ++i)
        changed[i] = m_shownStartValues.at(i) != values.at(i);
    bool storedElsewhere = false;
    if (saved) {
        const bool hadRow = recordSet.recordCount() > 0;
        // With no row, one is appended and the stored list stays empty.
        saved = hadRow ? recordSet.first() : recordSet.append();
        // What the page showed must still be what is stored: a page opened
        // before another desk saved new start values would set them back.
        QStringList stored;
        if (saved && hadRow) {
            for (int i = 0; i < 4; ++i)
                stored << recordSet.readText(i + 1);
        }
        // For example, if the page showed A…D and another desk has since stored E…H, the lists
        // differ and nothing is written; with no row, stored is empty and matches only when
        // nothing was shown.
        storedElsewhere = saved && stored != m_shownStartValues;
        saved = saved && !storedElsewhere;
        if (saved) {
            for (int i = 0; i < 4; ++i)
                recordSet.write(i + 1, values.at(i));
            saved = recordSet.update();
        }
    }
    // The error is taken before the record set is closed and reused for the counter writes.
    QString error = recordSet.lastError();
    if (error.isEmpty())
        error = connection.lastError();
    recordSet.close();

    QString failedTable;
    // Counters are written only after the row itself was updated, and only for the values flagged
    // in changed.
    bool countersWritten = saved && writeSerialStartNumbers(recordSet, values, &failedTable, changed);
    if (saved && !countersWritten) {
        // A counter failure replaces the earlier error text.
        error = recordSet.lastError();
        if (error.isEmpty())
            error = connection.lastError();
    }
    // Commit is tried only when the counters were written; rollback also discards the start-value
    // row.
    if (!countersWritten || !connection.commit()) {
        if (error.isEmpty())
            error = connection.lastError();
        connection.rollback();
        connection.close();
        if (storedElsewhere) {
            platform::showMessage(QStringLiteral("单号起始值在本页打开之后已被另一处修改,这次没有保存!\n"
                                                 "本页已显示现在的起始值,请核对后再保存."));
            // Reloads the boxes and m_shownStartValues from the stored row so the next save
            // compares against it.
            ShowSerialStartValues();
            return;
        }
        // failedTable picks which message is shown.
        if (failedTable == QStringLiteral("累加单号值"))
            platform::showMessage(QStringLiteral("在打开累加单号值表时出现意外错误!请联系管理员解决此问题!"));
        else
            platform::showMessage(QStringLiteral("保存失败!") + error);
        return;
    }
    connection.close();
    // Set only after a commit, so the next save compares against what is now stored.
    m_shownStartValues = values;
    // The running program numbers its next documents from the new values.
    applySerialStartNumbers(values, changed);
    platform::showMessage(QStringLiteral("保存成功."));
}

} // namespace appshell
