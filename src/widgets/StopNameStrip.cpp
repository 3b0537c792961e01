// Pixel storage of the stop-name strip.
#include "widgets/StopNameStrip.h"

#include <algorithm>

// Keeps the strip as one row-by-row pixel vector, which reset sizes and fills and drawDots then
// lights dot by dot.
StopNameStrip::StopNameStrip(int height, uint32_t rgb) : m_height(0)
{
    reset(height, rgb);
}

void StopNameStrip::reset(int height, uint32_t rgb)
{
    m_height = std::max(1, height);
    m_pixels.assign(static_cast<size_t>(m_height) * kWidth, rgb);
}

void StopNameStrip::drawDots(int x, int y, const Glyph16& dots, uint32_t rgb)
{
    for (int b = 0; b < Glyph16::kSize; ++b) {
        for (int a = 0; a < Glyph16::kSize; ++a) {
            if (!dots.at(a, b))
                continue;
            const int px = x + 2 * a;
            const int py = y + 2 * b;
            // Without the check on px, a dot at x 37 of row 0 would land on index 37, the first
            // pixel of row 1.
            if (px >= 0 && px < kWidth && py >= 0 && py < m_height)
                m_pixels[index(px, py)] = rgb;
        }
    }
}
