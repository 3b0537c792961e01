// The built-in panel picture drawn in a fresh process (fonts not yet loaded,
// as at start-up), against the anchor: two lines of Japanese text in the
// board's faces drawn into an image of the panel's size in a fresh process.
// ROUNDS (15 unless given) processes each, in turn, on the offscreen
// platform; medians with the 10th-90th percentile spread, and the ratio.
#include "BenchStats.h"
#include "views/PanelPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace {

double drawOnce(bool panel, double dpr)
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QElapsedTimer t;
    t.start();
    if (panel) {
        const QImage img = panelpicture::builtIn(dpr);
        if (img.isNull())
            return -1;
    } else {
        QImage img(QSize(630, 240) * dpr, QImage::Format_RGB32);
        img.setDevicePixelRatio(dpr);
        img.fill(QColor(200, 200, 196));
        QPainter p(&img);
        QFont gothic(QStringLiteral("IPAGothic"));
        gothic.setPixelSize(15);
        p.setFont(gothic);
        p.drawText(QPoint(20, 40), QStringLiteral("次は 整理券 運賃 小児半額"));
        QFont pgothic(QStringLiteral("IPAPGothic"));
        pgothic.setPixelSize(23);
        p.setFont(pgothic);
        p.drawText(QPoint(20, 80), QStringLiteral("１２３ 市役所前"));
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--one") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        std::printf("%f\n", drawOnce(QByteArray(argv[2]) == "panel", std::atof(argv[3])));
        return 0;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::printf("drawing in a fresh process, %d rounds; medians (10th-90th percentile)\n",
                rounds);
    for (const char* dpr : {"1", "2"}) {
        std::vector<double> ms[2];
        for (int r = 0; r < rounds; ++r)
            for (int k = 0; k < 2; ++k) {
                QProcess p;
                p.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--one"), k == 0 ? QStringLiteral("panel") : QStringLiteral("text"),
                         QString::fromLatin1(dpr)});
                p.waitForFinished(30000);
                const double v = p.readAllStandardOutput().trimmed().toDouble();
                if (v > 0)
                    ms[k].push_back(v);
            }
        const bench::Spread panel = bench::spreadOf(ms[0]);
        const bench::Spread text = bench::spreadOf(ms[1]);
        std::printf("device pixel ratio %s: panel picture %s ms, two lines of text %s ms, "
                    "ratio %.2f\n",
                    dpr, bench::show(panel).c_str(), bench::show(text).c_str(),
                    panel.median / text.median);
    }
    return 0;
}
