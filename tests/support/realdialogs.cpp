#include "realdialogs.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace testsupport {

namespace {

// How long a box stands before the Enter key comes.
constexpr int kStandsMs = 400;
// Tries of the Enter key before a box is closed without it.
constexpr int kTries = 40;

QMessageBox *openMessageBox()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible())
        return box;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

RealMessageBoxes::RealMessageBoxes()
{
    platform::setDialogService(nullptr);
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &RealMessageBoxes::look);
    m_timer.start();
}

RealMessageBoxes::~RealMessageBoxes()
{
    m_timer.stop();
}

void RealMessageBoxes::look()
{
    QMessageBox *box = openMessageBox();
    if (!box)
        return;
    if (box != m_current) {
        m_current = box;
        m_tries = 0;
        m_standing.start();
        m_texts << box->text();
        if (platform::isSelfClosing(box->parentWidget()))
            ++m_overSelfClosing;
    }
    if (m_standing.elapsed() < kStandsMs)
        return;
    if (++m_tries > kTries) {
        // The box takes no input: closed so that the test ends, and told.
        ++m_refused;
        box->done(QMessageBox::Ok);
        return;
    }
    QTest::keyClick(box, Qt::Key_Enter);
}

} // namespace testsupport
