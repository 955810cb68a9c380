#include "doc/status_progress.h"

#include <climits>

#include "doc/corvane_doc.h"
#include "framework/status_bar.h"

void CStatusProgress::Begin(const char* text, int low, int high)
{
    if (!m_pStatusBar) {
        m_nNextPos = INT_MAX;
        return;
    }
    // The range first, so that the new bar shows it on its first and only paint.
    m_ctrl.SetRange32(low, high);
    m_pStatusBar->ReleasePane();  // a second run of the same work puts its own text
    CCorvaneDoc::CreateStatusProgress(&m_ctrl, m_pStatusBar, text, kPane, 10, -1);
    m_pStatusBar->HoldPane(kPane);
    m_nNextPos = low;
}

void CStatusProgress::Report(int pos)
{
    m_ctrl.SetPos(pos);
    m_nNextPos = m_ctrl.NextVisiblePos(pos);
}

void CStatusProgress::End()
{
    if (m_pStatusBar && m_ctrl.IsWindow() && m_bReleaseOnEnd)
        m_pStatusBar->ReleasePane();
    m_ctrl.DestroyWindow();
}
