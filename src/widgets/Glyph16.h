// One 16 x 16 dot character of the stop-name strip: which dots are lit.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

struct Glyph16
{
    static constexpr int kSize = 16;

    // rows[y] bit x is the dot at column x, row y.
    std::array<uint16_t, kSize> rows{};

    bool at(int x, int y) const
    {
        return inside(x, y) && (rows[static_cast<size_t>(y)] >> x & 1u) != 0;
    }
    // Points outside the cell are lost, as on the scratch picture.
    void set(int x, int y)
    {
        if (inside(x, y))
            rows[static_cast<size_t>(y)] |= static_cast<uint16_t>(1u << x);
    }
    int count() const
    {
        int n = 0;
        for (uint16_t r : rows)
            n += std::popcount(r);
        return n;
    }
    bool empty() const { return count() == 0; }
    // Mirrored on the main diagonal: dot (x, y) becomes dot (y, x).
    Glyph16 transposed() const
    {
        Glyph16 t;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (at(x, y))
                    t.set(y, x);
        return t;
    }
    bool operator==(const Glyph16&) const = default;

private:
    static bool inside(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }
};
