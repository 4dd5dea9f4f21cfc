#include "appshell/programmain.h"

#include "appshell/loginwindow.h"
#include "appshell/programstate.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/pendingevents.h"
#include "platform/programend.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QFont>
#include <QLibraryInfo>
#include <QPrinter>
#include <QTranslator>

#include <cstdio>

namespace appshell {

namespace {

// On a platform without a screen (offscreen, minimal) nobody can see or
// answer a dialog: messages go to standard error and every question takes
// its negative answer, so the program never waits for a click that cannot
// come.
class HeadlessDialogService : public platform::DialogService {
public:
    platform::Answer message(const QString &text, const QString &title, platform::Buttons buttons,
                             platform::Icon) override
    {
        const QString line = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
        switch (buttons) {
        case platform::Buttons::Ok: return platform::Answer::Ok;
        case platform::Buttons::YesNo: return platform::Answer::No;
        case platform::Buttons::OkCancel: return platform::Answer::Cancel;
        }
        return platform::Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString saveFile(const platform::FileDialogRequest &) override { return QString(); }
    QString openFile(const platform::FileDialogRequest &) override { return QString(); }
    bool choosePrinter(QPrinter &, const QString &) override { return false; }
    void preview(QPrinter &, const QString &, const std::function<void(QPrinter &)> &) override {}
};

bool platformWithoutScreen()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

} // namespace

bool SetUpProgramTexts(QApplication &app)
{
    // A window without a title of its own (message boxes, progress and file
    // dialogs) is titled by the window system with the application's name:
    // the system's Chinese name, never the executable's.
    QApplication::setApplicationName(QStringLiteral("【Telmoran】物流公司信息系统"));

    // The windows' sizes were made for a 9 pt font.
    QFont font = QApplication::font();
    QStringList families{QStringLiteral("WenQuanYi Micro Hei")};
    families << font.families();
    font.setFamilies(families);
    font.setPointSize(9);
    QApplication::setFont(font);

    platform::installEditBoxBehaviour();
    platform::installOneClickOneAction();

    // Qt's own Chinese texts for standard buttons and dialogs.
    auto *catalog = new QTranslator(&app);
    if (catalog->load(QStringLiteral("qtbase_zh_CN"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(catalog);
        return true;
    }
    delete catalog;
    std::fprintf(stderr, "qtbase_zh_CN not found: standard dialogs stay in English\n");
    return false;
}

int ProgramMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The style the login window turns on, set before any window is made so
    // that none is laid out twice.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    SetUpProgramTexts(app);
    if (platformWithoutScreen())
        platform::setDialogService(std::make_unique<HeadlessDialogService>());

    InitProgramState();
    platform::registerExitRoutine(&FreeProgramState);

    // Creating the window runs InitLoginWindow, which may end the program
    // (a second copy runs).
    auto *login = new LoginWindow;
    if (platform::programEnded())
        return platform::programExitCode();
    login->show();

    const int code = platform::runEventLoop();
    platform::endProgram(code);
    return code;
}

} // namespace appshell
