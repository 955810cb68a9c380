// SPDX-License-Identifier: MIT
#pragma once
// A status bar of fixed-width text panes, from the left, then the Cancel button of running work;
// a window narrower than the panes cuts the last of them.
// The work's text and progress bar stand in the map size's pane while it runs. It shows no
// command prompts or temporary messages.

#include <QStatusBar>
#include <QString>
#include <vector>

#include "base/types.h"

class QLabel;
class QProgressBar;
class QPushButton;

class StatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    // One pane per identifier, each showing its string-table text first.
    void SetIndicators(const unsigned* ids, int count);
    void SetPaneWidth(int index, int width);
    // The label repaints later, from the event loop: the cursor's panes are set from inside
    // the map's paint.
    void SetPaneText(int index, const QString& text);
    QString GetPaneText(int index) const;
    // The pane's rectangle in the status bar's coordinates.
    QRect PaneRect(int index) const;
    // The pane's label; null past the last.
    QLabel* Pane(int index) const
    {
        return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)] : nullptr;
    }
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The work's text and bar, shown from BeginProgress to EndProgress. Called from the event
    // loop (the document's progress arrives queued), never from inside a paint: the bar
    // repaints at once when what it draws changes.
    void BeginProgress(const QString& text, int low, int high);
    void SetProgressPos(int pos);
    void EndProgress();
    QLabel* ProgressText() const { return m_progressText; }
    QProgressBar* ProgressBar() const { return m_progress; }
    // The "Cancel" button right of the panes, shown while long work runs; clicking it emits
    // cancelClicked.
    void ShowCancel(bool show);
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void cancelClicked();

private:
    QWidget* m_strip = nullptr;  // holds the panes and the progress
    std::vector<QLabel*> m_panes;
    QWidget* m_filler = nullptr;  // takes the room right of the panes
    QWidget* m_progressBox = nullptr;  // the text and the bar
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
};
