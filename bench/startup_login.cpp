// The program's own start, linked as the program is, ended as soon as its
// login window is painted: the benchmark times this against a minimal Qt
// Widgets window. The program folder is the first argument.
#include "startup_end.h"

#include "appshell/programmain.h"
#include "platform/programfolder.h"

#include <QCoreApplication>

namespace {

// Watches from the moment the program's application object exists.
void watchForLoginWindow()
{
    static bench::EndOnFirstPaint end("appshell::LoginWindow");
    QCoreApplication::instance()->installEventFilter(&end);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForLoginWindow)

int main(int argc, char *argv[])
{
    if (argc > 1)
        platform::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    return appshell::ProgramMain(argc, argv);
}
