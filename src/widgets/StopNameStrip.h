// The stop-name strip's pixels (the picture that keeps what is drawn on it),
// held apart from any widget so that layout and dots are tested without one.
#pragma once

#include "core/Colour.h"
#include "widgets/Glyph16.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class StopNameStrip
{
public:
    static constexpr int kWidth = 37;

    // Pixels are 0xFFRRGGBB, the layout of a 32-bit RGB image.
    explicit StopNameStrip(int height = 192, uint32_t rgb = 0xFF404040);

    // Resizes (height >= 1) and lays the whole strip plain in rgb.
    void reset(int height, uint32_t rgb);
    void clear(uint32_t rgb) { reset(m_height, rgb); }

    int width() const { return kWidth; }
    int height() const { return m_height; }
    uint32_t pixel(int x, int y) const { return m_pixels[index(x, y)]; } // inside only
    const uint32_t* data() const { return m_pixels.data(); }

    // Dot (a, b) of dots lights pixel (x + 2a, y + 2b); pixels off the strip are lost.
    void drawDots(int x, int y, const Glyph16& dots, uint32_t rgb);

    bool operator==(const StopNameStrip&) const = default;

private:
    size_t index(int x, int y) const
    {
        return static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
    }

    int m_height;
    std::vector<uint32_t> m_pixels;
};
