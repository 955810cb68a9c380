// SPDX-License-Identifier: MIT
#include "doc/editing_state.h"

#include <algorithm>

void EditingState::SetBrush(MapCell brush)
{
    if (brush == m_brush)
        return;
    m_brush = brush;
    emit brushChanged(m_brush);
}

void EditingState::SetBrushTerrain(int terrain)
{
    SetBrush(ComposeCell(terrain, CellElevation(m_brush)));
}

void EditingState::SetBrushElevation(int level)
{
    // ElevationChanged follows even when the brush already had this level, since the box may still
    // show another entry.
    SetBrush(ComposeCell(CellTerrain(m_brush), level));
    ElevationChanged();
}

void EditingState::PickBrush(MapCell cell)
{
    SetBrush(cell);
    ElevationChanged();
}

void EditingState::SetTool(EditTool tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    emit toolChanged();
}

void EditingState::SetBrushRadius(int radius)
{
    // Clamped before the comparison, so asking for more than kMaxBrushRadius while already there
    // signals nothing.
    radius = std::clamp(radius, 0, kMaxBrushRadius);
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit toolChanged();
}

void EditingState::SetMode(PaintMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit toolChanged();
}

void EditingState::OnElevationChosen(int sel)
{
    // A level command raised the flag before this choice ran, so the choice gives way: with the
    // brush at level 5 and sel 2, the box is sent back to 5 and the brush stays as it is.
    if (m_elevationChanged) {
        BoxFollowsBrush();
        return;
    }
    m_elevationSel = sel;
    SetBrush(ComposeCell(CellTerrain(m_brush), sel));
}

void EditingState::ElevationChanged()
{
    m_elevationChanged = true;
    // Queued behind whatever is already posted, so that a box choice made before the level
    // command still meets the flag and gives way to it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is already down if a box choice or an earlier queued call settled it, as
            // when two level commands come in a row.
            if (m_elevationChanged)
                BoxFollowsBrush();
        },
        Qt::QueuedConnection);
}

void EditingState::BoxFollowsBrush()
{
    m_elevationSel = CellElevation(m_brush);
    m_elevationChanged = false;
    emit elevationSelChanged(m_elevationSel);
}
