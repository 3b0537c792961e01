// A paint device that records what is drawn on it instead of drawing: each
// text item with its place and font, and each filled rectangle with its
// colour, in device coordinates. Tests check a drawing through these calls.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>

#include <memory>
#include <vector>

// Turns painter calls into lists that a test can read. A QPainter opened on a RecordingPaintDevice
// sends its state changes to updateState(), which keeps the current transform and brush, and its
// drawing to drawTextItem() and drawRects(), which apply them and append to texts and rects. The
// device owns the engine, and neither begin() nor end() empties the lists, so several paintings on
// one device add up.
class RecordingPaintEngine final : public QPaintEngine
{
public:
    struct Text
    {
        QString text;
        QPointF origin; // baseline start
        qreal width;    // as drawn, after any scaling
        QFont font;
    };
    struct Rect
    {
        QRectF rect;
        QColor colour;
    };

    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // The flags name only what changed since the last update, so the stored values must
        // survive from one call to the next.
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyFont)
            m_font = state.font();
    }
    // Pixmaps are dropped, but the base class declares this method pure virtual, so it needs a
    // body.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // m11() is the horizontal scale while the transform does not rotate: an item 40 wide under
        // a scale of 0.5 is recorded as 20.
        texts.push_back(
            {item.text(), m_transform.map(p), item.width() * m_transform.m11(), item.font()});
    }
    void drawRects(const QRectF* rects, int count) override
    {
        // The parameter hides the member of the same name, hence this->.
        for (int i = 0; i < count; ++i)
            this->rects.push_back({m_transform.mapRect(rects[i]), m_brush.color()});
    }
    void drawRects(const QRect* rects, int count) override
    {
        // QRectF(QRect) keeps the width and height, so both overloads record the same rectangle
        // alike.
        for (int i = 0; i < count; ++i)
            this->rects.push_back({m_transform.mapRect(QRectF(rects[i])), m_brush.color()});
    }
    Type type() const override { return User; }

    // The texts whose baseline starts inside area, joined in drawing order.
    QString textIn(const QRectF& area) const
    {
        QString out;
        for (const Text& t : texts) {
            // Only the baseline start decides: a text running out of area counts whole, one that
            // starts left of it not at all.
            if (area.contains(t.origin))
                out += t.text;
        }
        return out;
    }

    std::vector<Text> texts;
    std::vector<Rect> rects;

private:
    QTransform m_transform;
    QBrush m_brush;
    QFont m_font;
};

class RecordingPaintDevice final : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(QSize size) : m_size(size) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingPaintEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // 96 dots per inch are 960 dots per 254 mm, in step with the resolution below. The
            // division drops the fraction: 100 pixels give 26 mm.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            // The largest int, as the 2^32 colours of a 32-bit depth would not fit.
            return 0x7FFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const yet must hand out a pointer to a non-const engine.
    mutable RecordingPaintEngine m_engine;
};
