// Where the characters of a stop name stand on the strip: names of up to six
// characters are spread over the 192-pixel window, longer ones scroll.
#pragma once

struct StopNameLayout
{
    static constexpr int kWindowHeight = 192;
    static constexpr int kCharHeight = 32; // 16 dots on every second pixel

    int chars = 0;    // byte count halved, rounded down
    int firstTop = 0; // y of the first unit
    int pitch = 0;    // between unit tops
    int stripHeight = kWindowHeight;
    bool scrolls = false;

    // byteCount >= 1; mode is the control's Mode (2 = two characters close together).
    static StopNameLayout forByteCount(int byteCount, int mode);

    // Units are the bytes taken two at a time; an odd count leaves a final single byte.
    static int unitCount(int byteCount) { return (byteCount + 1) / 2; }
    // Top of unit k (1-based); a final single byte stands after the last character.
    int unitTop(int k) const { return firstTop + pitch * (k - 1); }
};
