#include "framework/status_progress.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>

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
    CreateStatusProgress(&m_ctrl, m_pStatusBar, text, kPane, 10, -1);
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

bool CreateStatusProgress(CProgressCtrl* pProgress, CStatusBar* pStatusBar, const char* lpszText,
                          int nPane, int nGap, int nMaxWidth)
{
    QRect pane;
    pStatusBar->GetItemRect(nPane, &pane);
    int left = pane.left();
    int right = pane.left() + pane.width();
    if (lpszText) {
        const QFontMetrics metrics(pStatusBar->font());
        left += metrics.horizontalAdvance(QString::fromUtf8(lpszText)) + nGap;
    }
    if (nMaxWidth != -1)
        right = left + std::min(nMaxWidth, right - left);
    // One synchronous repaint shows the new text with the rest of the bar.
    pStatusBar->SetPaneText(nPane, lpszText ? QString::fromUtf8(lpszText) : QString());
    pStatusBar->RedrawNow();
    return pProgress->Create(QRect(left, pane.top(), right - left, pane.height()), pStatusBar);
}
