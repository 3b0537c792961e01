#include "shell/Form1.h"

#include "core/Constants.h"

#include "core/Clock.h"
#include "shell/PanelPicture.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace {
QFont labelFont(qreal points, bool bold)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

Form1::Form1(Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_clock(clock)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form2"));
    setWindowIcon(panelpicture::windowIcon());
    setFixedSize(panelpicture::kWidth, panelpicture::kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_stopNameCtl = new ChimeiCtl_B(this);
    m_stopNameCtl->setObjectName(QStringLiteral("ChimeiCtl"));
    m_stopNameCtl->move(34, 23);
    m_stopNameCtl->setForeColor(8438015);
    m_stopNameCtl->setAppearance(0);

    for (int k = 1; k <= panel::kFareCells; ++k) {
        auto* cell = new Q_Degit(this);
        cell->setObjectName(QStringLiteral("Degit_%1").arg(k));
        cell->setDegitSize(2);
        cell->setDegitStyle(1);
        cell->move(panelpicture::cellOrigin(k));
        connect(cell, &Q_Degit::DblClick, this, [this, k] { emit DegitDblClick(k); });
        m_degit[static_cast<size_t>(k)] = cell;

        auto* label = new QLabel(QStringLiteral("10"), this);
        label->setObjectName(QStringLiteral("lblSeiriNum_%1").arg(k));
        label->setGeometry(QRect(panelpicture::labelOrigin(k), QSize(54, 21)));
        // Centred across only: the text hangs from the label's top, so that
        // label 1's smaller words sit where their own top puts them.
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setFont(labelFont(17.25, false));
        // White through the palette, which the backlight colours then replace; a
        // style sheet colour would win over them on screen.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        m_lblSeiriNum[static_cast<size_t>(k)] = label;
    }

    auto* spare = new Q_Degit(this);
    spare->setObjectName(QStringLiteral("Degit_0"));
    spare->move(140, 2);
    spare->hide();
    m_degit[0] = spare;

    for (int i = 0; i < 2; ++i) {
        auto* clockCell = new Q_Degit(this);
        clockCell->setObjectName(QStringLiteral("TimeDegit_%1").arg(i));
        clockCell->setKeta(2);
        clockCell->move(i == 0 ? 363 : 390, 2);
        clockCell->hide();
        m_timeDegit[static_cast<size_t>(i)] = clockCell;
    }

    auto* spareLabel = new QLabel(QStringLiteral("１"), this);
    spareLabel->setObjectName(QStringLiteral("lblSeiriNum_0"));
    spareLabel->setGeometry(79, 3, 52, 16);
    spareLabel->setFont(labelFont(11.25, true));
    spareLabel->hide();
    m_lblSeiriNum[0] = spareLabel;

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    // At the device pixel ratio of the screen the panel opens on, so that its texts stay sharp.
    m_imgRes[0] = panelpicture::builtIn(devicePixelRatioF());
}

std::array<Q_Degit*, panel::kFareCells> Form1::fareCells() const
{
    std::array<Q_Degit*, panel::kFareCells> cells{};
    for (int k = 1; k <= panel::kFareCells; ++k)
        cells[static_cast<size_t>(k - 1)] = m_degit[static_cast<size_t>(k)];
    return cells;
}

void Form1::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void Form1::InitDegitStyle()
{
    for (int k = 1; k <= panel::kFareCells; ++k) {
        Degit(k)->setDegitStyle(1);
        Degit(k)->ResetDegit(false);
    }
}

QRegion panelRegion(int width, int height)
{
    // A 2 x 2 corner ellipse leaves out exactly the corner pixel on each side.
    QRegion region(0, 0, width, height);
    region -= QRegion(0, 0, 1, 1);
    region -= QRegion(width - 1, 0, 1, 1);
    region -= QRegion(0, height - 1, 1, 1);
    region -= QRegion(width - 1, height - 1, 1, 1);
    return region;
}

void Form1::applyPanelRegion()
{
    const QRect client = rect();
    setMask(panelRegion(client.width(), client.height()));
    update();
}

void Form1::Timer1_Timer()
{
    const QString now = clocktext::hhmmss(m_clock.now());
    TimeDegit(0)->setValue(now.mid(0, 2).toInt());
    TimeDegit(1)->setValue(now.mid(3, 2).toInt());
}

void Form1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (!m_picture.isNull())
        p.drawImage(0, 0, m_picture);
    if (!m_painted) {
        m_painted = true;
        emit firstFramePainted();
    }
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    // Only the background drags. A press on a child control is the child's, even
    // when the child leaves it unhandled and Qt passes it on to us: a fare cell's
    // double click must not turn into a window move.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    QWindow* window = windowHandle();
    if (!window || !window->startSystemMove()) {
        // No window manager move: drag by hand.
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        m_draggingByHand = true;
    }
    event->accept();
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    if (m_draggingByHand && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void Form1::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_draggingByHand = false;
}
