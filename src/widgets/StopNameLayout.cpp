// The layout table of the stop-name strip.
#include "widgets/StopNameLayout.h"

// Picks a first top and pitch for each character count so that a short name stands with equal
// margins above and below, and from seven characters on makes the strip 32 pixels per character
// and has it scroll.
StopNameLayout StopNameLayout::forByteCount(int byteCount, int mode)
{
    StopNameLayout l;
    l.chars = byteCount / 2;
    switch (l.chars) {
    case 0:
        break;
    case 1:
        l.firstTop = 80;
        break;
    case 2:
        l.firstTop = mode == 2 ? 48 : 32;
        l.pitch = mode == 2 ? 64 : 96;
        break;
    case 3:
        l.firstTop = 16;
        l.pitch = 64;
        break;
    case 4:
        // Tops 8, 56, 104 and 152: the last character ends at 184, 8 short of 192.
        l.firstTop = 8;
        l.pitch = 48;
        break;
    case 5:
        l.firstTop = 4;
        l.pitch = 38;
        break;
    case 6:
        l.pitch = kCharHeight;
        break;
    default:
        l.pitch = kCharHeight;
        l.stripHeight = kCharHeight * l.chars;
        l.scrolls = true;
        break;
    }
    return l;
}
