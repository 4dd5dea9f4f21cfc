#include "appshell/loginwindow.h"

#include "appshell/administration/restoreset.h"
#include "appshell/dbaccess.h"
#include "appshell/instanceguard.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/lockwait.h"
#include "platform/gbk.h"
#include "platform/passwordhash.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "ui_loginwindow.h"

#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>

namespace appshell {

namespace {

// Account and password boxes take at most 15 characters (GBK bytes).
constexpr int kLoginTextLimit = 15;

// Pure red marks the parts of the login picture that are cut away.
const QColor kCutAwayColour(255, 0, 0);

QPixmap picture(const QString &fileName)
{
    return QPixmap(platform::programPath(QStringLiteral("pic/") + fileName));
}

// The password box shows a "*" for each character typed. Told by the box's
// own style rather than a style sheet, which would set the sheet machinery
// going for the whole program before its first window shows.
class PasswordStars : public QProxyStyle {
public:
    PasswordStars() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

LoginWindow::LoginWindow(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::LoginWindow>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(320, 170);
    platform::setGbkLimit(ui->编辑框_登陆_用户名, kLoginTextLimit);
    platform::setGbkLimit(ui->编辑框_登陆_密码, kLoginTextLimit);
    auto *stars = new PasswordStars;
    stars->setParent(ui->编辑框_登陆_密码);
    ui->编辑框_登陆_密码->setStyle(stars);
    // The title in bold white on the picture.
    QLabel *title = ui->透明标签_登陆_标题;
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titleColours);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    ui->图形按钮1->setIcon(QIcon(picture(QStringLiteral("login_user.png"))));
    ui->图形按钮2->setIcon(QIcon(picture(QStringLiteral("login_password.png"))));

    ui->编辑框_登陆_用户名->installEventFilter(this);
    ui->编辑框_登陆_密码->installEventFilter(this);
    connect(ui->按钮_登陆_登陆确定, &QPushButton::clicked, this, &LoginWindow::CheckLogin);
    connect(ui->按钮_登陆_取消, &QPushButton::clicked, this, &LoginWindow::CancelLogin);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    InitLoginWindow();
}

LoginWindow::~LoginWindow() = default;

QString LoginWindow::loginPicturePath()
{
    return platform::programPath(QStringLiteral("pic/login.bmp"));
}

void LoginWindow::applyLoginPicture()
{
    const QPixmap loginPicture(loginPicturePath());
    if (loginPicture.isNull())
        return;
    setMask(loginPicture.createMaskFromColor(kCutAwayColour, Qt::MaskInColor));
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(loginPicture));
    setPalette(pal);
    setAutoFillBackground(true);
}

void LoginWindow::InitLoginWindow()
{
    InstanceGuard guard;
    if (guard.check()) {
        platform::showMessage(QStringLiteral("程序已经运行!"));
        guard.beforeFree();
        platform::endProgram(0);
        return;
    }
    // The program's one style (the start sets it before the first window;
    // set here too where a login window is made without the start).
    if (!QApplication::style() || QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) {
        if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(style);
    }
    applyLoginPicture();
    state().LoginFailures = 0;
    ui->编辑框_登陆_用户名->setFocus();
    if (!CheckProgramFolderAtStart()) {
        guard.beforeFree();
        platform::endProgram(0);
        return;
    }
    // Without system.mdb nobody can log in: the run ends here, with the
    // message the login would give, rather than after a first message that
    // the numbers are to be typed by hand and a login that cannot succeed.
    // A file another desk or program holds beyond the wait is there all
    // the same: the counters are told unreadable (numbers are typed by
    // hand) and the login tries the file again.
    if (!ConnectSystemDatabase(true)) {
        guard.beforeFree();
        return;
    }
    数据库连接_验证.close();
    LoadSerialCounters(数据库连接_验证, 记录集_验证);
    guard.beforeFree();
}

bool LoginWindow::ConnectSystemDatabase(bool atStart)
{
    const QString folder = platform::programFolder();
    const QString path = platform::dataPath(QStringLiteral("system.mdb"));
    if (!QFileInfo::exists(path)) {
        platform::showMessage(folder + QStringLiteral("/data/system.mdb失踪!\n请检查系统的完整性!本次运行将取消."));
        platform::endProgram(0);
        return false;
    }
    if (DbAccess::connectPair(数据库连接_验证, 记录集_验证, QStringLiteral("system.mdb"), OpenMessages::quiet()))
        return true;
    if (atStart && platform::lockWaitRanOut())
        return true;
    // What kept the file from opening (another program holding it, a file
    // that is not the program's database ...) follows on the next line.
    platform::showMessage(folder + QStringLiteral("/data/system.mdb打开失败!\n"
                                                  "请系统管理员检查原因.本次运行将取消.\n")
                          + 数据库连接_验证.lastError());
    platform::endProgram(0);
    return false;
}

bool LoginWindow::CheckProgramFolderAtStart()
{
    // The INI files hold GBK texts, and the program writes its own folder
    // into them (the default backup and table folders, the backup record).
    const QString folder = platform::programFolder();
    const QString bad = platform::firstNonGbkCharacter(folder);
    if (!bad.isEmpty())
        platform::showMessage(QStringLiteral("程序文件夹\"%1\"中的字符\"%2\"无法写入配置文件,"
                                             "默认的数据库备份路径和发货清单表格路径无法保存,也不能进行数据库备份.\n"
                                             "请把程序放到路径中不含这个字符的文件夹中.")
                                  .arg(QDir::toNativeSeparators(folder), bad));
    // A restore or backup that a kill or a power cut ended is taken up
    // before any database is opened.
    const LeftoverReport leftovers = FinishInterruptedBackupWork();
    if (!leftovers.message.isEmpty())
        platform::showMessage(leftovers.message);
    return leftovers.whole;
}

void LoginWindow::CheckLogin()
{
    if (!ConnectSystemDatabase())
        return;

    // The rows of the typed account (an account stored as anything but
    // text never equals it); the first whose stored hash verifies the typed
    // password logs in. A hash naming costs beyond what the program writes
    // is refused before any hashing, so a login always ends.
    const QString account = ui->编辑框_登陆_用户名->text();
    const QString password = ui->编辑框_登陆_密码->text();
    bool found = false;
    bool hashChecked = false;
    if (记录集_验证.open(QStringLiteral("select * from 操作员 where 登陆帐号 = ?"), platform::OpenSql,
                        {account})
        && 记录集_验证.recordCount() > 0) {
        for (bool more = 记录集_验证.first(); more && !记录集_验证.isEof(); more = 记录集_验证.next()) {
            const QString stored = 记录集_验证.readText(2);
            hashChecked = hashChecked || platform::isPasswordHash(stored);
            if (platform::verifyPassword(stored, password)) {
                found = true;
                break;
            }
        }
    }
    // An unknown account (or one without a usable hash) is refused after
    // the same work as a wrong password, so the time tells nothing.
    if (!found && !hashChecked)
        platform::verifyAgainstDummyHash(password);

    ProgramState &s = state();
    if (!found) {
        ++s.LoginFailures;
        记录集_验证.close();
        数据库连接_验证.close();
        if (s.LoginFailures >= 3) {
            platform::endProgram(0);
            return;
        }
        platform::showMessage(QStringLiteral("用户名或密码错误!请仔细检查后再次登陆."),
                              QStringLiteral("第%1次错误").arg(s.LoginFailures));
        return;
    }

    s.OperatorSession.登陆帐号 = 记录集_验证.readText(0);
    s.OperatorSession.帐号位置 = 记录集_验证.position();
    s.OperatorSession.姓名 = 记录集_验证.readText(1);
    s.OperatorSession.级别 = 记录集_验证.readText(3);
    s.OperatorSession.权限 = 记录集_验证.readText(4);
    s.OperatorSession.部门 = 记录集_验证.readText(5);
    记录集_验证.write(6, platform::now());
    记录集_验证.write(7, 记录集_验证.readInt(7) + 1);
    记录集_验证.update();

    auto *mainWindow = new MainWindow;
    mainWindow->show();

    记录集_验证.close();
    数据库连接_验证.close();
    // The window goes once this handler has returned.
    hide();
    deleteLater();
}

void LoginWindow::LoginOnEnter(int keyCode)
{
    if (keyCode == kEnterKey)
        CheckLogin();
}

void LoginWindow::FocusPasswordOnEnter(int keyCode)
{
    if (keyCode == kEnterKey)
        ui->编辑框_登陆_密码->setFocus();
}

void LoginWindow::CancelLogin()
{
    platform::endProgram(0);
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
        const int keyCode = enter ? kEnterKey : keyEvent->key();
        if (watched == ui->编辑框_登陆_用户名)
            FocusPasswordOnEnter(keyCode);
        else if (watched == ui->编辑框_登陆_密码)
            LoginOnEnter(keyCode);
    }
    // The key goes on to the box as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace appshell
