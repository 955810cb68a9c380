// SPDX-License-Identifier: MIT
#pragma once
// A view's document whose map lives in a private temp folder; it logs the steps and the fills
// the view asks for.

#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "support/temp_dir.h"
#include "view/view_document.h"

class TestDocument : public ViewDocument {
public:
    MapStore& GetMapStore() override { return store; }
    MapCell GetBrush() const override { return brush; }
    EditTool GetTool() const override { return tool; }
    int GetBrushRadius() const override { return radius; }
    PaintMode GetPaintMode() const override { return mode; }
    // Each step is logged as "<name>" when it opens and "end" when it closes; a write outside
    // a step is a test failure.
    void BeginStep(const char* name) override;
    CellRunWriter& StepWriter() override;
    void EndStep() override;
    bool FillAt(int x, int y) override;
    void PickBrush(MapCell cell) override { brush = cell; }
    const Selection& GetSelection() const override { return selection; }
    // Logged, then written as the document does unless placeFails: the lifted hexes cleared
    // to the brush (unless keepOriginal), then the block's held hexes by HexAt, in the paint
    // mode, off-map ones left out; one step, "Paste" or "Move".
    bool PlaceBlock(const CellBlock& block, Point at, const Selection* lifted,
                    bool keepOriginal) override;
    // The selection is a real one, its runs spilled into the temp folder; Select Same runs at
    // once. Each call is logged in `selects` as "rectangle", "same" or "none" with the how.
    void SelectRectangle(Point a, Point b, SelectHow how) override;
    bool SelectSameAt(int x, int y, SelectHow how) override;
    void SelectNone() override;
    // Logged in `steps` as "<name> over the selection"; nothing is written.
    bool FillSelection(const char* stepName, MapCell cell, PaintMode mode) override;

    // A W x H map of clear terrain at elevation 0, not counted as changed.
    void NewMap(int width, int height);

    TempDir dir;
    MapStore store;
    MapCell brush = 0;
    EditTool tool = EditTool::pencil;
    int radius = 0;
    PaintMode mode = PaintMode::terrainAndElevation;
    std::vector<std::string> steps;
    std::vector<Point> fills;  // where the fill tool went down
    // Run by FillAt: a stand-in for a tool that starts work of its own at pen down.
    std::function<void()> onFill;
    struct Placed {
        Point at;
        bool lifted = false;
        bool keepOriginal = false;
    };
    std::vector<Placed> placed;
    bool placeFails = false;
    Selection selection;
    std::vector<std::string> selects;
    bool inStep = false;
    StoreRunWriter writer{store};
};
