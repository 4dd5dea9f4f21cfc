#include "passwordhash.h"

#include <sodium.h>

#include <QByteArray>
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
    return crypto_pwhash_str_needs_rehash(buffer, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != -1;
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
