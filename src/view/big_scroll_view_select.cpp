// SPDX-License-Identifier: MIT
// The Select tools and the selection's outline: a dragged rectangle that becomes the
// selection at pen up, the Select Same tool's click, Escape's order, and the marching outline
// drawn along the hex sides between selected and unselected hexes, for the rows in view only.

#include <algorithm>
#include <functional>

#include "view/big_scroll_view.h"

namespace {

// The dashes: on and off in turn along the outline, moved one step each StepOutline.
constexpr COLORREF kDashOn = RGB(255, 255, 0);
constexpr COLORREF kDashOff = RGB(255, 0, 255);
// The rectangle being dragged, which is not the selection yet.
constexpr COLORREF kDragOutline = RGB(255, 255, 255);

constexpr bool IsEven(int n) { return n % 2 == 0; }

// Whether column x lies in one of the sorted runs.
bool InRuns(const std::vector<SelectionRun>& runs, int x)
{
    const auto after = std::upper_bound(runs.begin(), runs.end(), x,
                                        [](int hex, const SelectionRun& run) { return hex < run.x0; });
    return after != runs.begin() && x < (after - 1)->x1;
}

}  // namespace

Rect BigScrollView::BoxBetween(Point a, Point b)
{
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                 std::max(a.y, b.y) + 1);
}

SelectHow BigScrollView::HeldSelectHow() const
{
    if (m_window.IsShiftHeld())
        return SelectHow::add;
    if (m_window.IsControlHeld())
        return SelectHow::subtract;
    return SelectHow::replace;
}

void BigScrollView::StartSelecting(EditTool tool, Point cursor)
{
    const SelectHow how = HeldSelectHow();
    if (tool == EditTool::selectSame) {
        // A job: the selection changes, and the view is drawn again, when it ends.
        m_document->SelectSameAt(cursor.x, cursor.y, how);
        return;
    }
    if (how == SelectHow::replace && m_document->GetSelection().Contains(cursor.x, cursor.y) &&
        StartMoveFromSelection(cursor))
        return;
    m_selectHow = how;
    m_stroke = {true, tool, cursor, cursor};
    InvalidatePreview();
}

void BigScrollView::EndSelectDrag()
{
    const Point anchor = m_stroke.anchor;
    const Point last = m_stroke.last;
    InvalidatePreview();
    m_stroke.active = false;
    m_document->SelectRectangle(anchor, last, m_selectHow);
}

Rect BigScrollView::SelectDragBox() const
{
    if (!IsDragging() || m_stroke.tool != EditTool::select)
        return {};
    return BoxBetween(m_stroke.anchor, m_stroke.last);
}

void BigScrollView::StepOutline()
{
    if (m_document == nullptr || m_document->IsViewHeld() ||
        m_document->GetSelection().IsEmpty())
        return;
    m_outlinePhase = (m_outlinePhase + 1) % 4;
    if (!HasMapSize() || !HasCells())
        return;
    TextSurface& dc = m_window.GetClientDC();
    const Rect units = GetVisibleUnits();
    DrawOutlines(dc, units, m_window.GetClientRect());
    // The cursor's sides are hex sides too: it stays on top.
    DrawCursorOutline(dc, units);
}

void BigScrollView::DrawOutlines(TextSurface& dc, const Rect& units, const Rect& clip)
{
    if (m_document == nullptr || !HasMapSize() || !HasCells())
        return;
    const Selection& selection = m_document->GetSelection();
    const Rect drag = SelectDragBox();
    if (selection.IsEmpty() && drag.IsRectEmpty())
        return;

    // The hexes a full repaint draws, the edge column with them, and a row either side for
    // the sides they share with hexes out of view.
    // Of them, those near the clip rectangle, with a hex to spare for the shared sides.
    const Rect near = GetHexesNear(clip, units);
    const int x0 = std::max(units.left / 3, near.left - 1);
    const int x1 = std::min(units.right / 3 + 1, near.right);
    const int y0 = std::max(units.top / 2, near.top - 1);
    const int y1 = std::min(units.bottom / 2 + 1, near.bottom);
    if (x0 > x1 || y0 > y1)
        return;
    const int P = m_hexPitch;
    const int C = P / 3;
    const int L = m_lineHeight;
    const int thickness = std::max(1, L / 12);

    // The selection's runs of the rows in view, read once.
    std::vector<std::vector<SelectionRun>> rows;
    if (!selection.IsEmpty()) {
        rows.resize(static_cast<std::size_t>(y1 - y0 + 3));
        try {
            for (int y = y0 - 1; y <= y1 + 1; ++y)
                selection.RowRuns(y, rows[static_cast<std::size_t>(y - (y0 - 1))]);
        } catch (const FileException& e) {
            m_document->ReportTrouble(e.GetText());
            rows.clear();
        }
    }
    const auto selected = [&](int x, int y) {
        if (rows.empty() || y < y0 - 1 || y > y1 + 1)
            return false;
        return InRuns(rows[static_cast<std::size_t>(y - (y0 - 1))], x);
    };
    const auto dragged = [&drag](int x, int y) { return PtInRect(drag, Point{x, y}); };

    const auto outline = [&](const std::function<bool(int, int)>& in, bool marching) {
        // A piece's colour: dashes that run along the map's lines as the phase moves.
        const auto colour = [&](int x, int line) {
            if (!marching)
                return kDragOutline;
            return ((x + line + m_outlinePhase) & 3) < 2 ? kDashOn : kDashOff;
        };
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const bool here = in(x, y);
                // The hex's left sides: '/' faces its upper-left neighbour, '\' its lower-left
                // one. Odd columns stand half a hex higher than even ones.
                const Point upperLeft{x - 1, IsEven(x) ? y : y - 1};
                const Point lowerLeft{x - 1, IsEven(x) ? y + 1 : y};
                const bool top = here != in(x, y - 1);
                const bool upper = here != in(upperLeft.x, upperLeft.y);
                const bool lower = here != in(lowerLeft.x, lowerLeft.y);
                if (!top && !upper && !lower)
                    continue;
                int px = 0;
                int py = 0;
                GetHexTopLeft(units, x, y, px, py);
                const int line = 2 * y + (IsEven(x) ? 1 : 0);
                const auto side = [&](std::string_view text, int sideTop, int sideLine) {
                    const Rect cell(px, sideTop, px + C, sideTop + L);
                    if (InMapArea(cell))
                        DrawPiece(dc, text, cell.left, cell.top, cell.right, cell.bottom,
                                  colour(x, sideLine));
                };
                if (upper)
                    side("/", py, line);
                if (lower)
                    side("\\", py + L, line + 1);
                if (top) {
                    // No character stands between a hex and the one above it: a thin line.
                    const Rect edge(px + C, py - thickness / 2 - thickness % 2, px + 3 * C,
                                     py + thickness / 2);
                    if (InMapArea(edge))
                        dc.FillSolidRect(edge, colour(x, line));
                }
            }
        }
    };
    if (!rows.empty())
        outline(selected, true);
    if (!drag.IsRectEmpty())
        outline(dragged, false);
}
