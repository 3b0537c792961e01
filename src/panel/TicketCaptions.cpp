/*
 * Turns a numbering style into the texts of the fare-cell captions and hands them to whatever
 * TicketLabels it is given. SeirikenNumSet styles label 1 first, since that label may hold a word
 * instead of a number, and then fills the cells. numberText and toFullWidth make the digits, and
 * firstLabelWord makes the word. No state is kept here between calls.
 */
#include "panel/TicketCaptions.h"

#include "core/Constants.h"
#include "core/Prompter.h"
#include "core/Report.h"

namespace ticket {

QString labelFontName()
{
    return screenface::pGothic();
}

QString toFullWidth(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The space needs its own case because U+3000 lies outside the fixed offset; '2' (0x32)
        // plus 0xFEE0 gives U+FF12.
        if (u == u' ')
            c = QChar(u'\u3000');
        else if (u >= 0x21 && u <= 0x7E)
            c = QChar(static_cast<char16_t>(u + 0xFEE0));
    }
    return out;
}

QString numberText(int x, bool zeroPad)
{
    const QString digits =
        zeroPad ? QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0')) : QString::number(x);
    return toFullWidth(digits);
}

QString firstLabelWord(int16_t style)
{
    switch (style) {
    case 2:
    case 3:
        return QStringLiteral("な し");
    case 4:
    case 5:
        return QStringLiteral("無 券");
    case 6:
    case 7:
        return QStringLiteral("券なし");
    case 8:
    case 9:
        return QStringLiteral("券無し");
    default:
        return QString();
    }
}

QString failureText(int number, const QString& description)
{
    return QStringLiteral(
               "エラーです！\n\nコード：%1\n\n内容：%2\n\nモジュール：IniIO-SeirikenNumSet( )")
        .arg(number)
        .arg(description);
}

} // namespace ticket

namespace mdlVanta_000 {

using namespace ticket;

void SeirikenNumSet(int16_t style, int16_t zeroPad, TicketLabels& labels, Prompter& prompter)
{
    const bool pad = zeroPad != 0;
    try {
        const QString word = firstLabelWord(style);
        labels.setFontName(1, labelFontName());
        if (style < 2) {
            labels.setFontSize(1, kLabelFontSize);
            labels.setTop(1, kLabelTop);
        } else {
            labels.setCaption(1, word);
            labels.setFontSize(1, kWordFontSize);
            labels.setTop(1, kWordTop);
        }

        // Label 1's font and top are already written here, so a style out of range stops before
        // any number is.
        if (style < 0 || style >= kStyles)
            return;
        if (style == 0) {
            for (int i = 1; i <= panel::kFareCells; ++i)
                labels.setCaption(i, numberText(i, pad));
        } else if (style == 1) {
            for (int i = 0; i < panel::kFareCells; ++i)
                labels.setCaption(i + 1, numberText(i, pad));
        } else {
            // Even styles count the cells after the first from 1, odd ones from 2.
            const int first = style % 2 == 0 ? 1 : 2;
            // Label 2 gets 1 with style 2 and 2 with style 3, so label 24 ends at 23 or 24.
            for (int i = 1; i < panel::kFareCells; ++i)
                labels.setCaption(i + 1, numberText(i + first - 1, pad));
        }
    } catch (...) {
        // Everything is caught here, so a label that throws does not take the caller down with it.
        const AppError e = report::errorOf(std::current_exception());
        prompter.ask(Prompt{failureText(e.number(), e.description()), QStringLiteral("エラー！"),
                            PromptButtons::Ok, PromptIcon::Critical});
    }
}

} // namespace mdlVanta_000
