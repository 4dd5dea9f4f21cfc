#pragma once
// The login window: the program's first window. Creating it refuses a
// second running copy, ends the run when system.mdb is missing or cannot be
// opened, and loads the serial counters; a successful login
// opens MainWindow and destroys this window; the third failure ends the
// program.
#include "platform/recordset.h"

#include <QWidget>
#include <memory>

namespace Ui {
class LoginWindow;
}

namespace appshell {

class LoginWindow : public QWidget {
    Q_OBJECT
public:
    // Runs InitLoginWindow; when that ends the program (a second copy
    // runs, system.mdb cannot be opened) the window is not to be shown.
    explicit LoginWindow(QWidget *parent = nullptr);
    ~LoginWindow() override;

    // Key code of Enter as the key handlers receive it.
    static constexpr int kEnterKey = 13;

    // The pair used by CheckLogin and LoadSerialCounters.
    platform::DbConnection 数据库连接_验证;
    platform::RecordSet 记录集_验证;

    // Handlers.
    void InitLoginWindow();
    void CheckLogin();
    void LoginOnEnter(int keyCode);
    void FocusPasswordOnEnter(int keyCode);
    void CancelLogin();

    // The picture the window's outline is cut from (pic/login.bmp).
    static QString loginPicturePath();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLoginPicture();
    // Before any database is opened: tells a program folder that the INI
    // files cannot hold, and takes up an interrupted restore or backup.
    // False when data/ could not be made a whole set: the run ends.
    bool CheckProgramFolderAtStart();
    // Connects the pair to data/system.mdb. A missing file, or one that
    // cannot be opened as the program's database, is told and ends the run:
    // nobody can log in without it. At the start, a file another desk or
    // program holds beyond the wait does not end it (the counters are then
    // unreadable and the login tries the file again).
    bool ConnectSystemDatabase(bool atStart = false);

    std::unique_ptr<Ui::LoginWindow> ui;
};

} // namespace appshell
