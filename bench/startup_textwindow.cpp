// A Qt Widgets window with what the login window shows and nothing of the
// program: the same style and font, two Chinese labels, two line edits, two
// buttons with the login window's icons, and its picture behind them. Ended
// as soon as it is painted. The benchmark times it against the minimal
// window: the part of the start-up any such window pays. The program folder
// (for the pictures) is the first argument.
#include "startup_end.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::EndOnFirstPaint end(nullptr);
    app.installEventFilter(&end);
    const QString pictures = (argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()) + QStringLiteral("/pic/");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    QApplication::setFont(font);

    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    QPalette colours = window.palette();
    colours.setBrush(QPalette::Window, QBrush(QPixmap(pictures + QStringLiteral("login.bmp"))));
    window.setPalette(colours);
    window.setAutoFillBackground(true);
    auto *grid = new QGridLayout(&window);
    grid->addWidget(new QLabel(QStringLiteral("【Telmoran】物流公司信息系统")), 0, 0, 1, 2);
    auto *user = new QPushButton;
    user->setIcon(QIcon(QPixmap(pictures + QStringLiteral("login_user.png"))));
    grid->addWidget(user, 1, 0);
    grid->addWidget(new QLineEdit, 1, 1);
    auto *password = new QPushButton;
    password->setIcon(QIcon(QPixmap(pictures + QStringLiteral("login_password.png"))));
    grid->addWidget(password, 2, 0);
    grid->addWidget(new QLineEdit, 2, 1);
    grid->addWidget(new QPushButton(QStringLiteral("登 陆")), 3, 0);
    grid->addWidget(new QPushButton(QStringLiteral("取 消")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户名和密码")), 4, 0, 1, 2);
    window.setFixedSize(320, 170);
    window.show();
    return app.exec();
}
