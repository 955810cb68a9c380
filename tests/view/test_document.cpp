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
    return false;
}
