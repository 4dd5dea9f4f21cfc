#pragma once
// The platform's real dialogs for a part of a test: while one lives, each
// message box that opens is read, left standing for a moment as a user
// would (long enough for what might close under it to do so) and closed
// with the Enter key, sent as the user's key press (through the program's
// input filters, so a box that takes no input shows).
//
//   testsupport::ProgramFolderFixture fx;
//   testsupport::RealMessageBoxes boxes;   // the scripted dialogs are gone
//   ... click ...
//   QCOMPARE(boxes.texts(), QStringList{"保存成功!"});
//   QVERIFY(boxes.allTookInput());
//
// The fixture's scripted dialogs are replaced for good: fx.dialogs() must
// not be used after this.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class RealMessageBoxes : public QObject {
public:
    RealMessageBoxes();
    ~RealMessageBoxes() override;

    QStringList texts() const { return m_texts; }
    // No box refused the Enter key (one that did was closed after a while
    // without it, so that the test goes on).
    bool allTookInput() const { return m_refused == 0; }
    // No box stood over a window that closes itself.
    bool noneOverSelfClosing() const { return m_overSelfClosing == 0; }

private:
    void look();

    QTimer m_timer;
    QStringList m_texts;
    QPointer<QMessageBox> m_current;
    QElapsedTimer m_standing;
    int m_tries = 0;
    int m_refused = 0;
    int m_overSelfClosing = 0;
};

} // namespace testsupport
