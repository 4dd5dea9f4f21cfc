#pragma once
// A fresh program folder for one test: laid out in a temporary directory
// with the setup step (one administrator account, the shipped files),
// made the program folder, with the scripted dialog service installed and
// program ends observed instead of exiting. The destructor puts back the
// previous program folder, the Qt dialogs and the program-end mode.
//
//   testsupport::ProgramFolderFixture fx;
//   QVERIFY(fx.isValid());
//   fx.dialogs().answerNext(platform::Answer::Yes);
//   ... QCOMPARE(fx.dialogs().lastText(), "保存成功");
#include "scripteddialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// The administrator account of every fixture folder and its password.
inline const QString kAdminAccount = QStringLiteral("admin");
inline const QString kAdminPassword = QStringLiteral("admin'pass");

class ProgramFolderFixture {
public:
    enum class Layout {
        // A copy of a folder laid out once per test process (fast).
        Copy,
        // Laid out by the setup step for this fixture alone.
        Fresh,
    };

    explicit ProgramFolderFixture(Layout layout = Layout::Copy);
    ~ProgramFolderFixture();
    ProgramFolderFixture(const ProgramFolderFixture &) = delete;
    ProgramFolderFixture &operator=(const ProgramFolderFixture &) = delete;

    // False (and the test already failed) when the folder could not be laid out.
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

    QString folder() const;
    // folder() + "/" + relative ("program.ini", "data/system.mdb").
    QString path(const QString &relative) const;
    QString dataPath(const QString &databaseFile) const { return path(QStringLiteral("data/") + databaseFile); }

    ScriptedDialogs &dialogs() const { return *m_dialogs; }
    // The platform's Qt dialogs from here on, for a test that shows the real
    // boxes; dialogs() must not be used afterwards.
    void useQtDialogs();

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
    ScriptedDialogs *m_dialogs = nullptr;   // owned by the platform's dialog service slot
    QString m_previousFolder;
    bool m_previousObserve = false;
};

// Copies a folder tree (files and empty folders). False on the first failure.
bool copyFolder(const QString &from, const QString &to);

} // namespace testsupport
