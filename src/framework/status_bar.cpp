#include "framework/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include "res/string_table.h"

namespace {
constexpr int kDefaultWidth = 100;
// The pane whose place the work's progress takes: the map size's.
constexpr int kProgressPane = 3;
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
    delete m_pProgressBox;
    delete m_pCancel;
    // While work runs its text and bar stand in the map size's pane, as wide as it: nothing
    // moves, and the window needs no more room.
    m_pProgressBox = new QWidget(this);
    auto* box = new QHBoxLayout(m_pProgressBox);
    box->setContentsMargins(0, 0, 0, 0);
    m_pProgressText = new QLabel(m_pProgressBox);
    m_pProgressText->setObjectName(QStringLiteral("progressText"));
    m_pProgressText->setIndent(2);
    m_pProgressText->setMinimumWidth(1);  // cut in a large font, with the bar beside it
    box->addWidget(m_pProgressText);
    m_pProgress = new QProgressBar(m_pProgressBox);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setTextVisible(false);
    m_pProgress->setMinimumWidth(m_pProgress->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    m_pProgress->setMaximumHeight(minimumHeight());
    box->addWidget(m_pProgress, 1);
    m_pProgressBox->setFixedWidth(kDefaultWidth);
    m_pProgressBox->hide();
    for (int i = 0; i < nIDCount; ++i) {
        if (i == kProgressPane)
            addPermanentWidget(m_pProgressBox);
        auto* label = new QLabel(QString::fromStdString(LoadResString(lpIDArray[i])), this);
        label->setIndent(2);
        label->setFixedWidth(kDefaultWidth);
        addPermanentWidget(label);
        m_panes.push_back(label);
    }
    if (nIDCount <= kProgressPane)
        addPermanentWidget(m_pProgressBox);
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
    if (nIndex >= 0 && nIndex < GetCount())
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

void CStatusBar::BeginProgress(const QString& text, int low, int high)
{
    if (!m_pProgress)
        return;
    m_pProgressText->setText(text);
    m_pProgress->setRange(low, std::max(low, high));
    m_pProgress->setValue(low);
    if (kProgressPane < GetCount()) {
        m_pProgressBox->setFixedWidth(m_panes[kProgressPane]->minimumWidth());
        m_panes[kProgressPane]->hide();
    }
    m_pProgressBox->show();
}

void CStatusBar::SetProgressPos(int pos)
{
    // Out of range, QProgressBar would keep its old value.
    if (m_pProgress)
        m_pProgress->setValue(std::clamp(pos, m_pProgress->minimum(), m_pProgress->maximum()));
}

void CStatusBar::EndProgress()
{
    if (!m_pProgress)
        return;
    m_pProgressBox->hide();
    if (kProgressPane < GetCount())
        m_panes[kProgressPane]->show();
}
