// SPDX-License-Identifier: MIT
#pragma once
// A view's document for the view's benchmarks: a map of random terrain and elevation (0 to 3)
// in a scratch file, drawn but never written: the pen stays up and a block is never placed.

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "view/view_document.h"

class BenchDocument : public ViewDocument {
public:
    BenchDocument(const std::string& scratch, int width, int height, unsigned seed)
    {
        if (!store.Open(scratch, width, height))
            std::abort();
        std::mt19937 random(seed);
        std::vector<BYTE> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (BYTE& cell : row)
                cell = RandomCell(random);
            store.AppendBlock(row.data(), static_cast<unsigned>(width));
        }
        store.Flush();
    }
    static MapCell RandomCell(std::mt19937& random)
    {
        return ComposeCell(static_cast<int>(random() % TERRAIN_COUNT),
                           static_cast<int>(random() % 4));
    }
    MapStore& GetMapStore() override { return store; }
    MapCell GetBrush() const override { return 0; }
    EditTool GetTool() const override { return EditTool::pencil; }
    int GetBrushRadius() const override { return 0; }
    PaintMode GetPaintMode() const override { return PaintMode::terrainAndElevation; }
    void BeginStep(const char*) override {}
    CellRunWriter& StepWriter() override { return writer; }
    void EndStep() override {}
    bool FillAt(int, int) override { return false; }
    void PickBrush(MapCell) override {}
    MapStore store;
    StoreRunWriter writer{store};
};
