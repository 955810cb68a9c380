#include "doc/status_progress.h"

#include <climits>

#include "doc/corvane_doc.h"

void CStatusProgress::Begin(const char* text, int low, int high)
{
    if (!m_pStatusBar) {
        m_nNextPos = INT_MAX;
        return;
    }
    // The range first, so that the new bar shows it on its first and only paint.
    m_ctrl.SetRange32(low, high);
    CCorvaneDoc::CreateStatusProgress(&m_ctrl, m_pStatusBar, text, 3, 10, -1);
    m_nNextPos = low;
}

void CStatusProgress::Report(int pos)
{
    m_ctrl.SetPos(pos);
    m_nNextPos = m_ctrl.NextVisiblePos(pos);
}

void CStatusProgress::End()
{
    m_ctrl.DestroyWindow();
}
