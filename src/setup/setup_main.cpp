// logistics-office-setup FOLDER
//
// Lays out a program folder: creates the missing database files, program.ini
// and the working folders, and copies the shipped files. Existing database
// files are left alone. The administrator account created with system.mdb is
// named by LOGISTICS_ADMIN_ACCOUNT (default "admin"); its password comes from
// LOGISTICS_ADMIN_PASSWORD, or is generated and printed once.
#include "setup.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).isEmpty() || args.at(1).startsWith(QLatin1Char('-'))) {
        err << "usage: logistics-office-setup PROGRAM_FOLDER\n"
            << "  Creates the missing database files under PROGRAM_FOLDER/data, program.ini\n"
            << "  and the working folders, and copies the shipped files. Existing database\n"
            << "  files are never changed.\n"
            << "  LOGISTICS_ADMIN_ACCOUNT   administrator account (default \"admin\")\n"
            << "  LOGISTICS_ADMIN_PASSWORD  its password (generated and printed when unset)\n";
        return 2;
    }

    setup::Options options;
    const QString account = qEnvironmentVariable("LOGISTICS_ADMIN_ACCOUNT");
    if (!account.isEmpty())
        options.adminAccount = account;
    options.adminPassword = qEnvironmentVariable("LOGISTICS_ADMIN_PASSWORD");

    const setup::Result result = setup::layoutProgramFolder(args.at(1), options);
    for (const QString &name : result.createdDatabases)
        out << "created data/" << name << "\n";
    if (result.createdDatabases.contains(QStringLiteral("system.mdb"))) {
        if (!result.generatedPassword.isEmpty())
            out << "administrator account: " << options.adminAccount
                << "  password: " << result.generatedPassword << "\n";
        else
            out << "administrator account: " << options.adminAccount << "\n";
    }
    out.flush();
    if (!result.ok) {
        err << "logistics-office-setup: " << result.error << "\n";
        return 1;
    }
    return 0;
}
