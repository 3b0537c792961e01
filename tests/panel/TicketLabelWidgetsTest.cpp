// The ticket-number captions on real labels laid out as on the main panel:
// texts, label 1's font and top, and the spare label 0 left alone.
#include "panel/TicketLabelWidgets.h"

#include "RecordingPrompter.h"

#include <QLabel>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Six columns and four rows give the 24 positions. Label k takes column (k - 1) % 6 and row (k -
// 1) / 6, so label 8 sits at 217, 69.
constexpr int kLefts[6] = {135, 217, 299, 381, 463, 545};
constexpr int kTops[4] = {18, 69, 120, 172};

// Full-width digits of n, at least two with pad; written apart from the product's rule.
QString fw(int n, bool pad = false)
{
    static const QString digits = QStringLiteral("０１２３４５６７８９");
    QString out;
    // The number must not be negative: each character is looked up by its digit value, and a minus
    // sign has none.
    const QString ascii = pad && n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
    for (QChar c : ascii)
        out += digits.at(c.digitValue());
    return out;
}

struct Panel
{
    Panel()
    {
        QFont design(QStringLiteral("ＭＳ Ｐゴシック"));
        design.setPointSizeF(17.25);
        for (int k = 1; k <= 24; ++k) {
            // The window is the parent and deletes the labels, so the raw pointers below stay
            // valid as long as the Panel does. The starting text "10" reveals a label that was
            // never written.
            auto* l = new QLabel(QStringLiteral("10"), &window);
            l->setGeometry(kLefts[(k - 1) % 6], kTops[(k - 1) / 6], 54, 21);
            l->setFont(design);
            labels[static_cast<size_t>(k - 1)] = l;
        }
        // Kept out of the labels array, so the adapter is never given it; the checks at the end
        // confirm that it stays untouched.
        spare = new QLabel(QStringLiteral("１"), &window);
        spare->setGeometry(79, 3, 52, 16);
        QFont bold = spare->font();
        bold.setPointSizeF(11.25);
        bold.setBold(true);
        spare->setFont(bold);
    }
    QLabel* label(int k) const { return labels[static_cast<size_t>(k - 1)]; }

    QWidget window;
    std::array<QLabel*, 24> labels{};
    QLabel* spare = nullptr;
};

TEST(TicketLabelWidgets, CaptionsFontsAndTopsOfEachStyle)
{
    // The calls of one case run in sequence on the same panel, so a case can show what a later
    // style undoes or leaves behind. The text function gives the caption expected after the last
    // call.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> calls; // style, zero pad
        std::function<QString(int)> text;               // label k's caption
        int firstSize;
        int firstTop;
    };
    const auto numbered = [](int k) { return fw(k); };
    // Label 1 has size 17 and top 18 when it shows a number, and 13 and 20 when it holds a word or
    // is emptied. Styles 1, 2 and 8 number the labels from k - 1, so under style 8 label 2 reads
    // １; styles 0, 3 and 11 use k. Style -1 writes no captions, and style 12 writes only label
    // 1's, so the earlier numbers remain.
    const Case cases[] = {
        {"style 0", {{0, 0}}, numbered, 17, 18},
        {"style 0 padded", {{0, 1}}, [](int k) { return fw(k, true); }, 17, 18},
        {"style 1 padded counts from 00", {{1, 1}}, [](int k) { return fw(k - 1, true); }, 17, 18},
        {"style 2 padded",
         {{2, 1}},
         [](int k) { return k == 1 ? QStringLiteral("な し") : fw(k - 1, true); },
         13,
         20},
        {"style 3",
         {{3, 0}},
         [](int k) { return k == 1 ? QStringLiteral("な し") : fw(k); },
         13,
         20},
        {"style 8",
         {{8, 0}},
         [](int k) { return k == 1 ? QStringLiteral("券無し") : fw(k - 1); },
         13,
         20},
        {"style 11 leaves label 1 empty",
         {{11, 0}},
         [](int k) { return k == 1 ? QString() : fw(k); },
         13,
         20},
        {"style 5 back to 0", {{5, 0}, {0, 0}}, numbered, 17, 18},
        {"style -1 only resets label 1's type",
         {{3, 0}, {-1, 0}},
         [](int k) { return k == 1 ? QStringLiteral("な し") : fw(k); },
         17,
         18},
        {"style 12 empties label 1 and changes nothing else",
         {{0, 1}, {12, 0}},
         [](int k) { return k == 1 ? QString() : fw(k, true); },
         13,
         20},
        {"style -1 on a fresh panel keeps the design text",
         {{-1, 1}},
         [](int) { return QStringLiteral("10"); },
         17,
         18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel for each case, so fonts, tops and captions from one style cannot leak into
        // the next.
        Panel panel;
        TicketLabelWidgets widgets(panel.labels);
        RecordingPrompter prompter;
        for (const auto& [style, pad] : c.calls)
            mdlVanta_000::SeirikenNumSet(style, pad, widgets, prompter);

        EXPECT_TRUE(prompter.prompts.empty());
        for (int k = 1; k <= 24; ++k)
            EXPECT_EQ(panel.label(k)->text(), c.text(k)) << "label " << k;
        // The whole-number size is compared here because pointSize() gives 17 for the design's
        // 17.25 as well as for an exact 17.
        EXPECT_EQ(panel.label(1)->font().pointSize(), c.firstSize);
        EXPECT_EQ(panel.label(1)->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        // Only the top may move; left, width and height must stay as laid out.
        EXPECT_EQ(panel.label(1)->geometry(), QRect(135, c.firstTop, 54, 21));
        for (int k = 2; k <= 24; ++k) {
            // The exact 17.25 shows that these fonts were not touched: writing a whole-number size
            // would have lost the fraction.
            EXPECT_EQ(panel.label(k)->font().pointSizeF(), 17.25) << k;
            EXPECT_EQ(panel.label(k)->y(), kTops[(k - 1) / 6]) << k;
        }
        EXPECT_EQ(panel.spare->text(), QStringLiteral("１"));
        EXPECT_EQ(panel.spare->geometry(), QRect(79, 3, 52, 16));
        EXPECT_EQ(panel.spare->font().pointSizeF(), 11.25);
    }
}

} // namespace
