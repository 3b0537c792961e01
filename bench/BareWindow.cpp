// The baselines of the start-up benchmark: a bare frameless Qt window of the
// panel's size, or with --text one that also draws two lines of Japanese text
// in the board's faces (IPAGothic and IPAPGothic), as the panel's first frame
// must.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>

class Bare : public QWidget
{
public:
    explicit Bare(bool text) : m_text(text) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(200, 200, 196));
        if (!m_text)
            return;
        p.setPen(Qt::black);
        QFont gothic(QStringLiteral("IPAGothic"));
        gothic.setPixelSize(15);
        p.setFont(gothic);
        p.drawText(QPoint(20, 40), QStringLiteral("次は 整理券 運賃 小児半額"));
        QFont pgothic(QStringLiteral("IPAPGothic"));
        pgothic.setPixelSize(23);
        p.setFont(pgothic);
        p.drawText(QPoint(20, 80), QStringLiteral("１２３ 市役所前"));
    }

private:
    bool m_text;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bare w(argc > 1 && QByteArray(argv[1]) == "--text");
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.setWindowTitle(QStringLiteral("bare"));
    w.setFixedSize(630, 240);
    w.move(0, 0);
    w.show();
    return app.exec();
}
