#include "widgets/ServerStrip.h"

#include <QWidget>

#if VANTA_HAVE_XCB
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int kWindowHeight = 192;

// An expose of the strip's window repaints it. Left to Qt, an expose shows
// the panel's last painted picture of the window, which the server's copies
// have since moved past: a stale frame until the next copy, and for a whole
// pause when the strip stands still.
class RepaintOnExpose final : public QObject
{
public:
    explicit RepaintOnExpose(QWidget& widget) : m_widget(widget) {}

    void watch(QWindow* window)
    {
        if (window == m_watched)
            return;
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window;
        if (window)
            window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Marked before Qt handles the expose, which then paints the window
        // afresh instead of showing what it last painted.
        if (event->type() == QEvent::Expose)
            m_widget.update();
        return false;
    }

private:
    QWidget& m_widget;
    QPointer<QWindow> m_watched;
};

class XcbServerStrip final : public ServerStrip
{
public:
    XcbServerStrip(xcb_connection_t* c, QWidget& window)
        : m_c(c), m_widget(window), m_exposes(window)
    {
    }
    ~XcbServerStrip() override { release(); }

    void invalidate() override { m_stale = true; }

    bool present(const StopNameStrip& strip, uint32_t windowBack, int top, bool sunken, int width,
                 int height) override
    {
        if (!m_widget.isVisible() || !m_widget.testAttribute(Qt::WA_WState_Created))
            return false;
        // At a whole scale each pixel of the strip is a square of pixels, as
        // when it is painted; the sunken edge's lines fall otherwise than
        // whole squares, so that look repaints at any scale but 1, and so does
        // every look at a fractional scale.
        const qreal ratio = m_widget.devicePixelRatioF();
        const int scale = static_cast<int>(ratio);
        if (scale < 1 || scale != ratio || (sunken && scale != 1))
            return false;
        // The X window is made at the first frame the server shows, not with
        // the panel: each window made before the first frame costs that frame
        // round trips, and a name that never rises never needs one.
        if (!m_widget.internalWinId()) {
            m_widget.setAttribute(Qt::WA_NativeWindow);
            // Made after the panel, it is placed as if in a native parent: at
            // the panel's corner, not the control's.
            if (QWindow* made = m_widget.windowHandle())
                made->setPosition(m_widget.mapTo(m_widget.nativeParentWidget(), QPoint(0, 0)));
            // This frame repaints, into a window the server has yet to map.
            return false;
        }
        const auto window = static_cast<xcb_window_t>(m_widget.winId());
        if (window != m_window) {
            release();
            // Until now every frame was a repaint, which an expose shows as
            // it is; from the first copy on, an expose must repaint.
            m_exposes.watch(m_widget.windowHandle());
            if (!suitable(window))
                return false;
            m_window = window;
            m_gc = xcb_generate_id(m_c);
            // No exposure events: nothing would read them.
            const uint32_t noExposures = 0;
            xcb_create_gc(m_c, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
            m_stale = true;
        }
        // The server's coordinates are 16-bit: a strip taller than that repaints.
        if ((strip.height() + 2 * kWindowHeight) * scale > 32767)
            return false;
        const int visibleWidth = std::min(width, StopNameStrip::kWidth);
        if (m_stale || m_back != windowBack || m_width != visibleWidth || m_scale != scale)
            upload(strip, windowBack, visibleWidth, scale);
        // Rows of the padded picture: kWindowHeight of background, the strip,
        // kWindowHeight of background. A strip wholly outside the window
        // shows the background rows.
        int sourceY = kWindowHeight - top;
        if (top >= kWindowHeight || top <= -strip.height())
            sourceY = 0;
        const int rows = std::min(height, kWindowHeight);
        xcb_copy_area(m_c, m_pixmap, m_window, m_gc, 0, static_cast<int16_t>(sourceY * scale), 0,
                      0, static_cast<uint16_t>(visibleWidth * scale),
                      static_cast<uint16_t>(rows * scale));
        if (sunken) {
            // As the painted window: grey top and left, then white bottom and right.
            const auto fill = [&](uint32_t rgb, std::initializer_list<xcb_rectangle_t> rects) {
                const uint32_t colour = rgb & 0xFFFFFF;
                xcb_change_gc(m_c, m_gc, XCB_GC_FOREGROUND, &colour);
                xcb_poly_fill_rectangle(m_c, m_window, m_gc, static_cast<uint32_t>(rects.size()),
                                        rects.begin());
            };
            const auto w = static_cast<uint16_t>(width), h = static_cast<uint16_t>(rows);
            fill(0x808080, {{0, 0, w, 1}, {0, 0, 1, h}});
            fill(0xFFFFFF, {{0, static_cast<int16_t>(h - 1), w, 1},
                            {static_cast<int16_t>(w - 1), 0, 1, h}});
        }
        xcb_flush(m_c);
        return true;
    }

private:
    // A 24-bit true-colour window with 32-bit pixels in the server's byte
    // order as a little-endian 0x00RRGGBB: the layout of the strip's pixels.
    bool suitable(xcb_window_t window) const
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            return false;
        bool pixels32 = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            pixels32 |= f.data->depth == 24 && f.data->bits_per_pixel == 32;
        if (!pixels32)
            return false;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_c, xcb_get_window_attributes(m_c, window), nullptr);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        bool ok = attributes && geometry && geometry->depth == 24;
        if (ok) {
            ok = false;
            for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
                for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem;
                     xcb_depth_next(&d))
                    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem;
                         xcb_visualtype_next(&v))
                        if (v.data->visual_id == attributes->visual)
                            ok = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                 v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                                 v.data->blue_mask == 0xFF;
        }
        free(attributes);
        free(geometry);
        return ok;
    }

    void upload(const StopNameStrip& strip, uint32_t windowBack, int logicalWidth, int scale)
    {
        if (m_pixmap)
            xcb_free_pixmap(m_c, m_pixmap);
        const int width = logicalWidth * scale;
        const int rows = (strip.height() + 2 * kWindowHeight) * scale;
        m_pixmap = xcb_generate_id(m_c);
        xcb_create_pixmap(m_c, 24, m_pixmap, m_window, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(rows));
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(rows),
                                     windowBack);
        for (int y = 0; y < strip.height() * scale; ++y) {
            uint32_t* row =
                &pixels[static_cast<size_t>(y + kWindowHeight * scale) * static_cast<size_t>(width)];
            const uint32_t* from = strip.data() + static_cast<size_t>(y / scale) * StopNameStrip::kWidth;
            for (int x = 0; x < width; ++x)
                row[x] = from[x / scale];
        }
        // In pieces well below the smallest request limit a server may have.
        const int rowsPerPiece = std::max(1, 60000 / (width * 4));
        for (int y = 0; y < rows; y += rowsPerPiece) {
            const int n = std::min(rowsPerPiece, rows - y);
            xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap, m_gc,
                          static_cast<uint16_t>(width), static_cast<uint16_t>(n), 0,
                          static_cast<int16_t>(y), 0, 24,
                          static_cast<uint32_t>(n * width * 4),
                          reinterpret_cast<const uint8_t*>(
                              &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)]));
        }
        m_back = windowBack;
        m_width = logicalWidth;
        m_scale = scale;
        m_stale = false;
    }

    void release()
    {
        if (m_pixmap)
            xcb_free_pixmap(m_c, m_pixmap);
        if (m_gc)
            xcb_free_gc(m_c, m_gc);
        m_pixmap = 0;
        m_gc = 0;
        m_window = 0;
    }

    xcb_connection_t* m_c;
    QWidget& m_widget;
    RepaintOnExpose m_exposes;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_gc = 0;
    xcb_pixmap_t m_pixmap = 0;
    uint32_t m_back = 0;
    int m_width = 0;
    int m_scale = 1;
    bool m_stale = true;
};

} // namespace

std::unique_ptr<ServerStrip> ServerStrip::forWindow(QWidget& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // The strip's window becomes an X window of its own, inside the panel's,
    // when the server first shows a frame of it.
    window.setAttribute(Qt::WA_DontCreateNativeAncestors);
    return std::make_unique<XcbServerStrip>(x11->connection(), window);
}

#else

std::unique_ptr<ServerStrip> ServerStrip::forWindow(QWidget&)
{
    return nullptr;
}

#endif
