// The settings codec against the layout written out field by field: order,
// widths and byte order of every field, texts in Shift-JIS with their byte
// count, the stored cell count, and files that end too early.
#include "settings/SettingsCodec.h"

#include "SettingsLayout.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using settingscodec::decode;
using settingscodec::encode;

// The digits stand in file order, with the lowest byte of a number first: "1800" is 18 00, the
// 16-bit number 24.
QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Every field holds a value of its own, so that two fields swapped or one
// written at the wrong width shows.
SettingsRecords everyFieldDistinct()
{
    SettingsRecords r;
    // One counter runs through all option fields, whatever their type. The fifth field, for
    // instance, would get a text ending in 5, the colour 0x01020305 or the number -305.
    int n = 0;
    forEachOptionField(r.optionInfo, [&n](Opt, auto& field) {
        ++n;
        using T = std::remove_reference_t<decltype(field)>;
        // The branches must be chosen at compile time, because each assignment suits only its own
        // type. The colour's bytes differ from one another, so a wrong byte order shows.
        if constexpr (std::is_same_v<T, QString>)
            field = QStringLiteral("運賃%1").arg(n);
        else if constexpr (std::is_same_v<T, uint32_t>)
            field = 0x01020300u + static_cast<uint32_t>(n);
        else
            field = static_cast<int16_t>(-300 - n);
    });
    // Values such as 100000 do not fit in 16 bits, so a field written too narrow does not come
    // back whole.
    r.ctrlDataInfo = {-2, 100000, -200000, 3, 4, 123456789, -98765};
    r.formInfo = {-15, 2147483647};
    for (size_t i = 0; i < r.CustomColors.size(); ++i)
        r.CustomColors[i] = 0xA0000000u + static_cast<uint32_t>(i);
    for (size_t i = 0; i < r.degitInfo.size(); ++i) {
        const auto k = static_cast<int16_t>(i);
        // The casts are needed because the sums are int, which the braces would not narrow to 16
        // bits.
        r.degitInfo[i] = {static_cast<int16_t>(1000 + k), static_cast<int16_t>(2000 + k),
                          static_cast<int16_t>(-3000 - k)};
    }
    return r;
}

TEST(SettingsCodec, WritesTheFieldsInFileOrderAndReadsThemBack)
{
    const SettingsRecords r = everyFieldDistinct();
    const QByteArray bytes = encode(r);
    // The bytes are compared with the separately written layout before they are read back;
    // otherwise the same mistake in encode and decode would cancel out.
    ASSERT_EQ(bytes, layoutOf(r));

    const auto back = decode(bytes);
    ASSERT_FALSE(back.error);
    EXPECT_TRUE(back.records.optionInfo == r.optionInfo);
    EXPECT_EQ(back.records.ctrlDataInfo, r.ctrlDataInfo);
    EXPECT_EQ(back.records.formInfo, r.formInfo);
    EXPECT_EQ(back.records.CustomColors, r.CustomColors);
    EXPECT_EQ(back.records.degitInfo, r.degitInfo);
    EXPECT_EQ(back.storedDegitCount, 24);
    EXPECT_EQ(back.length, bytes.size());
    EXPECT_TRUE(back.lossless);
}

TEST(SettingsCodec, FixedSizesAndTheTailBlock)
{
    EXPECT_EQ(settingscodec::kTextFields, 17);
    EXPECT_EQ(settingscodec::kShortestFile, 382);
    EXPECT_EQ(settingscodec::kTailBytes, 244);
    // With all texts empty, the 244 tail bytes leave 138 for the options, 34 of them the two-byte
    // counts of the 17 texts.
    EXPECT_EQ(encode(SettingsRecords{}).size(), 382);

    // The tail block sits at fixed distances from the end, whatever the texts.
    SettingsRecords r = everyFieldDistinct();
    const QByteArray bytes = encode(r);
    const qsizetype end = bytes.size();
    EXPECT_EQ(bytes.mid(end - 244, 2), hex("feff"));         // EntryMode -2
    EXPECT_EQ(bytes.mid(end - 222, 4), hex("f1ffffff"));     // FormInfo.WinLeft -15
    EXPECT_EQ(bytes.mid(end - 214, 4), hex("000000a0"));     // CustomColors(0)
    // The 24 cells after the count take three 16-bit numbers each, 144 bytes in all, so the count
    // itself starts at end - 146.
    EXPECT_EQ(bytes.mid(end - 146, 2), hex("1800"));         // the cell count, 24
    EXPECT_EQ(bytes.mid(end - 144, 6), hex("e803d00748f4")); // DegitInfo(1): 1000, 2000, -3000
}

TEST(SettingsCodec, TextsAreTheirShiftJisBytesAfterTheirByteCount)
{
    SettingsRecords r;
    r.optionInfo.FareDataDir = QStringLiteral("C:\\fare");
    r.optionInfo.TapeDataDir = QStringLiteral("運賃表示"); // four characters, eight bytes
    const QByteArray bytes = encode(r);
    // The count 7 and seven bytes make nine, so the next text's count starts at offset 9.
    EXPECT_EQ(bytes.left(9), hex("0700433a5c66617265"));
    EXPECT_EQ(bytes.mid(9, 10), hex("0800895e92c0955c8ea6"));
    EXPECT_EQ(bytes.size(), 382 + 7 + 8);
    EXPECT_EQ(decode(bytes).records.optionInfo.TapeDataDir, QStringLiteral("運賃表示"));
}

TEST(SettingsCodec, CharactersOutsideTheCodePageComeBackAsQuestionMarks)
{
    SettingsRecords r;
    // The bus takes two UTF-16 units in the string but must become one question mark, not two.
    r.optionInfo.SoundFile7 = QStringLiteral("音\u00E9\U0001F68C.wav"); // é and 🚌 have no code
    const QByteArray bytes = encode(r);
    // Stored length is the converted byte count: 2 + 1 + 1 + 4.
    EXPECT_EQ(bytes.size(), 382 + 8);
    const auto back = decode(bytes);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.records.optionInfo.SoundFile7, QStringLiteral("音??.wav"));
}

TEST(SettingsCodec, StoredCellCountIsReadAndNotUsed)
{
    const SettingsRecords r = everyFieldDistinct();
    // None of these is the real 24. A reader that trusted the count would read too few cells or
    // run past the end.
    for (int16_t count : {0, 7, 25, -1}) {
        SCOPED_TRACE(count);
        const auto back = decode(layoutOf(r, count));
        ASSERT_FALSE(back.error);
        EXPECT_EQ(back.storedDegitCount, count);
        EXPECT_EQ(back.records.degitInfo, r.degitInfo);
        EXPECT_FALSE(back.lossless);
        // Writing always puts 24 back, so the file read here is not reproduced byte for byte; that
        // is why lossless is false.
        EXPECT_EQ(encode(back.records), layoutOf(r, 24));
    }
}

TEST(SettingsCodec, EveryShortenedFileIsAReadErrorWithNothingRead)
{
    const QByteArray bytes = encode(everyFieldDistinct());
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        const auto back = decode(QByteArrayView(bytes).first(length));
        // Checked with ASSERT because the next line reads the error's number. The length in the
        // message tells at which cut it failed.
        ASSERT_TRUE(back.error) << length;
        EXPECT_EQ(back.error->number(), 62) << length;
        // Even when the cut falls near the end and the options were all present, none of them may
        // be handed out.
        EXPECT_TRUE(back.records.optionInfo == OptionInfo{}) << length;
        EXPECT_EQ(back.records.CustomColors, SettingsRecords{}.CustomColors) << length;
    }
}

TEST(SettingsCodec, BytesAfterTheLayoutAreNotRead)
{
    const SettingsRecords r = everyFieldDistinct();
    const QByteArray bytes = encode(r);
    const auto back = decode(bytes + QByteArray("extra"));
    ASSERT_FALSE(back.error);
    // The length is that of the layout and leaves out the five extra bytes.
    EXPECT_EQ(back.length, bytes.size());
    EXPECT_EQ(back.records.degitInfo, r.degitInfo);
}

TEST(SettingsCodec, BytesThatAreNotShiftJisDecodeWithReplacements)
{
    QByteArray bytes = encode(SettingsRecords{});
    // FareDataDir = 81 (a lead byte with nothing after it).
    bytes.replace(0, 2, hex("010081"));
    const auto back = decode(bytes);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.records.optionInfo.FareDataDir, QString(QChar(0xFFFD)));
    // The byte 81 cannot be told from the replacement character, so writing these records would
    // not give the same file.
    EXPECT_FALSE(back.lossless);
}

TEST(SettingsCodec, ATextLongerThanItsCountCanHoldIsRefused)
{
    SettingsRecords r;
    // The highest number a two-byte count can hold. Each x is one byte, so the next one added
    // makes 65536, which no longer fits.
    r.optionInfo.SeiriPlgPath = QString(65535, u'x');
    EXPECT_EQ(encode(r).size(), 382 + 65535);
    r.optionInfo.SeiriPlgPath += u'x';
    try {
        encode(r);
        // Reached only when encode did not throw; another exception type would fail the test as
        // well.
        FAIL() << "a 65536-byte text was written";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

} // namespace
