// The built-in panel picture and the window icon, painted once at start-up.
#pragma once

#include <QImage>

namespace panelpicture {

inline constexpr int kWidth = 630;
inline constexpr int kHeight = 240;

// Fare cell k (1..24): left and top of the digit window, and of the ticket-number label.
QPoint cellOrigin(int k);
QPoint labelOrigin(int k);

// The static face of the display: rounded light-grey bezel, black face, 次は over
// the grey slot of the stop-name strip, the 整理券 / 運賃 caption column with a
// child-fare note, and 6 x 4 boxes of a ticket-number strip over a digit window.
// Drawn at the device pixel ratio dpr: kWidth x kHeight logical pixels, as
// many device pixels as the screen has there, so that it is sharp at any scale.
QImage builtIn(qreal dpr = 1.0);

// The window icon's 32 x 32 picture; an image, so that any thread may draw it.
QImage windowIcon();

} // namespace panelpicture
