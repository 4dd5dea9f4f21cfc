/*
 * Hands the arguments to appshell::ProgramMain and returns its result.
 */
#include "appshell/programmain.h"

int main(int argc, char *argv[])
{
    return appshell::ProgramMain(argc, argv);
}
