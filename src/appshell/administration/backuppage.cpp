/*
 * Wires the backup page's two buttons to the shared backup and restore functions, and turns the
 * ticked database boxes into the list of files to back up. chosenFiles pairs the seven boxes with
 * backupDatabaseFiles() by index, so the two lists must keep the same order.
 */
#include "appshell/administration/backuppage.h"

#include "appshell/administration/backup.h"
#include "ui_backuppage.h"

#include <QCheckBox>

namespace appshell {

BackupPage::BackupPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::BackupPage>())
{
    ui->setupUi(this);
    connect(ui->按钮_数据库备份_备份, &QPushButton::clicked, this, &BackupPage::BackupDatabases);
    connect(ui->按钮_数据库备份_恢复, &QPushButton::clicked, this, &BackupPage::RestoreDatabases);
}

BackupPage::~BackupPage() = default;

QLineEdit *BackupPage::backupFolderEdit() const
{
    return ui->编辑框_数据备份_备份路径;
}

QStringList BackupPage::chosenFiles() const
{
    const QCheckBox *const boxes[] = {ui->选择框_数据库备份_系统,         ui->选择框_数据库备份_主数据库,
                                      ui->选择框_数据库备份_业务综合信息, ui->选择框_数据库备份_调度信息,
                                      ui->选择框_数据库备份_人资后勤,     ui->选择框_数据库备份_市场,
                                      ui->选择框_数据库备份_经理信箱};
    const QStringList files = backupDatabaseFiles();
    QStringList chosen;
    // Each file i reads boxes[i], so backupDatabaseFiles() must list at most the seven boxes'
    // files; ticking boxes 1 and 3 yields files 0 and 2.
    for (int i = 0; i < files.size(); ++i) {
        if (boxes[i]->isChecked())
            chosen << files.at(i);
    }
    return chosen;
}

void BackupPage::BackupDatabases()
{
    appshell::BackupDatabases(chosenFiles(), ui->编辑框_数据备份_备份路径->text(), this);
}

void BackupPage::RestoreDatabases()
{
    appshell::RestoreDatabases(this);
}

} // namespace appshell
