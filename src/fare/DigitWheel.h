// One-item digit list of the route entry frame: it offers "0".."9", shows one
// digit like a wheel, and starts without a selection. A click selects the digit
// shown; the mouse wheel, the arrow keys and the digit keys turn it and select.
// Every selection by the user emits Click, as a list box's click handling runs.
#pragma once

#include <QWidget>

class DigitWheel : public QWidget
{
    Q_OBJECT
public:
    explicit DigitWheel(QWidget* parent = nullptr);

    int selectedDigit() const { return m_selected; } // -1: no selection
    int shownDigit() const { return m_shown; }
    void setSelectedDigit(int digit); // -1 clears the selection

    QSize sizeHint() const override { return {31, 21}; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int digit);

    int m_shown = 0;
    int m_selected = -1;
    int m_wheelRemainder = 0; // high-resolution wheels send parts of a notch
};
