#include "ui/clocklabel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>
#include <QtMath>

#include <algorithm>

#include <xcb/xcb.h>

namespace {

xcb_connection_t* XConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the display takes the label's picture as it is painted: 24 bits of colour in 32-bit pixels,
// blue first, as a picture of 32-bit red-green-blue pixels lies in memory on this machine.
bool DisplayTakesOurPixels(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) return false;
    bool pixels = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) pixels = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!pixels) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen || screen->root_depth != 24) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != 24) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                       v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    }
    return false;
}

}  // namespace

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent)
{
    xcb_connection_t* c = XConnection();
    CanDrawOnDisplay = c && DisplayTakesOurPixels(c);
}

void ClockLabel::ShowTime(const QString& text)
{
    if (CanDrawOnDisplay && !OnDisplay && isVisible()) {
        OnDisplay = true;
        // A window of its own, which it fills whole each time (nothing behind it shows through); the status
        // bar and the clock's neighbours stay in the window's picture.
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_NativeWindow);
        // Made while the label is shown, its window is placed where the label lies in its parent, which is
        // not a window: moved to where the label lies in the window it is inside.
        if (QWindow* own = windowHandle(); own && nativeParentWidget())
            own->setPosition(mapTo(nativeParentWidget(), QPoint()));
    }
    setText(text);
}

ClockLabel::~ClockLabel()
{
    if (Gc)
        if (xcb_connection_t* c = XConnection()) xcb_free_gc(c, Gc);
}

// A widget paints through the window's picture or, on the display, by itself: never with an engine of its own.
QPaintEngine* ClockLabel::paintEngine() const { return nullptr; }

QImage ClockLabel::Picture() const
{
    // The label as the status bar shows it: its field's background and its text as a label draws it.
    const qreal ratio = devicePixelRatioF();
    QImage picture(QSize(qCeil(width() * ratio), qCeil(height() * ratio)), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    QStyleOption option;
    option.initFrom(this);
    picture.fill(option.palette.color(backgroundRole()));
    QPainter p(&picture);
    p.setFont(font());
    style()->drawItemText(&p, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), option.palette,
                          isEnabled(), text(), foregroundRole());
    return picture;
}

void ClockLabel::paintEvent(QPaintEvent* event)
{
    xcb_connection_t* c = OnDisplay ? XConnection() : nullptr;
    if (!c) {
        QLabel::paintEvent(event);
        return;
    }
    // Grabbed or rendered into a picture, it paints the picture it would put on the display.
    if (redirected(nullptr) || sharedPainter()) {
        QPainter(this).drawImage(QPoint(), Picture());
        return;
    }
    const xcb_window_t window = static_cast<xcb_window_t>(winId());
    if (GcWindow != window) {
        // The window's depth is asked for once: a window of another kind than the display's (one with an alpha
        // channel) takes the label back into the window's picture.
        const auto cookie = xcb_get_geometry(c, window);
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, cookie, nullptr);
        const bool fits = geometry && geometry->depth == 24;
        free(geometry);
        if (!fits) {
            OnDisplay = CanDrawOnDisplay = false;
            setAttribute(Qt::WA_PaintOnScreen, false);
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            setAttribute(Qt::WA_NoSystemBackground, false);
            update();
            return;
        }
        if (Gc) xcb_free_gc(c, Gc);
        Gc = xcb_generate_id(c);
        const uint32_t noExposures = 0;
        xcb_create_gc(c, Gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        GcWindow = window;
    }
    const QImage picture = Picture();
    // In bands the display takes in one request each.
    const uint32_t most = std::max<uint32_t>(xcb_get_maximum_request_length(c), 4096) * 4 - 64;
    const int stride = static_cast<int>(picture.bytesPerLine());
    const int rows = std::max(1, static_cast<int>(most / static_cast<uint32_t>(stride)));
    for (int y = 0; y < picture.height(); y += rows) {
        const int band = std::min(rows, picture.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, Gc, static_cast<uint16_t>(picture.width()),
                      static_cast<uint16_t>(band), 0, static_cast<int16_t>(y), 0, 24,
                      static_cast<uint32_t>(stride * band), picture.constScanLine(y));
    }
    xcb_flush(c);
}
