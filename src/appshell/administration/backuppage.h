#pragma once
// Page 数据库备份 of the settings window: the database files to back up,
// the backup folder, and the buttons that back up and restore.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class BackupPage;
}

namespace appshell {

class BackupPage : public QWidget {
    Q_OBJECT
public:
    explicit BackupPage(QWidget *parent = nullptr);
    ~BackupPage() override;

    // The backup-folder box (filled by the window when it opens).
    QLineEdit *backupFolderEdit() const;
    // The files of the ticked boxes, in box order.
    QStringList chosenFiles() const;

    // Handlers.
    void BackupDatabases();
    void RestoreDatabases();

private:
    std::unique_ptr<Ui::BackupPage> ui;
};

} // namespace appshell
