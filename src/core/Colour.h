// Colours of the settings and the controls are 0x00BBGGRR (red in the low
// byte); Qt and the screen speak 0xAARRGGBB. Header-only so every layer can use it.
#pragma once

#include <cstdint>

// 0x00BBGGRR to opaque 0xFFRRGGBB.
inline uint32_t argbFromColorref(uint32_t colorref)
{
    return 0xFF000000u | (colorref & 0xFFu) << 16 | (colorref & 0xFF00u) | (colorref >> 16 & 0xFFu);
}

// 0xAARRGGBB to 0x00BBGGRR; alpha is dropped.
inline uint32_t colorrefFromArgb(uint32_t argb)
{
    return (argb & 0xFFu) << 16 | (argb & 0xFF00u) | (argb >> 16 & 0xFFu);
}
