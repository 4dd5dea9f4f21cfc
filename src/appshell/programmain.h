#pragma once
// The program's entry: creates the program-wide state, arranges for it to
// be freed however the program ends, opens LoginWindow and runs the message
// loop.
class QApplication;

namespace appshell {

// The program's look for texts: a 9 pt font, edit boxes that show the
// beginning of a text the program puts into them, and Qt's Chinese catalog
// (qtbase_zh_CN) for standard buttons and dialogs. False when the catalog
// could not be loaded (the program then runs with English standard texts).
// The application's name, which titles the windows that have no title of
// their own, is the system's Chinese name.
bool SetUpProgramTexts(QApplication &app);

int ProgramMain(int argc, char *argv[]);

} // namespace appshell
