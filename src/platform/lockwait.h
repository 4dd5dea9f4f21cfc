#pragma once
// Waiting for a database file that another program holds locked.
//
// The program's connections wait up to their busy timeout for such a lock.
// Once a wait has lasted a moment, the window says so: a notice with the
// text lockWaitText() stands over the active window and the windows keep
// painting (user input is dropped meanwhile), instead of the old list
// standing frozen. The notice goes as soon as the program runs on.
//
// One user action waits at most one busy timeout in all: the waits of an
// action (opening a file, filtering, writing, in one file or several) draw
// on one allowance, and once it is spent every further lock of that action
// fails at once. An action begins with a click or a key on a window while
// no handler works, with the database work of a timer, or when the event
// loop the action ran in has nothing left to do.
#include <QString>

struct sqlite3;

namespace platform {

// Makes db wait up to timeoutMs for a lock, showing the notice meanwhile.
void waitForLocks(sqlite3 *db, int timeoutMs);

QString lockWaitText();
// Whether the notice stands on screen now (for tests).
bool lockWaitShown();

// One try of a wait for a lock that is not a connection's own (an online
// copy of a file meets the lock as a refusal): tries counts the tries of
// this wait from 0. Sleeps a moment and gives true while the action's
// allowance lasts, false once it is spent (the notice shows meanwhile, as
// for a connection).
bool waitForLockStep(int tries);

// A new user action begins: the waits of the one before are forgotten.
// Called by the program where an action begins; a test that calls a
// handler directly, not through a click, calls it before.
void beginUserAction();
// Whether a lock wait of the current action ran out (its allowance is
// spent): what fails now failed because another desk or program holds a file.
bool lockWaitRanOut();
// The cause told beside a failure under a lock, in the user's words: another
// desk (a copy of the program on another computer or window) or another
// program is using the file.
QString lockCauseText();

} // namespace platform
