// The settings file written out field by field in its file order, apart from
// the codec, so that tests hold the codec's bytes against an independent
// account of the layout. Integers little-endian; a text is its Shift-JIS byte
// count in 16 bits followed by the bytes.
#pragma once

#include "settings/OptionRecords.h"
#include "text/Sjis.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// Builds the expected bytes purely by appending, so the order of the chained calls in layoutOf()
// is the order in the file. Numbers go through le(), and text() puts the byte count before the
// bytes. Nothing is aligned or padded between fields. describeOptions() stands apart from the
// bytes: it turns the options into text lines for comparing records.
class LayoutBytes
{
public:
    // The cast to unsigned keeps the bit pattern: -1 becomes 0xFFFF and is written as ff ff.
    LayoutBytes& i16(int16_t v) { return le(static_cast<uint16_t>(v), 2); }
    LayoutBytes& i32(int32_t v) { return le(static_cast<uint32_t>(v), 4); }
    LayoutBytes& u32(uint32_t v) { return le(v, 4); }
    LayoutBytes& text(const QString& s)
    {
        // The count is taken after conversion, in bytes and not characters: "駅" is written as 02
        // 00 89 77, an empty text as 00 00. Only 16 bits of the count are kept, so a text must
        // stay below 65536 bytes.
        const QByteArray b = sjis::fromUnicode(s);
        le(static_cast<uint32_t>(b.size()), 2);
        bytes.append(b);
        return *this;
    }

    QByteArray bytes;

private:
    LayoutBytes& le(uint32_t v, int width)
    {
        // Lowest byte first: 0x1234 with width 2 gives 34 12.
        for (int i = 0; i < width; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
};

// The whole file for r: the 29 sequences in their order.
inline QByteArray layoutOf(const SettingsRecords& r, int16_t degitCount = 24)
{
    const OptionInfo& o = r.optionInfo;
    LayoutBytes b;
    b.text(o.FareDataDir).text(o.TapeDataDir);                                       // 1, 2
    b.i16(o.SeiriAutoDisp);                                                          // 3
    b.u32(o.SeiriNumColor0).u32(o.SeiriNumColor1).u32(o.SeiriNumColor2);             // 4
    b.i16(o.SeiriNumStyle).i16(o.SeiriZeroPad);                                      // 5, 6
    b.i16(o.PanelMode0).i16(o.PanelMode1);                                           // 7
    // Built-in and user values alternate panel by panel; grouping them by kind would change the
    // bytes.
    b.i16(o.PanelBuiltIn0).i16(o.PanelUser0).i16(o.PanelBuiltIn1).i16(o.PanelUser1); // 8
    b.i16(o.PanelBuiltIn2).i16(o.PanelUser2);
    b.text(o.PanelPath0).text(o.PanelPath1).text(o.PanelPath2);         // 9
    b.u32(o.DegitBackColor).u32(o.DegitBaseColor).u32(o.DegitLitColor); // 10
    b.i16(o.InfoStopOn).i16(o.InfoStopCell).i16(o.InfoStopFromZero);    // 11
    b.i16(o.InfoSeiriOn).i16(o.InfoSeiriCell).i16(o.InfoRouteOn).i16(o.InfoRouteCell);
    b.i16(o.InfoColumnOn).i16(o.InfoColumn).i16(o.InfoColumnCell);
    b.u32(o.ChimeiBackColor).u32(o.ChimeiForeColor);   // 12
    b.i16(o.ChimeiFontMode).i16(o.ChimeiFontBold);     // 13
    b.text(o.SoundFile0).text(o.SoundFile1);           // 14
    b.i16(o.StepSoundAlways).i16(o.StepSoundByColumn); // 15
    b.i16(o.StepSoundSync).i16(o.StepSoundAsync);
    // The numbers in the names do not give the file order: SoundFile7 to SoundFile10 come before
    // SoundFile3 to SoundFile6.
    b.text(o.SoundFile7);                                        // 16
    b.i16(o.StepSoundColumn);                                    // 17
    b.text(o.SoundFile8).text(o.SoundFile9).text(o.SoundFile10); // 18
    b.i16(o.TapeSoundAlways).i16(o.TapeSoundByFlag);             // 19
    b.i16(o.TapeSoundSync).i16(o.TapeSoundAsync);
    b.text(o.SoundFile3).text(o.SoundFile4).text(o.SoundFile5).text(o.SoundFile6); // 20
    b.i16(o.UseSeiriPrev);                                                         // 21
    b.text(o.SeiriPlgPath);                                                        // 22
    b.i16(o.SeiriDateAtPrint).i16(o.SeiriDateAtRouteSet).i16(o.SeiriDateFixed);    // 23
    b.text(o.SeiriFixedDate);                                                      // 24
    const CtrlDataInfo& c = r.ctrlDataInfo;                                        // 25
    // Widths are mixed: 2 + 4 + 4 + 2 + 2 = 14 bytes in this line.
    b.i16(c.EntryMode).i32(c.ScrollSpeed).i32(c.ScrollWait).i16(c.NightFare).i16(c.PreviewOpen);
    b.i32(c.WinLeft).i32(c.WinTop);
    b.i32(r.formInfo.WinLeft).i32(r.formInfo.WinTop); // 26
    // No count is written before the colours, unlike the records of sequence 29.
    for (uint32_t colour : r.CustomColors)            // 27
        b.u32(colour);
    // The count is written as given and does not limit the loop below, which writes every record
    // in r.degitInfo, 6 bytes each. A test can so declare a count that differs from the records
    // that follow.
    b.i16(degitCount); // 28
    for (const DegitInfo& d : r.degitInfo)
        b.i16(d.Shift).i16(d.ZeroMode).i16(d.FillZero); // 29
    return b.bytes;
}

// "Name=value" per option, so that a mismatch names the field.
inline std::vector<std::string> describeOptions(const OptionInfo& info)
{
    std::vector<std::string> out;
    forEachOptionField(info, [&out](Opt id, const auto& field) {
        std::string value;
        // The branch must be chosen at compile time: std::to_string() does not take a QString, and
        // a number has no toStdString(). decay_t strips the const and the reference that field
        // carries. Texts are quoted, so an empty one still shows as "".
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, QString>)
            value = '"' + field.toStdString() + '"';
        else
            value = std::to_string(field);
        out.push_back(OptionModel::name(id).toStdString() + "=" + value);
    });
    return out;
}
