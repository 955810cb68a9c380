#include "view_rig.h"

#include <gtest/gtest.h>

void CTestDocument::NewMap(int width, int height)
{
    ASSERT_TRUE(store.Open(dir.file("dswap.$$$"), width, height));
    const std::vector<BYTE> zeros(static_cast<std::size_t>(width) * height, 0);
    store.AppendBlock(zeros.data(), static_cast<UINT>(zeros.size()));
    store.Flush();
    store.m_bDirty = false;
}

void CTestDocument::BeginStep(const char* name)
{
    EXPECT_FALSE(inStep) << "steps do not nest";
    inStep = true;
    steps.emplace_back(name);
}

ICellRunWriter& CTestDocument::StepWriter()
{
    EXPECT_TRUE(inStep) << "a write outside a step";
    return writer;
}

void CTestDocument::EndStep()
{
    EXPECT_TRUE(inStep);
    inStep = false;
    steps.emplace_back("end");
}

bool CTestDocument::FillAt(int x, int y)
{
    fills.push_back({x, y});
    return false;
}

ViewRig::ViewRig(int clientWidth, int clientHeight, int barThickness, int cellWidth,
                 int lineHeight)
    : window(clientWidth, clientHeight, barThickness, cellWidth, lineHeight), view(window)
{
    view.SetDocument(&doc);
    view.SetStatusPanes(&panes);
    view.OnCreate();
    view.OnSize(0, clientWidth, clientHeight);
}

void ViewRig::Map(int width, int height)
{
    doc.NewMap(width, height);
    view.SetMapSize(width, height);
}

void ViewRig::Set(int x, int y, MapCell cell)
{
    ASSERT_TRUE(doc.store.SetCell(x, y, cell));
    doc.store.m_bDirty = false;
}

void ViewRig::ScrollTo(int horzPos, int vertPos)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = horzPos;
    window.SetScrollInfo(SB_HORZ, info, TRUE);
    info.nPos = vertPos;
    window.SetScrollInfo(SB_VERT, info, TRUE);
}

void ViewRig::ClearLogs()
{
    window.ClearLogs();
    panes.log.clear();
}
