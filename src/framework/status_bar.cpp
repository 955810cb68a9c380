#include "framework/status_bar.h"

#include <QLabel>
#include <QPushButton>

#include "framework/paint_guard.h"
#include "res/string_table.h"

namespace {
constexpr int kDefaultWidth = 100;
}  // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    setMinimumHeight(fontMetrics().height() + 8);
    // The panes have no borders.
    setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
}

void CStatusBar::SetIndicators(const unsigned* lpIDArray, int nIDCount)
{
    for (QLabel* pane : m_panes)
        delete pane;
    m_panes.clear();
    delete m_pFiller;
    delete m_pCancel;
    for (int i = 0; i < nIDCount; ++i) {
        auto* label = new QLabel(QString::fromStdString(LoadResString(lpIDArray[i])), this);
        label->setIndent(2);
        label->setFixedWidth(kDefaultWidth);
        addPermanentWidget(label);
        m_panes.push_back(label);
    }
    // Permanent widgets sit at the bar's right end; a stretching filler after them keeps the
    // panes on the left.
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    m_pCancel->setFocusPolicy(Qt::NoFocus);  // the keys stay with the window: Escape cancels too
    m_pCancel->setMaximumHeight(minimumHeight());
    m_pCancel->hide();
    addPermanentWidget(m_pCancel);
    connect(m_pCancel, &QPushButton::clicked, this, &CStatusBar::cancelClicked);
    m_pFiller = new QWidget(this);
    addPermanentWidget(m_pFiller, 1);
}

void CStatusBar::ShowCancel(bool bShow)
{
    if (m_pCancel)
        m_pCancel->setVisible(bShow);
}

void CStatusBar::SetPaneWidth(int nIndex, int cxWidth)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_panes[nIndex]->setFixedWidth(cxWidth);
}

void CStatusBar::SetPaneText(int nIndex, const QString& text)
{
    if (nIndex >= 0 && nIndex < GetCount() && nIndex != m_nHeldPane)
        m_panes[nIndex]->setText(text);
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex]->text() : QString();
}

void CStatusBar::GetItemRect(int nIndex, QRect* lpRect) const
{
    *lpRect = nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex]->geometry() : QRect();
}

void CStatusBar::RedrawNow()
{
    RepaintNow(this);
}
