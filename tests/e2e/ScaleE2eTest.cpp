// The panel on the real executable at 100 % and at 200 % (QT_SCALE_FACTOR=2):
// the same board, with the built-in picture drawn anew at the finer scale
// rather than enlarged. With VANTA_E2E_SCREENSHOT_DIR set, the two screenshots
// are kept there for a person to look at.
#include "PictureFiles.h"
#include "X11Harness.h"

#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>

using picturefiles::meanDifference;

namespace {

const QString kPanelTitle = QStringLiteral("ミルテ - 型番:Vanta_000");

// A screenshot of the main panel at scale, in device pixels.
QImage panelAt(int scale)
{
    XvfbServer xvfb(QSize(1600, 1000));
    if (!xvfb.ok())
        return {};
    X11Client x(xvfb.display());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    ProgramUnderTest program(xvfb.display());
    qunsetenv("QT_SCALE_FACTOR");
    if (!program.started() || !x.waitForWindow(kPanelTitle))
        return {};
    waitUntil([] { return false; }, std::chrono::milliseconds(700));
    const QImage shot =
        x.grab(QRect(0, 0, 630 * scale, 240 * scale)).convertToFormat(QImage::Format_RGB32);
    if (const QString dir = qEnvironmentVariable("VANTA_E2E_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(QStringLiteral("panel-%1x.png").arg(scale)));
    return shot;
}

} // namespace

TEST(ScaleE2e, PanelAtTwiceTheScaleIsTheSameBoardDrawnSharper)
{
    const QImage one = panelAt(1);
    const QImage two = panelAt(2);
    ASSERT_EQ(one.size(), QSize(630, 240));
    ASSERT_EQ(two.size(), QSize(1260, 480));

    // Brought back to the plain size, the board is the same.
    const QImage down = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(down, one), 3.0);
    // The bezel and the boxes stand at the same places: the grey slot of the
    // stop-name strip and a box's frame, in the same colour.
    for (const QPoint p : {QPoint(31, 120), QPoint(121, 60), QPoint(300, 16)})
        EXPECT_EQ(two.pixel(2 * p.x() + 1, 2 * p.y() + 1), one.pixel(p)) << p.x() << "," << p.y();

    // The printed captions (整理券, 運賃) are drawn at the finer scale, not
    // the plain picture enlarged.
    const QRect captions(76, 18, 44, 51);
    const QImage enlarged = one.copy(captions).scaled(captions.size() * 2);
    const QImage drawn = two.copy(QRect(captions.topLeft() * 2, captions.size() * 2));
    EXPECT_GT(meanDifference(enlarged, drawn), 4.0);
}
