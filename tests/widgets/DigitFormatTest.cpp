// The digit cell's rules without a window: what the cells show, the write
// rule of each property, ResetDegit, the segment table.
#include "widgets/DigitFormat.h"

#include <gtest/gtest.h>

using namespace digit;

namespace {

// One call of displayText and the text it must return. The fields follow the order of the rows
// below, which are filled by position.
struct ShowCase
{
    const char* name;
    QVariant value;
    // keta is set per row because the cut to the last cells depends on it: -5 filled to 3 is
    // "-005" on five cells but "005" on three.
    int16_t zeroMode, fillZero, shift, keta;
    QString shown; // right-aligned on the last cells
};

} // namespace

TEST(DigitFormat, DisplayText)
{
    const QString empty;
    // Modes 1 and 3 show a 0 for 0 and for empty text, while 0 and 2 hide both. Modes 2 and 3 turn
    // -1 into a plain 0, and that 0 is shown even under mode 2, which hides a real 0. A single
    // space is not empty text and passes through unchanged in modes 0 to 3.
    const ShowCase cases[] = {
        // zero handling by mode, against 0, -1, "" and " "
        {"0, mode 0: nothing", 0, 0, 0, 0, 4, empty},
        {"0, mode 1: 0", 0, 1, 0, 0, 4, "0"},
        {"0, mode 2: nothing", 0, 2, 0, 0, 4, empty},
        {"0, mode 3: 0", 0, 3, 0, 0, 4, "0"},
        {"-1, mode 0: -1", -1, 0, 0, 0, 4, "-1"},
        {"-1, mode 1: -1", -1, 1, 0, 0, 4, "-1"},
        {"-1, mode 2: 0", -1, 2, 0, 0, 4, "0"},
        {"-1, mode 3: 0", -1, 3, 0, 0, 4, "0"},
        {"empty text, mode 0: nothing", QString(), 0, 0, 0, 4, empty},
        {"empty text, mode 1: 0", QString(), 1, 0, 0, 4, "0"},
        {"empty text, mode 2: nothing", QString(), 2, 0, 0, 4, empty},
        {"empty text, mode 3: 0", QString(), 3, 0, 0, 4, "0"},
        {"space, mode 0", " ", 0, 0, 0, 4, " "},
        {"space, mode 1", " ", 1, 0, 0, 4, " "},
        {"space, mode 2", " ", 2, 0, 0, 4, " "},
        {"space, mode 3", " ", 3, 0, 0, 4, " "},
        {"no value counts as empty", QVariant(), 1, 0, 0, 4, "0"},
        // texts compare by the number they read as
        {"text 00 equals 0", "00", 0, 0, 0, 4, empty},
        {"text 00 becomes the number 0", "00", 1, 0, 0, 4, "0"},
        {"text -1 equals -1", "-1", 2, 0, 0, 4, "0"},
        {"double 0 equals 0", 0.0, 2, 0, 0, 4, empty},
        {"mode -2 applies no rule to 0", 0, -2, 0, 0, 4, "0"},
        {"mode -2 applies no rule to empty", QString(), -2, 0, 0, 4, empty},
        {"mode -2 applies no rule to -1", -1, -2, 0, 0, 4, "-1"},
        // zero fill
        {"5 filled to 3", 5, 0, 3, 0, 4, "005"},
        {"-5 filled to 3 keeps its sign in front", -5, 0, 3, 0, 5, "-005"},
        {"longer number keeps all digits", 1234, 0, 2, 0, 4, "1234"},
        {"text that reads as a number is filled", "7", 0, 3, 0, 4, "007"},
        {"text that does not is left alone", "AB", 0, 3, 0, 4, "AB"},
        {"0 shown by mode 1 is filled", 0, 1, 3, 0, 4, "000"},
        {"fraction rounds half away from zero", 2.5, 0, 2, 0, 4, "03"},
        {"negative fill means none", 5, 0, -2, 0, 4, "5"},
        {"whole double prints without a point", 7.0, 0, 0, 0, 4, "7"},
        // shift and the cut to the cells
        {"5 shifted by 1", 5, 0, 0, 1, 4, "5 "},
        {"120 filled to 4 and shifted by 1", 120, 0, 4, 1, 4, "120 "},
        {"negative shift means none", 5, 0, 0, -3, 4, "5"},
        {"five digits on four cells: the last four", 12345, 0, 0, 0, 4, "2345"},
        {"filled -5 on three cells loses its sign", -5, 0, 3, 0, 3, "005"},
        {"no cells show nothing", 12, 0, 0, 0, 0, empty},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the others; the row's name tells
    // which rule broke.
    for (const ShowCase& c : cases)
        EXPECT_EQ(displayText(c.value, c.zeroMode, c.fillZero, c.shift, c.keta), c.shown) << c.name;
}

TEST(DigitFormat, ReadsAsNumber)
{
    // 99 is a value none of the texts gives, so reading 12 afterwards proves that the function
    // wrote its result.
    double x = 99;
    EXPECT_TRUE(readsAsNumber(QString(" 12 "), &x));
    EXPECT_EQ(x, 12);
    EXPECT_TRUE(readsAsNumber(-3));
    // Qt's own text to double conversion accepts "inf" and "nan", so refusing them is a rule of
    // readsAsNumber itself.
    for (const char* text : {"", " ", "1-", "abc", "inf", "nan"})
        EXPECT_FALSE(readsAsNumber(QString::fromLatin1(text))) << '"' << text << '"';
}

TEST(DigitFormat, WriteRules)
{
    struct Case
    {
        const char* name;
        // Setter and getter are held as member pointers, so one loop can check every int16_t
        // property.
        void (DigitModel::*set)(int16_t);
        int16_t (DigitModel::*get)() const;
        int16_t written, stored;
    };
    // The limits follow from the default Keta of 4: FillZero stops at 4 and Shift at 3. Keta,
    // ZeroMode and DegitSize do not stop at the nearest limit when out of range but fall back to
    // their defaults, so Keta 16 becomes 4 and not 15. Negative FillZero and ZeroMode are stored
    // as written.
    const Case cases[] = {
        {"FillZero above Keta becomes Keta", &DigitModel::setFillZero, &DigitModel::FillZero, 9, 4},
        {"FillZero negative is kept", &DigitModel::setFillZero, &DigitModel::FillZero, -3, -3},
        {"ZeroMode 7 becomes 0", &DigitModel::setZeroMode, &DigitModel::ZeroMode, 7, 0},
        {"ZeroMode 4 becomes 0", &DigitModel::setZeroMode, &DigitModel::ZeroMode, 4, 0},
        {"ZeroMode 3 is kept", &DigitModel::setZeroMode, &DigitModel::ZeroMode, 3, 3},
        {"ZeroMode -2 is kept", &DigitModel::setZeroMode, &DigitModel::ZeroMode, -2, -2},
        {"Shift 9 becomes Keta-1", &DigitModel::setShift, &DigitModel::Shift, 9, 3},
        {"Shift -1 becomes 0", &DigitModel::setShift, &DigitModel::Shift, -1, 0},
        {"Keta 0 becomes 4", &DigitModel::setKeta, &DigitModel::Keta, 0, 4},
        {"Keta 16 becomes 4", &DigitModel::setKeta, &DigitModel::Keta, 16, 4},
        {"Keta -5 becomes 4", &DigitModel::setKeta, &DigitModel::Keta, -5, 4},
        {"Keta 15 is kept", &DigitModel::setKeta, &DigitModel::Keta, 15, 15},
        {"Keta 1 is kept", &DigitModel::setKeta, &DigitModel::Keta, 1, 1},
        {"DegitSize 3 is kept", &DigitModel::setDegitSize, &DigitModel::DegitSize, 3, 3},
        {"DegitSize 4 becomes 0", &DigitModel::setDegitSize, &DigitModel::DegitSize, 4, 0},
        {"DegitSize -1 becomes 0", &DigitModel::setDegitSize, &DigitModel::DegitSize, -1, 0},
        {"DegitStyle is kept as written", &DigitModel::setDegitStyle, &DigitModel::DegitStyle, 9,
         9},
    };
    for (const Case& c : cases) {
        // A fresh model per row, since an earlier Keta write would move the limits of FillZero and
        // Shift.
        DigitModel model; // Keta 4
        (model.*c.set)(c.written);
        EXPECT_EQ((model.*c.get)(), c.stored) << c.name;
    }

    // The highest shift is Keta - 1, which is 0 on a single cell. Keta is written first, so that
    // the shift is limited by the new count.
    DigitModel one;
    one.setKeta(1);
    one.setShift(5);
    EXPECT_EQ(one.Shift(), 0) << "Shift on one cell";
}

TEST(DigitFormat, DefaultsAndSizeClasses)
{
    const DigitModel model;
    // In hexadecimal the base and back colours are 0x969696 and 0x808080, two greys that read the
    // same in either byte order.
    EXPECT_EQ(model.BaseForeColor(), 9868950u);
    EXPECT_EQ(model.DegitForeColor(), 7525112u);
    EXPECT_EQ(model.BackColor(), 8421504u);
    EXPECT_EQ(model.Keta(), 4);
    EXPECT_EQ(model.Value(), QVariant(0));
    EXPECT_TRUE(model.UserSet());
    EXPECT_EQ(model.displayText(), QString()) << "the default 0 shows nothing";

    struct Size
    {
        int16_t degitSize;
        int cellWidth, height;
    };
    // The last entry is outside 0 to 3 and must give the measures of size 0.
    for (const Size s :
         {Size{0, 13, 20}, Size{1, 17, 26}, Size{2, 19, 29}, Size{3, 11, 15}, Size{7, 13, 20}}) {
        DigitModel m;
        // Six cells instead of the default four, so a width that ignored Keta would fail: size 2
        // must give 6 * 19 = 114.
        m.setKeta(6);
        m.setDegitSize(s.degitSize);
        EXPECT_EQ(m.width(), 6 * s.cellWidth) << "DegitSize " << s.degitSize;
        EXPECT_EQ(m.height(), s.height) << "DegitSize " << s.degitSize;
    }
}

TEST(DigitFormat, ResetDegitShowsEightsOrNothingAndKeepsTheZeroSettings)
{
    DigitModel model;
    // All three settings would alter the results below if resetDegit applied them; a shift of 1
    // would turn "8888" into "888 ".
    model.setShift(1);
    model.setZeroMode(1);
    model.setFillZero(2);

    EXPECT_EQ(model.resetDegit(true), QStringLiteral("8888"));
    EXPECT_EQ(model.Value(), QVariant(QStringLiteral("8888")));
    EXPECT_EQ(model.Shift(), 1);
    EXPECT_EQ(model.ZeroMode(), 1);
    EXPECT_EQ(model.FillZero(), 2);

    EXPECT_EQ(model.resetDegit(false), QString()) << "not 0, although ZeroMode is 1";
    // The value becomes empty text, not the number 0 it has by default.
    EXPECT_EQ(model.Value(), QVariant(QString()));

    // Settings stored beyond the rules pass through them on the way back.
    model.storeZeroSettings(7, 9, 9);
    // The stored 7 and both 9s are out of range for four cells. After the reset ZeroMode is 0,
    // Shift is Keta - 1 and FillZero is Keta, just as if each had gone through its setter.
    model.resetDegit(false);
    EXPECT_EQ(model.ZeroMode(), 0);
    EXPECT_EQ(model.Shift(), 3);
    EXPECT_EQ(model.FillZero(), 4);
}

TEST(DigitFormat, SegmentTable)
{
    // segmentsOf returns a bit mask with one bit per segment, so the expected values are built
    // with | and &.
    EXPECT_EQ(segmentsOf(u'8'), allSegments);
    EXPECT_EQ(segmentsOf(u' '), 0);
    EXPECT_EQ(segmentsOf(u'-'), SegG);
    EXPECT_EQ(segmentsOf(u'1'), SegB | SegC);
    EXPECT_EQ(segmentsOf(u'0'), allSegments & ~SegG);
    EXPECT_EQ(segmentsOf(u'5'), SegA | SegF | SegG | SegC | SegD);
    // A character without an entry lights nothing, the same as a blank.
    EXPECT_EQ(segmentsOf(u'x'), 0);
    // Compares each of the 45 pairs of digits once. Two digits with the same mask could not be
    // told apart on the display.
    for (char16_t a = u'0'; a <= u'9'; ++a) {
        for (char16_t b = a + 1; b <= u'9'; ++b)
            EXPECT_NE(segmentsOf(a), segmentsOf(b)) << char(a) << " and " << char(b);
    }
}
