/*
 * Builds the route controls of the operation panel and connects them to RouteOperation. The
 * constructor lays two entry frames on the same place, one with digit lists and one with a keypad,
 * and adds the stepping buttons, display clear and the night-fare box. bind turns their signals
 * into calls on the operation, while the functions at the end let a caller read and change the
 * controls. Key presses on the window are filtered here and become clicks on the same buttons, so
 * keyboard and mouse share one path.
 */
#include "fare/RouteControls.h"

#include "core/Constants.h"
#include "fare/ConsoleKeys.h"
#include "fare/DigitWheel.h"
#include "fare/RouteOperation.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <functional>

namespace {

const QColor kOrange(0xFF, 0x80, 0x00); // &H000080FF
const QColor kKeyGrey(0xE0, 0xE0, 0xE0);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kDarkBlue(0, 0, 128);
const QColor kPaleYellow(255, 255, 192);

QFont font(const QString& family, qreal points, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Initialised at program start, before any widget exists, so the two functions must not need an
// application object.
const QString kGothic = screenface::gothic();
const QString kPGothic = screenface::pGothic();

void setColours(QWidget* w, const QColor& fore, const QColor& back)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, fore);
    pal.setColor(QPalette::Window, back);
    w->setPalette(pal);
    // A child widget otherwise lets its parent's background show through, and the Window colour
    // set above would not be painted.
    w->setAutoFillBackground(true);
}

void setButtonColour(QPushButton* b, const QColor& back)
{
    QPalette pal = b->palette();
    // Without a group, setColor covers the disabled group too, so the face keeps its colour while
    // the button is locked.
    pal.setColor(QPalette::Button, back);
    // Black captions only while enabled: the disabled group keeps the style's grey.
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    b->setPalette(pal);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place,
              const QColor& fore)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, fore);
    l->setPalette(pal);
    return l;
}

// A frame that reports double clicks on its own surface only.
class EntryFrame final : public QFrame
{
public:
    EntryFrame(QWidget* parent, std::function<void()> onDoubleClick)
        : QFrame(parent), m_onDoubleClick(std::move(onDoubleClick))
    {
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Clicks on a label reach the frame too (labels ignore the mouse);
        // only the bare surface switches the mode.
        if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
            m_onDoubleClick();
            event->accept();
            return;
        }
        QFrame::mouseDoubleClickEvent(event);
    }

private:
    std::function<void()> m_onDoubleClick;
};

// A graphical button whose caption wraps inside it, as the narrow stepping
// buttons need; text() stays the caption as given.
class CaptionButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // Emptied in the option only: the style draws the button's face and border, and the
        // caption is drawn separately below, where it can wrap.
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        // Enabled buttons take the Active colour even in an inactive window, so the caption does
        // not change when the window loses focus.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
        // A button 43 pixels wide keeps 37 for text after the margins; the captions have no
        // spaces, so the break must be allowed between any two characters.
        p.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWrapAnywhere, text());
    }
};

// Expects a button created with its caption already set, because the accessible name is copied
// from the text here and does not follow a later setText.
QPushButton* button(QPushButton* b, const QString& name, const QRect& place)
{
    b->setObjectName(name);
    b->setAccessibleName(b->text());
    b->setGeometry(place);
    return b;
}

} // namespace

// frmCtl becomes the Qt parent of this object and of most controls, sliderFrame that of the
// night-fare box, so the widgets are deleted with those parents. m_sliderFrame is only borrowed.
RouteControls::RouteControls(QWidget* frmCtl, QWidget* sliderFrame)
    : QObject(frmCtl), m_sliderFrame(sliderFrame)
{
    // List frame first, so that the keypad frame is in front at start.
    for (int i = 0; i < 2; ++i) {
        // i is captured by value, since the loop variable is gone by the time a double click
        // arrives.
        auto* f = new EntryFrame(frmCtl, [this, i] { emit Frame1_DblClick(i); });
        f->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        f->setGeometry(0, 0, 133, 175);
        f->setFrameShape(QFrame::NoFrame);
        setColours(f, Qt::white, Qt::black);
        m_frame1[static_cast<size_t>(i)] = f;
    }
    buildListFrame(m_frame1[0]);
    buildKeypadFrame(m_frame1[1]);

    m_command2[0] = button(new CaptionButton(QStringLiteral("データ戻し"), frmCtl),
                           QStringLiteral("Command2_0"), QRect(138, 33, 43, 50));
    m_command2[1] = button(new CaptionButton(QStringLiteral("データ送り"), frmCtl),
                           QStringLiteral("Command2_1"), QRect(182, 33, 46, 50));
    // The stepping buttons start locked and stay so until setSteppingEnabled(true).
    for (QPushButton* b : m_command2) {
        setButtonColour(b, kYellow);
        b->setEnabled(false);
    }
    m_check1 = button(new QPushButton(QStringLiteral("表示消去"), frmCtl), QStringLiteral("Check1"),
                      QRect(142, 5, 85, 25));
    // Checkable, so each click flips the state and emits toggled, which bind listens to.
    m_check1->setCheckable(true);
    m_check1->setEnabled(false);

    // Read at the next fare display; it has no handling of its own.
    m_check2 = new QCheckBox(QStringLiteral("深夜料金"), sliderFrame);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setGeometry(7, 75, 101, 18);
    m_check2->setAutoFillBackground(true);
    m_check2->setBackgroundRole(QPalette::Window);
    setColours(m_check2, kPaleYellow, kDarkBlue);

    // The frame behind is hidden too: it is covered whole, and hidden it is left
    // out of the Tab order and reported as not showing to screen readers.
    m_frame1[0]->hide();

    // Indexes 0 to 9 are the digits, 10 is 系統 and 11 is 区間; buttonFor relies on the same
    // numbering.
    for (int i = 0; i < 10; ++i)
        m_keys[static_cast<size_t>(i)]->setToolTip(consoleKeyHint(ConsoleButton::Digit, i));
    m_keys[10]->setToolTip(consoleKeyHint(ConsoleButton::RouteKey));
    m_keys[11]->setToolTip(consoleKeyHint(ConsoleButton::SectionKey));
    for (QPushButton* reset : m_command1)
        reset->setToolTip(consoleKeyHint(ConsoleButton::Reset));
    m_command2[0]->setToolTip(consoleKeyHint(ConsoleButton::Back));
    m_command2[1]->setToolTip(consoleKeyHint(ConsoleButton::Forward));
    m_check1->setToolTip(consoleKeyHint(ConsoleButton::DisplayClear));
    m_check2->setToolTip(consoleKeyHint(ConsoleButton::NightFare));

    // Keys the focused control leaves unused reach the window.
    frmCtl->installEventFilter(this);
}

// Returning true consumes the press, also when it is an auto-repeat or its button is disabled or
// hidden; false lets keys of no button travel on. A focused DigitWheel handles digits and the up
// and down arrows itself, so those do not arrive here while it has the focus.
bool RouteControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const std::optional<ConsoleKey> key = consoleKeyFor(press->key(), press->modifiers().toInt());
    if (!key)
        return false;
    // A held key presses its button once, as a finger on the button does.
    if (!press->isAutoRepeat()) {
        // The same click as the mouse's, so the same handler; a disabled
        // button (or one in a locked frame) does nothing, as under the mouse.
        if (QAbstractButton* button = buttonFor(*key); button && button->isVisible())
            button->click();
    }
    return true;
}

// Picks the button without regard to its state. The caller tests visibility itself, because
// click() refuses a disabled button but not a hidden one.
QAbstractButton* RouteControls::buttonFor(const ConsoleKey& key) const
{
    switch (key.button) {
    case ConsoleButton::Digit:
        // at checks the index: a digit left at its default of -1 becomes a huge size_t and throws
        // instead of reading outside the keys.
        return m_keys.at(static_cast<size_t>(key.digit));
    case ConsoleButton::RouteKey:
        return m_keys[10];
    case ConsoleButton::SectionKey:
        return m_keys[11];
    case ConsoleButton::Reset:
        // The one of the entry frame in view.
        return m_frame1[1]->isVisible() ? m_command1[1] : m_command1[0];
    case ConsoleButton::Forward:
        return m_command2[1];
    case ConsoleButton::Back:
        return m_command2[0];
    case ConsoleButton::DisplayClear:
        return m_check1;
    case ConsoleButton::NightFare:
        return m_check2;
    }
    return nullptr;
}

void RouteControls::buildListFrame(QFrame* frame)
{
    QLabel* l5 =
        label(frame, "Label5", QStringLiteral("系統設定"), QRect(15, 17, 102, 25), Qt::white);
    l5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l5->setFont(font(kPGothic, 14.25));
    label(frame, "Label6", QStringLiteral("系　統"), QRect(16, 47, 47, 16), Qt::white);
    label(frame, "Label7", QStringLiteral("区間"), QRect(95, 47, 24, 16), Qt::white);

    // Created left to right: each list lies in front of the one to its left and
    // covers its right part, leaving a 13-pixel column per digit.
    for (int i = 0; i < 5; ++i) {
        auto* w = new DigitWheel(frame);
        w->setObjectName(QStringLiteral("List2_%1").arg(i));
        w->setAccessibleName(QStringLiteral("系統 %1 桁目").arg(i + 1));
        w->setGeometry(6 + 13 * i, 61, 31, 21);
        w->setFont(font(kGothic, 12.75));
        m_list2[static_cast<size_t>(i)] = w;
    }
    // Created after the five route lists so that it lies in front of them. The last list spans x
    // 58 to 88; this strip covers 71 to 81 and the first section list the rest, so that list also
    // shows 13 pixels.
    auto* picture1 = new QWidget(frame);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(71, 55, 11, 31);
    setColours(picture1, Qt::black, Qt::black);
    // These lie 16 pixels apart and are 15 wide, so unlike the route lists they do not overlap.
    const int sectionLefts[3] = {82, 98, 114};
    for (int i = 0; i < 3; ++i) {
        auto* w = new DigitWheel(frame);
        w->setObjectName(QStringLiteral("List3_%1").arg(i));
        w->setAccessibleName(QStringLiteral("区間 %1 桁目").arg(i + 1));
        w->setGeometry(sectionLefts[i], 61, 15, 21);
        w->setFont(font(kGothic, 12.75));
        m_list3[static_cast<size_t>(i)] = w;
    }
    m_command1[0] = button(new QPushButton(QStringLiteral("リセット"), frame),
                           QStringLiteral("Command1_0"), QRect(7, 97, 123, 21));
}

void RouteControls::buildKeypadFrame(QFrame* frame)
{
    // The empty box is created before the digit labels, so they lie in front of it.
    QLabel* box = label(frame, "Label9", QString(), QRect(17, 11, 103, 22), Qt::lightGray);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);

    m_label2[0] = label(frame, "Label2_0", QString(), QRect(15, 12, 54, 21), kOrange);
    m_label2[1] = label(frame, "Label2_1", QStringLiteral("-"), QRect(75, 12, 10, 10), kOrange);
    m_label2[2] = label(frame, "Label2_2", QString(), QRect(86, 12, 31, 18), kOrange);
    // Right-aligned, so a short number stays at the right edge of its field; the dash between the
    // two keeps the default alignment.
    for (int i : {0, 2}) {
        m_label2[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_label2[static_cast<size_t>(i)]->setFont(font(kGothic, 14.25));
    }

    // 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間
    const int lefts[3] = {22, 54, 86};
    const int rows[4] = {38, 65, 93, 121};
    // One region serves all twelve keys, key 0 included, although that one is a pixel taller.
    const QRegion mask = keyRegion();
    for (int i = 0; i < 12; ++i) {
        // Key 7 gets column 6 % 3 = 0 and row 2 - 6 / 3 = 0, the top left; key 3 gets column 2,
        // row 2. Key 0 keeps these starting values, and 10 and 11 take columns 1 and 2 of the
        // bottom row.
        int col = 0;
        int row = 3;
        if (i >= 1 && i <= 9) {
            col = (i - 1) % 3;
            row = 2 - (i - 1) / 3;
        } else if (i >= 10) {
            col = i - 9;
        }
        QString caption = QString::number(i);
        if (i == 10)
            caption = QStringLiteral("系統");
        else if (i == 11)
            caption = QStringLiteral("区間");
        auto* key =
            button(new QPushButton(caption, frame), QStringLiteral("CommandButton1_%1").arg(i),
                   QRect(lefts[col], rows[row], 30, i == 0 ? 27 : 26));
        if (i <= 9) {
            setButtonColour(key, kKeyGrey);
            key->setFont(font(kPGothic, 15.75, true));
        } else {
            setButtonColour(key, kYellow);
            key->setFont(font(kPGothic, 8.25));
        }
        // Keeps the keys out of the Tab order, and a click on one leaves the focus where it was.
        key->setFocusPolicy(Qt::NoFocus);
        // The mask limits mouse hits as well as painting, so the strip outside it does not press
        // the key.
        key->setMask(mask);
        m_keys[static_cast<size_t>(i)] = key;
    }
    m_command1[1] = button(new QPushButton(QStringLiteral("リセット"), frame),
                           QStringLiteral("Command1_1"), QRect(22, 150, 92, 21));
}

QRegion RouteControls::keyRegion()
{
    // A 2 x 2 corner ellipse takes just the corner pixel; the region excludes
    // the right and bottom edges (28, 25) as window regions do.
    QRegion r(2, 2, 26, 23);
    // The rectangle spans x 2 to 27 and y 2 to 24, so these four points are its corner pixels.
    for (const QPoint& corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
        r -= QRegion(corner.x(), corner.y(), 1, 1);
    return r;
}

// Meant to be called once: a second call would add a second set of connections and run each
// handler twice. The lambdas hold op by reference, so op must live as long as signals can arrive;
// with this object as context, the connections end when it is destroyed.
void RouteControls::bind(RouteOperation& op)
{
    connect(this, &RouteControls::Frame1_DblClick, this,
            [&op](int index) { op.Frame1_DblClick(static_cast<int16_t>(index)); });
    for (int i = 0; i < 2; ++i) {
        connect(m_command1[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [&op, i] { op.Command1_Click(i); });
        connect(m_command2[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [&op, i] { op.Command2_Click(i); });
    }
    for (int i = 0; i < 12; ++i)
        connect(m_keys[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [&op, i] { op.CommandButton1_Click(i); });
    // The signal does not say which list changed; the digits are read through routeListDigit and
    // sectionListDigit.
    for (DigitWheel* w : m_list2)
        connect(w, &DigitWheel::Click, this, [&op] { op.List2_Click(); });
    for (DigitWheel* w : m_list3)
        connect(w, &DigitWheel::Click, this, [&op] { op.List3_Click(); });
    // The toggle's click handling runs on every change of its state.
    connect(m_check1, &QPushButton::toggled, this, [&op](bool on) { op.Check1_Click(on); });
}

// Returns the selection, not the digit merely shown: an untouched list shows 0 but gives -1. An i
// outside 0 to 4 throws from at.
int RouteControls::routeListDigit(int i) const
{
    return m_list2.at(static_cast<size_t>(i))->selectedDigit();
}

int RouteControls::sectionListDigit(int i) const
{
    return m_list3.at(static_cast<size_t>(i))->selectedDigit();
}

void RouteControls::showRouteKeys(const QString& text)
{
    m_label2[0]->setText(text);
}

void RouteControls::showSectionKeys(const QString& text)
{
    m_label2[2]->setText(text);
}

// Any index other than 0 or 1 is ignored. Index 0 brings the keypad frame into view, index 1 the
// list frame.
void RouteControls::sendFrameToBack(int index)
{
    if (index != 0 && index != 1)
        return;
    QFrame* behind = m_frame1[static_cast<size_t>(index)];
    QFrame* front = m_frame1[static_cast<size_t>(1 - index)];
    behind->stackUnder(front);
    // The other frame is shown before this one is hidden, so the place is not left empty in
    // between. buttonFor reads this visibility to choose the reset button.
    front->show();
    behind->hide();
}

// Disabling a frame disables its children, so lists, keys and reset buttons lock together. Both
// frames are set, so swapping them later does not bring an unlocked one to the front.
void RouteControls::setEntryFramesEnabled(bool enabled)
{
    for (QFrame* f : m_frame1)
        f->setEnabled(enabled);
}

void RouteControls::setSteppingEnabled(bool enabled)
{
    for (QPushButton* b : m_command2)
        b->setEnabled(enabled);
}

void RouteControls::setDisplayClearEnabled(bool enabled)
{
    m_check1->setEnabled(enabled);
}

// The night-fare box is a child of this frame, so locking the frame also makes its key do nothing.
void RouteControls::setSliderFrameEnabled(bool enabled)
{
    m_sliderFrame->setEnabled(enabled);
}

bool RouteControls::nightFare() const
{
    return m_check2->isChecked();
}

void RouteControls::setNightFare(bool on)
{
    m_check2->setChecked(on);
}
