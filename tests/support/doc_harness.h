#pragma once
// A stand-in main window for the document: a four-pane status bar (100, 100, 200, 200 pixels)
// with the job's progress, and the map view following the document, shown on the offscreen
// screen. The tests' and the benchmarks' alike. Jobs are waited for with FinishJob.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "doc/corvane_doc.h"
#include "framework/status_bar.h"
#include "res/resource.h"
#include "view/qt/map_view_widget.h"

class DocHarness : public QWidget, public IStatusPanes {
public:
    explicit DocHarness(CCorvaneDoc& doc) : m_doc(doc)
    {
        auto* layout = new QVBoxLayout(this);
        m_pView = new CMapViewWidget(this);
        m_pStatus = new CStatusBar(this);
        const unsigned ids[] = {ID_INDICATOR_XPOS, ID_INDICATOR_YPOS, ID_INDICATOR_TERRAIN,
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
        // As the main window follows the document.
        QObject::connect(&doc, &CCorvaneDoc::mapChanged, this, [this] {
            m_pView->view().SetMapSize(m_doc.GetWidth(), m_doc.GetHeight());
            m_pView->view().InvalidateRect(nullptr);
        });
        QObject::connect(&doc, &CCorvaneDoc::contentChanged, this,
                         [this] { m_pView->view().InvalidateRect(nullptr); });
        QObject::connect(&doc, &CCorvaneDoc::progressBegun, m_pStatus, &CStatusBar::BeginProgress);
        QObject::connect(&doc, &CCorvaneDoc::progressMoved, m_pStatus, &CStatusBar::SetProgressPos);
        QObject::connect(&doc, &CCorvaneDoc::progressEnded, m_pStatus, &CStatusBar::EndProgress);
        QObject::connect(&doc, &CCorvaneDoc::busyChanged, m_pStatus, &CStatusBar::ShowCancel);
        QObject::connect(m_pStatus, &CStatusBar::cancelClicked, &doc, &CCorvaneDoc::CancelWork);
        show();
    }
    ~DocHarness() override { m_pView->SetDocument(nullptr); }

    CBigScrollView* GetActiveView() { return &m_pView->view(); }
    void SetPaneText(int nPane, const std::string& text) override
    {
        m_pStatus->SetPaneText(nPane, QString::fromStdString(text));
    }

    CMapViewWidget* m_pView;
    CStatusBar* m_pStatus;

private:
    CCorvaneDoc& m_doc;
};

// Runs the event loop until the document's running job has ended and its continuation has run
// (at most a minute); the job's result. Without a job, a failure with the message "no job".
inline JobResult FinishJob(CCorvaneDoc& doc)
{
    if (!doc.IsBusy())
        return JobResult::Failed("no job");
    JobResult result = JobResult::Failed("the job did not end");
    QEventLoop loop;
    const auto connection = QObject::connect(
        &doc, &CCorvaneDoc::jobFinished, &loop,
        [&](CCorvaneDoc::Job, const JobResult& r) {
            result = r;
            loop.quit();
        },
        Qt::DirectConnection);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return result;
}

// Starts a job through `start` (false: none started) and waits for it: whether it succeeded.
template <typename Start>
bool RunJob(CCorvaneDoc& doc, Start start)
{
    return start() && FinishJob(doc).Succeeded();
}

// Runs the event loop until no job runs and none is about to: the jobs that commands and their
// continuations start one after another (a save before a close) all end.
inline void SettleJobs(CCorvaneDoc& doc)
{
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::processEvents();
        if (doc.IsBusy()) {
            FinishJob(doc);
            continue;
        }
        QCoreApplication::processEvents();
        if (!doc.IsBusy())
            return;
    }
}
