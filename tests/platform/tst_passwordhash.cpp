// Stored password hashes: a hash whose costs are beyond what the program
// writes is refused at once, before any hashing, so that checking a
// password always ends in the time of an ordinary login; a hash within the
// bound is checked as usual.
#include "platform/passwordhash.h"
#include "passwordhashes.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sodium.h>

using namespace testsupport;

namespace {

// The hash of the password with the given costs, made by the library.
QString hashWithCosts(const QByteArray &password, unsigned long long passes, size_t bytes)
{
    char out[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str(out, password.constData(), static_cast<unsigned long long>(password.size()), passes,
                             bytes)
            != 0)
        return QString();
    return QString::fromLatin1(out);
}

// Milliseconds one check of the password against the stored text takes.
qint64 millisecondsToVerify(const QString &stored, const QString &password, bool *matched)
{
    QElapsedTimer clock;
    clock.start();
    *matched = platform::verifyPassword(stored, password);
    return clock.elapsed();
}

} // namespace

class TestPasswordHash : public QObject {
    Q_OBJECT
private slots:
    void costlyHashIsRefusedAtOnce_data();
    void costlyHashIsRefusedAtOnce();
    void boundIsTheProgramsOwnWithRoom_data();
    void boundIsTheProgramsOwnWithRoom();
};

void TestPasswordHash::costlyHashIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("stored");
    for (const auto &[name, hash] : costlyPasswordHashes())
        QTest::newRow(name) << hash;
}

void TestPasswordHash::costlyHashIsRefusedAtOnce()
{
    QFETCH(QString, stored);
    QVERIFY(!platform::isPasswordHash(stored));
    bool matched = true;
    const qint64 ms = millisecondsToVerify(stored, QStringLiteral("pw"), &matched);
    QVERIFY(!matched);
    // No hashing at all: far below the time of one ordinary check.
    QVERIFY2(ms < 100, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

void TestPasswordHash::boundIsTheProgramsOwnWithRoom_data()
{
    QTest::addColumn<qulonglong>("passes");
    QTest::addColumn<qulonglong>("mebibytes");
    QTest::addColumn<bool>("checked");
    QTest::newRow("the program's own") << 2ULL << 64ULL << true;
    QTest::newRow("fewer passes, less memory") << 1ULL << 8ULL << true;
    QTest::newRow("twice the passes and the memory") << 4ULL << 128ULL << true;
    QTest::newRow("one pass more") << 5ULL << 64ULL << false;
    QTest::newRow("more memory") << 2ULL << 129ULL << false;
}

// Real hashes of the right password: within the bound it logs in, beyond it
// even the right password does not.
void TestPasswordHash::boundIsTheProgramsOwnWithRoom()
{
    QFETCH(qulonglong, passes);
    QFETCH(qulonglong, mebibytes);
    QFETCH(bool, checked);
    const QString stored = hashWithCosts("right", passes, size_t(mebibytes) * 1024 * 1024);
    QVERIFY(!stored.isEmpty());
    QCOMPARE(platform::isPasswordHash(stored), checked);
    QCOMPARE(platform::verifyPassword(stored, QStringLiteral("right")), checked);
    QVERIFY(!platform::verifyPassword(stored, QStringLiteral("wrong")));
}

QTEST_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
