// Where the panels' controls lie, and reading the fare cells off the screen by
// comparing their lit segments with a reference cell drawn in this process.
#pragma once

#include "core/Colour.h"
#include "widgets/Q_Degit.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

namespace panelscreen {

inline constexpr int kLefts[6] = {124, 206, 288, 370, 452, 534};
inline constexpr int kTops[4] = {40, 91, 142, 194};

// The operation panel's top-left corner on the 1280 x 1024 test screen, where
// it first starts.
inline const QPoint kCtlOrigin(1280 - 353, 1024 - 173);

// Fare cell k (1..24) inside the main panel.
inline QRect cellRect(int k)
{
    return {kLefts[(k - 1) % 6], kTops[(k - 1) / 6], 76, 29};
}

// The centre of keypad key 0..11, from the operation panel's top-left corner.
inline QPoint keyCentre(int key)
{
    static const QPoint digits[10] = {{22, 121}, {22, 93}, {54, 93}, {86, 93}, {22, 65},
                                      {54, 65},  {86, 65}, {22, 38}, {54, 38}, {86, 38}};
    const QPoint topLeft = key < 10 ? digits[key] : (key == 10 ? QPoint(54, 121) : QPoint(86, 121));
    return topLeft + QPoint(15, 13);
}

// Buttons of the operation panel, from its top-left corner.
inline const QPoint kReset(22 + 46, 150 + 10);            // リセット
inline const QPoint kForward(182 + 23, 33 + 25);          // データ送り
inline const QPoint kNightFare(230 + 7 + 8, 52 + 75 + 9); // 深夜料金

// The pixels of cell that are exactly the lit colour.
inline QImage litMask(const QImage& cell, QRgb lit)
{
    QImage mask(cell.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixel(x, y) == lit)
                mask.setPixel(x, y, 1);
    return mask;
}

// The lit segments of a fare cell showing value, as the panel draws its cells.
// Needs a QApplication.
inline QImage referenceMask(int value)
{
    Q_Degit cell;
    cell.setDegitSize(2);
    cell.setDegitStyle(1);
    cell.setValue(value);
    return litMask(cell.grab().toImage().convertToFormat(QImage::Format_RGB32),
                   argbFromColorref(cell.DegitForeColor()));
}

// Why the 24 fare cells of a main-panel screenshot do not light exactly the
// segments of value(k) in colour lit; empty when they do. Needs a QApplication.
inline QString cellsDiffer(const QImage& panel, QRgb lit, const std::function<int(int)>& value)
{
    for (int k = 1; k <= 24; ++k) {
        if (litMask(panel.copy(cellRect(k)), lit) != referenceMask(value(k)))
            return QStringLiteral("cell %1 does not show %2").arg(k).arg(value(k));
    }
    return QString();
}

// True when no pixel of any of the 24 fare cells of a main-panel screenshot is
// the lit colour.
inline bool cellsBlank(const QImage& panel, QRgb lit)
{
    for (int k = 1; k <= 24; ++k) {
        const QImage cell = panel.copy(cellRect(k));
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) == lit)
                    return false;
    }
    return true;
}

} // namespace panelscreen
