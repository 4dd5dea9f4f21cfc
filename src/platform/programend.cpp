/*
 * Keeps one process-wide record of how the program ends: the registered exit routines, whether it
 * ended and with which code, whether the event loop runs, and observe mode. endProgram runs the
 * routines, then only records (observe), asks a running loop to quit, or flushes and exits.
 * runEventLoop marks the loop as running, and runs the routines itself when the loop stops without
 * endProgram. resetProgramEnd leaves observe mode as it was.
 */
#include "platform/programend.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

struct EndState {
    std::vector<std::function<void()>> routines;
    bool ended = false;
    int code = 0;
    bool observe = false;
    bool inLoop = false;
};

EndState &state()
{
    // Built on first use, so routines can be registered before any other setup runs.
    static EndState s;
    return s;
}

// Runs each routine once, the last registered first. Routines registered
// while they run are run too.
void runRoutines()
{
    EndState &s = state();
    while (!s.routines.empty()) {
        // Taking the routine out before calling it lets the routine register another without
        // disturbing the vector.
        std::function<void()> routine = std::move(s.routines.back());
        s.routines.pop_back();
        if (routine)
            routine();
    }
}

} // namespace

void registerExitRoutine(std::function<void()> routine)
{
    state().routines.push_back(std::move(routine));
}

void endProgram(int code)
{
    EndState &s = state();
    s.ended = true;
    s.code = code;
    runRoutines();
    if (s.observe)
        return;
    // Without an application object there is no loop to quit, so the process exits below.
    if (s.inLoop && QCoreApplication::instance()) {
        QCoreApplication::exit(code);
        return;
    }
    // Buffered output of every stream is written before the process ends.
    std::fflush(nullptr);
    std::exit(code);
}

bool programEnded()
{
    return state().ended;
}

int programExitCode()
{
    return state().code;
}

int runEventLoop()
{
    EndState &s = state();
    if (s.ended)
        return s.code;
    if (!QCoreApplication::instance())
        return s.code;
    s.inLoop = true;
    const int code = QCoreApplication::exec();
    s.inLoop = false;
    // When endProgram already ran, ended is set, so the routines never run a second time.
    if (!s.ended) {
        // The loop ended on its own (the last window closed): the routines
        // still run once.
        s.ended = true;
        s.code = code;
        runRoutines();
    }
    return s.code;
}

bool eventLoopRunning()
{
    return state().inLoop;
}

void setObserveProgramEnd(bool observe)
{
    state().observe = observe;
}

bool observingProgramEnd()
{
    return state().observe;
}

void resetProgramEnd()
{
    EndState &s = state();
    s.ended = false;
    s.code = 0;
    s.routines.clear();
}

} // namespace platform
