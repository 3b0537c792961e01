// The strip is a pixel buffer owned by the control; the window child paints
// it at the current top. Only a change of the whole-pixel top repaints.
#include "widgets/ChimeiCtl_B.h"

#include "text/Sjis.h"
#include "widgets/StopNameLayout.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr int kFrameMs = 16;
constexpr int kWindowWidth = 36;
} // namespace

class ChimeiCtl_B::Window final : public QWidget
{
public:
    explicit Window(ChimeiCtl_B* owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("Picture2"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, kWindowWidth, StopNameLayout::kWindowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_owner->paintWindow(p);
        emit m_owner->frameShown();
    }

private:
    ChimeiCtl_B* m_owner;
};

ChimeiCtl_B::ChimeiCtl_B(QWidget* parent)
    : ChimeiCtl_B(std::make_unique<ElapsedScrollTime>(), nullptr, parent)
{
}

ChimeiCtl_B::ChimeiCtl_B(ScrollTime& time, QWidget* parent) : ChimeiCtl_B(nullptr, &time, parent) {}

ChimeiCtl_B::ChimeiCtl_B(std::unique_ptr<ElapsedScrollTime> ownTime, ScrollTime* time,
                         QWidget* parent)
    : QWidget(parent), m_ownTime(std::move(ownTime)), m_time(time ? time : m_ownTime.get()),
      m_strip(StopNameLayout::kWindowHeight, argbFromColorref(0x404040)), m_window(new Window(this))
{
    setFixedSize(sizeHint());
    m_server = ServerStrip::forWindow(*m_window);
    if (m_server) // an X window is not clipped to the control: no wider than it
        m_window->resize(std::min(m_window->width(), width()), m_window->height());
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &ChimeiCtl_B::advanceScroll);
}

ChimeiCtl_B::~ChimeiCtl_B() = default;

void ChimeiCtl_B::setBackColor(uint32_t colour)
{
    m_backColor = colour;
    m_stripBack = colour;
    m_windowBack = colour;
    m_strip.clear(argbFromColorref(colour));
    stripChanged();
}

void ChimeiCtl_B::setForeColor(uint32_t colour)
{
    m_foreColor = colour;
    m_stripFore = colour;
}

void ChimeiCtl_B::setAppearance(int16_t value)
{
    m_appearance = value;
    m_strip.clear(argbFromColorref(m_stripBack));
    stripChanged();
}

void ChimeiCtl_B::SetChimei(const QString& name)
{
    setAccessibleName(name);
    m_name = name;
    const QByteArray bytes = sjis::fromUnicode(name);
    const bool wasStill = !m_scroll.running();
    const double topBefore = m_top;
    const uint32_t windowBackBefore = m_windowBack;
    m_windowBack = m_stripBack;

    // The new strip is laid out aside, so that a name standing again as it
    // stood paints nothing.
    const int byteCount = LenB_ASCII(bytes);
    const StopNameLayout layout = StopNameLayout::forByteCount(byteCount, m_mode);
    StopNameStrip next(bytes.isEmpty() ? m_strip.height() : layout.stripHeight,
                     argbFromColorref(m_stripBack));
    if (bytes.isEmpty()) {
        // The empty name blanks the strip and lets a running scroll go on.
        m_top = 0;
    } else {
        m_scroll.stop();
        m_top = layout.scrolls ? StopNameLayout::kWindowHeight : 0;
        for (int k = 1; k <= StopNameLayout::unitCount(byteCount); ++k)
            drawUnit(next, 2, layout.unitTop(k), MidB_ASCII(bytes, 2 * k - 1, 2));
    }
    const bool unchanged = wasStill && !m_scroll.running() && m_top == topBefore &&
                           m_windowBack == windowBackBefore && next == m_strip;
    m_strip = std::move(next);
    if (!unchanged)
        stripChanged();
    if (bytes.isEmpty())
        return;
    if (!layout.scrolls) {
        m_frameTimer.stop();
        return;
    }
    if (m_speed == 0)
        m_speed = 1;
    const qint64 now = m_time->nowNs();
    m_scroll.start(now, StopNameLayout::kWindowHeight, layout.stripHeight, m_scrollStartWait);
    scheduleFrame(now);
}

void ChimeiCtl_B::DrawDot16(int x, int y, const QByteArray& unit)
{
    if (unit.isEmpty())
        return;
    drawUnit(m_strip, x, y, unit);
    stripChanged();
}

void ChimeiCtl_B::drawUnit(StopNameStrip& strip, int x, int y, const QByteArray& unit)
{
    if (unit.isEmpty())
        return;
    strip.drawDots(x, y, m_renderer.render(unit, m_fontMode, m_fontBold),
                   argbFromColorref(m_stripFore));
}

void ChimeiCtl_B::Refresh()
{
    m_window->repaint();
}

void ChimeiCtl_B::advanceScroll()
{
    if (!m_scroll.running()) {
        m_frameTimer.stop();
        return;
    }
    const qint64 now = m_time->nowNs();
    if (m_scroll.advance(now, m_speed, m_scrollStartWait))
        setTop(m_scroll.top());
    scheduleFrame(now);
}

void ChimeiCtl_B::stripChanged()
{
    if (m_server)
        m_server->invalidate();
    m_window->update();
}

void ChimeiCtl_B::setTop(double top)
{
    const int before = static_cast<int>(std::floor(m_top));
    const int after = static_cast<int>(std::floor(top));
    m_top = top;
    if (before == after)
        return;
    // A strip wholly outside the window before and after the move leaves it
    // plain background, as it was: nothing to show (the travel above the
    // window, the restart below it).
    const auto outside = [this](int t) {
        return t >= StopNameLayout::kWindowHeight || t + m_strip.height() <= 0;
    };
    if (outside(before) && outside(after))
        return;
    // A move of an unchanged strip: the server copies it; a repaint otherwise.
    if (m_server && m_server->present(m_strip, argbFromColorref(m_windowBack),
                                      static_cast<int>(std::floor(m_top)), m_appearance == 1,
                                      width(), height()))
        emit frameShown();
    else
        m_window->update();
}

// While rising, one frame per display refresh at most, and none before the
// strip's next whole-pixel move; a single wake-up at the end of a pause.
void ChimeiCtl_B::scheduleFrame(qint64 nowNs)
{
    const qint64 left = m_scroll.nextMoveNs(m_speed) - nowNs;
    int interval = static_cast<int>(std::max<qint64>(1, (left + 999'999) / 1'000'000));
    if (m_scroll.phase() == ScrollState::Phase::Rising)
        interval = std::max(interval, kFrameMs);
    if (!m_frameTimer.isActive() || m_frameTimer.interval() != interval)
        m_frameTimer.start(interval);
}

void ChimeiCtl_B::paintWindow(QPainter& p) const
{
    p.fillRect(QRect(0, 0, kWindowWidth, StopNameLayout::kWindowHeight),
               QColor::fromRgb(argbFromColorref(m_windowBack)));
    const QImage view(reinterpret_cast<const uchar*>(m_strip.data()), m_strip.width(),
                      m_strip.height(), m_strip.width() * 4, QImage::Format_RGB32);
    p.drawImage(QPoint(0, static_cast<int>(std::floor(m_top))), view);
    if (m_appearance == 1) {
        // A sunken edge around the part of the window the control shows.
        const QRect area(0, 0, width(), height());
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 0, area.width() - 1, 0);
        p.drawLine(0, 0, 0, area.height() - 1);
        p.setPen(Qt::white);
        p.drawLine(0, area.height() - 1, area.width() - 1, area.height() - 1);
        p.drawLine(area.width() - 1, 0, area.width() - 1, area.height() - 1);
    }
}

QImage ChimeiCtl_B::windowImage() const
{
    QImage image(kWindowWidth, StopNameLayout::kWindowHeight, QImage::Format_RGB32);
    QPainter p(&image);
    paintWindow(p);
    return image;
}
