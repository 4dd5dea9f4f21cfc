#include "passwordhash.h"

#include <sodium.h>

#include <QByteArray>
#include <QRegularExpression>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

bool ensureSodium()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

// Copies a stored text into a hash buffer of the library: one
// NUL-terminated ASCII string that fits it. False for anything else (a plain
// password, say).
bool toHashBuffer(const QString &storedHash, char (&buffer)[crypto_pwhash_STRBYTES])
{
    if (storedHash.isEmpty())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    if (stored.size() >= crypto_pwhash_STRBYTES || stored.contains('\0')
        || storedHash != QString::fromLatin1(stored))
        return false;
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, stored.constData(), static_cast<size_t>(stored.size()));
    return true;
}

// The costs a stored hash may name: those hashPassword uses, with a little
// room above them (a later library may hash a little harder). A hash
// naming more would make one login take minutes, hours or all the memory
// there is: nobody could log in with it, and a login that tried would never
// end.
constexpr unsigned long long kMostPasses = 2ULL * crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr unsigned long long kMostKibibytes = 2ULL * crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;

// True when the costs the hash names (memory in KiB, passes, lanes) are
// within those bounds. The text has passed the library's parser, so its
// costs stand where that parser found them.
bool costsWithinBounds(const QByteArray &stored)
{
    static const QRegularExpression costs(
        QStringLiteral("^\\$argon2id?\\$v=\\d+\\$m=(\\d+),t=(\\d+),p=(\\d+)\\$"));
    const QRegularExpressionMatch match = costs.match(QString::fromLatin1(stored));
    if (!match.hasMatch())
        return false;
    bool memoryRead = false;
    bool passesRead = false;
    bool lanesRead = false;
    const unsigned long long kibibytes = match.captured(1).toULongLong(&memoryRead);
    const unsigned long long passes = match.captured(2).toULongLong(&passesRead);
    const unsigned long long lanes = match.captured(3).toULongLong(&lanesRead);
    return memoryRead && passesRead && lanesRead && kibibytes <= kMostKibibytes && passes <= kMostPasses
        && lanes == 1;
}

} // namespace

QString hashPassword(const QString &password)
{
    if (!ensureSodium())
        return QString();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &storedHash, const QString &password)
{
    char buffer[crypto_pwhash_STRBYTES];
    if (!isPasswordHash(storedHash) || !toHashBuffer(storedHash, buffer))
        return false;
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(buffer, bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool isPasswordHash(const QString &storedHash)
{
    char buffer[crypto_pwhash_STRBYTES];
    if (!ensureSodium() || !toHashBuffer(storedHash, buffer))
        return false;
    // The library's own parser reads the whole text: algorithm, version,
    // costs, salt and hash, each of a size it accepts, and nothing after
    // them. It answers -1 for a text it cannot check a password against.
    // The costs must then be within what this program writes, so that a
    // check always ends in the time of an ordinary login.
    return crypto_pwhash_str_needs_rehash(buffer, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != -1
        && costsWithinBounds(QByteArray(buffer));
}

void verifyAgainstDummyHash(const QString &password)
{
    // A well-formed hash with the parameters hashPassword uses; no password
    // is known to match it, and checking one costs what checking a real
    // account's hash costs.
    static const QString dummy =
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$3mQ0v6bGf0kq8XlQm7c2Ag$"
                       "s9c1Z1Fh3a8rO0mNq2Wc4yXfV7tB6uJd5eK0pLzHq1A");
    verifyPassword(dummy, password);
}

QString generatePassword(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    const uint32_t size = sizeof(alphabet) - 1;
    if (length <= 0 || !ensureSodium())
        return QString();
    QString result;
    result.reserve(length);
    for (int i = 0; i < length; ++i)
        result.append(QLatin1Char(alphabet[randombytes_uniform(size)]));
    return result;
}

} // namespace platform
