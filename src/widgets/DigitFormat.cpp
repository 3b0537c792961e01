/*
 * Turns a stored value into the characters a row of seven-segment cells shows, and each character
 * into its lit segments. The free displayText works in a fixed order: zero handling, zero fill,
 * shift, then the cut to the cell count. DigitModel keeps the settings and passes them to it. The
 * limits in setShift and setFillZero come from the Keta in force at that moment, so Keta has to be
 * written before them.
 */
#include "widgets/DigitFormat.h"

#include <algorithm>
#include <cmath>

namespace digit {

namespace {

bool isNumberType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isEmptyText(const QVariant& v)
{
    return !isNumberType(v) && v.toString().isEmpty();
}

// Texts count too: "0" and " 00 " both equal 0, while the empty text equals no number.
bool equals(const QVariant& v, double n)
{
    double x = 0;
    return readsAsNumber(v, &x) && x == n;
}

QString numberText(double x)
{
    // A whole value below 1e15 prints as plain digits, never with an exponent; others get 15
    // significant digits, so 0.1 + 0.2 prints as 0.3.
    if (std::nearbyint(x) == x && std::fabs(x) < 1e15)
        return QString::number(static_cast<qint64>(x));
    return QString::number(x, 'g', 15);
}

QString valueText(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble());
    default:
        return v.toString();
    }
}

// Whole numbers only: a fraction is rounded half away from zero first.
QString zeroFilled(double x, int digits)
{
    const double rounded = std::round(x);
    // Stays below the qint64 limit of about 9.2e18, beyond which the cast is undefined.
    if (std::fabs(rounded) >= 1e18)
        return numberText(x);
    const qint64 whole = static_cast<qint64>(rounded);
    const QString magnitude = QString::number(whole < 0 ? -whole : whole);
    // The sign is not counted in digits: -5 filled to 3 gives "-005". A longer number is not
    // shortened here.
    const QString padded = magnitude.rightJustified(digits, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + padded : padded;
}

} // namespace

uint8_t segmentsOf(QChar c)
{
    static constexpr uint8_t digits[10] = {
        SegA | SegB | SegC | SegD | SegE | SegF,        // 0
        SegB | SegC,                                    // 1
        SegA | SegB | SegD | SegE | SegG,               // 2
        SegA | SegB | SegC | SegD | SegG,               // 3
        SegB | SegC | SegF | SegG,                      // 4
        SegA | SegC | SegD | SegF | SegG,               // 5
        SegA | SegC | SegD | SegE | SegF | SegG,        // 6
        SegA | SegB | SegC,                             // 7
        SegA | SegB | SegC | SegD | SegE | SegF | SegG, // 8
        SegA | SegB | SegC | SegD | SegF | SegG,        // 9
    };
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return digits[u - u'0'];
    if (u == u'-')
        return SegG;
    return 0;
}

SizeClass sizeClass(int16_t degitSize)
{
    switch (degitSize) {
    case 1:
        return {17, 26, 24};
    case 2:
        return {19, 29, 27};
    case 3:
        return {11, 15, 14};
    default:
        return {13, 20, 18};
    }
}

bool readsAsNumber(const QVariant& v, double* number)
{
    double x = 0;
    if (isNumberType(v)) {
        x = v.toDouble();
    } else {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return false;
        bool ok = false;
        x = text.toDouble(&ok);
        if (!ok)
            return false;
    }
    if (!std::isfinite(x))
        return false;
    if (number)
        *number = x;
    return true;
}

// Example: 5 with fillZero 3, shift 1 and keta 4 gives "005 "; with keta 3 the cut leaves "05 ".
QString displayText(const QVariant& value, int16_t zeroMode, int16_t fillZero, int16_t shift,
                    int16_t keta)
{
    QVariant v = value.isValid() ? value : QVariant(QString());

    switch (zeroMode) {
    case 0:
        if (equals(v, 0) || isEmptyText(v))
            v = QString();
        break;
    case 1:
        if (equals(v, 0) || isEmptyText(v))
            v = 0;
        break;
    // The two tests are exclusive, so a -1 turned into 0 is shown as 0 and not blanked by the
    // second one.
    case 2:
        if (equals(v, -1))
            v = 0;
        else if (equals(v, 0))
            v = QString();
        break;
    case 3:
        if (equals(v, -1) || equals(v, 0) || isEmptyText(v))
            v = 0;
        break;
    default:
        break;
    }

    QString text;
    double number = 0;
    // A zero blanked above no longer reads as a number, so the fill does not bring it back as
    // "000".
    if (fillZero > 0 && readsAsNumber(v, &number))
        text = zeroFilled(number, fillZero);
    else
        text = valueText(v);

    if (shift >= 1)
        text += QString(shift, QLatin1Char(' '));

    if (keta <= 0)
        return {};
    return text.size() > keta ? text.right(keta) : text;
}

void DigitModel::setFillZero(int16_t value)
{
    // No lower bound: displayText takes 0 and below as no fill.
    m_fillZero = std::min(value, m_keta);
}

void DigitModel::setZeroMode(int16_t value)
{
    // Negative modes are kept; displayText then leaves the value as it is.
    m_zeroMode = value < 4 ? value : int16_t{0};
}

void DigitModel::setShift(int16_t value)
{
    m_shift = std::max<int16_t>(std::min<int16_t>(value, m_keta - 1), 0);
}

void DigitModel::setKeta(int16_t value)
{
    m_keta = (value <= 0 || value >= 16) ? int16_t{4} : value;
}

void DigitModel::setDegitSize(int16_t value)
{
    m_degitSize = (value >= 1 && value <= 3) ? value : int16_t{0};
}

void DigitModel::storeZeroSettings(int16_t zeroMode, int16_t shift, int16_t fillZero)
{
    // Unchecked values can stay here until resetDegit writes them back: a shift of 9 with Keta 4
    // then becomes 3.
    m_zeroMode = zeroMode;
    m_shift = shift;
    m_fillZero = fillZero;
}

QString DigitModel::resetDegit(bool lit)
{
    const int16_t shift = m_shift;
    const int16_t zeroMode = m_zeroMode;
    const int16_t fillZero = m_fillZero;
    setShift(0);
    // Mode 1 would turn the empty text into a 0, so the unlit state needs mode 0.
    setZeroMode(0);
    setFillZero(0);
    m_value = lit ? QString(m_keta, QLatin1Char('8')) : QString();
    const QString shown = displayText();
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
    return shown;
}

QString DigitModel::displayText() const
{
    return digit::displayText(m_value, m_zeroMode, m_fillZero, m_shift, m_keta);
}

} // namespace digit
