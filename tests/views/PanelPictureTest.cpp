// The built-in panel picture at device pixel ratios 1, 1.5 and 2: the same
// board in the same logical size, drawn anew with more pixels, not enlarged.
#include "views/PanelPicture.h"

#include "PictureFiles.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <gtest/gtest.h>

using picturefiles::meanDifference;

namespace {

struct Fonts : ::testing::Test
{
    static void SetUpTestSuite()
    {
        QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    }
};

} // namespace

TEST_F(Fonts, PanelPictureHasTheLogicalSizeAtEveryScale)
{
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        const QImage img = panelpicture::builtIn(dpr);
        EXPECT_EQ(img.devicePixelRatio(), dpr);
        EXPECT_EQ(img.deviceIndependentSize().toSize(), QSize(630, 240)) << dpr;
        EXPECT_EQ(img.size(), (QSizeF(630, 240) * dpr).toSize()) << dpr;
    }
    // A ratio below 1 or beyond reason draws the plain picture.
    EXPECT_EQ(panelpicture::builtIn(0).size(), QSize(630, 240));
    EXPECT_EQ(panelpicture::builtIn(-2).size(), QSize(630, 240));
}

TEST_F(Fonts, PanelPictureAtTwiceTheRatioIsTheSameBoardDrawnSharper)
{
    const QImage one = panelpicture::builtIn(1).convertToFormat(QImage::Format_RGB32);
    QImage two = panelpicture::builtIn(2).convertToFormat(QImage::Format_RGB32);
    two.setDevicePixelRatio(1);

    // The boxes, digit windows and unlit segments lie on whole logical pixels:
    // each pixel of the plain picture is a 2 x 2 block of the same colour.
    int blocksDiffering = 0;
    for (int k = 1; k <= 24; ++k) {
        const QPoint c = panelpicture::cellOrigin(k);
        for (int y = c.y() - 8; y < c.y() + 31; ++y)
            for (int x = c.x() - 2; x < c.x() + 78; ++x)
                for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                    blocksDiffering += two.pixel(2 * x + d.x(), 2 * y + d.y()) != one.pixel(x, y);
    }
    EXPECT_EQ(blocksDiffering, 0);

    // Over the whole board, the sharper picture brought back to the plain size
    // differs from the plain one only a little (antialiased edges and text).
    const QImage down = two.scaled(630, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(down, one), 2.0);

    // The texts are drawn anew, not the plain picture enlarged: around 整理券
    // and 運賃 the two differ clearly.
    const QRect captions(76, 18, 44, 51);
    const QImage enlarged = one.copy(captions).scaled(captions.size() * 2);
    const QImage drawn = two.copy(QRect(captions.topLeft() * 2, captions.size() * 2));
    EXPECT_GT(meanDifference(enlarged, drawn), 4.0);
}
// The board as it was drawn before it learnt device pixel ratios, kept as a
// picture: at ratio 1 it must not change. Texts depend on the font files, so
// they are compared loosely, everything else exactly.
TEST_F(Fonts, PanelPictureAtRatioOneIsTheBoardAsItWas)
{
    const QImage before = QImage(QStringLiteral(VANTA_TEST_DATA_DIR "/panel-1x.png"))
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull());
    const QImage now = panelpicture::builtIn(1).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(now.size(), before.size());
    const QRect texts[] = {{20, 6, 60, 16}, {76, 18, 44, 51}, {76, 150, 44, 70}};
    int differing = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const bool inText = std::any_of(std::begin(texts), std::end(texts),
                                            [&](const QRect& r) { return r.contains(x, y); });
            differing += !inText && now.pixel(x, y) != before.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
    for (const QRect& r : texts)
        EXPECT_LT(meanDifference(now.copy(r), before.copy(r)), 3.0) << r.x() << "," << r.y();
}
