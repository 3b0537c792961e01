// Q_Degit: a row of seven-segment digit cells, painted directly. Every cell
// shows an unlit "8" in BaseForeColor; the value's characters are lit over the
// last cells in DegitForeColor. Rules live in digit::DigitModel; this widget
// decides when to redraw and paints onto a persistent surface.
#pragma once

#include "widgets/DigitFormat.h"

#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <optional>

class Companion;
class QPainter;

namespace digit {
// The outline of one segment (a Segment bit index 0..6) inside a cell at the
// origin, for a style (1 hexagonal slanted, 2 dotted, other plain bars) and a
// size class.
QPainterPath segmentPath(int16_t degitStyle, int16_t degitSize, bool bold, int segment);

// One cell as drawn: its unlit 8 with the lit segments bits over it.
struct CellLook
{
    int16_t style, size;
    bool bold;
    uint32_t back, base, lit;
    uint8_t bits;
    bool operator==(const CellLook&) const = default;
};
struct CellLookHash
{
    size_t operator()(const CellLook& k) const
    {
        size_t h = std::hash<uint64_t>()(uint64_t(k.back) << 32 | k.base);
        h ^= std::hash<uint64_t>()(uint64_t(k.lit) << 32 | uint32_t(k.style) << 16 |
                                   uint32_t(uint16_t(k.size)) << 8 | k.bits) +
             0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h ^ size_t(k.bold);
    }
};
// The picture of a cell, rendered once per look and kept.
const QImage& cellImage(const CellLook& look);
} // namespace digit

class Q_Degit : public QWidget
{
    Q_OBJECT
    // The cell's named, persisted settings; colours are 0x00BBGGRR.
    Q_PROPERTY(uint32_t BaseForeColor READ BaseForeColor WRITE setBaseForeColor)
    Q_PROPERTY(uint32_t DegitForeColor READ DegitForeColor WRITE setDegitForeColor)
    Q_PROPERTY(uint32_t BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int16_t FillZero READ FillZero WRITE setFillZero)
    Q_PROPERTY(int16_t ZeroMode READ ZeroMode WRITE setZeroMode)
    Q_PROPERTY(int16_t Shift READ Shift WRITE setShift)
    Q_PROPERTY(int16_t Keta READ Keta WRITE setKeta)
    Q_PROPERTY(int16_t DegitSize READ DegitSize WRITE setDegitSize)
    Q_PROPERTY(int16_t DegitStyle READ DegitStyle WRITE setDegitStyle)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(bool UserSet READ UserSet WRITE setUserSet)

public:
    explicit Q_Degit(QWidget* parent = nullptr);

    // What a screen reader hears: by default what the cell shows; a caption,
    // when given, makes the whole sentence from it (the display's cells add
    // their ticket number). Read at the moment a reader asks.
    void setAccessibleCaption(std::function<QString(const QString& shown)> caption);
    QString accessibleText() const;

    // Colours are 0x00BBGGRR.
    uint32_t BaseForeColor() const { return m_model.BaseForeColor(); }
    void setBaseForeColor(uint32_t colour);
    uint32_t DegitForeColor() const { return m_model.DegitForeColor(); }
    void setDegitForeColor(uint32_t colour);
    uint32_t BackColor() const { return m_model.BackColor(); }
    void setBackColor(uint32_t colour);

    // These three take effect at the next redraw.
    int16_t FillZero() const { return m_model.FillZero(); }
    void setFillZero(int16_t value);
    int16_t ZeroMode() const { return m_model.ZeroMode(); }
    void setZeroMode(int16_t value);
    int16_t Shift() const { return m_model.Shift(); }
    void setShift(int16_t value);

    int16_t Keta() const { return m_model.Keta(); }
    void setKeta(int16_t value);
    int16_t DegitSize() const { return m_model.DegitSize(); }
    void setDegitSize(int16_t value);
    int16_t DegitStyle() const { return m_model.DegitStyle(); }
    void setDegitStyle(int16_t value);

    // A number or a text.
    QVariant Value() const { return m_model.Value(); }
    void setValue(const QVariant& value);

    bool UserSet() const { return m_model.UserSet(); }
    void setUserSet(bool value) { m_model.setUserSet(value); }

    // All segments lit (true) or none, whatever the zero settings.
    void ResetDegit(bool nMode);
    // The companion's digit settings dialog for this cell; 1 = confirmed.
    // Without a companion nothing happens and 0 comes back.
    int32_t ShowSetDlg();
    void setCompanion(Companion* companion) { m_companion = companion; }

    QSize sizeHint() const override;
    // What the cell shows: the text and colours of the last redrawing write.
    const QImage& surface() const;
    // The text of the last redrawing write, as the cell shows it (blank: spaces or empty).
    QString shownText() const { return m_shown ? m_shown->text : QString(); }

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<QString(const QString& shown)> m_accessibleCaption;
    // What a redrawing write fixed; painting happens once, at the next paint.
    struct Shown
    {
        QString text;
        uint32_t back, base, lit;
        int16_t style, size, keta;
        bool operator==(const Shown&) const = default;
    };

    void drawDegit() { drawText(m_model.displayText()); }
    void drawText(const QString& text);
    void applySize();
    void renderSurface() const;
    // The cells' images side by side, or the design background before the
    // first redrawing write.
    void drawCells(QPainter& painter) const;

    digit::DigitModel m_model;
    std::optional<Shown> m_shown; // empty until the first redrawing write
    mutable QImage m_surface;
    mutable bool m_dirty = true;
    Companion* m_companion = nullptr;
    // Settings of the "major version 5 and later" systems: no extra spacing,
    // bold (slightly thicker segments).
    static constexpr int m_charExtra = 0;
    static constexpr bool m_degitBold = true;
};
