#include "views/Form1.h"

#include "core/Clock.h"
#include "core/Colour.h"
#include "core/Constants.h"
#include "panel/TicketCaptions.h"
#include "panel/TicketLabelWidgets.h"
#include "views/DesktopWindow.h"
#include "views/PanelPicture.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/PaintOnce.h"
#include "widgets/PaletteColour.h"
#include "widgets/Q_Degit.h"

#include <QLabel>
#include <QFontMetricsF>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace {
constexpr qreal kLabelPoints = 17.25;

QFont labelFont(qreal points, bool bold)
{
    QFont f(ticket::labelFontName());
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

Form1::Form1(Clock& clock, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_clock(clock), m_prompter(prompter)
{
    // At the device pixel ratio of the screen the panel opens on, so that its
    // texts stay sharp. Begun first: the fonts it loads are the longest wait
    // of the start, and the faces, sizes and glyphs it needs go with its
    // thread instead of staying loaded. The ticket labels' fallback faces are
    // looked up there too: that list is kept for every thread, and the first
    // frame's labels would otherwise look it up on this one. The window icon
    // is drawn there first, and set when the window shows.
    std::promise<QImage> icon;
    m_iconDrawn = icon.get_future();
    m_builtInDrawn = std::async(std::launch::async, [dpr = devicePixelRatioF(),
                                                     icon = std::move(icon)]() mutable {
        icon.set_value(panelpicture::windowIcon());
        QImage picture = panelpicture::builtIn(dpr);
        (void)QFontMetricsF(labelFont(kLabelPoints, false)).height();
        return picture;
    });
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form2"));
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
        // Read with the ticket number above it: "整理券 3 番 170 円".
        cell->setAccessibleCaption([this, k](const QString& shown) {
            const QLabel* number = lblSeiriNum(k);
            const QString ticket = number && number->isVisibleTo(this) && !number->text().isEmpty()
                                       ? number->text()
                                       : QString::number(k);
            // A number reads "3 番"; a word such as なし or 無券 stands alone.
            bool numeric = false;
            ticket.toInt(&numeric);
            return QStringLiteral("整理券 %1 %2")
                .arg(numeric ? ticket + QStringLiteral(" 番") : ticket,
                     shown.isEmpty() ? QStringLiteral("表示なし") : shown + QStringLiteral(" 円"));
        });
        m_degit[static_cast<size_t>(k)] = cell;

        auto* label = new QLabel(QStringLiteral("10"), this);
        label->setObjectName(QStringLiteral("lblSeiriNum_%1").arg(k));
        label->setGeometry(QRect(panelpicture::labelOrigin(k), QSize(54, 21)));
        // Centred across only: the text hangs from the label's top, so that
        // label 1's smaller words sit where their own top puts them.
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setFont(labelFont(kLabelPoints, false));
        // White through the palette, which the backlight colours then replace; a
        // style sheet colour would win over them on screen.
        setPaletteColour(label, QPalette::WindowText, Qt::white);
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
    m_builtInShown.reset();
    m_picture = picture;
    update();
}

void Form1::showBuiltInPicture(int index)
{
    m_builtInShown = index;
    update();
}

const QImage& Form1::picture() const
{
    if (m_builtInShown) {
        m_picture = imgRes(*m_builtInShown);
        m_builtInShown.reset();
    }
    return m_picture;
}

void Form1::takeBuiltInPicture() const
{
    if (!m_builtInDrawn.valid())
        return;
    m_imgRes[0] = m_builtInDrawn.get();
    if (m_builtInsHeld)
        m_imgRes[1] = m_imgRes[2] = m_imgRes[0];
}

const QImage& Form1::imgRes(int index) const
{
    takeBuiltInPicture();
    return m_imgRes.at(static_cast<size_t>(index));
}

void Form1::useBuiltInPictures()
{
    m_builtInsHeld = true;
    if (!m_builtInDrawn.valid())
        m_imgRes[1] = m_imgRes[2] = m_imgRes[0];
    showBuiltInPicture(0);
}

std::array<QLabel*, panel::kFareCells> Form1::ticketLabels() const
{
    std::array<QLabel*, panel::kFareCells> labels{};
    for (int k = 1; k <= panel::kFareCells; ++k)
        labels[static_cast<size_t>(k - 1)] = m_lblSeiriNum[static_cast<size_t>(k)];
    return labels;
}

void Form1::setCellValue(int cell, const QVariant& value)
{
    Degit(cell)->setValue(value);
}

void Form1::ResetDegit(int cell, bool lit)
{
    Degit(cell)->ResetDegit(lit);
}

void Form1::processPendingEvents()
{
    // Handling the pending events paints what the writes before marked, and
    // only that, so the lamp test shows before the blocking wait.
    paintonce::processEventsAndPaint();
}

void Form1::processPendingInput()
{
    // The step's cells and its stop name go to the screen together afterwards.
    paintonce::processEventsPaintingLater();
}

void Form1::SetChimei(const QString& name)
{
    m_stopNameCtl->SetChimei(name);
}

void Form1::stopClockTimer()
{
    m_timer1->stop();
}

void Form1::setClockCellsBlank()
{
    for (Q_Degit* cell : m_timeDegit)
        cell->setValue(QString());
}

void Form1::startClockTimerIfVisible()
{
    // The cell's own visibility, whether or not the panel is on screen yet.
    if (!m_timeDegit[0]->isHidden())
        m_timer1->start();
}

void Form1::setLabelColour(uint32_t colour)
{
    // The spare label 0 keeps its colour.
    const QColor c = QColor::fromRgb(argbFromColorref(colour));
    for (QLabel* label : ticketLabels())
        setPaletteColour(label, QPalette::WindowText, c);
}

void Form1::setLabelsVisible(bool visible)
{
    for (QLabel* label : ticketLabels())
        label->setVisible(visible);
}

void Form1::SeirikenNumSet(int16_t style, int16_t zeroPad)
{
    TicketLabelWidgets labels(ticketLabels());
    mdlVanta_000::SeirikenNumSet(style, zeroPad, labels, m_prompter);
}

namespace {
void colourCell(Q_Degit* cell, uint32_t back, uint32_t base, uint32_t lit)
{
    cell->setBackColor(back);
    cell->setBaseForeColor(base);
    cell->setDegitForeColor(lit);
}
} // namespace

void Form1::setFareCellColours(uint32_t back, uint32_t base, uint32_t lit)
{
    for (Q_Degit* cell : fareCells())
        colourCell(cell, back, base, lit);
}

void Form1::setClockCellColours(uint32_t back, uint32_t base, uint32_t lit)
{
    for (Q_Degit* cell : m_timeDegit)
        colourCell(cell, back, base, lit);
}

void Form1::setStopNameColours(uint32_t back, uint32_t fore)
{
    m_stopNameCtl->setBackColor(back);
    m_stopNameCtl->setForeColor(fore);
}

void Form1::setChimeiFontMode(int16_t mode)
{
    m_stopNameCtl->setFontMode(mode);
}

void Form1::setChimeiFontBold(bool bold)
{
    m_stopNameCtl->setFontBold(bold);
}

QPointF Form1::windowPos() const
{
    return desktopwindow::clientPosition(*this);
}

void Form1::moveTo(int leftPx, int topPx)
{
    desktopwindow::moveClientTo(*this, {leftPx, topPx});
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

void Form1::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QImage& shown = picture();
    const bool covered =
        !shown.isNull() && !shown.hasAlphaChannel() &&
        QRectF(QPointF(0, 0), shown.deviceIndependentSize()).contains(QRectF(rect()));
    // One rectangle of the region at a time: the region is not a rectangle
    // (the round corners, the opaque cells), and through such a clip Qt blends
    // span by span on its thread pool, where a rectangle gets a plain copy.
    for (const QRect& r : event->region()) {
        p.setClipRect(r);
        if (!covered)
            p.fillRect(r, QColor(128, 128, 128));
        if (!shown.isNull())
            p.drawImage(0, 0, shown);
    }
    if (!m_painted) {
        m_painted = true;
        emit firstFramePainted();
    }
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The icon's picture is taken at the first show; later shows have nothing to do.
    if (!m_iconDrawn.valid())
        return;
    setWindowIcon(QIcon(QPixmap::fromImage(m_iconDrawn.get())));
    // The window server asks for the first frame a moment after the show.
    // The labels load their face and glyphs on this thread at their first
    // paint; loaded in that moment instead, the frame does not wait for them.
    QTimer::singleShot(0, this, [this] {
        if (!m_painted)
            prepareLabelText();
    });
}

void Form1::prepareLabelText() const
{
    // Opaque like the window's backing store, so the same glyph cache serves.
    QImage scratch(54, 21, QImage::Format_RGB32);
    QPainter p(&scratch);
    for (const QLabel* label : ticketLabels()) {
        if (label->text().isEmpty() || !label->isVisibleTo(this))
            continue;
        p.setFont(label->font());
        p.drawText(scratch.rect(), static_cast<int>(label->alignment()), label->text());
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
