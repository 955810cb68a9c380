#pragma once
// A progress bar that repaints itself at once when what it shows changes, for work that runs
// without returning to the event loop (never from inside a paint: see paint_guard.h).
// Destroying the object removes the bar.

#include <QRect>
#include <memory>

class QProgressBar;
class QWidget;

class CProgressCtrl {
public:
    CProgressCtrl();
    ~CProgressCtrl();
    CProgressCtrl(const CProgressCtrl&) = delete;
    CProgressCtrl& operator=(const CProgressCtrl&) = delete;

    bool Create(const QRect& rect, QWidget* pParentWnd);
    void DestroyWindow();
    bool IsWindow() const { return m_pBar != nullptr; }
    QProgressBar* GetBar() const { return m_pBar.get(); }

    void SetRange32(int nLower, int nUpper);
    void SetPos(int nPos);
    // The first position after nPos at which the bar would look different.
    int NextVisiblePos(int nPos) const;

private:
    // Hands range and position to the bar and repaints it.
    void Show();
    long long FilledPixels(long long pos) const;

    std::unique_ptr<QProgressBar> m_pBar;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
