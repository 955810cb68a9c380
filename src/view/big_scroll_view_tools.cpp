// The pen and its tools: pencil strokes along the hex line between the cursor's positions,
// lines and rectangles dragged with a preview and written at pen up, the fill's seam, picking
// a hex into the brush. Every change goes through the document's step writer as row runs.

#include <algorithm>

#include "platform/text_mark.h"
#include "view/big_scroll_view.h"

namespace {

// Runs sorted by row and column, overlapping or touching ones in a row made one.
std::vector<CHexRun> MergeRuns(std::vector<CHexRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const CHexRun& a, const CHexRun& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::vector<CHexRun> merged;
    for (const CHexRun& run : runs) {
        if (!merged.empty() && merged.back().y == run.y &&
            run.x <= merged.back().x + merged.back().count) {
            CHexRun& last = merged.back();
            last.count = std::max(last.count, run.x + run.count - last.x);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

// The hexes within `radius` of each of hexes[first..] as row runs. A long line is taken a
// piece at a time, so that its discs never all stand in memory at once.
std::vector<CHexRun> BrushRuns(const std::vector<CPoint>& hexes, std::size_t first, int radius)
{
    constexpr std::size_t kPiece = 256;
    std::vector<CHexRun> runs;
    for (std::size_t i = first; i < hexes.size(); i += kPiece) {
        std::vector<CPoint> covered;
        for (std::size_t j = i; j < std::min(i + kPiece, hexes.size()); ++j) {
            const std::vector<CPoint> disc = HexesWithin(hexes[j], radius);
            covered.insert(covered.end(), disc.begin(), disc.end());
        }
        const std::vector<CHexRun> piece = HexRowRuns(std::move(covered));
        runs.insert(runs.end(), piece.begin(), piece.end());
    }
    return MergeRuns(std::move(runs));
}

// The box of hexes between two corners, in hex units: right and bottom just outside it.
CRect BoxBetween(CPoint a, CPoint b)
{
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                 std::max(a.y, b.y) + 1);
}

// The document's brush radius, as far as the brush reaches; 0 without a document.
int BrushRadius(const IViewDocument* pDocument)
{
    return pDocument ? std::clamp(pDocument->GetBrushRadius(), 0, kMaxBrushRadius) : 0;
}

const char* StepName(EditTool tool)
{
    // The pencil's step is a stroke of paint; the others are named for their tool.
    return tool == EditTool::pencil ? CORVANE_TRANSLATE_NOOP("Tool", "Paint") : ToolName(tool);
}

}  // namespace

void CBigScrollView::PenDown()
{
    const CPoint cursor{m_nCursorX, m_nCursorY};
    if (m_bPenDown) {
        if (m_stroke.active && m_stroke.tool == EditTool::pencil)
            LayBrush({cursor}, 0);
        UpdateCursor();
        return;
    }
    m_bPenDown = true;
    if (m_pDocument != nullptr && HasMapSize()) {
        const EditTool tool = m_pDocument->GetTool();
        switch (tool) {
        case EditTool::pencil:
            m_stroke = {true, tool, cursor, cursor};
            m_pDocument->BeginStep(StepName(tool));
            LayBrush({cursor}, 0);
            break;
        case EditTool::line:
        case EditTool::rectangle:
            m_stroke = {true, tool, cursor, cursor};
            m_previewRuns = DragRuns();
            InvalidatePreview();
            break;
        case EditTool::fill:
            // A job: the document has the map drawn again when it ends.
            m_pDocument->FillAt(cursor.x, cursor.y);
            break;
        }
    }
    UpdateCursor();
}

void CBigScrollView::PenUp()
{
    LiftPen();
}

void CBigScrollView::LiftPen()
{
    // A release after a lift finds it up already. So does a lift from work that the step
    // starts: the pen and its stroke go up before the step ends.
    if (!m_bPenDown)
        return;
    m_bPenDown = false;
    if (m_stroke.active && m_pDocument != nullptr) {
        if (m_stroke.tool == EditTool::pencil) {
            m_stroke.active = false;
            m_pDocument->EndStep();
        } else {
            // The line's runs are its preview's; the rectangle's rows are made now.
            const bool line = m_stroke.tool == EditTool::line;
            std::vector<CHexRun> runs = line ? std::move(m_previewRuns) : DragRuns();
            const CRect box = line ? BoxOf(runs) : BoxBetween(m_stroke.anchor, m_stroke.last);
            m_previewRuns.clear();
            m_stroke.active = false;
            std::uint64_t hexes = 0;
            for (const CHexRun& run : runs)
                hexes += static_cast<std::uint64_t>(std::max(run.count, 0));
            // The writing may outlive this call (a large step is a job): it keeps its runs.
            m_pDocument->RunStep(StepName(line ? EditTool::line : EditTool::rectangle), hexes,
                                 [this, runs = std::move(runs)] { WriteRuns(runs); });
            InvalidateHexes(box);
        }
    }
    m_stroke.active = false;
    UpdateCursor();
}

bool CBigScrollView::CancelDrag()
{
    if (!IsDragging())
        return false;
    InvalidatePreview();
    m_stroke.active = false;
    m_previewRuns.clear();
    return true;
}

void CBigScrollView::PickAtCursor()
{
    if (m_pDocument == nullptr || !HasMapSize())
        return;
    BYTE cell = TERRAIN_OUTSIDE;
    if (ReadCell(m_nCursorX, m_nCursorY, cell))
        m_pDocument->PickBrush(cell);
}

void CBigScrollView::OnRButtonDown(unsigned nFlags, CPoint point)
{
    OnMouseMove(nFlags, point);
    PickAtCursor();
}

bool CBigScrollView::InPreview(int x, int y) const
{
    if (!IsDragging())
        return false;
    if (m_stroke.tool == EditTool::rectangle)
        return PtInRect(BoxBetween(m_stroke.anchor, m_stroke.last), CPoint{x, y});
    // The last run that starts at or before (x, y) in its row.
    const auto after = std::upper_bound(m_previewRuns.begin(), m_previewRuns.end(), CPoint{x, y},
                                        [](CPoint hex, const CHexRun& run) {
                                            return hex.y != run.y ? hex.y < run.y : hex.x < run.x;
                                        });
    if (after == m_previewRuns.begin())
        return false;
    const CHexRun& run = *(after - 1);
    return run.y == y && x < run.x + run.count;
}

void CBigScrollView::FollowCursor(bool bAlong)
{
    if (!m_bPenDown || !m_stroke.active || m_pDocument == nullptr)
        return;
    const CPoint cursor{m_nCursorX, m_nCursorY};
    if (cursor == m_stroke.last)
        return;
    if (m_stroke.tool == EditTool::pencil) {
        // Along the way, the hexes the pointer passed over too, not only where it landed.
        const std::vector<CPoint> line =
            bAlong ? HexLine(m_stroke.last, cursor) : std::vector<CPoint>{m_stroke.last, cursor};
        m_stroke.last = cursor;
        LayBrush(line, 1);
        return;
    }
    InvalidatePreview();
    m_stroke.last = cursor;
    m_previewRuns = DragRuns();
    InvalidatePreview();
}

void CBigScrollView::LayBrush(const std::vector<CPoint>& hexes, std::size_t first)
{
    if (first >= hexes.size())
        return;
    const std::vector<CHexRun> runs = BrushRuns(hexes, first, BrushRadius(m_pDocument));
    WriteRuns(runs);
    const CHexRun cursorOnly{m_nCursorY, m_nCursorX, 1};
    if (runs.size() == 1 && runs.front() == cursorOnly) {
        // Today's single hex under the cursor shows at once, as it is painted.
        if (HasMapSize())
            DrawHex(m_nCursorX, m_nCursorY);
    } else {
        InvalidateHexes(BoxOf(runs));
    }
}

void CBigScrollView::WriteRuns(const std::vector<CHexRun>& runs)
{
    CMapStore& store = m_pDocument->GetMapStore();
    ICellRunWriter& writer = m_pDocument->StepWriter();
    const MapCell brush = m_pDocument->GetBrush();
    const PaintMode mode = m_pDocument->GetPaintMode();
    std::vector<BYTE> cells;
    for (const CHexRun& run : runs) {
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

std::vector<CHexRun> CBigScrollView::DragRuns() const
{
    if (m_stroke.tool == EditTool::line) {
        return BrushRuns(HexLine(m_stroke.anchor, m_stroke.last), 0, BrushRadius(m_pDocument));
    }
    if (m_stroke.tool != EditTool::rectangle)
        return {};
    const CRect box = BoxBetween(m_stroke.anchor, m_stroke.last);
    std::vector<CHexRun> rows;
    rows.reserve(static_cast<std::size_t>(box.Height()));
    for (int y = box.top; y < box.bottom; ++y)
        rows.push_back({y, box.left, box.Width()});
    return rows;
}

CRect CBigScrollView::BoxOf(const std::vector<CHexRun>& runs)
{
    if (runs.empty())
        return {};
    CRect box(runs.front().x, runs.front().y, runs.front().x + runs.front().count,
              runs.front().y + 1);
    for (const CHexRun& run : runs) {
        box.left = std::min(box.left, run.x);
        box.right = std::max(box.right, run.x + run.count);
        box.top = std::min(box.top, run.y);
        box.bottom = std::max(box.bottom, run.y + 1);
    }
    return box;
}

void CBigScrollView::InvalidatePreview()
{
    if (!IsDragging())
        return;
    InvalidateHexes(m_stroke.tool == EditTool::rectangle
                        ? BoxBetween(m_stroke.anchor, m_stroke.last)
                        : BoxOf(m_previewRuns));
}

void CBigScrollView::InvalidateHexes(const CRect& box)
{
    if (!HasMapSize() || !HasCells() || box.IsRectEmpty())
        return;
    const CRect units = GetVisibleUnits();
    // The hexes a full repaint draws, with one more all round for the pieces that reach in.
    const CRect seen(units.left / 3 - 1, units.top / 2 - 1, units.right / 3 + 3,
                     units.bottom / 2 + 2);
    const CRect hexes = box.Intersect(seen);
    if (hexes.IsRectEmpty())
        return;
    const int L = m_nLineHeight;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetHexOrigin(units, hexes.left, hexes.top, left, top);
    GetHexOrigin(units, hexes.right - 1, hexes.bottom - 1, right, bottom);
    // From the cap above the first row to the line below the last, the right side included.
    const CRect pixels(left, top - L, right + m_nHexPitch + m_nHexPitch / 3, bottom + 4 * L);
    const CRect marked = pixels.Intersect(m_window.GetClientRect());
    if (!marked.IsRectEmpty())
        InvalidateRect(&marked);
}
