// The ticket preview of the operation panel. See TicketPreviewPane.h.
#include "panel/TicketPreviewPane.h"

#include "companion/Companion.h"
#include "panel/PreviewPanelWidth.h"
#include "text/Sjis.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

const QString kOpenTip = QStringLiteral("整理券プレビューを開きます");
const QString kCloseTip = QStringLiteral("整理券プレビューを隠します");

} // namespace

TicketPicture::TicketPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picSeirikenPrev"));
    setAccessibleName(QStringLiteral("整理券プレビューの画像"));
    // Qt then skips erasing the background; paintEvent covers the whole widget because picture and
    // widget share one size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPictureSize(QSize(220, 93));
}

void TicketPicture::setPictureSize(const QSize& size)
{
    // The old drawing is lost, and a new QImage starts with undefined pixels, so the fill must
    // come before any painting.
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    resize(size);
    update();
}

void TicketPicture::clear()
{
    m_image.fill(Qt::white);
    update();
}

void TicketPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void TicketPicture::mousePressEvent(QMouseEvent* event)
{
    // The position is emitted in screen coordinates because QMenu::popup expects them.
    if (event->button() == Qt::RightButton)
        emit rightPressed(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

PreviewToggle::PreviewToggle(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    setFont(f);
}

void PreviewToggle::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws only the bevel; its own caption would run horizontally, so the text is drawn
    // below, one character per line.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    const QString caption = text();
    const QFontMetrics fm(font());
    const int lineHeight = fm.height() - 2;
    int y = (height() - lineHeight * static_cast<int>(caption.size())) / 2;
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    for (QChar c : caption) {
        p.drawText(QRect(0, y, width(), lineHeight), Qt::AlignCenter, QString(c));
        y += lineHeight;
    }
}

// Every control is a child of panel, as is this object, so Qt deletes them along with it. The
// toggle starts unchecked, and the closed state is set up directly through showPreviewControls, so
// that building the pane does not resize the window.
TicketPreviewPane::TicketPreviewPane(QWidget& panel, Companion& companion)
    : QObject(&panel), m_panel(panel), m_companion(companion)
{
    m_caption = new QLabel(QStringLiteral("整理券プレビュー"), &panel);
    m_caption->setObjectName(QStringLiteral("lblSeirikenPrev"));
    m_caption->setGeometry(361, 6, 220, 16);
    QPalette captionPalette = m_caption->palette();
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(captionPalette);

    // In the narrow strip the other controls leave at the right edge.
    m_check4 = new PreviewToggle(&panel);
    m_check4->setObjectName(QStringLiteral("Check4"));
    m_check4->setAccessibleName(QStringLiteral("整理券プレビュー"));
    m_check4->setText(QStringLiteral(">>"));
    m_check4->setToolTip(kOpenTip);
    m_check4->setGeometry(345, 4, 8, 165);

    m_picture = new TicketPicture(&panel);
    m_picture->move(361, 26);

    m_combo1 = new QComboBox(&panel);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setAccessibleName(QStringLiteral("社名"));
    m_combo1->setGeometry(362, 144, 200, 22);

    m_menu = new QMenu(&panel);
    m_menu->setObjectName(QStringLiteral("MnuHide"));
    m_copy = m_menu->addAction(QStringLiteral("コピー(&C)"));
    m_copy->setObjectName(QStringLiteral("MnuHideCopy"));

    // Beyond the right edge while the preview is closed: hidden then, so that
    // Tab and screen readers do not reach what nobody can see.
    showPreviewControls(false);

    // toggled also fires when setPreviewOpen changes the state from code, so both ways run the
    // same Check4_Click.
    connect(m_check4, &QAbstractButton::toggled, this, [this] { Check4_Click(); });
    connect(m_picture, &TicketPicture::rightPressed, m_menu,
            [this](const QPoint& at) { m_menu->popup(at); });
    connect(m_copy, &QAction::triggered, this, [this] { MnuHideCopy_Click(); });
}

void TicketPreviewPane::clearPreview()
{
    m_picture->clear();
}

void TicketPreviewPane::drawPreview(const TicketDraw& draw)
{
    if (m_beforeDraw) {
        // A list filled again keeps the chosen company where it still has one.
        const int chosen = m_combo1->currentIndex();
        // The hook may resize the picture and refill the list, so it has to run before the image
        // and the current index are passed to the library.
        m_beforeDraw(draw.plgPath);
        // Restoring goes by position, not by name, and only when nothing is selected: index 2
        // comes back in a list of three, but a list of two stays unselected and -1 is passed on.
        if (m_combo1->currentIndex() < 0 && chosen < m_combo1->count())
            m_combo1->setCurrentIndex(chosen);
    }
    // The result is not looked at: a failing plug-in leaves what it drew.
    m_companion.VO4_DrawSeiriken(sjis::fromUnicode(draw.plgPath), &m_picture->image(),
                                 sjis::fromUnicode(draw.stopName), sjis::fromUnicode(draw.date),
                                 sjis::fromUnicode(draw.time), draw.route, draw.ticketNumber,
                                 draw.row, static_cast<int16_t>(m_combo1->currentIndex()));
    // The library draws into the image without the widget noticing, so the repaint has to be asked
    // for.
    m_picture->update();
}

void TicketPreviewPane::setPreviewSize(int width, int height)
{
    m_picture->setPictureSize(QSize(width, height));
}

QWidget* TicketPreviewPane::companyList()
{
    return m_combo1;
}

void TicketPreviewPane::clearCompanyList()
{
    m_combo1->clear();
}

void TicketPreviewPane::setBeforeDraw(std::function<void(const QString& path)> hook)
{
    m_beforeDraw = std::move(hook);
}

bool TicketPreviewPane::previewOpen() const
{
    return m_check4->isChecked();
}

void TicketPreviewPane::setPreviewOpen(bool open)
{
    m_check4->setChecked(open); // toggled runs Check4_Click only on a change
}

void TicketPreviewPane::Check4_Click()
{
    // The state has already changed when toggled arrives, so this reads the new one.
    const bool open = m_check4->isChecked();
    m_check4->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_check4->setToolTip(open ? kCloseTip : kOpenTip);
    showPreviewControls(open);

    QWidget* window = m_panel.window();
    // Position and border width are taken before the resize: placementFor is given the outer
    // frame, while setFixedWidth takes the width inside it.
    const QRect frame = window->frameGeometry();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const previewpane::Placement placed = previewpane::placementFor(
        open, frame, frame.width() - window->width(), screen ? screen->geometry() : frame);
    // Fixing the width sets minimum and maximum alike, so the user cannot drag the window to
    // another width.
    window->setFixedWidth(placed.clientWidth);
    // move() positions the frame, which matches frameGeometry; it is skipped when the left edge is
    // unchanged.
    if (placed.frameLeft != frame.left())
        window->move(placed.frameLeft, frame.top());
}

void TicketPreviewPane::showPreviewControls(bool shown)
{
    // The toggle is left out because it must stay reachable to open the preview again.
    for (QWidget* w : {static_cast<QWidget*>(m_caption), static_cast<QWidget*>(m_picture),
                       static_cast<QWidget*>(m_combo1)})
        w->setVisible(shown);
}

void TicketPreviewPane::MnuHideCopy_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(m_picture->image());
}
