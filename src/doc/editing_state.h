// SPDX-License-Identifier: MIT
#pragma once
// What the pen paints with: the brush (a terrain and an elevation), the tool, the brush's
// radius, the paint mode, and the elevation box's entry. The menus, the toolbar and the status
// pane follow its signals; the view and the fill read it when the pen goes down.

#include <QObject>

#include "model/paint_mode.h"
#include "model/terrain.h"
#include "view/edit_tool.h"

class EditingState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    MapCell Brush() const { return m_brush; }
    EditTool Tool() const { return m_tool; }
    int BrushRadius() const { return m_radius; }
    PaintMode Mode() const { return m_mode; }

    // A change of each is signalled as brushChanged or toolChanged.
    void SetBrush(MapCell brush);
    void SetBrushTerrain(int terrain);
    // A level command: the brush's elevation, and the elevation box follows it once the
    // commands posted before this one have run.
    void SetBrushElevation(int level);
    // A picked hex: the brush takes its terrain and elevation, and the box follows as after a
    // level command.
    void PickBrush(MapCell cell);
    void SetTool(EditTool tool);
    // Kept within 0 to kMaxBrushRadius.
    void SetBrushRadius(int radius);
    void SetMode(PaintMode mode);

    // The elevation box's entry, as a command posted after the choice: it becomes the brush's
    // elevation, unless a level command came first, which the box then follows.
    void OnElevationChosen(int sel);
    int ElevationSel() const { return m_elevationSel; }
    // Whether a level command is still to reach the box.
    bool IsElevationChanged() const { return m_elevationChanged; }

signals:
    void brushChanged(MapCell brush);
    // The tool, the brush's radius or the paint mode changed.
    void toolChanged();
    // The elevation box is to show entry sel.
    void elevationSelChanged(int sel);

private:
    void ElevationChanged();
    void BoxFollowsBrush();

    MapCell m_brush = 0;
    EditTool m_tool = EditTool::pencil;
    int m_radius = 0;
    PaintMode m_mode = PaintMode::terrainAndElevation;
    bool m_elevationChanged = false;
    int m_elevationSel = 0;
};
