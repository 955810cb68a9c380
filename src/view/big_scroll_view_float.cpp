// SPDX-License-Identifier: MIT
// The floating block: a pasted or lifted block of hexes shown over the map where it would land,
// outlined, moved by keys and pointer, and set down or dropped. Nothing reaches the map before
// the document's PlaceBlock.

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "view/big_scroll_view.h"

namespace {

constexpr COLORREF kOutlineMagenta = RGB(255, 0, 255);

// A block larger than this is not lifted into memory: two bytes a hex.
constexpr std::uint64_t kMaxLiftedHexes = std::uint64_t{32} << 20;

// The block-frame position of map hex `hex` for the block placed at `at`, also outside the
// block: the inverse of CellBlock::HexAt.
Point FrameOf(const CellBlock& block, Point at, Point hex)
{
    const int x = hex.x - at.x;
    return {x, block.RowLandingOn(at, x, hex.y)};
}

bool HoldsEvery(const CellBlock& block)
{
    for (int y = 0; y < block.Height(); ++y) {
        const std::uint8_t* held = block.HeldRow(y);
        if (std::find(held, held + block.Width(), std::uint8_t{0}) != held + block.Width())
            return false;
    }
    return true;
}

Rect Offset(const Rect& r, int dx, int dy)
{
    return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// The selection's hexes read from the store into a block over its bounds, holes where it
// selects nothing; null when nothing is selected or the bounds are too large to hold.
// Throws FileException.
std::shared_ptr<CellBlock> ReadSelectionBlock(MapStore& store, const Selection& selection)
{
    const Rect bounds = selection.Bounds();
    if (selection.IsEmpty() || bounds.IsRectEmpty() ||
        static_cast<std::uint64_t>(bounds.Width()) * static_cast<std::uint64_t>(bounds.Height()) >
            kMaxLiftedHexes)
        return nullptr;
    return std::make_shared<CellBlock>(CopyCellBlock(store, selection));
}

}  // namespace

bool BigScrollView::BlockHexAt(const CellBlock& block, Point at, int x, int y, Point& hex)
{
    hex = FrameOf(block, at, Point{x, y});
    return hex.x >= 0 && hex.x < block.Width() && hex.y >= 0 && hex.y < block.Height() &&
           block.Holds(hex.x, hex.y);
}

Rect BigScrollView::BlockBox(const CellBlock& block, Point at)
{
    return Rect(at.x, block.FirstRowAt(at), at.x + block.Width(), block.EndRowAt(at));
}

bool BigScrollView::FloatingCellAt(int x, int y, BYTE mapCell, BYTE& cell) const
{
    Point hex;
    if (BlockHexAt(*m_float.block, m_float.at, x, y, hex)) {
        cell = ApplyBrush(mapCell, m_float.block->Cell(hex.x, hex.y), m_document->GetPaintMode());
        return true;
    }
    if (m_float.liftedBlock && BlockHexAt(*m_float.liftedBlock, m_float.liftedAt, x, y, hex)) {
        // Lifted: the hex shows cleared, as placing the block will leave it.
        cell = m_document->GetBrush();
        return true;
    }
    return false;
}

bool BigScrollView::StartFloating(std::shared_ptr<const CellBlock> block,
                                  std::optional<Selection> lifted)
{
    return StartFloatingHeld(std::move(block), std::move(lifted), Point{m_cursorX, m_cursorY});
}

bool BigScrollView::StartFloatingHeld(std::shared_ptr<const CellBlock> block,
                                      std::optional<Selection> lifted, Point grip)
{
    if (!block || block->IsEmpty() || !HasMapSize() || m_document == nullptr)
        return false;
    // Whatever the pen was doing ends first, as any new command ends it.
    CancelDrag();
    LiftPen();
    InvalidateFloating();
    m_float = Floating{};
    m_float.block = std::move(block);
    m_float.solid = HoldsEvery(*m_float.block);
    m_float.placeOnRelease = m_pressing;
    if (lifted && !lifted->IsEmpty()) {
        // The block starts where it was taken, and the hex pressed keeps its place under the
        // pointer however it moves.
        m_float.liftedBlock = m_float.block;
        m_float.liftedAt = Point{lifted->Bounds().left, lifted->Bounds().top};
        m_float.at = m_float.liftedAt;
        m_float.grip = FrameOf(*m_float.block, m_float.at, grip);
        m_float.lifted = std::move(lifted);
    } else {
        // Its top-left on the hex; drawn whole below, so no pixels move.
        m_float.grip = Point{0, 0};
        m_float.at = GripAt(grip);
    }
    InvalidateFloating();
    return true;
}

bool BigScrollView::StartMoveFromSelection(Point grip)
{
    if (m_document == nullptr || !HasMapSize())
        return false;
    const Selection& selection = m_document->GetSelection();
    if (selection.IsEmpty() || selection.MapWidth() != m_maxX + 1 ||
        selection.MapHeight() != m_maxY + 1)
        return false;
    std::shared_ptr<CellBlock> block;
    try {
        block = ReadSelectionBlock(m_document->GetMapStore(), selection);
    } catch (const FileException& e) {
        m_document->ReportTrouble(e.GetText());
        return false;
    }
    return block && StartFloatingHeld(std::move(block), selection, grip);
}

void BigScrollView::ReplaceFloatingBlock(std::shared_ptr<const CellBlock> block)
{
    if (!IsFloating())
        return;
    if (!block || block->IsEmpty()) {
        DropFloating();
        return;
    }
    InvalidateFloating();
    m_float.block = std::move(block);
    m_float.solid = HoldsEvery(*m_float.block);
    InvalidateFloating();
}

void BigScrollView::FollowGrip()
{
    if (IsFloating())
        MoveFloatingTo(GripAt(Point{m_cursorX, m_cursorY}));
}

Point BigScrollView::GripAt(Point hex) const
{
    const CellBlock& block = *m_float.block;
    // The top-left that puts block hex `grip` on map hex `hex`: with at.y 0 the grip's column
    // lands its row 0 on map row -lift, so the block goes `lift` rows lower.
    Point at{hex.x - m_float.grip.x, 0};
    at.y = hex.y - m_float.grip.y + block.RowLandingOn(at, m_float.grip.x, 0);
    return at;
}

void BigScrollView::MoveFloatingTo(Point at)
{
    if (at == m_float.at || MoveFloatingPixels(at))
        return;
    InvalidateFloating();
    m_float.at = at;
    InvalidateFloating();
}

Rect BigScrollView::FloatingInterior(const Rect& units, Point at) const
{
    const Rect box = BlockBox(*m_float.block, at);
    // A column in from either side and two rows from the top and bottom (a shifted block's
    // columns stand a row apart) no hex has a side to outline; a hex in from the map's edges
    // none shows the outside.
    const Rect inner = Rect(box.left + 1, box.top + 2, box.right - 1, box.bottom - 2)
                           .Intersect(Rect(1, 1, m_maxX, m_maxY));
    if (inner.IsRectEmpty())
        return {};
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetHexOrigin(units, inner.left, inner.top, left, top);
    GetHexOrigin(units, inner.right, inner.bottom - 1, right, bottom);
    // From where the lower of the two column kinds starts its first row to where the higher
    // ends its last: lines every column of the box fills with its own hexes.
    const Rect client = m_window.GetClientRect();
    const Rect mapArea = m_showCoords
                             ? Rect(m_rulerWidth, m_rulerHeight, client.right, client.bottom)
                             : client;
    return Rect(left, top + m_lineHeight, right, bottom + 2 * m_lineHeight).Intersect(mapArea);
}

bool BigScrollView::MoveFloatingPixels(Point at)
{
    // Holes, or a paint mode that keeps part of the hex below, make the picture depend on the
    // map under it.
    if (!m_float.solid || m_document == nullptr ||
        m_document->GetPaintMode() != PaintMode::terrainAndElevation || !HasCells() ||
        m_hexPitch != 3 * (m_hexPitch / 3))
        return false;
    const Point old = m_float.at;
    const CellBlock& block = *m_float.block;
    const Rect units = GetVisibleUnits();
    // Each hex moves by whole pitches across and two lines a row down; a column of the other
    // parity stands a line higher (HexAt's half-hex move), the same for every hex.
    const int dx = (at.x - old.x) * m_hexPitch;
    const int dy = m_lineHeight * (2 * (at.y - old.y) -
                                   ((at.y - block.FirstRowAt(at)) - (old.y - block.FirstRowAt(old))));
    const Rect moved =
        FloatingInterior(units, at).Intersect(Offset(FloatingInterior(units, old), dx, dy));
    if (moved.IsRectEmpty())
        return false;
    const Rect cursor = GetCursorReach(units);
    const Rect before = BlockBox(block, old);
    m_float.at = at;
    m_window.ScrollWindow(dx, dy, &moved);
    // The rest of what it covered and covers, in bands around what moved.
    for (const Rect& box : {before, BlockBox(block, at)}) {
        const Rect marked = HexesPixels(box);
        for (const Rect& band : {Rect(marked.left, marked.top, marked.right, moved.top),
                                 Rect(marked.left, moved.bottom, marked.right, marked.bottom),
                                 Rect(marked.left, moved.top, moved.left, moved.bottom),
                                 Rect(moved.right, moved.top, marked.right, moved.bottom)}) {
            const Rect piece = band.Intersect(marked).Intersect(m_window.GetClientRect());
            if (!piece.IsRectEmpty())
                InvalidateRect(&piece);
        }
    }
    // The cursor stays where it is, and its outline went with the pixels.
    const Rect ghost = Offset(cursor, dx, dy);
    InvalidateRect(&cursor);
    InvalidateRect(&ghost);
    return true;
}

bool BigScrollView::PlaceFloating(bool keepOriginal)
{
    if (!IsFloating() || m_document == nullptr)
        return false;
    InvalidateFloating();
    // It stops floating before the step, which may start work that ends it otherwise.
    Floating placed = std::exchange(m_float, Floating{});
    const Selection* lifted = placed.lifted ? &*placed.lifted : nullptr;
    if (!m_document->PlaceBlock(*placed.block, placed.at, lifted, keepOriginal)) {
        m_float = std::move(placed);
        InvalidateFloating();
    }
    return true;
}

bool BigScrollView::DropFloating()
{
    if (!IsFloating())
        return false;
    InvalidateFloating();
    m_float = Floating{};
    return true;
}

bool BigScrollView::Escape()
{
    // The innermost thing first: a drag may run while a block floats.
    if (CancelDrag() || DropFloating())
        return true;
    if (m_document != nullptr && !m_document->GetSelection().IsEmpty()) {
        m_document->SelectNone();
        return true;
    }
    return false;
}

bool BigScrollView::FloatingKeyDown(ViewKey key)
{
    if (!IsFloating())
        return false;
    const bool ctrl = m_window.IsControlHeld();
    if (key == ViewKey::enter) {
        PlaceFloating(ctrl);
        return true;
    }
    // The arrows move the cursor as ever, and the block goes with it, held where it was, so
    // the view scrolls after it. With Ctrl they page the view.
    if (ctrl)
        return false;
    int dx = 0;
    int dy = 0;
    switch (key) {
    case ViewKey::left: dx = m_cursorX == 0 ? -1 : 0; break;
    case ViewKey::right: dx = m_cursorX == m_maxX ? 1 : 0; break;
    case ViewKey::up: dy = m_cursorY == 0 ? -1 : 0; break;
    case ViewKey::down: dy = m_cursorY == m_maxY ? 1 : 0; break;
    default: return false;
    }
    if (dx == 0 && dy == 0)
        return false;
    // Against the map's edge the cursor stops, and the block goes on alone, over the edge, as
    // long as some of it stays on the map: a piece is set down cut at the edge.
    const Point at{m_float.at.x + dx, m_float.at.y + dy};
    if (!BlockBox(*m_float.block, at).Intersect(Rect(0, 0, m_maxX + 1, m_maxY + 1)).IsRectEmpty()) {
        MoveFloatingTo(at);
        m_float.grip = FrameOf(*m_float.block, m_float.at, Point{m_cursorX, m_cursorY});
    }
    return true;
}

void BigScrollView::InvalidateFloating()
{
    if (!IsFloating())
        return;
    InvalidateHexes(BlockBox(*m_float.block, m_float.at));
    if (m_float.liftedBlock)
        InvalidateHexes(BlockBox(*m_float.liftedBlock, m_float.liftedAt));
}

void BigScrollView::DrawFloatingOutline(TextSurface& dc, const Rect& units, const Rect& clip)
{
    if (!IsFloating())
        return;
    const Rect hexes = GetHexesNear(clip, units).Intersect(BlockBox(*m_float.block, m_float.at));
    // Only the hexes placing writes: those on the map.
    const auto contains = [this](int x, int y) {
        Point hex;
        return x >= 0 && x <= m_maxX && y >= 0 && y <= m_maxY &&
               BlockHexAt(*m_float.block, m_float.at, x, y, hex);
    };
    DrawHexOutline(dc, units, hexes, contains, kOutlineMagenta);
}

void BigScrollView::DrawHexOutline(TextSurface& dc, const Rect& units, const Rect& hexes,
                                   const std::function<bool(int x, int y)>& contains,
                                   COLORREF color)
{
    if (hexes.IsRectEmpty() || !HasCells())
        return;
    const int L = m_lineHeight;
    // The sides above and below have no character of their own: a thin bar at the hex's
    // top or bottom edge stands for them.
    const int bar = std::max(1, L / 8);
    const auto piece = [&](std::string_view text, const Rect& cell) {
        if (InMapArea(cell))
            DrawPiece(dc, text, cell.left, cell.top, cell.right, cell.bottom, color);
    };
    const auto edge = [&](const Rect& rect) {
        if (InMapArea(rect))
            dc.FillSolidRect(rect, color);
    };
    // Each hex is asked once: three rows of answers, a hex more on either side, stand for the
    // neighbours, so that a large set costs one question a hex.
    const int span = hexes.Width() + 2;
    std::array<std::vector<std::uint8_t>, 3> rows;
    const auto fill = [&](std::vector<std::uint8_t>& row, int y) {
        row.resize(static_cast<std::size_t>(span));
        for (int i = 0; i < span; ++i)
            row[static_cast<std::size_t>(i)] = contains(hexes.left - 1 + i, y) ? 1 : 0;
    };
    fill(rows[0], hexes.top - 1);
    fill(rows[1], hexes.top);
    for (int y = hexes.top; y < hexes.bottom; ++y) {
        fill(rows[2], y + 1);
        const auto in = [&](Point hex) {
            return rows[static_cast<std::size_t>(hex.y - y + 1)]
                       [static_cast<std::size_t>(hex.x - hexes.left + 1)] != 0;
        };
        for (int x = hexes.left; x < hexes.right; ++x) {
            if (!in(Point{x, y}))
                continue;
            // Above, upper right, lower right, below, lower left, upper left.
            const std::array<Point, 6> around = HexNeighbours(Point{x, y});
            std::array<bool, 6> out{};
            bool any = false;
            for (std::size_t i = 0; i < out.size(); ++i)
                any |= out[i] = !in(around[i]);
            if (!any)
                continue;
            const auto [left, right] = GetCursorSides(units, x, y);
            if (out[5])
                piece("/", Rect(left.left, left.top, left.right, left.top + L));
            if (out[4])
                piece("\\", Rect(left.left, left.top + L, left.right, left.bottom));
            if (out[1])
                piece("\\", Rect(right.left, right.top, right.right, right.top + L));
            if (out[2])
                piece("/", Rect(right.left, right.top + L, right.right, right.bottom));
            if (out[0])
                edge(Rect(left.right, left.top, right.left, left.top + bar));
            if (out[3])
                edge(Rect(left.right, left.bottom - bar, right.left, left.bottom));
        }
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    }
}
