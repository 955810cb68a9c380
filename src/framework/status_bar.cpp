#include "framework/status_bar.h"

#include <QLabel>
#include <QPainter>

#include "framework/paint_guard.h"
#include "res/string_table.h"

namespace {
constexpr int kLeftMargin = 2;
constexpr int kPaneGap = 2;
constexpr int kDefaultWidth = 100;
}  // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    setMinimumHeight(fontMetrics().height() + 8);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    for (Pane& pane : m_panes)
        delete pane.pLabel;
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        auto* label = new QLabel(QString::fromStdString(LoadResString(lpIDArray[i])), this);
        label->setMargin(0);
        label->setIndent(2);
        label->show();
        m_panes.push_back({kDefaultWidth, label});
    }
    LayoutPanes();
    return TRUE;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT /*nID*/, UINT /*nStyle*/, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_panes[nIndex].cxWidth = cxWidth;
    LayoutPanes();
}

BOOL CStatusBar::SetPaneText(int nIndex, const QString& text, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    QLabel* label = m_panes[nIndex].pLabel;
    if (label->text() == text)
        return TRUE;
    label->setText(text);
    if (bUpdate)
        label->update();
    return TRUE;
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    return m_panes[nIndex].pLabel->text();
}

void CStatusBar::GetItemRect(int nIndex, QRect* lpRect) const
{
    *lpRect = (nIndex >= 0 && nIndex < GetCount()) ? m_panes[nIndex].pLabel->geometry() : QRect();
}

void CStatusBar::RedrawNow()
{
    RepaintNow(this);
}

void CStatusBar::LayoutPanes()
{
    int x = kLeftMargin;
    const int h = std::max(0, height() - 4);
    for (Pane& pane : m_panes) {
        pane.pLabel->setGeometry(x, 2, pane.cxWidth, h);
        x += pane.cxWidth + kPaneGap;
    }
}

void CStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    LayoutPanes();
}

void CStatusBar::paintEvent(QPaintEvent*)
{
    // Panes without borders, and no temporary message over them.
    QPainter p(this);
    p.fillRect(rect(), palette().window());
}
