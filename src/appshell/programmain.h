#pragma once
// The program's entry: creates the program-wide state, arranges for it to
// be freed however the program ends, opens LoginWindow and runs the message
// loop.
namespace appshell {

int ProgramMain(int argc, char *argv[]);

} // namespace appshell
