#pragma once
// Ends the process at once (no clean-up, nothing more timed) when a window
// is first painted: any window, or only one of the named class.
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace bench {

class EndOnFirstPaint : public QObject {
public:
    explicit EndOnFirstPaint(const char *windowClass) : m_windowClass(windowClass) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()
            && (!m_windowClass || watched->inherits(m_windowClass))) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return false;
    }

private:
    const char *m_windowClass;
};

} // namespace bench
