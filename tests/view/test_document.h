#pragma once
// A view's document whose map lives in a private temp folder; it logs the steps and the fills
// the view asks for.

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "support/temp_dir.h"
#include "view/view_document.h"

class CTestDocument : public IViewDocument {
public:
    CMapStore& GetMapStore() override { return store; }
    MapCell GetBrush() const override { return brush; }
    EditTool GetTool() const override { return tool; }
    int GetBrushRadius() const override { return radius; }
    PaintMode GetPaintMode() const override { return mode; }
    // Each step is logged as "<name>" when it opens and "end" when it closes; a write outside
    // a step is a test failure.
    void BeginStep(const char* name) override;
    ICellRunWriter& StepWriter() override;
    void EndStep() override;
    bool FillAt(int x, int y) override;
    void PickBrush(MapCell cell) override { brush = cell; }

    // A W x H map of clear terrain at elevation 0, not counted as changed.
    void NewMap(int width, int height);

    TempDir dir;
    CMapStore store;
    MapCell brush = 0;
    EditTool tool = EditTool::pencil;
    int radius = 0;
    PaintMode mode = PaintMode::terrainAndElevation;
    std::vector<std::string> steps;
    std::vector<CPoint> fills;  // where the fill tool went down
    bool inStep = false;
    CStoreRunWriter writer{store};
};
