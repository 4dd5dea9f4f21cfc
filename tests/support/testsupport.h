#pragma once
// The shared test fixture: scripted dialogs, a program folder per test and
// helpers that work controls by objectName.
#include "programfolderfixture.h"
#include "scripteddialogs.h"
#include "widgethelpers.h"
