#pragma once
// Waiting for a database file that another program holds locked.
//
// The program's connections wait up to their busy timeout for such a lock.
// Once a wait has lasted a moment, the window says so: a notice with the
// text lockWaitText() stands over the active window and the windows keep
// painting (user input is dropped meanwhile), instead of the old list
// standing frozen. The notice goes as soon as the program runs on.
#include <QString>

struct sqlite3;

namespace platform {

// Makes db wait up to timeoutMs for a lock, showing the notice meanwhile.
void waitForLocks(sqlite3 *db, int timeoutMs);

QString lockWaitText();
// Whether the notice stands on screen now (for tests).
bool lockWaitShown();

} // namespace platform
