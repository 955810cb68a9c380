// SPDX-License-Identifier: MIT
#include "test_document.h"

#include <gtest/gtest.h>

void TestDocument::NewMap(int width, int height)
{
    ASSERT_TRUE(store.Open(dir.file("dswap.$$$"), width, height));
    const std::vector<BYTE> zeros(static_cast<std::size_t>(width) * height, 0);
    store.AppendBlock(zeros.data(), static_cast<unsigned>(zeros.size()));
    store.Flush();
    store.SetDirty(false);
}

void TestDocument::BeginStep(const char* name)
{
    EXPECT_FALSE(inStep) << "steps do not nest";
    inStep = true;
    steps.emplace_back(name);
}

CellRunWriter& TestDocument::StepWriter()
{
    EXPECT_TRUE(inStep) << "a write outside a step";
    return writer;
}

void TestDocument::EndStep()
{
    EXPECT_TRUE(inStep);
    inStep = false;
    steps.emplace_back("end");
}

bool TestDocument::FillAt(int x, int y)
{
    fills.push_back({x, y});
    if (onFill)
        onFill();
    return false;
}

bool TestDocument::PlaceBlock(const CellBlock& block, Point at, const Selection* lifted,
                              bool keepOriginal)
{
    placed.push_back({at, lifted != nullptr, keepOriginal});
    if (placeFails)
        return false;
    BeginStep(lifted ? "Move" : "Paste");
    if (lifted && !keepOriginal)
        for (int y = 0; y < store.Height(); ++y)
            for (int x = 0; x < store.Width(); ++x)
                if (lifted->Contains(x, y))
                    store.SetCell(x, y, brush);
    for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width(); ++x) {
            const Point hex = block.HexAt(at, x, y);
            BYTE cell = 0;
            if (block.Holds(x, y) && store.GetCell(hex.x, hex.y, cell))
                store.SetCell(hex.x, hex.y, ApplyBrush(cell, block.Cell(x, y), mode));
        }
    EndStep();
    return true;
}
