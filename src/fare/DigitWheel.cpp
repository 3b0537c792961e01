/*
 * Paints one digit and turns it by mouse, wheel and keyboard. The digit shown and the selection
 * are separate: clearing the selection leaves the digit standing, and a click selects it again.
 * User input goes through choose, which sets the digit and emits Click, while setSelectedDigit
 * alone changes it without a signal.
 */
#include "fare/DigitWheel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

DigitWheel::DigitWheel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DigitWheel::setSelectedDigit(int digit)
{
    if (digit < -1 || digit > 9)
        return;
    m_selected = digit;
    if (digit >= 0)
        m_shown = digit;
    update();
}

void DigitWheel::choose(int digit)
{
    setSelectedDigit(digit);
    emit Click();
}

void DigitWheel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const bool selected = m_selected >= 0;
    p.fillRect(r, selected ? palette().color(QPalette::Highlight) : QColor(Qt::white));
    // A sunken list border: dark on the top and left, where the wheels show it.
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    QColor text = selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
    if (!isEnabled()) // a disabled list greys its digit, selected or not
        text = palette().color(QPalette::Disabled, QPalette::Text);
    p.setPen(text);
    p.setFont(font());
    p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_shown));
}

void DigitWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    choose(m_shown);
}

void DigitWheel::wheelEvent(QWheelEvent* event)
{
    // A usual notch is 120 units; three events of 40 add up to one step.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0) {
        event->accept();
        return;
    }
    // Keeps the part of a notch left over: 150 turns one digit and leaves 30. The double modulo
    // below wraps negative results: 0 less one notch is -1, which becomes 9.
    m_wheelRemainder -= notches * QWheelEvent::DefaultDeltasPerStep;
    // Rolling towards the user counts up, like turning a wheel down.
    choose(((m_shown - notches) % 10 + 10) % 10);
    event->accept();
}

void DigitWheel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        choose((m_shown + 1) % 10);
        return;
    case Qt::Key_Up:
        // Adding 9 steps back by one without going negative: 0 becomes 9.
        choose((m_shown + 9) % 10);
        return;
    default:
        break;
    }
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        choose(event->key() - Qt::Key_0);
        return;
    }
    // The base class ignores the key, so it travels on to the parent widgets.
    QWidget::keyPressEvent(event);
}
