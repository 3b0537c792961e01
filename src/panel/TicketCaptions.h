// The ticket-number captions above the fare cells: which text each label gets
// for a numbering style, and label 1's font and top. SeirikenNumSet writes
// them through TicketLabels, which TicketLabelWidgets implements on QLabels.
#pragma once

#include <QString>
#include <cstdint>

class Prompter;

// lblSeiriNum(1..24) as SeirikenNumSet writes them; the spare label 0 is not
// reachable through it.
class TicketLabels
{
public:
    virtual ~TicketLabels() = default;
    // 1 <= index <= 24 for all three.
    virtual void setFontName(int index, const QString& name) = 0;
    virtual void setFontSize(int index, int points) = 0;
    virtual void setTop(int index, int top) = 0;
    virtual void setCaption(int index, const QString& text) = 0;
};

namespace ticket {

inline constexpr int kStyles = 12; // 0..11
inline constexpr int kLabelFontSize = 17;
inline constexpr int kLabelTop = 18;
inline constexpr int kWordFontSize = 13; // label 1 holding a word or nothing
inline constexpr int kWordTop = 20;

QString labelFontName(); // "ＭＳ Ｐゴシック"

// Every ASCII character as its full-width form ("24" -> "２４").
QString toFullWidth(const QString& text);
// W(x): the number in full-width digits, at least two of them with zeroPad.
QString numberText(int x, bool zeroPad);
// Label 1's word for styles 2..11 ("な し", "無 券", "券なし", "券無し", or
// empty); empty for every other style.
QString firstLabelWord(int16_t style);

// The message shown when writing the captions fails.
QString failureText(int number, const QString& description);

} // namespace ticket

namespace mdlVanta_000 {

// Writes the captions of style (0..11; other styles change only label 1's
// font and top) into labels. A failure stops the writing where it is and is
// shown once through prompter.
void SeirikenNumSet(int16_t style, int16_t zeroPad, TicketLabels& labels, Prompter& prompter);

} // namespace mdlVanta_000
