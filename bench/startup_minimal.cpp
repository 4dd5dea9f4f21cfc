// A minimal Qt Widgets program: one empty window shown, and the process
// ended as soon as the window is painted. The benchmark times the program's
// start-up to its login window against this one.
#include "startup_end.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::EndOnFirstPaint end(nullptr);
    app.installEventFilter(&end);
    QWidget window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
