// A bare Qt window of the panel's size, the baseline for the start-up benchmark.
#include <QApplication>
#include <QPainter>
#include <QWidget>

class Bare : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(200, 200, 196));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bare w;
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.setWindowTitle(QStringLiteral("bare"));
    w.setFixedSize(630, 240);
    w.move(0, 0);
    w.show();
    return app.exec();
}
