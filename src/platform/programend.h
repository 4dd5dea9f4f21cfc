#pragma once
// Ending the program from anywhere, also before the event loop runs.
// The routines registered here (FreeProgramState) run once, whichever way
// the program ends. Tests switch to observing the end instead of exiting.
#include <functional>

namespace platform {

void registerExitRoutine(std::function<void()> routine);
// Runs the exit routines and ends the program with the code. With the event
// loop running, the loop is asked to quit and the call returns; before the
// loop runs the process exits here. In observe mode it only records the end.
// Callers return right after calling it.
void endProgram(int code = 0);
bool programEnded();
int programExitCode();

// Runs the application's event loop (QApplication::exec) and returns its
// exit code; endProgram knows from it that the loop is running. When the
// program was ended before, it returns that code without running the loop.
int runEventLoop();
bool eventLoopRunning();

// Test support: record ends instead of exiting, and start over (forgets the
// end, its code and the registered routines).
void setObserveProgramEnd(bool observe);
bool observingProgramEnd();
void resetProgramEnd();

} // namespace platform
