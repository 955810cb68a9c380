// SPDX-License-Identifier: MIT
// The floating block: a pasted or lifted block of hexes shown over the map where it would land,
// outlined, moved by keys and pointer, and set down or dropped. Nothing reaches the map before
// the document's PlaceBlock.

#include <algorithm>
#include <utility>

#include "view/big_scroll_view.h"

namespace {

constexpr COLORREF kOutlineMagenta = RGB(255, 0, 255);

// A block larger than this is not lifted into memory: two bytes a hex.
constexpr std::uint64_t kMaxLiftedHexes = std::uint64_t{32} << 20;

// Whether the block placed at `at` stands on columns of the other parity than it came from.
bool Shifted(const CellBlock& block, Point at)
{
    return ((at.x ^ block.ColumnParity()) & 1) != 0;
}

// Whether block column x came from an odd map column.
bool WasOdd(const CellBlock& block, int x)
{
    return ((block.ColumnParity() + x) & 1) != 0;
}

// The block-frame position of map hex `hex` for the block placed at `at`, also outside the
// block: the inverse of CellBlock::HexAt.
Point FrameOf(const CellBlock& block, Point at, Point hex)
{
    const int x = hex.x - at.x;
    const int lift = Shifted(block, at) && WasOdd(block, x) ? 1 : 0;
    return {x, hex.y - at.y + lift};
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
    auto block = std::make_shared<CellBlock>(bounds.Width(), bounds.Height(), MapCell{0},
                                             bounds.left & 1);
    std::vector<SelectionRun> runs;
    for (int y = 0; y < block->Height(); ++y) {
        store.GetRow(bounds.left, bounds.top + y, block->Width(), block->Row(y));
        std::uint8_t* held = block->HeldRow(y);
        if (selection.IsRectangle())
            continue;
        std::fill(held, held + block->Width(), std::uint8_t{0});
        selection.RowRuns(bounds.top + y, runs);
        for (const SelectionRun& run : runs)
            std::fill(held + (run.x0 - bounds.left), held + (run.x1 - bounds.left),
                      std::uint8_t{1});
    }
    return block;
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
    // A shifted block's columns from odd map columns stand a row higher.
    const int top = at.y - (Shifted(block, at) ? 1 : 0);
    return Rect(at.x, top, at.x + block.Width(), at.y + block.Height());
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
    if (lifted && !lifted->IsEmpty()) {
        // The block starts where it was taken, and the hex pressed keeps its place under the
        // pointer however it moves.
        m_float.liftedBlock = m_float.block;
        m_float.liftedAt = Point{lifted->Bounds().left, lifted->Bounds().top};
        m_float.at = m_float.liftedAt;
        m_float.grip = FrameOf(*m_float.block, m_float.at, grip);
        m_float.lifted = std::move(lifted);
    } else {
        m_float.grip = Point{0, 0};
        m_float.at = grip;
        FollowGrip();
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
    InvalidateFloating();
}

void BigScrollView::MoveFloating(int dx, int dy)
{
    if (!IsFloating() || (dx == 0 && dy == 0))
        return;
    InvalidateFloating();
    m_float.at = Point{m_float.at.x + dx, m_float.at.y + dy};
    // The pointer now holds the block where it is, so that touching the mouse does not make it
    // jump back.
    m_float.grip = FrameOf(*m_float.block, m_float.at, Point{m_cursorX, m_cursorY});
    InvalidateFloating();
}

void BigScrollView::FollowGrip()
{
    if (!IsFloating())
        return;
    const CellBlock& block = *m_float.block;
    Point at{m_cursorX - m_float.grip.x, 0};
    const int lift = Shifted(block, at) && WasOdd(block, m_float.grip.x) ? 1 : 0;
    at.y = m_cursorY - m_float.grip.y + lift;
    if (at == m_float.at)
        return;
    InvalidateFloating();
    m_float.at = at;
    InvalidateFloating();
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
    if (CancelDrag())
        return true;
    return DropFloating();
}

bool BigScrollView::FloatingKeyDown(ViewKey key)
{
    if (!IsFloating())
        return false;
    // With Ctrl the arrows page the view as ever.
    const bool ctrl = m_window.IsControlHeld();
    switch (key) {
    case ViewKey::left:
        if (ctrl)
            return false;
        MoveFloating(-1, 0);
        return true;
    case ViewKey::right:
        if (ctrl)
            return false;
        MoveFloating(1, 0);
        return true;
    case ViewKey::up:
        if (ctrl)
            return false;
        MoveFloating(0, -1);
        return true;
    case ViewKey::down:
        if (ctrl)
            return false;
        MoveFloating(0, 1);
        return true;
    case ViewKey::enter:
        PlaceFloating(ctrl);
        return true;
    default:
        return false;
    }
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
    for (int y = hexes.top; y < hexes.bottom; ++y)
        for (int x = hexes.left; x < hexes.right; ++x) {
            if (!contains(x, y))
                continue;
            // Above, upper right, lower right, below, lower left, upper left.
            const std::array<Point, 6> around = HexNeighbours(Point{x, y});
            const auto out = [&](int i) { return !contains(around[i].x, around[i].y); };
            const auto [left, right] = GetCursorSides(units, x, y);
            if (out(5))
                piece("/", Rect(left.left, left.top, left.right, left.top + L));
            if (out(4))
                piece("\\", Rect(left.left, left.top + L, left.right, left.bottom));
            if (out(1))
                piece("\\", Rect(right.left, right.top, right.right, right.top + L));
            if (out(2))
                piece("/", Rect(right.left, right.top + L, right.right, right.bottom));
            if (out(0))
                edge(Rect(left.right, left.top, right.left, left.top + bar));
            if (out(3))
                edge(Rect(left.right, left.bottom - bar, right.left, left.bottom));
        }
}
