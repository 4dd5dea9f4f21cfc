#pragma once
// Stored passwords that look like hashes but that the password library
// cannot check a password against: cut short, damaged or padded. Nobody
// can log in with an account that holds one.
#include <QList>
#include <QPair>
#include <QString>

namespace testsupport {

inline QList<QPair<const char *, QString>> malformedPasswordHashes()
{
    const QString salt = QStringLiteral("3mQ0v6bGf0kq8XlQm7c2Ag");
    const QString hash = QStringLiteral("s9c1Z1Fh3a8rO0mNq2Wc4yXfV7tB6uJd5eK0pLzHq1A");
    const QString costs = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$");
    return {
        {"prefix only", QStringLiteral("$argon2")},
        {"algorithm only", QStringLiteral("$argon2id")},
        {"damaged salt, no hash", QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken")},
        {"salt without hash", costs + salt},
        {"empty hash", costs + salt + QStringLiteral("$")},
        {"hash cut by one character", costs + salt + QLatin1Char('$') + hash.chopped(1)},
        {"hash shorter than the library takes", costs + salt + QStringLiteral("$s9c1Z1Fh3a8rO0mN")},
        {"salt too short", costs + QStringLiteral("3mQ0v6bG$") + hash},
        {"padding bits set", costs + salt + QLatin1Char('$') + hash.chopped(1) + QLatin1Char('B')},
        {"character outside base64", costs + salt + QLatin1Char('$') + hash.chopped(1) + QLatin1Char('!')},
        {"text after the hash", costs + salt + QLatin1Char('$') + hash + QLatin1Char('$')},
        {"blank before", QLatin1Char(' ') + costs + salt + QLatin1Char('$') + hash},
        {"unknown algorithm", QStringLiteral("$argon2d$v=19$m=65536,t=2,p=1$") + salt + QLatin1Char('$') + hash},
        {"unknown version", QStringLiteral("$argon2id$v=16$m=65536,t=2,p=1$") + salt + QLatin1Char('$') + hash},
        {"no time cost", QStringLiteral("$argon2id$v=19$m=65536,t=0,p=1$") + salt + QLatin1Char('$') + hash},
        {"memory below the least", QStringLiteral("$argon2id$v=19$m=1,t=2,p=1$") + salt + QLatin1Char('$') + hash},
        {"leading zero in a cost", QStringLiteral("$argon2id$v=19$m=065536,t=2,p=1$") + salt + QLatin1Char('$') + hash},
        {"longer than the library's buffer", costs + salt + QLatin1Char('$') + hash + QString(80, QLatin1Char('A'))},
    };
}

// Well-formed hashes that name costs beyond what this program writes (its
// own: 64 MiB, 2 passes, 1 lane; at most twice the memory and the passes):
// checking a password against the first would take the program's lifetime,
// against the second more memory than there is. Nobody can log in with an
// account that holds one, and a login refuses it without trying.
inline QList<QPair<const char *, QString>> costlyPasswordHashes()
{
    const QString saltAndHash = QStringLiteral("3mQ0v6bGf0kq8XlQm7c2Ag$s9c1Z1Fh3a8rO0mNq2Wc4yXfV7tB6uJd5eK0pLzHq1A");
    return {
        {"t=4294967295", QStringLiteral("$argon2id$v=19$m=65536,t=4294967295,p=1$") + saltAndHash},
        {"m=4294967295", QStringLiteral("$argon2id$v=19$m=4294967295,t=2,p=1$") + saltAndHash},
        {"one pass too many", QStringLiteral("$argon2id$v=19$m=65536,t=5,p=1$") + saltAndHash},
        {"one KiB too many", QStringLiteral("$argon2id$v=19$m=131073,t=2,p=1$") + saltAndHash},
        {"two lanes", QStringLiteral("$argon2id$v=19$m=65536,t=2,p=2$") + saltAndHash},
        {"argon2i, t=4294967295", QStringLiteral("$argon2i$v=19$m=32768,t=4294967295,p=1$") + saltAndHash},
    };
}

// A hash of the same form that the library does check passwords against.
inline QString wellFormedPasswordHash()
{
    return QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$3mQ0v6bGf0kq8XlQm7c2Ag$"
                          "s9c1Z1Fh3a8rO0mNq2Wc4yXfV7tB6uJd5eK0pLzHq1A");
}

} // namespace testsupport
