// SPDX-License-Identifier: MIT
// The pen and its tools: pencil strokes along the hex line between the cursor's positions,
// lines and rectangles dragged with a preview and written at pen up, the fill's seam, picking
// a hex into the brush. Every change goes through the document's step writer as row runs.

#include <algorithm>

#include "base/text_mark.h"
#include "view/big_scroll_view.h"

namespace {

// Runs sorted by row and column, overlapping or touching ones in a row made one.
std::vector<HexRun> MergeRuns(std::vector<HexRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const HexRun& a, const HexRun& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::vector<HexRun> merged;
    for (const HexRun& run : runs) {
        if (!merged.empty() && merged.back().y == run.y &&
            run.x <= merged.back().x + merged.back().count) {
            HexRun& last = merged.back();
            last.count = std::max(last.count, run.x + run.count - last.x);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

// The hexes within `radius` of each of hexes[first..] as row runs. A long line is taken a
// piece at a time, so that its discs never all stand in memory at once.
std::vector<HexRun> BrushRuns(const std::vector<Point>& hexes, std::size_t first, int radius)
{
    constexpr std::size_t kPiece = 256;
    std::vector<HexRun> runs;
    for (std::size_t i = first; i < hexes.size(); i += kPiece) {
        std::vector<Point> covered;
        for (std::size_t j = i; j < std::min(i + kPiece, hexes.size()); ++j) {
            const std::vector<Point> disc = HexesWithin(hexes[j], radius);
            covered.insert(covered.end(), disc.begin(), disc.end());
        }
        const std::vector<HexRun> piece = HexRowRuns(std::move(covered));
        runs.insert(runs.end(), piece.begin(), piece.end());
    }
    return MergeRuns(std::move(runs));
}

// The document's brush radius, as far as the brush reaches; 0 without a document.
int BrushRadius(const ViewDocument* document)
{
    return document ? std::clamp(document->GetBrushRadius(), 0, kMaxBrushRadius) : 0;
}

const char* StepName(EditTool tool)
{
    // The pencil's step is a stroke of paint; the others are named for their tool.
    return tool == EditTool::pencil ? CORVANE_TRANSLATE_NOOP("Tool", "Paint") : ToolName(tool);
}

}  // namespace

void BigScrollView::PenDown()
{
    const Point cursor{m_cursorX, m_cursorY};
    if (m_penDown) {
        if (m_stroke.active && m_stroke.tool == EditTool::pencil)
            LayBrush({cursor}, 0);
        UpdateCursor();
        return;
    }
    m_penDown = true;
    // A floating block is set down by a click or Enter, never painted over.
    if (m_document != nullptr && HasMapSize() && !IsFloating()) {
        const EditTool tool = m_document->GetTool();
        switch (tool) {
        case EditTool::pencil:
            m_stroke = {true, tool, cursor, cursor};
            m_document->BeginStep(StepName(tool));
            LayBrush({cursor}, 0);
            break;
        case EditTool::line:
        case EditTool::rectangle:
            m_stroke = {true, tool, cursor, cursor};
            m_previewRuns = DragRuns();
            InvalidatePreview();
            break;
        case EditTool::fill:
            // A job: the document has the map drawn again when it ends. With Shift the whole
            // selection takes the brush, whatever its hexes hold.
            if (m_window.IsShiftHeld() && !m_document->GetSelection().IsEmpty())
                m_document->FillSelection(StepName(tool), m_document->GetBrush(),
                                          m_document->GetPaintMode());
            else
                m_document->FillAt(cursor.x, cursor.y);
            break;
        case EditTool::select:
        case EditTool::selectSame:
            StartSelecting(tool, cursor);
            break;
        }
    }
    UpdateCursor();
}

void BigScrollView::PenUp()
{
    LiftPen();
}

void BigScrollView::LiftPen()
{
    // A release after a lift finds it up already. So does a lift from work that the step
    // starts: the pen and its stroke go up before the step ends.
    if (!m_penDown)
        return;
    m_penDown = false;
    if (m_stroke.active && m_document != nullptr) {
        if (m_stroke.tool == EditTool::pencil) {
            m_stroke.active = false;
            m_document->EndStep();
        } else if (m_stroke.tool == EditTool::select) {
            EndSelectDrag();
        } else {
            // The line's runs are its preview's; the rectangle's rows are made now.
            const bool line = m_stroke.tool == EditTool::line;
            std::vector<HexRun> runs = line ? std::move(m_previewRuns) : DragRuns();
            const Rect box = line ? BoxOf(runs) : BoxBetween(m_stroke.anchor, m_stroke.last);
            m_previewRuns.clear();
            m_stroke.active = false;
            std::uint64_t hexes = 0;
            for (const HexRun& run : runs)
                hexes += static_cast<std::uint64_t>(std::max(run.count, 0));
            // The writing may outlive this call (a large step is a job): it keeps its runs.
            m_document->RunStep(StepName(line ? EditTool::line : EditTool::rectangle), hexes,
                                 [this, runs = std::move(runs)] { WriteRuns(runs); });
            InvalidateHexes(box);
        }
    }
    m_stroke.active = false;
    UpdateCursor();
}

bool BigScrollView::CancelDrag()
{
    if (!IsDragging())
        return false;
    InvalidatePreview();
    m_stroke.active = false;
    m_previewRuns.clear();
    return true;
}

void BigScrollView::PickAtCursor()
{
    if (m_document == nullptr || !HasMapSize())
        return;
    BYTE cell = TERRAIN_OUTSIDE;
    if (ReadCell(m_cursorX, m_cursorY, cell))
        m_document->PickBrush(cell);
}

void BigScrollView::OnRButtonDown(unsigned flags, Point point)
{
    OnMouseMove(flags, point);
    PickAtCursor();
}

bool BigScrollView::InPreview(int x, int y) const
{
    if (!IsDragging() || m_stroke.tool == EditTool::select)
        return false;
    if (m_stroke.tool == EditTool::rectangle)
        return PtInRect(BoxBetween(m_stroke.anchor, m_stroke.last), Point{x, y});
    // The last run that starts at or before (x, y) in its row.
    const auto after = std::upper_bound(m_previewRuns.begin(), m_previewRuns.end(), Point{x, y},
                                        [](Point hex, const HexRun& run) {
                                            return hex.y != run.y ? hex.y < run.y : hex.x < run.x;
                                        });
    if (after == m_previewRuns.begin())
        return false;
    const HexRun& run = *(after - 1);
    return run.y == y && x < run.x + run.count;
}

void BigScrollView::FollowCursor(bool along)
{
    // A floating block goes with the cursor, whatever moved it: the arrows, a page, the mouse.
    FollowGrip();
    if (!m_penDown || !m_stroke.active || m_document == nullptr)
        return;
    const Point cursor{m_cursorX, m_cursorY};
    if (cursor == m_stroke.last)
        return;
    if (m_stroke.tool == EditTool::pencil) {
        // Along the way, the hexes the pointer passed over too, not only where it landed.
        const std::vector<Point> line =
            along ? HexLine(m_stroke.last, cursor) : std::vector<Point>{m_stroke.last, cursor};
        m_stroke.last = cursor;
        LayBrush(line, 1);
        return;
    }
    InvalidatePreview();
    m_stroke.last = cursor;
    m_previewRuns = DragRuns();
    InvalidatePreview();
}

void BigScrollView::LayBrush(const std::vector<Point>& hexes, std::size_t first)
{
    if (first >= hexes.size())
        return;
    const std::vector<HexRun> runs = BrushRuns(hexes, first, BrushRadius(m_document));
    WriteRuns(runs);
    const HexRun cursorOnly{m_cursorY, m_cursorX, 1};
    if (runs.size() == 1 && runs.front() == cursorOnly) {
        // Today's single hex under the cursor shows at once, as it is painted.
        if (HasMapSize())
            DrawHex(m_cursorX, m_cursorY);
    } else {
        InvalidateHexes(BoxOf(runs));
    }
}

void BigScrollView::WriteRuns(const std::vector<HexRun>& runs)
{
    MapStore& store = m_document->GetMapStore();
    CellRunWriter& writer = m_document->StepWriter();
    const MapCell brush = m_document->GetBrush();
    const PaintMode mode = m_document->GetPaintMode();
    std::vector<BYTE> cells;
    for (const HexRun& run : runs) {
        if (run.y < 0 || run.y >= store.Height())
            continue;
        const int x0 = std::max(run.x, 0);
        const int x1 = std::min(run.x + run.count, store.Width());
        if (x1 <= x0)
            continue;
        cells.resize(static_cast<std::size_t>(x1 - x0));
        store.GetRow(x0, run.y, x1 - x0, cells.data());
        for (BYTE& cell : cells)
            cell = ApplyBrush(cell, brush, mode);
        writer.WriteRun(x0, run.y, x1 - x0, cells.data());
    }
}

std::vector<HexRun> BigScrollView::DragRuns() const
{
    if (m_stroke.tool == EditTool::line) {
        return BrushRuns(HexLine(m_stroke.anchor, m_stroke.last), 0, BrushRadius(m_document));
    }
    if (m_stroke.tool != EditTool::rectangle)
        return {};
    const Rect box = BoxBetween(m_stroke.anchor, m_stroke.last);
    std::vector<HexRun> rows;
    rows.reserve(static_cast<std::size_t>(box.Height()));
    for (int y = box.top; y < box.bottom; ++y)
        rows.push_back({y, box.left, box.Width()});
    return rows;
}

Rect BigScrollView::BoxOf(const std::vector<HexRun>& runs)
{
    if (runs.empty())
        return {};
    Rect box(runs.front().x, runs.front().y, runs.front().x + runs.front().count,
              runs.front().y + 1);
    for (const HexRun& run : runs) {
        box.left = std::min(box.left, run.x);
        box.right = std::max(box.right, run.x + run.count);
        box.top = std::min(box.top, run.y);
        box.bottom = std::max(box.bottom, run.y + 1);
    }
    return box;
}

void BigScrollView::InvalidatePreview()
{
    if (!IsDragging())
        return;
    InvalidateHexes(m_stroke.tool == EditTool::rectangle || m_stroke.tool == EditTool::select
                        ? BoxBetween(m_stroke.anchor, m_stroke.last)
                        : BoxOf(m_previewRuns));
}

void BigScrollView::InvalidateHexes(const Rect& box)
{
    const Rect marked = HexesPixels(box).Intersect(m_window.GetClientRect());
    if (!marked.IsRectEmpty())
        InvalidateRect(&marked);
}

Rect BigScrollView::HexesPixels(const Rect& box) const
{
    if (!HasMapSize() || !HasCells() || box.IsRectEmpty())
        return {};
    const Rect units = GetVisibleUnits();
    // The hexes a full repaint draws, with one more all round for the pieces that reach in.
    const Rect seen(units.left / 3 - 1, units.top / 2 - 1, units.right / 3 + 3,
                     units.bottom / 2 + 2);
    const Rect hexes = box.Intersect(seen);
    if (hexes.IsRectEmpty())
        return {};
    const int L = m_lineHeight;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetHexOrigin(units, hexes.left, hexes.top, left, top);
    GetHexOrigin(units, hexes.right - 1, hexes.bottom - 1, right, bottom);
    // From the cap above the first row to the line below the last, the right side included.
    return Rect(left, top - L, right + m_hexPitch + m_hexPitch / 3, bottom + 4 * L);
}
