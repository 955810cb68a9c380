// SPDX-License-Identifier: MIT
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
#include "ui/status_bar.h"
#include "res/resource.h"
#include "support/gui_fixture.h"
#include "view/qt/map_view_widget.h"

class DocHarness : public QWidget, public StatusPanes {
public:
    explicit DocHarness(CorvaneDoc& doc) : m_doc(doc)
    {
        auto* layout = new QVBoxLayout(this);
        m_view = new MapViewWidget(this);
        m_status = new StatusBar(this);
        const unsigned ids[] = {ID_INDICATOR_XPOS, ID_INDICATOR_YPOS, ID_INDICATOR_TERRAIN,
                            ID_INDICATOR_MAPSIZE};
        m_status->SetIndicators(ids, 4);
        const int widths[] = {100, 100, 200, 200};
        for (int i = 0; i < 4; ++i)
            m_status->SetPaneWidth(i, widths[i]);
        layout->addWidget(m_view, 1);
        layout->addWidget(m_status);
        // Wide enough for the panes and the status bar's spacing from the start.
        resize(700, 480);
        m_view->SetDocument(&doc);
        m_view->SetStatusPanes(this);
        // As the main window follows the document.
        QObject::connect(&doc, &CorvaneDoc::mapChanged, this, [this] {
            m_view->view().SetMapSize(m_doc.GetWidth(), m_doc.GetHeight());
            m_view->view().InvalidateRect(nullptr);
        });
        QObject::connect(&doc, &CorvaneDoc::contentChanged, this,
                         [this] { m_view->view().InvalidateRect(nullptr); });
        QObject::connect(&doc, &CorvaneDoc::progressBegun, m_status, &StatusBar::BeginProgress);
        QObject::connect(&doc, &CorvaneDoc::progressMoved, m_status, &StatusBar::SetProgressPos);
        QObject::connect(&doc, &CorvaneDoc::progressEnded, m_status, &StatusBar::EndProgress);
        QObject::connect(&doc, &CorvaneDoc::busyChanged, m_status, &StatusBar::ShowCancel);
        QObject::connect(m_status, &StatusBar::cancelClicked, &doc, &CorvaneDoc::CancelWork);
        show();
        MakeRoomForCancel(*m_status);
        m_size = size();
    }
    ~DocHarness() override { m_view->SetDocument(nullptr); }

    BigScrollView* GetActiveView() { return &m_view->view(); }
    void SetPaneText(int pane, const std::string& text) override
    {
        m_status->SetPaneText(pane, QString::fromStdString(text));
    }

    MapViewWidget* m_view;
    StatusBar* m_status;
    QSize m_size;  // as it starts: room for the Cancel button, so that work does not resize it

private:
    CorvaneDoc& m_doc;
};

// Runs the event loop until the document's running job has ended and its continuation has run
// (at most a minute); the job's result. Without a job, a failure with the message "no job".
inline JobResult FinishJob(CorvaneDoc& doc)
{
    if (!doc.IsBusy())
        return JobResult::Failed("no job");
    JobResult result = JobResult::Failed("the job did not end");
    QEventLoop loop;
    const auto connection = QObject::connect(
        &doc, &CorvaneDoc::jobFinished, &loop,
        [&](CorvaneDoc::Job, const JobResult& r) {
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
bool RunJob(CorvaneDoc& doc, Start start)
{
    return start() && FinishJob(doc).Succeeded();
}

// Runs the event loop until no job runs and none is about to: the jobs that commands and their
// continuations start one after another (a save before a close) all end.
inline void SettleJobs(CorvaneDoc& doc)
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
