// SPDX-License-Identifier: MIT
#include "test_document.h"

#include <gtest/gtest.h>

// Backs the view tests with a real map store and selection in a temp folder, while vectors log
// what the view asks for. NewMap comes before any edit: it opens the store, fills it with zero
// cells and sizes the selection to match, then clears the dirty flag so that only later edits set
// it. Single edits are bracketed by BeginStep and EndStep, with StepWriter in between; PlaceBlock
// opens the same kind of step but writes to the store itself.
void TestDocument::NewMap(int width, int height)
{
    ASSERT_TRUE(store.Open(dir.file("dswap.$$$"), width, height));
    const std::vector<BYTE> zeros(static_cast<std::size_t>(width) * height, 0);
    store.AppendBlock(zeros.data(), static_cast<unsigned>(zeros.size()));
    store.Flush();
    store.SetDirty(false);
    selection = Selection::None(width, height);
}

void TestDocument::BeginStep(const char* name)
{
    EXPECT_FALSE(inStep) << "steps do not nest";
    inStep = true;
    steps.emplace_back(name);
}

CellRunWriter& TestDocument::StepWriter()
{
    // A failed expectation doesn't stop the test, so the write still goes through.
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
    // The hook runs after the click is logged, so it already finds it in fills.
    if (onFill)
        onFill();
    return false;
}

bool TestDocument::PlaceBlock(const CellBlock& block, Point at, const Selection* lifted,
                              bool keepOriginal)
{
    // Logged before the failure check, so a refused placement shows up here but leaves no step.
    placed.push_back({at, lifted != nullptr, keepOriginal});
    if (placeFails)
        return false;
    BeginStep(lifted ? "Move" : "Paste");
    // Clearing comes first because the block may land on hexes it was lifted from; the other way
    // round would wipe cells just placed.
    if (lifted && !keepOriginal)
        for (int y = 0; y < store.Height(); ++y)
            for (int x = 0; x < store.Width(); ++x)
                if (lifted->Contains(x, y))
                    store.SetCell(x, y, brush);
    for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width(); ++x) {
            const Point hex = block.HexAt(at, x, y);
            BYTE cell = 0;
            // The old cell is read first because ApplyBrush combines it with the block's cell
            // according to the mode.
            if (block.Holds(x, y) && store.GetCell(hex.x, hex.y, cell))
                store.SetCell(hex.x, hex.y, ApplyBrush(cell, block.Cell(x, y), mode));
        }
    EndStep();
    return true;
}
namespace {

const char* HowName(SelectHow how)
{
    switch (how) {
    case SelectHow::add: return " add";
    case SelectHow::subtract: return " subtract";
    // Replacing adds no suffix, so a plain drag logs just "rectangle".
    case SelectHow::replace: break;
    }
    return "";
}

}  // namespace

void TestDocument::SelectRectangle(Point a, Point b, SelectHow how)
{
    selects.push_back(std::string("rectangle") + HowName(how));
    const SelectionStorage storage{dir.path()};
    const Selection made = Selection::Rectangle(store.Width(), store.Height(), a, b);
    selection = how == SelectHow::add        ? selection.United(made, storage)
                : how == SelectHow::subtract ? selection.Subtracted(made, storage)
                                             : made;
}

bool TestDocument::SelectSameAt(int x, int y, SelectHow how)
{
    selects.push_back("same " + std::to_string(x) + "," + std::to_string(y) + HowName(how));
    return true;
}

void TestDocument::SelectNone()
{
    selects.push_back("none");
    selection = Selection::None(store.Width(), store.Height());
}

bool TestDocument::FillSelection(const char* stepName, MapCell /*cell*/, PaintMode /*mode*/)
{
    // One entry without an "end", logged even when the selection is empty; the result tells the
    // two cases apart.
    steps.push_back(std::string(stepName) + " over the selection");
    return !selection.IsEmpty();
}
