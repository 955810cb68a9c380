// SPDX-License-Identifier: MIT
#include "view/qt/map_view_widget.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "view/qt/qt_key_codes.h"
#include "view/qt/view_font.h"

namespace {

constexpr unsigned SIZE_RESTORED = 0;
// A wheel notch is 120 eighths of a degree and scrolls three lines.
constexpr int kWheelNotch = 120;
constexpr int kLinesPerNotch = 3;
constexpr int kMaxRenderPieces = 64;

QRect ToQRect(const Rect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

Rect FromQRect(const QRect& r)
{
    return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

// Keeps the modifiers of the input being handled, the key state the view asks for.
class MessageModifiers {
public:
    MessageModifiers(std::optional<Qt::KeyboardModifiers>& slot, Qt::KeyboardModifiers now)
        : m_slot(slot), m_saved(slot)
    {
        m_slot = now;
    }
    ~MessageModifiers() { m_slot = m_saved; }
    MessageModifiers(const MessageModifiers&) = delete;
    MessageModifiers& operator=(const MessageModifiers&) = delete;

private:
    std::optional<Qt::KeyboardModifiers>& m_slot;
    std::optional<Qt::KeyboardModifiers> m_saved;
};

}  // namespace

// The client area: shows the backing image and passes its input on.
class MapViewWidget::MapArea : public QWidget {
public:
    explicit MapArea(MapViewWidget* owner) : QWidget(owner), m_owner(owner)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setMinimumSize(1, 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override { m_owner->PaintArea(event); }
    void resizeEvent(QResizeEvent*) override { m_owner->AreaResized(); }
    void mouseMoveEvent(QMouseEvent* event) override { m_owner->AreaMouseMove(event); }
    void mousePressEvent(QMouseEvent* event) override { m_owner->AreaMouseButton(event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_owner->AreaMouseButton(event, false);
    }
    void wheelEvent(QWheelEvent* event) override { m_owner->Wheel(event); }
    // A right click picks the hex under it; there is no menu to show.
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
    bool event(QEvent* event) override
    {
        // A window moved to a screen of another ratio.
        if (event->type() == QEvent::ScreenChangeInternal)
            m_owner->RatioChanged();
        return QWidget::event(event);
    }

private:
    MapViewWidget* m_owner;
};

// What the view draws outside a paint while the screen is held: nothing is drawn, and what
// would have been waits with the marked area for the map to come back.
class MapViewWidget::HeldSurface : public TextSurface {
public:
    explicit HeldSurface(MapViewWidget& owner) : m_owner(owner) {}

    void FillSolidRect(const Rect& rect, COLORREF /*color*/) override { Hold(rect); }
    void DrawText(const Font& /*font*/, std::string_view text, const Rect& rect,
                  COLORREF /*color*/) override
    {
        if (!text.empty())
            Hold(rect);
    }
    // Tiles come through DrawText, piece by piece, as on any surface.

private:
    void Hold(const Rect& rect)
    {
        if (rect.IsRectEmpty())
            return;
        m_owner.m_marked += ToQRect(rect).intersected(m_owner.m_image.rect());
    }

    MapViewWidget& m_owner;
};

MapViewWidget::MapViewWidget(QWidget* parent) : QWidget(parent), m_view(*this)
{
    setFocusPolicy(Qt::StrongFocus);
    // The widget that holds the focus is what a screen reader names; the window describes the
    // cursor's hex (setAccessibleDescription) as the panes show it.
    setAccessibleName(tr("Map"));
    m_area = new MapArea(this);
    m_horzBar = new QScrollBar(Qt::Horizontal, this);
    m_vertBar = new QScrollBar(Qt::Vertical, this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area, 0, 0);
    layout->addWidget(m_vertBar, 0, 1);
    layout->addWidget(m_horzBar, 1, 0);

    for (Axis bar : {Axis::horizontal, Axis::vertical}) {
        QScrollBar* scrollBar = Bar(bar);
        scrollBar->setFocusPolicy(Qt::NoFocus);
        scrollBar->setSingleStep(1);
        scrollBar->installEventFilter(this);
        connect(scrollBar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { SliderAction(bar, action); });
        connect(scrollBar, &QAbstractSlider::sliderReleased, this,
                [this, bar] { ThumbReleased(bar); });
        connect(scrollBar, &QAbstractSlider::valueChanged, this,
                [this, bar](int value) { BarValueChanged(bar, value); });
        MirrorScrollBar(bar);
    }

    m_heldDC = std::make_unique<HeldSurface>(*this);
    m_ratio = m_area->devicePixelRatioF();
    NewImage();
    m_clientDC.SetDrawnHandler([this](const Rect& drawn) { UpdateArea(ToQRect(drawn)); });
    m_view.OnCreate();

    // The selection's outline marches a few steps a second; without one a tick does nothing.
    auto* march = new QTimer(this);
    connect(march, &QTimer::timeout, this, [this] { m_view.StepOutline(); });
    march->start(kOutlineStepMs);
}

MapViewWidget::~MapViewWidget() = default;

// --- the window services ---

Rect MapViewWidget::GetClientRect() const
{
    const QSize size = DeviceSize();
    return Rect(0, 0, size.width(), size.height());
}

int MapViewWidget::GetScrollBarThickness(Axis axis) const
{
    QScrollBar* bar = Bar(axis);
    return qRound(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) * m_ratio);
}

void MapViewWidget::ShowScrollBars(bool show)
{
    m_horzBar->setVisible(show);
    m_vertBar->setVisible(show);
}

ScrollExtent MapViewWidget::GetScrollExtent(Axis axis) const
{
    return State(axis).GetExtent();
}

int MapViewWidget::SetScrollExtent(Axis axis, const ScrollExtent& extent)
{
    const int pos = State(axis).SetExtent(extent);
    MirrorScrollBar(axis);
    return pos;
}

int MapViewWidget::SetScrollPosition(Axis axis, int position)
{
    const int pos = State(axis).SetPosition(position);
    MirrorScrollBar(axis);
    return pos;
}

void MapViewWidget::ScrollWindow(int xAmount, int yAmount, const Rect* clipRect)
{
    const QRect bounds = m_image.rect();
    const QRect clip = clipRect ? ToQRect(*clipRect).intersected(bounds) : bounds;
    if (clip.isEmpty() || (xAmount == 0 && yAmount == 0))
        return;
    if (std::abs(xAmount) >= clip.width() || std::abs(yAmount) >= clip.height()) {
        Mark(clip);
        return;
    }

    // No pixel moves: the image keeps the area rotated, and a scroll turns it further. The
    // strip it uncovers shows what scrolled out on the other side until the repaint.
    const Rect area = FromQRect(clip);
    ImageTextSurface::Ring ring = m_surface.GetRing();
    if (ring.area != area) {
        StraightenImage();
        ring = {area, Point{}};
    }
    const int w = area.Width();
    const int h = area.Height();
    ring.shift =
        Point{((ring.shift.x - xAmount) % w + w) % w, ((ring.shift.y - yAmount) % h + h) % h};
    m_surface.SetRing(ring);
    m_clientDC.SetRing(ring);
    const QRect target = clip.translated(xAmount, yAmount).intersected(clip);
    QRegion uncovered(clip);
    uncovered -= QRegion(target);
    // What waited for a repaint inside the clip has moved with its pixels.
    const QRegion waiting = m_marked.intersected(clip);
    m_marked -= waiting;
    m_marked += waiting.translated(xAmount, yAmount).intersected(clip);
    m_marked += uncovered;
    // The moved pixels show at once, the uncovered ones after the repaint.
    UpdateArea(clip);
}

void MapViewWidget::InvalidateRect(const Rect* rect)
{
    Mark(rect ? ToQRect(*rect) : m_image.rect());
}

TextSurface& MapViewWidget::GetClientDC()
{
    if (IsScreenHeld())
        return *m_heldDC;
    return m_clientDC;
}

void MapViewWidget::SetPaneText(int pane, const std::string& text)
{
    // The texts read from the stand-in would be wrong ("Unknown" terrain); the repaint after
    // the map is back fills the panes again.
    if (m_panes && !IsScreenHeld())
        m_panes->SetPaneText(pane, text);
}

void MapViewWidget::ShowCursor(int x, int y, MapCell cell, int width, int height)
{
    if (m_panes && !IsScreenHeld())
        m_panes->ShowCursor(x, y, cell, width, height);
}

std::unique_ptr<Font> MapViewWidget::CreatePointFont(int pointSize, const std::string& faceName)
{
    m_font.emplace(pointSize, faceName);
    return std::make_unique<ViewFont>(pointSize, QString::fromStdString(faceName), m_ratio);
}

bool MapViewWidget::IsControlHeld() const
{
    return (HeldModifiers() & Qt::ControlModifier) != 0;
}

bool MapViewWidget::IsShiftHeld() const
{
    return (HeldModifiers() & Qt::ShiftModifier) != 0;
}

Qt::KeyboardModifiers MapViewWidget::HeldModifiers() const
{
    return m_messageModifiers ? *m_messageModifiers : QGuiApplication::keyboardModifiers();
}

// --- painting ---

void MapViewWidget::Mark(const QRect& rect)
{
    const QRect marked = rect.intersected(m_image.rect());
    if (marked.isEmpty())
        return;
    m_marked += marked;
    UpdateArea(marked);
}

QSize MapViewWidget::DeviceSize() const
{
    return QSize(qRound(m_area->width() * m_ratio), qRound(m_area->height() * m_ratio));
}

Point MapViewWidget::ToDevice(const QPointF& point) const
{
    return Point{static_cast<int>(std::floor(point.x() * m_ratio)),
                  static_cast<int>(std::floor(point.y() * m_ratio))};
}

QRect MapViewWidget::ToDevice(const QRect& rect) const
{
    if (rect.isEmpty())
        return QRect();
    // Outward, as ToLogical: every device pixel the rectangle touches.
    const int left = static_cast<int>(std::floor(rect.left() * m_ratio));
    const int top = static_cast<int>(std::floor(rect.top() * m_ratio));
    const int right = static_cast<int>(std::ceil((rect.right() + 1) * m_ratio));
    const int bottom = static_cast<int>(std::ceil((rect.bottom() + 1) * m_ratio));
    return QRect(left, top, right - left, bottom - top);
}

QRect MapViewWidget::ToLogical(const QRect& rect) const
{
    if (rect.isEmpty())
        return QRect();
    // Outward, so that every device pixel of the rectangle is shown.
    const int left = static_cast<int>(std::floor(rect.left() / m_ratio));
    const int top = static_cast<int>(std::floor(rect.top() / m_ratio));
    const int right = static_cast<int>(std::ceil((rect.right() + 1) / m_ratio));
    const int bottom = static_cast<int>(std::ceil((rect.bottom() + 1) / m_ratio));
    return QRect(left, top, right - left, bottom - top);
}

void MapViewWidget::RenderMarked()
{
    if (IsScreenHeld())
        return;
    m_heldScreen = QImage();
    if (m_marked.isEmpty())
        return;
    // Rectangle by rectangle: the strip a scroll uncovers and the ruler bands are drawn again,
    // not the whole view around them. A region broken into very many pieces costs more
    // piece by piece than drawn once around them all.
    const QRegion marked = std::exchange(m_marked, QRegion());
    // Where all that the ring holds is drawn again, its start goes back to the image's without
    // a pixel moved: drawing and painting then take one piece, not four.
    const ImageTextSurface::Ring& ring = m_surface.GetRing();
    if (ring.shift != Point{} && QRegion(ToQRect(ring.area)).subtracted(marked).isEmpty()) {
        const ImageTextSurface::Ring straight{ring.area, Point{}};
        m_surface.SetRing(straight);
        m_clientDC.SetRing(straight);
    }
    const auto draw = [this](const QRect& rect) {
        const Rect clip = FromQRect(rect);
        m_surface.SetClip(&clip);
        m_view.OnDraw(&m_surface);
    };
    if (marked.rectCount() > kMaxRenderPieces)
        draw(marked.boundingRect());
    else
        for (const QRect& rect : marked)
            draw(rect);
}

void MapViewWidget::PaintArea(QPaintEvent* event)
{
    if (m_area->devicePixelRatioF() != m_ratio) {
        // The new layout comes after this paint, not from inside it.
        QMetaObject::invokeMethod(this, &MapViewWidget::RatioChanged, Qt::QueuedConnection);
    }
    RenderMarked();
    QPainter painter(m_area);
    ImageTextSurface::Pieces pieces;
    const int count =
        ImageTextSurface::RingPieces(FromQRect(m_image.rect()), m_surface.GetRing(), pieces);
    if (count == 1) {
        // The image carries the ratio: one image pixel to one device pixel.
        painter.drawImage(QPointF(0, 0), m_image);
        return;
    }
    // Piece by piece where the ring has put them, in device pixels, and only what the paint
    // asks for: a cursor step repaints a few cells, not the four pieces whole.
    painter.scale(1 / m_ratio, 1 / m_ratio);
    const QRegion& asked = event->region();
    const auto draw = [&](const QRect& logical) {
        const QRect wanted = ToDevice(logical);
        for (int i = 0; i < count; ++i) {
            const ImageTextSurface::Piece& piece = pieces[static_cast<std::size_t>(i)];
            const QRect rect = ToQRect(piece.rect).intersected(wanted);
            if (!rect.isEmpty())
                painter.drawImage(QRectF(rect), m_image,
                                  QRectF(rect.translated(piece.shift.x, piece.shift.y)));
        }
    };
    if (asked.rectCount() > kMaxRenderPieces)
        draw(asked.boundingRect());
    else
        for (const QRect& rect : asked)
            draw(rect);
}

const QImage& MapViewWidget::backingImage()
{
    StraightenImage();
    return m_image;
}

void MapViewWidget::StraightenImage()
{
    m_surface.StraightenRing();
    m_clientDC.SetRing(m_surface.GetRing());
}

void MapViewWidget::NewImage(bool keepPixels)
{
    QImage image(DeviceSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(m_ratio);
    image.fill(Qt::black);
    if (!keepPixels) {
        m_heldScreen = QImage();
    } else {
        if (m_heldScreen.isNull()) {
            StraightenImage();
            m_heldScreen.swap(m_image);
        }  // the surfaces are given the new image below
        const QImage& held = m_heldScreen;
        const int width = std::min(image.width(), held.width());
        const int height = std::min(image.height(), held.height());
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), held.constScanLine(y),
                        static_cast<std::size_t>(width) * 4);
    }
    m_image.swap(image);
    m_surface.SetImage(&m_image);
    m_clientDC.SetImage(&m_image);
    m_marked = QRegion(m_image.rect());
    m_area->update();
}

void MapViewWidget::AreaResized()
{
    if (m_area->devicePixelRatioF() != m_ratio) {
        RatioChanged();
        return;
    }
    // While the map is lent the old screen stays on view as far as it reaches.
    NewImage(IsScreenHeld());
    m_view.OnSize(SIZE_RESTORED, m_image.width(), m_image.height());
}

void MapViewWidget::RatioChanged()
{
    const qreal ratio = m_area->devicePixelRatioF();
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    NewImage();
    // The font is measured again in the new pixels; the layout follows from it.
    if (m_font)
        m_view.SetZoomFont(m_font->first);
    m_view.OnSize(SIZE_RESTORED, m_image.width(), m_image.height());
}

void MapViewWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        m_view.RecalcLayout();  // the bars' thickness may have changed
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_view.LiftPen();
    QWidget::changeEvent(event);
}

// --- input ---

bool MapViewWidget::event(QEvent* event)
{
    // Every widget of a window is told, not only the one with the focus: a mouse stroke goes
    // on without it.
    if (event->type() == QEvent::WindowDeactivate)
        m_view.LiftPen();
    return QWidget::event(event);
}

void MapViewWidget::focusOutEvent(QFocusEvent* event)
{
    // For any reason: a popup or a dialog takes the keys, Insert's release among them.
    m_view.LiftPen();
    QWidget::focusOutEvent(event);
}

void MapViewWidget::hideEvent(QHideEvent* event)
{
    m_view.LiftPen();
    QWidget::hideEvent(event);
}

void MapViewWidget::keyPressEvent(QKeyEvent* event)
{
    const ViewKey key = ViewKeyFromQt(event->key());
    if (key == ViewKey::other) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Every press reaches the view, auto-repeats included.
    MessageModifiers modifiers(m_messageModifiers, event->modifiers());
    m_view.OnKeyDown(key);
}

void MapViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    const ViewKey key = ViewKeyFromQt(event->key());
    if (key == ViewKey::other) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // A held key repeats its press only; the release comes once, when it is let go.
    if (event->isAutoRepeat())
        return;
    MessageModifiers modifiers(m_messageModifiers, event->modifiers());
    m_view.OnKeyUp(key);
}

void MapViewWidget::AreaMouseMove(QMouseEvent* event)
{
    MessageModifiers modifiers(m_messageModifiers, event->modifiers());
    m_view.OnMouseMove(0, ToDevice(event->position()));
}

void MapViewWidget::AreaMouseButton(QMouseEvent* event, bool down)
{
    if (event->button() == Qt::RightButton && down) {
        MessageModifiers modifiers(m_messageModifiers, event->modifiers());
        m_view.OnRButtonDown(0, ToDevice(event->position()));
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    MessageModifiers modifiers(m_messageModifiers, event->modifiers());
    if (down)
        m_view.OnLButtonDown(0, ToDevice(event->position()));
    else
        m_view.OnLButtonUp(0, ToDevice(event->position()));
}

void MapViewWidget::Wheel(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch a step, however finely the wheel reports it.
        m_zoomRest += delta.y() != 0 ? delta.y() : delta.x();
        const int steps = m_zoomRest / kWheelNotch;
        m_zoomRest -= steps * kWheelNotch;
        // Over a scroll bar the pointer is off the map: the hex under the map's middle stays.
        const QPointF over = m_area->mapFromGlobal(event->globalPosition());
        const QPointF point = m_area->rect().contains(over.toPoint())
                                  ? over
                                  : QPointF(m_area->width() / 2.0, m_area->height() / 2.0);
        const Point device = ToDevice(point);
        if (steps != 0)
            emit zoomWheelTurned(steps, QPoint(device.x, device.y));
        event->accept();
        return;
    }
    // Shift turns the wheel sideways; some systems already report it as a sideways turn.
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || (delta.y() == 0);
    const int turn = sideways ? (delta.y() != 0 ? delta.y() : delta.x()) : delta.y();
    const Axis bar = sideways ? Axis::horizontal : Axis::vertical;
    constexpr int kPerLine = kWheelNotch / kLinesPerNotch;

    int& rest = m_wheelRest[static_cast<int>(bar)];
    rest += turn;
    const int lines = rest / kPerLine;
    rest -= lines * kPerLine;
    MessageModifiers modifiers(m_messageModifiers, event->modifiers());
    // Turning away from the user scrolls up, or left.
    for (int i = 0; i < std::abs(lines); ++i)
        m_view.OnScroll(bar, lines > 0 ? ScrollAction::lineUp : ScrollAction::lineDown);
    event->accept();
}

bool MapViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over a scroll bar scrolls the view by lines too.
    if (event->type() == QEvent::Wheel && (watched == m_horzBar || watched == m_vertBar)) {
        Wheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- the scroll bars ---

void MapViewWidget::SliderAction(Axis axis, int action)
{
    ScrollAction what = ScrollAction::endDrag;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        what = ScrollAction::lineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        what = ScrollAction::lineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        what = ScrollAction::pageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        what = ScrollAction::pageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        what = ScrollAction::toTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        what = ScrollAction::toBottom;
        break;
    case QAbstractSlider::SliderMove:
        what = ScrollAction::toPosition;
        break;
    default:
        return;
    }
    // The view's SetScrollPosition sets the slider to what it made of the action, not what the
    // slider computed itself.
    m_view.OnScroll(axis, what, Bar(axis)->sliderPosition());
}

void MapViewWidget::ThumbReleased(Axis axis)
{
    m_view.OnScroll(axis, ScrollAction::toPosition, Bar(axis)->sliderPosition());
    m_view.OnScroll(axis, ScrollAction::endDrag);
}

void MapViewWidget::BarValueChanged(Axis axis, int value)
{
    // The view sets the bars with their signals blocked, and the actions that reach
    // actionTriggered leave the value the view chose. A value that still differs came another
    // way, such as the bar's own "Scroll here": the view follows it as a thumb let go there.
    if (value == State(axis).GetPos())
        return;
    m_view.OnScroll(axis, ScrollAction::toPosition, value);
}

void MapViewWidget::MirrorScrollBar(Axis axis)
{
    // The bar's own range is the positions the view allows, so its value is the position.
    const ScrollBarState& state = State(axis);
    QScrollBar* scrollBar = Bar(axis);
    const QSignalBlocker blocker(scrollBar);
    scrollBar->setRange(0, state.MaxPos());
    scrollBar->setPageStep(std::max(1, state.GetPage()));
    scrollBar->setValue(state.GetPos());
    scrollBar->setEnabled(state.MaxPos() > 0);
    emit scrollStateChanged();
}
