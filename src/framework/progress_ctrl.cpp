/*
 * Shows progress without the event loop. SetPos redraws the bar only when its filled width in
 * whole pixels changes, and NextVisiblePos inverts the same calculation, so that a caller can skip
 * positions that would look alike. Range and position are kept here too, which lets them be set
 * before Create.
 */
#include "framework/progress_ctrl.h"

#include <QProgressBar>
#include <climits>

#include "framework/paint_guard.h"

CProgressCtrl::CProgressCtrl() = default;

CProgressCtrl::~CProgressCtrl()
{
    DestroyWindow();
}

bool CProgressCtrl::Create(const QRect& rect, QWidget* pParentWnd)
{
    m_pBar = std::make_unique<QProgressBar>(pParentWnd);
    m_pBar->setObjectName(QStringLiteral("progress"));
    m_pBar->setTextVisible(false);
    m_pBar->setGeometry(rect);
    m_pBar->show();
    Show();
    return true;
}

void CProgressCtrl::DestroyWindow()
{
    m_pBar.reset();
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    // std::clamp needs its bounds in order; with nUpper below nLower the position becomes nLower.
    m_nPos = std::clamp(m_nPos, nLower, std::max(nLower, nUpper));
    if (m_pBar)
        Show();
}

void CProgressCtrl::Show()
{
    // QProgressBar repaints itself at once when its value changes; held back here, so that the
    // one repaint below is the guarded one.
    m_pBar->setUpdatesEnabled(false);
    m_pBar->setRange(m_nLower, m_nUpper);
    m_pBar->setValue(m_nPos);
    m_pBar->setUpdatesEnabled(true);
    RepaintNow(m_pBar.get());
}

long long CProgressCtrl::FilledPixels(long long pos) const
{
    const long long span = static_cast<long long>(m_nUpper) - m_nLower;
    if (!m_pBar || span <= 0)
        return 0;
    // Rounded down: in a range of 0 to 1000 on a bar 200 pixels wide, position 7 fills 1400 / 1000
    // = 1 pixel.
    return (pos - m_nLower) * m_pBar->width() / span;
}

void CProgressCtrl::SetPos(int nPos)
{
    nPos = std::clamp(nPos, m_nLower, std::max(m_nLower, m_nUpper));
    const bool looksDifferent = FilledPixels(nPos) != FilledPixels(m_nPos);
    m_nPos = nPos;
    if (m_pBar && looksDifferent)
        Show();
}

int CProgressCtrl::NextVisiblePos(int nPos) const
{
    const long long span = static_cast<long long>(m_nUpper) - m_nLower;
    if (!m_pBar || span <= 0 || m_pBar->width() <= 0)
        return nPos + 1;
    const long long width = m_pBar->width();
    // In the same example position 7 leads to 2 pixels, and rounding up gives (2 * 1000 + 199) /
    // 200 = 10, the first position that fills them.
    const long long next = FilledPixels(nPos) + 1;
    // The smallest position whose filled width reaches `next` pixels.
    const long long pos = m_nLower + (next * span + width - 1) / width;
    return static_cast<int>(std::min<long long>(std::max<long long>(pos, nPos + 1L), INT_MAX));
}
