#pragma once
// The program's folder F: the folder of the executable, unless a test (or the
// setup tool) points it elsewhere. Every file of the system is found under it.
#include <QString>

namespace platform {

QString programFolder();                 // without a trailing "/"
void setProgramFolder(const QString &folder);
// F + "/" + relative; relative uses "/" ("data/system.mdb").
QString programPath(const QString &relative);
// F + "/data/" + file name.
QString dataPath(const QString &fileName);

} // namespace platform
