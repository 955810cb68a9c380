// SPDX-License-Identifier: MIT
#pragma once
// The Qt home of the hex map view: a map area whose backing image is the view's screen, and two
// scroll bars that mirror the view's scroll-bar states. Drawing outside a paint goes into the
// image at once and schedules the update of just what it drew; moving and marking pixels only
// schedules a repaint, which runs the view's OnDraw when anything is marked and then shows the
// image.
//
// While the document has lent its map to other work the view would draw an empty stand-in
// (ViewDocument::IsViewHeld): the screen then stays as it was, what is marked or drawn outside a
// paint waits (a resize keeps the old pixels, new ones black), the status panes keep their text,
// and the first paint after the map is back draws it all.
//
// The pen is lifted whenever the view stops getting input: the keyboard focus leaves it (a menu
// or a dialog opening included), its window is deactivated, or it is hidden or disabled. The
// release of the button or of Insert then goes elsewhere or comes late; when it comes it does
// nothing.
//
// A scroll moves no pixel: the image keeps the scrolled area as a ring (ImageTextSurface::Ring)
// whose start turns with each scroll, and the paint copies it to the window in its pieces. So a
// held key costs the window one copy of the screen a frame however many scroll steps came, and
// the view never falls behind the keys.
//
// The view works in device pixels: the image, the font and every rectangle and length the view
// is given are in the screen's own pixels, so that the map is as sharp as the screen. The
// widget turns mouse points into device pixels and the rectangles to update back into Qt's
// device-independent ones.
//
// Screen readers know the widget as "Map"; its accessible description is the cursor's hex, its
// terrain and elevation, which the window writes in the status panes' words as it fills them.

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "view/big_scroll_view.h"
#include "view/qt/image_text_surface.h"
#include "view/scroll_bar_state.h"
#include "view/status_panes.h"
#include "view/view_document.h"
#include "view/view_window.h"

class QScrollBar;
class QWheelEvent;

class MapViewWidget : public QWidget, private ViewWindow, private StatusPanes {
    Q_OBJECT

public:
    // Creates the view and runs its OnCreate: both bars shown, the 12-point font, no map.
    explicit MapViewWidget(QWidget* parent = nullptr);
    ~MapViewWidget() override;

    BigScrollView& view() { return m_view; }
    // How often the selection's outline moves on.
    static constexpr int kOutlineStepMs = 250;
    void SetDocument(ViewDocument* document)
    {
        m_document = document;
        m_view.SetDocument(document);
    }
    // The view's texts pass through the widget, which holds them back while the map is lent.
    void SetStatusPanes(StatusPanes* panes)
    {
        m_panes = panes;
        m_view.SetStatusPanes(panes ? this : nullptr);
    }

    QWidget* mapArea() const { return m_area; }
    QScrollBar* horizontalScrollBar() const { return m_horzBar; }
    QScrollBar* verticalScrollBar() const { return m_vertBar; }
    // The view's screen, as last drawn, in device pixels with the device pixel ratio set. Its
    // pixels are put in order first: a scroll only turns the image's ring.
    const QImage& backingImage();
    // What waits for the next render, in device pixels.
    const QRegion& MarkedRegion() const { return m_marked; }
    // What a paint does before it shows the image: OnDraw for each rectangle of the marked
    // area, clipped to it; nothing outside the marked area is drawn again. Nothing while the
    // map is lent: the marked area waits.
    void RenderMarked();
    // Whether the screen is held as it is because the document's map is away.
    bool IsScreenHeld() const { return m_document && m_document->IsViewHeld(); }

signals:
    // Ctrl and the wheel: whole notches, away from the user positive (zoom in), and the
    // pointer in device pixels of the map area, the view's client point.
    void zoomWheelTurned(int steps, QPoint point);
    // A bar's range, page or position changed: the part of the map shown may have moved.
    void scrollStateChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MapArea;
    friend class MapArea;

    // The window services of the view.
    Rect GetClientRect() const override;
    int GetScrollBarThickness(Axis axis) const override;
    void ShowScrollBars(bool show) override;
    ScrollExtent GetScrollExtent(Axis axis) const override;
    int SetScrollExtent(Axis axis, const ScrollExtent& extent) override;
    int SetScrollPosition(Axis axis, int position) override;
    void ScrollWindow(int xAmount, int yAmount, const Rect* clipRect) override;
    void InvalidateRect(const Rect* rect) override;
    TextSurface& GetClientDC() override;
    std::unique_ptr<Font> CreatePointFont(int pointSize, const std::string& faceName) override;
    bool IsControlHeld() const override;
    bool IsShiftHeld() const override;
    Qt::KeyboardModifiers HeldModifiers() const;
    // The status panes, as the view fills them.
    void SetPaneText(int pane, const std::string& text) override;
    void ShowCursor(int x, int y, MapCell cell, int width, int height) override;

    // From the map area.
    void PaintArea(QPaintEvent* event);
    void AreaResized();
    // Follows the screen's device pixel ratio: a new image, the font made again, a new layout.
    void RatioChanged();
    // keepPixels: the pixels of the screen the hold began with stay where they were, the rest
    // black.
    void NewImage(bool keepPixels = false);
    void AreaMouseMove(QMouseEvent* event);
    void AreaMouseButton(QMouseEvent* event, bool down);
    void Wheel(QWheelEvent* event);

    // From the scroll bars.
    // A QAbstractSlider::SliderAction.
    void SliderAction(Axis axis, int action);
    void ThumbReleased(Axis axis);
    void BarValueChanged(Axis axis, int value);
    void MirrorScrollBar(Axis axis);

    void Mark(const QRect& rect);
    // Puts the pixels the ring keeps rotated where the view has them.
    void StraightenImage();
    // Device pixels of the map area and back.
    QSize DeviceSize() const;
    Point ToDevice(const QPointF& point) const;
    QRect ToDevice(const QRect& rect) const;
    QRect ToLogical(const QRect& rect) const;
    void UpdateArea(const QRect& rect) { m_area->update(ToLogical(rect)); }
    ScrollBarState& State(Axis axis) { return axis == Axis::horizontal ? m_horz : m_vert; }
    const ScrollBarState& State(Axis axis) const
    {
        return axis == Axis::horizontal ? m_horz : m_vert;
    }
    QScrollBar* Bar(Axis axis) const
    {
        return axis == Axis::horizontal ? m_horzBar : m_vertBar;
    }

    QWidget* m_area = nullptr;  // a MapArea
    QScrollBar* m_horzBar = nullptr;
    QScrollBar* m_vertBar = nullptr;
    ScrollBarState m_horz;
    ScrollBarState m_vert;
    qreal m_ratio = 1.0;  // of the image and the font
    // The font the view asked for last, to make again at a new ratio.
    std::optional<std::pair<int, std::string>> m_font;
    QImage m_image;
    // Both draw into m_image: the first for RenderMarked and pixel moves, the second for the
    // view's drawing outside a paint.
    ImageTextSurface m_surface;
    ImageTextSurface m_clientDC;
    // The client DC while the screen is held: it draws nothing and marks what it would draw.
    class HeldSurface;
    std::unique_ptr<HeldSurface> m_heldDC;
    QRegion m_marked;
    // The image replaced first while the screen is held: later images of the same hold take
    // their pixels from it, not from one a passing small size cut down.
    QImage m_heldScreen;
    ViewDocument* m_document = nullptr;
    StatusPanes* m_panes = nullptr;
    // The modifiers of the input being handled, for IsControlHeld and IsShiftHeld.
    std::optional<Qt::KeyboardModifiers> m_messageModifiers;
    // Wheel turns not yet worth a whole line, per axis (Axis as an index).
    int m_wheelRest[2] = {0, 0};
    // Ctrl and wheel turns not yet worth a whole zoom step.
    int m_zoomRest = 0;
    // Declared last: the view's OnCreate runs on everything above.
    BigScrollView m_view;
};
