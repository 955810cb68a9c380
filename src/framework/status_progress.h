#pragma once
// The progress of creating, loading or saving a map as a bar in the status bar's map-size pane,
// after the operation's text. Only positions that change the bar are passed on.

#include "framework/progress_ctrl.h"
#include "model/map_progress.h"

class CStatusBar;

// Puts a progress bar into a status pane after the pane's text and nGap pixels, to the pane's
// right edge or nMaxWidth pixels wide (-1: no limit); shows the text at once.
bool CreateStatusProgress(CProgressCtrl* pProgress, CStatusBar* pStatusBar, const char* lpszText,
                          int nPane, int nGap, int nMaxWidth);

class CStatusProgress : public CMapProgress {
public:
    explicit CStatusProgress(CStatusBar* pStatusBar) : m_pStatusBar(pStatusBar) {}

    void Begin(const char* text, int low, int high) override;
    void End() override;
    const CProgressCtrl& Control() const { return m_ctrl; }
    // The pane keeps the progress's text past End, until the owner releases it (long work:
    // the view may paint before the work's caller has finished).
    void KeepPaneAfterEnd() { m_bReleaseOnEnd = false; }

protected:
    void Report(int pos) override;

private:
    static constexpr int kPane = 3;  // the map size's
    CStatusBar* m_pStatusBar;
    CProgressCtrl m_ctrl;
    bool m_bReleaseOnEnd = true;
};
