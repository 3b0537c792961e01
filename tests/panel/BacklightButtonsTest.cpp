// The backlight frame and its switch with real picture files: which picture
// the face shows, which message appears, and the label colour in every case.
#include "panel/BacklightButtons.h"

#include "settings/OptionModel.h"

#include "FakeClock.h"
#include "PictureFiles.h"
#include "RecordingPrompter.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace picturefiles;

// Takes the place of the panel's face and keeps what it was last told to show. Built-in pictures
// go through setPicture as well, so a test reads the picture field whichever way the picture came.
class RecordingFace final : public PanelFace
{
public:
    // at() throws for an index outside 0 to 2, so a wrong index from the frame cannot pass
    // unnoticed.
    void showBuiltInPicture(int index) override { setPicture(builtIn.at(size_t(index))); }
    void setPicture(const QImage& p) override
    {
        picture = p;
        ++pictureSets;
    }
    void setLabelColour(uint32_t c) override { colour = c; }

    // Each picture has index + 1 in all three channels, so one pixel tells which was shown:
    // QColor(3, 3, 3) is index 2.
    std::array<QImage, 3> builtIn{solid(630, 240, QColor(1, 1, 1)),
                                  solid(630, 240, QColor(2, 2, 2)),
                                  solid(630, 240, QColor(3, 3, 3))};
    QImage picture;
    int pictureSets = 0;
    // Empty means that no colour was set, which keeps that case apart from black, whose value is
    // 0.
    std::optional<uint32_t> colour;
};

class BacklightButtonsTest : public ::testing::Test
{
protected:
    // Three different colours, so the colour that reaches the face tells which state's option was
    // read.
    BacklightButtonsTest()
    {
        options.setColour(Opt::SeiriNumColor0, 0x0000FF);
        options.setColour(Opt::SeiriNumColor1, 0x00FF00);
        options.setColour(Opt::SeiriNumColor2, 0xFF0000);
    }
    // A failed write is reported but does not stop the test, and the path is returned all the
    // same.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    // Members are built in this order and destroyed in reverse: options needs the clock, and the
    // frame is handed options, prompter and face, so it has to stay last.
    FakeClock clock;
    OptionModel options{clock};
    RecordingPrompter prompter;
    RecordingFace face;
    BacklightButtons frame{options, prompter, face};
};

TEST_F(BacklightButtonsTest, FrameAndButtonsAsOnThePanel)
{
    EXPECT_EQ(frame.objectName(), QStringLiteral("Frame2"));
    EXPECT_EQ(frame.title(), QStringLiteral("バックライト"));
    EXPECT_EQ(frame.size(), QSize(113, 48));
    const struct
    {
        const char* caption;
        QColor text;
    } looks[] = {{"OFF", Qt::black}, {"ON1", Qt::red}, {"ON2", Qt::blue}};
    for (int i = 0; i < 3; ++i) {
        // Buttons are found by object name, Option4_0 to Option4_2, so these names are part of
        // what the test fixes.
        QPushButton* b = frame.findChild<QPushButton*>(QStringLiteral("Option4_%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->text(), QLatin1String(looks[i].caption));
        EXPECT_EQ(b->accessibleName(), QLatin1String(looks[i].caption));
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), looks[i].text) << i;
        // A disabled panel greys the caption, as it greys every other button.
        if (i != 0) {
            EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), looks[i].text)
                << i;
        }
        // A button's geometry is given in its parent's coordinates, which are the frame's own for
        // a button placed directly on it.
        EXPECT_TRUE(frame.rect().contains(b->geometry())) << i;
        // OFF alone is checked at the start, without any click.
        EXPECT_EQ(b->isChecked(), i == 0) << i;
    }
    EXPECT_EQ(frame.selected(), 0);
}

TEST_F(BacklightButtonsTest, AHeldCaptionIsNamedAtOnceAndLaidOutAtRelease)
{
    // The last argument holds the caption back. Until releaseCaption() the title stays empty,
    // while the accessible name is there from the start.
    BacklightButtons held{options, prompter, face, nullptr, true};
    EXPECT_TRUE(held.title().isEmpty());
    EXPECT_EQ(held.accessibleName(), QStringLiteral("バックライト"));
    held.releaseCaption();
    EXPECT_EQ(held.title(), QStringLiteral("バックライト"));
}

TEST_F(BacklightButtonsTest, ClickSelectsTheStateAndSwitchesToIt)
{
    // click() goes through the real button, so this also covers the connection to the handler that
    // later tests call directly.
    frame.Option4(2)->click();
    EXPECT_EQ(frame.selected(), 2);
    EXPECT_FALSE(frame.Option4(0)->isChecked());
    // 0xFF0000 is the fixture's colour for state 2, and the picture below is the built-in one with
    // index 2.
    EXPECT_EQ(face.colour, 0xFF0000u);
    EXPECT_EQ(face.picture.pixelColor(0, 0), QColor(3, 3, 3));

    frame.Option4(1)->click();
    EXPECT_EQ(frame.selected(), 1);
    EXPECT_EQ(face.colour, 0x00FF00u);
    EXPECT_EQ(face.picture.pixelColor(0, 0), QColor(2, 2, 2));
    EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(BacklightButtonsTest, UserPicturesOfOneStateWithTheirMessages)
{
    const QColor previous(9, 9, 9);
    QImage big = solid(800, 300, QColor(200, 0, 0));
    big.setPixelColor(629, 239, QColor(0, 0, 200));
    const QString bmp = write(QStringLiteral("on1.bmp"), encode(solid(630, 240, Qt::green), "BMP"));
    // Every pixel uses entry 1 of the table. Entry 0 is black, so a reader that mixed up the
    // indexes would not show blue.
    const QString gifFile =
        write(QStringLiteral("on1.gif"),
              gif(630, 240, {Qt::black, QColor(0, 0, 255)}, [](int, int) { return 1; }));
    const QString jpeg =
        write(QStringLiteral("on1.jpg"), encode(solid(630, 240, Qt::white), "JPEG"));
    const QString large = write(QStringLiteral("large.bmp"), encode(big, "BMP"));
    const QString small =
        write(QStringLiteral("small.gif"),
              gif(100, 100, {Qt::black, QColor(255, 255, 0)}, [](int, int) { return 1; }));
    const QString text = write(QStringLiteral("text.bmp"), "this is no picture\n");
    // One bit a pixel keeps this file near 3 MB, though its 25 million pixels would take 100 MB at
    // four bytes each.
    QImage hugeMono(5000, 5000, QImage::Format_Mono);
    hugeMono.fill(0);
    const QString huge = write(QStringLiteral("huge.bmp"), encode(hugeMono, "BMP"));
    const QString detail481 =
        QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");

    struct Case
    {
        const char* name;
        QString path;
        QSize shown; // invalid: the previous picture stays
        QColor atTopLeft;
        QString message; // empty: none
    };
    const Case cases[] = {
        {"bitmap", bmp, {630, 240}, Qt::green, {}},
        {"GIF", gifFile, {630, 240}, QColor(0, 0, 255), {}},
        {"JPEG", jpeg, {630, 240}, Qt::white, {}},
        {"larger picture is cut", large, {630, 240}, QColor(200, 0, 0), {}},
        {"smaller picture at its own size", small, {100, 100}, QColor(255, 255, 0), {}},
        {"text named .bmp", text, {}, previous, QStringLiteral("エラーコード：481") + detail481},
        {"huge picture",
         huge,
         {},
         previous,
         QStringLiteral("エラーコード：7　内部的なエラーです。")},
        {"missing file", dir.filePath(QStringLiteral("gone.bmp")), {}, previous, {}},
        {"empty path", QString(), {}, previous, {}},
    };
    // Both options are needed before the path counts: with PanelUser1 alone the automatic mode
    // still shows the built-in picture, as the next test checks.
    options.setChoice(Opt::PanelMode1, -1);
    options.setChoice(Opt::PanelUser1, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is put back before each case. Otherwise the picture or prompt of the case
        // before could make this one pass.
        face.picture = solid(630, 240, previous);
        face.colour.reset();
        prompter.prompts.clear();
        options.setText(Opt::PanelPath1, c.path);

        // State 1 is switched to anew in each case; only the path differs.
        frame.Option4_Click(1);

        EXPECT_EQ(face.colour, 0x00FF00u) << "the label colour is set in every case";
        if (c.shown.isValid()) {
            EXPECT_EQ(face.picture.size(), c.shown);
            const QColor at = face.picture.pixelColor(0, 0);
            // JPEG is lossy, so each channel may be off by up to 3.
            EXPECT_NEAR(at.red(), c.atTopLeft.red(), 3);
            EXPECT_NEAR(at.green(), c.atTopLeft.green(), 3);
            EXPECT_NEAR(at.blue(), c.atTopLeft.blue(), 3);
        } else {
            // Colour and size together show that the old picture stayed, and not a part of the
            // refused one.
            EXPECT_EQ(face.picture.pixelColor(0, 0), previous);
            EXPECT_EQ(face.picture.size(), QSize(630, 240));
        }
        // A missing file and an empty path keep the old picture silently, while a file that is
        // there but cannot be used brings exactly one message.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.prompts.empty()) << prompter.texts().join(u'|').toStdString();
        } else {
            ASSERT_EQ(prompter.prompts.size(), 1u);
            EXPECT_EQ(prompter.prompts[0].caption, QStringLiteral("エラー"));
            EXPECT_EQ(prompter.prompts[0].icon, PromptIcon::Critical);
            EXPECT_TRUE(prompter.prompts[0].text.startsWith(QStringLiteral("エラーです。\n\n")));
            // Only a part is compared: the text for number 7 goes on after the words given in the
            // table.
            EXPECT_TRUE(prompter.prompts[0].text.contains(c.message))
                << prompter.prompts[0].text.toStdString();
        }
    }
}

TEST_F(BacklightButtonsTest, OtherStatesAndTheAutomaticModeKeepTheBuiltInPictures)
{
    const QString user =
        write(QStringLiteral("user.bmp"), encode(solid(630, 240, Qt::green), "BMP"));
    options.setText(Opt::PanelPath1, user);
    // Only state 1 gets a user picture, so states 0 and 2 must go on showing their built-in ones
    // even after PanelMode1 is set.
    options.setChoice(Opt::PanelUser1, -1);

    // Automatic assignment: the user choice is ignored.
    frame.Option4_Click(1);
    EXPECT_EQ(face.picture.pixelColor(0, 0), QColor(2, 2, 2));

    options.setChoice(Opt::PanelMode1, -1);
    frame.Option4_Click(1);
    EXPECT_EQ(face.picture.pixelColor(0, 0), QColor(Qt::green));
    // Moving from a user picture to a state without one has to replace it; the green must not stay
    // behind.
    frame.Option4_Click(2);
    EXPECT_EQ(face.picture.pixelColor(0, 0), QColor(3, 3, 3));
    EXPECT_EQ(face.colour, 0xFF0000u);
    frame.Option4_Click(0);
    EXPECT_EQ(face.picture.pixelColor(0, 0), QColor(1, 1, 1));
    EXPECT_EQ(face.colour, 0x0000FFu);
    EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(BacklightButtonsTest, AnIndexOutsideTheStatesIsReportedAndBlackens)
{
    face.picture = solid(630, 240, QColor(9, 9, 9));
    // 3 is the first index past the three states.
    frame.Option4_Click(3);
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].text, QStringLiteral("エラーです。\n\nエラーコード：9"));
    // The colour is really set to 0 here; had it been left alone, the optional would be empty. The
    // picture is not touched.
    EXPECT_EQ(face.colour, 0u);
    EXPECT_EQ(face.picture.pixelColor(0, 0), QColor(9, 9, 9));
}

} // namespace
