// The rules of the seven-segment digit cell, apart from painting: the state of
// one control with the write rule of each property, the text its cells show,
// which segments each character lights and the four size classes.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

namespace digit {

// Segment bits, in the usual a..g order: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
enum Segment : uint8_t
{
    SegA = 1 << 0,
    SegB = 1 << 1,
    SegC = 1 << 2,
    SegD = 1 << 3,
    SegE = 1 << 4,
    SegF = 1 << 5,
    SegG = 1 << 6,
};
inline constexpr int segmentCount = 7;
inline constexpr uint8_t allSegments = 0x7F;

// Digits, '-' (the middle segment) and ' ' (nothing); any other character
// lights nothing.
uint8_t segmentsOf(QChar c);

struct SizeClass
{
    int cellWidth;
    int height;
    int pointSize; // of the typeface the sizes were taken from
};
// 1, 2 and 3 are their own classes; every other value is class 0.
SizeClass sizeClass(int16_t degitSize);

// True when v reads as a number: any number, or a text that does after
// trimming ("0", "00", "-1", " 5 "); the empty text and a space do not.
bool readsAsNumber(const QVariant& v, double* number = nullptr);

// The text the cells show for value, already cut to the last keta
// characters: zero handling, zero fill, shift.
QString displayText(const QVariant& value, int16_t zeroMode, int16_t fillZero, int16_t shift,
                    int16_t keta);

// Every property of one control with its default; setters apply the write
// rules. Which writes redraw is the widget's business.
class DigitModel
{
public:
    uint32_t BaseForeColor() const { return m_baseForeColor; }
    uint32_t DegitForeColor() const { return m_degitForeColor; }
    uint32_t BackColor() const { return m_backColor; }
    int16_t FillZero() const { return m_fillZero; }
    int16_t ZeroMode() const { return m_zeroMode; }
    int16_t Shift() const { return m_shift; }
    int16_t Keta() const { return m_keta; }
    int16_t DegitSize() const { return m_degitSize; }
    int16_t DegitStyle() const { return m_degitStyle; }
    const QVariant& Value() const { return m_value; }
    bool UserSet() const { return m_userSet; }

    void setBaseForeColor(uint32_t colour) { m_baseForeColor = colour; }
    void setDegitForeColor(uint32_t colour) { m_degitForeColor = colour; }
    void setBackColor(uint32_t colour) { m_backColor = colour; }
    void setFillZero(int16_t value);  // at most Keta
    void setZeroMode(int16_t value);  // 4 and above become 0
    void setShift(int16_t value);     // 0..Keta-1
    void setKeta(int16_t value);      // 1..15, else 4
    void setDegitSize(int16_t value); // 1..3, else 0
    void setDegitStyle(int16_t value) { m_degitStyle = value; }
    void setValue(const QVariant& value) { m_value = value; }
    void setUserSet(bool value) { m_userSet = value; }

    // Straight into the fields, as the settings dialog leaves them.
    void storeZeroSettings(int16_t zeroMode, int16_t shift, int16_t fillZero);

    // Value becomes Keta eights (lit) or the empty text, shown while the three
    // zero settings are 0; they are then written back through their rules.
    // Returns the text shown at that moment.
    QString resetDegit(bool lit);

    QString displayText() const;
    int cellWidth() const { return sizeClass(m_degitSize).cellWidth; }
    int width() const { return m_keta * cellWidth(); }
    int height() const { return sizeClass(m_degitSize).height; }

private:
    uint32_t m_baseForeColor = 0x00969696;
    uint32_t m_degitForeColor = 0x0072D2F8;
    uint32_t m_backColor = 0x00808080;
    int16_t m_fillZero = 0;
    int16_t m_zeroMode = 0;
    int16_t m_shift = 0;
    int16_t m_keta = 4;
    int16_t m_degitSize = 0;
    int16_t m_degitStyle = 0;
    QVariant m_value = 0;
    bool m_userSet = true;
};

} // namespace digit
