#pragma once
// A stand-in main window for the document: a four-pane status bar (100, 100, 200, 200 pixels)
// and the map view, shown on the offscreen screen. The tests' and the benchmarks' alike.

#include <QVBoxLayout>
#include <QWidget>

#include <QLineEdit>

#include "doc/corvane_doc.h"
#include "doc/map_size_dlg.h"
#include "framework/status_bar.h"
#include "res/resource.h"
#include "view/qt/map_view_widget.h"

class DocHarness : public QWidget, public IDocFrame, public IStatusPanes {
public:
    explicit DocHarness(CCorvaneDoc& doc) : m_doc(doc)
    {
        auto* layout = new QVBoxLayout(this);
        m_pView = new CMapViewWidget(this);
        m_pStatus = new CStatusBar(this);
        const UINT ids[] = {ID_INDICATOR_XPOS, ID_INDICATOR_YPOS, ID_INDICATOR_TERRAIN,
                            ID_INDICATOR_MAPSIZE};
        m_pStatus->SetIndicators(ids, 4);
        const int widths[] = {100, 100, 200, 200};
        for (int i = 0; i < 4; ++i)
            m_pStatus->SetPaneWidth(i, widths[i]);
        layout->addWidget(m_pView, 1);
        layout->addWidget(m_pStatus);
        // Wide enough for the panes and the status bar's spacing from the start.
        resize(700, 480);
        m_pView->SetDocument(&doc);
        m_pView->SetStatusPanes(this);
        doc.SetFrame(this);
        show();
    }
    ~DocHarness() override
    {
        m_pView->SetDocument(nullptr);
        m_doc.SetFrame(nullptr);
    }

    CBigScrollView* GetActiveView() override { return &m_pView->view(); }
    CStatusBar* GetStatusBar() override { return m_pStatus; }
    QWidget* GetFrameWidget() override { return this; }
    void SetPaneText(int nPane, const std::string& text) override
    {
        m_pStatus->SetPaneText(nPane, QString::fromStdString(text));
    }

    CMapViewWidget* m_pView;
    CStatusBar* m_pStatus;

private:
    CCorvaneDoc& m_doc;
};

// Answers the "Map Size" dialog `dlg` with the texts typed into its edits, then OK; what the
// dialog ended with, as DoModal returns it.
inline int AnswerMapSize(CDialog& dlg, const QString& width, const QString& height)
{
    auto& size = static_cast<CMapSizeDlg&>(dlg);
    size.m_pWidthEdit->setText(width);
    size.m_pHeightEdit->setText(height);
    size.OnOK();
    return size.GetResult();
}
