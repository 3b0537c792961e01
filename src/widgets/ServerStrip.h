// The rising strip shown on an X server without sending its pixels each
// frame: the server keeps the strip, laid between two window heights of
// background, and each frame is one copy of the visible rows into the
// strip's own native window. A frame costs a few dozen bytes and no round
// trip, where a repaint sends the whole window and waits for the server.
#pragma once

#include "widgets/StopNameStrip.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>

class QWidget;

class ServerStrip
{
public:
    virtual ~ServerStrip() = default;

    // For window (a child widget, made native at the first frame shown) on an
    // X server whose pixel layout is that of a 32-bit RGB image; nullptr
    // elsewhere (other platforms, other depths), where the window repaints as
    // usual.
    static std::unique_ptr<ServerStrip> forWindow(QWidget& window);

    // The strip or the background has changed: sent again with the next frame.
    virtual void invalidate() = 0;
    // Shows what the window would paint: background windowBack (0xFFRRGGBB),
    // strip with its top at top, the sunken edge over width x height when
    // sunken. False when it could not (the window is not on screen yet, the
    // screen's scale is fractional, or sunken at a scale above 1): the window
    // must then be repainted.
    virtual bool present(const StopNameStrip& strip, uint32_t windowBack, int top, bool sunken,
                         int width, int height) = 0;
};
