// Reading user panel pictures from real files: the formats taken, the cut to
// the panel's size, and the error number of each kind of failure.
#include "panel/PanelImage.h"

#include "core/Errors.h"

#include "PictureFiles.h"

#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace picturefiles;
using panelimage::loadPanelImage;

// Each test gets a folder of its own, which is deleted with everything in it when the test ends.
// Pictures are written there as real files, because the loader takes a path and also has to tell
// files from folders and devices.
class PanelImageTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // The test goes on after a failed write, so the name is printed to explain the load error
        // that follows.
        EXPECT_TRUE(writeFile(path, bytes)) << name.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(PanelImageTest, ReadsEachFormatByItsContent)
{
    const QColor green(0, 200, 0);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // 40 x 30 is smaller than the panel, so each picture must keep its own size.
    const Case cases[] = {
        {"a.bmp", encode(solid(40, 30, green), "BMP")},
        {"a.png", encode(solid(40, 30, green), "PNG")},
        {"a.jpg", encode(solid(40, 30, green), "JPEG")},
        {"a.gif", gif(40, 30, {Qt::black, green}, [](int, int) { return 1; })},
        // The name does not decide: a PNG named .bmp is still read.
        {"png-named.bmp", encode(solid(40, 30, green), "PNG")},
        // Whole files with bytes after their end.
        {"trailing.jpg", encode(solid(40, 30, green), "JPEG") + QByteArray(64, '\xDA')},
        {"trailing.gif", gif(40, 30, {Qt::black, green}, [](int, int) { return 1; }) + "\x2C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const panelimage::Result r = loadPanelImage(write(QLatin1String(c.name), c.bytes));
        ASSERT_EQ(r.error, 0);
        EXPECT_EQ(r.image.size(), QSize(40, 30));
        // The middle pixel is compared with some tolerance for JPEG; the other formats here give
        // the colour exactly.
        const QColor at = r.image.pixelColor(20, 15);
        EXPECT_NEAR(at.green(), 200, 3);
        EXPECT_LE(at.red() + at.blue(), 6);
    }
}

TEST_F(PanelImageTest, GifPixelsComeThroughTheColourTable)
{
    // A checkerboard: (0, 0) has an even sum and takes entry 1, red, while (1, 0) takes entry 2,
    // blue. Neighbours always differ, so pixels shifted by one would show. Entry 0 is not used and
    // would appear as black.
    const QColor a(255, 0, 0), b(0, 0, 255);
    const QByteArray bytes =
        gif(7, 5, {Qt::black, a, b}, [](int x, int y) { return (x + y) % 2 == 0 ? 1 : 2; });
    const panelimage::Result r = loadPanelImage(write(QStringLiteral("check.gif"), bytes));
    ASSERT_EQ(r.error, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(r.image.pixelColor(x, y), (x + y) % 2 == 0 ? a : b) << x << "," << y;
}

TEST_F(PanelImageTest, LargerPicturesAreCutAtThePanelFromTheTopLeft)
{
    QImage big = solid(800, 300, Qt::red);
    // The panel is 630 x 240, so its columns run from 0 to 629 and its rows from 0 to 239. A
    // bitmap is lossless, which lets single pixels mark the edge.
    big.setPixelColor(629, 239, Qt::green); // last pixel kept
    big.setPixelColor(630, 0, Qt::blue);    // first pixel cut off
    const panelimage::Result wide =
        loadPanelImage(write(QStringLiteral("big.bmp"), encode(big, "BMP")));
    ASSERT_EQ(wide.error, 0);
    EXPECT_EQ(wide.image.size(), QSize(630, 240));
    EXPECT_EQ(wide.image.pixelColor(629, 239), QColor(Qt::green));
    EXPECT_EQ(wide.image.pixelColor(0, 0), QColor(Qt::red));

    // Taller only: the width stays.
    const panelimage::Result tall =
        loadPanelImage(write(QStringLiteral("tall.png"), encode(solid(100, 500, Qt::red), "PNG")));
    ASSERT_EQ(tall.error, 0);
    // Scaling to fit would have made this 48 x 240; a width of 100 shows that the picture was cut.
    EXPECT_EQ(tall.image.size(), QSize(100, 240));
}

TEST_F(PanelImageTest, FailuresMapOntoTheProgramsNumbers)
{
    // Whole pictures from which the damaged files below are cut.
    const QByteArray png = encode(solid(50, 50, Qt::red), "PNG");
    const QByteArray bmp = encode(solid(50, 50, Qt::red), "BMP");
    const QByteArray jpeg = encode(solid(50, 50, Qt::red), "JPEG");
    const QByteArray gifBytes = gif(50, 50, {Qt::black, Qt::red}, [](int, int) { return 1; });
    // Rows stored top first, as a negative height says.
    QByteArray topDown = bmp;
    // The height is a little-endian 32-bit number at byte 22 of a bitmap: 14 bytes of file header,
    // then 4 for the info header's size and 4 for the width.
    qToLittleEndian<qint32>(-50, topDown.data() + 22);
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A loader
    // that simply opened the path would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.filePath(QStringLiteral("pipe.bmp")).toLocal8Bit().constData(), 0600),
              0);
    // A plain file that one case uses as if it were a folder. That must give the same error as a
    // folder that does not exist, and not the one for a missing file.
    const QString notAFolder = write(QStringLiteral("plain.txt"), "x");
    // The small picture serves two cases: saved as XPM, a format that is refused even under a .bmp
    // name, and as a bitmap cut after 30 bytes, inside its headers.
    QImage icon = solid(16, 16, Qt::red);
    struct Case
    {
        const char* name;
        QString path;
        int error;
    };
    const Case cases[] = {
        {"missing file", dir.filePath(QStringLiteral("none.bmp")), err::FileNotFound},
        {"missing folder", dir.filePath(QStringLiteral("no/such.bmp")), err::PathNotFound},
        {"a file as a folder", notAFolder + QStringLiteral("/x.bmp"), err::PathNotFound},
        {"a folder", dir.path(), err::PathFileAccess},
        {"a named pipe does not block", dir.filePath(QStringLiteral("pipe.bmp")),
         err::DeviceUnavailable},
        {"a device", QStringLiteral("/dev/null"), err::DeviceUnavailable},
        {"text named .bmp", write(QStringLiteral("text.bmp"), "not a picture\n"),
         err::InvalidPicture},
        {"empty file", write(QStringLiteral("empty.gif"), QByteArray()), err::InvalidPicture},
        {"cut-off PNG", write(QStringLiteral("cut.png"), png.left(png.size() / 2)),
         err::InvalidPicture},
        // Qt's readers would show the part they got.
        {"cut-off bitmap", write(QStringLiteral("cut.bmp"), bmp.left(bmp.size() - 1)),
         err::InvalidPicture},
        {"cut-off top-down bitmap", write(QStringLiteral("cut-down.bmp"), topDown.left(200)),
         err::InvalidPicture},
        {"JPEG header only", write(QStringLiteral("head.jpg"), jpeg.left(200)),
         err::InvalidPicture},
        {"cut-off GIF", write(QStringLiteral("cut.gif"), gifBytes.left(gifBytes.size() / 2)),
         err::InvalidPicture},
        {"GIF cut in its colour table", write(QStringLiteral("table.gif"), gifBytes.left(100)),
         err::InvalidPicture},
        {"bitmap header only", write(QStringLiteral("head.bmp"), encode(icon, "BMP").left(30)),
         err::InvalidPicture},
        {"a format other than the four", write(QStringLiteral("icon.bmp"), encode(icon, "XPM")),
         err::InvalidPicture},
        {"empty path", QString(), err::BadFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const panelimage::Result r = loadPanelImage(c.path);
        EXPECT_EQ(r.error, c.error);
        // No failure may hand back a picture, not even the rows read before the error.
        EXPECT_TRUE(r.image.isNull());
    }
}

TEST_F(PanelImageTest, UnreadableFileIsAnAccessError)
{
    // Permission bits do not stop root, so the file would open and the test would fail for no
    // fault of the loader.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString path = write(QStringLiteral("locked.bmp"), encode(solid(5, 5, Qt::red), "BMP"));
    // Deleting a file needs rights on its folder only, so the temporary folder can still be
    // cleaned up.
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0), 0);
    EXPECT_EQ(loadPanelImage(path).error, err::PathFileAccess);
}

TEST_F(PanelImageTest, HugePicturesAreTooLargeBeforeTheyAreDecoded)
{
    // 5000 x 5000 is over the limit, whole and plain or in a few bytes.
    QImage mono(5000, 5000, QImage::Format_Mono);
    // A new QImage has undefined pixels; filling it makes the files the same on each run.
    mono.fill(0);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The bitmap really holds all its rows, the PNG packs the same pixels into little space, and
    // the GIF only declares its size. All three must be refused for their size alone.
    const Case cases[] = {
        {"whole bitmap of 5000 x 5000", encode(mono, "BMP")},
        {"PNG of 5000 x 5000", encode(mono, "PNG")},
        {"GIF screen of 65535 x 65535", gifDeclaring(65535, 65535)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name has no extension, so the format can come only from the contents.
        EXPECT_EQ(loadPanelImage(write(QStringLiteral("huge"), c.bytes)).error, err::OutOfMemory);
    }
    // Just within the limit is read.
    QImage edge(4096, 4096, QImage::Format_Mono);
    // 4096 x 4096 is 16,777,216 pixels and is read, while the 25,000,000 of 5000 x 5000 are
    // refused, so the limit lies between the two. The accepted picture is then cut to the panel
    // like any other.
    edge.fill(0);
    const panelimage::Result r =
        loadPanelImage(write(QStringLiteral("edge.png"), encode(edge, "PNG")));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.image.size(), QSize(630, 240));
}

// A bitmap whose size fields promise far more than the file holds is damaged,
// not too large.
TEST_F(PanelImageTest, DamagedBitmapsAreInvalidWhateverSizeTheyClaim)
{
    QByteArray noise(400, '\0');
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The unsigned
    // product wraps at 32 bits by definition.
    quint32 seed = 7;
    for (char& b : noise) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after a few steps.
        // From seed 7 the first state is 3429651764, which gives the byte 0xCC.
        b = char(seed >> 24);
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // 5000 x 5000 is too large when the rows are there, as the test above shows, but damaged when
    // they are missing, so the file's length has to be weighed before the size. A negative height
    // means rows stored top first. The largest sizes multiply to nearly 2^62 pixels, which no
    // 32-bit product can hold.
    const Case cases[] = {
        {"bottom-up of 40000 x 40000 in a few bytes", bitmapDeclaring(40000, 40000)},
        {"bottom-up of 5000 x 5000 in a few bytes", bitmapDeclaring(5000, 5000)},
        {"top-down of 5000 x 5000 in a few bytes", bitmapDeclaring(5000, -5000)},
        {"widest and tallest", bitmapDeclaring(0x7FFFFFFF, 0x7FFFFFFF)},
        {"noise after BM", "BM" + noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const panelimage::Result r = loadPanelImage(write(QStringLiteral("damaged.bmp"), c.bytes));
        EXPECT_EQ(r.error, err::InvalidPicture);
        EXPECT_TRUE(r.image.isNull());
    }
}

// Photographs as phones and cameras make them: of any size, with data after
// the end marker (motion photos), without the final end marker. Only a file
// whose shown rows are missing is refused.
TEST_F(PanelImageTest, PhotosOfAnySizeShowTheirTopLeftCorner)
{
    // Red, with a green block just inside the panel's corner and blue beyond it.
    QImage photo = solid(6000, 4000, Qt::red);
    // The green block fills columns 590 to 629 and rows 200 to 239, the panel's last corner.
    for (int y = 200; y < 240; ++y)
        for (int x = 590; x < 630; ++x)
            photo.setPixelColor(x, y, Qt::green);
    // Blue begins at column 630, the first one cut off, so a cut in the wrong place would bring it
    // into view.
    for (int y = 0; y < 4000; ++y)
        for (int x = 630; x < 640; ++x)
            photo.setPixelColor(x, y, Qt::blue);
    const QByteArray baseline = encode(photo, "JPEG");
    QByteArray progressive;
    {
        // The inner block ends the writer and its buffer before the bytes are used.
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        // A progressive file stores the picture in several passes, so even the top rows are
        // complete only after later parts of the file have been read.
        writer.setProgressiveScanWrite(true);
        writer.setQuality(90);
        ASSERT_TRUE(writer.write(photo));
    }
    // Lets go of 24 million pixels before the loader needs memory of its own.
    photo = QImage();
    // FF D9 is the JPEG end marker. The last case removes two bytes and relies on them being
    // exactly this marker.
    ASSERT_TRUE(baseline.endsWith("\xFF\xD9"));
    // What a motion photo carries after its picture: a video, markers and all.
    const QByteArray trailer = QByteArray("\0\0\0\x18" "ftypmp42") + "\xFF\xD8\xFF\xDA\x01\x02" +
                               QByteArray(3000, '\x5A') + "\xFF\xDA\x00\xFF\xD9\x33";
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"baseline 6000 x 4000", baseline},
        {"progressive 6000 x 4000", progressive},
        {"data after the end marker", baseline + trailer},
        {"without its final end marker", baseline.chopped(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const panelimage::Result r = loadPanelImage(write(QStringLiteral("photo.jpg"), c.bytes));
        ASSERT_EQ(r.error, 0);
        ASSERT_EQ(r.image.size(), QSize(630, 240));
        // Adds up the differences of the three channels. Below 40 leaves room for JPEG losses,
        // while pure red and pure green are 510 apart.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue()) <
                   40;
        };
        EXPECT_TRUE(near(r.image.pixelColor(10, 10), Qt::red));
        // This is the middle of the green block, about 20 pixels from its edges, where the coding
        // does not mix in other colours. In a picture scaled to the panel this point would come
        // from about (5809, 3666) and be red.
        EXPECT_TRUE(near(r.image.pixelColor(610, 220), Qt::green));
        // A point close to the last shown row, which proves that the lower rows were decoded too.
        EXPECT_TRUE(near(r.image.pixelColor(300, 235), Qt::red));
    }
}

TEST_F(PanelImageTest, JpegsWhoseShownRowsAreMissingAreInvalid)
{
    // Noise codes into many bytes, so a cut falls inside the coded rows.
    QImage noise(400, 200, QImage::Format_RGB32);
    // The fixed seed makes the same picture, and so the same cuts, on each run.
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            // The shift drops the generator's weak low bits. The top byte of an RGB32 pixel is not
            // part of its colour, so it does not matter what lands there.
            noise.setPixel(x, y, seed >> 8);
        }
    const QByteArray whole = encode(noise, "JPEG");
    // The whole file has to load first; otherwise the refusals below could have another cause than
    // the cut.
    ASSERT_EQ(loadPanelImage(write(QStringLiteral("whole.jpg"), whole)).error, 0);
    // At 400 x 200 the picture is smaller than the panel, so all its rows are shown and any cut in
    // the coded data loses some of them. Even 0.95 takes away roughly the last ten rows, unlike
    // the photo above that lacks only its end marker.
    for (const double kept : {0.3, 0.6, 0.95}) {
        SCOPED_TRACE(kept);
        const panelimage::Result r = loadPanelImage(
            write(QStringLiteral("cut.jpg"), whole.left(qsizetype(whole.size() * kept))));
        EXPECT_EQ(r.error, err::InvalidPicture);
        EXPECT_TRUE(r.image.isNull());
    }
}

} // namespace
