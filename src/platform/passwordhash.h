#pragma once
// Password hashes for the operator accounts: salted, slow hashes in the
// libsodium string form, kept in the text column 密码.
#include <QString>

namespace platform {

// The hash of the password (its UTF-8 bytes). Any character is allowed.
// Empty only when hashing failed (out of memory).
QString hashPassword(const QString &password);
// True when the password matches the stored hash. An empty stored value, one
// that is not a hash, or a hash whose costs are beyond isPasswordHash's
// bounds never matches, and is refused at once.
bool verifyPassword(const QString &storedHash, const QString &password);
// True when the stored text is a hash that verifyPassword checks (and so
// spends the hashing time on): well formed, and naming costs (passes,
// memory, lanes) no greater than a small margin above those hashPassword
// uses, so that checking it takes about as long as an ordinary login.
bool isPasswordHash(const QString &storedHash);
// Spends the time of one verification against a hash that no password is
// known to match: a refusal then takes as long whether the account exists
// or not.
void verifyAgainstDummyHash(const QString &password);
// A random password of the given length from letters and digits that are
// hard to confuse (no 0/O, 1/l/I).
QString generatePassword(int length = 12);

} // namespace platform
