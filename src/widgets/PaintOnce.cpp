// A window's repaint is one posted update request; while one is pending Qt
// posts no other, however many widgets are marked. Taking the pending
// requests away for the time of the event handling therefore paints nothing
// then, and posting them again afterwards paints everything marked meanwhile
// in one go. Immediate repaints (QWidget::repaint) are not requests and still
// paint at once.
#include "widgets/PaintOnce.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace paintonce {

namespace {
int g_holdDepth = 0;
bool g_held = false;

void hold()
{
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
    g_held = true;
}

void release()
{
    if (!g_held)
        return;
    g_held = false;
    // A window whose request was taken would otherwise never repaint again.
    // The shown windows are few; the widgets, through which topLevelWidgets
    // would look, are many.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            if (QWidget* w = QWidget::find(window->winId()))
                QCoreApplication::postEvent(w, new QEvent(QEvent::UpdateRequest),
                                            Qt::LowEventPriority);
}
} // namespace

void processEventsPaintingLater()
{
    // Whatever way the handling ends, the held requests are posted again:
    // a window left without one would never repaint.
    struct Hold
    {
        Hold()
        {
            ++g_holdDepth;
            hold();
        }
        ~Hold()
        {
            // Requests posted by handlers that ran just now wait as well.
            hold();
            if (--g_holdDepth == 0)
                release();
        }
    } holding;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void processEventsAndPaint()
{
    struct Paint
    {
        int depth = g_holdDepth;
        Paint()
        {
            g_holdDepth = 0;
            release();
        }
        ~Paint()
        {
            g_holdDepth = depth;
            if (depth > 0)
                hold();
        }
    } painting;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace paintonce
