// SPDX-License-Identifier: MIT
#include "ui/status_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include "res/string_table.h"

namespace {
constexpr int kDefaultWidth = 100;

// The panes side by side at their widths, cut at the right when the window is narrower than
// they are. Their widths add up to more than a small screen holds at a large scale: the window
// is not to be held wider than the screen for them, nor are they to be laid over each other,
// and the Cancel button right of them stays in sight.
class PaneStrip : public QWidget {
public:
    explicit PaneStrip(QWidget* parent) : QWidget(parent), m_inner(new QWidget(this))
    {
        m_layout = new QHBoxLayout(m_inner);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_inner->installEventFilter(this);
        setMinimumWidth(1);
    }
    QHBoxLayout* Layout() const { return m_layout; }
    QSize sizeHint() const override { return m_layout->sizeHint(); }
    QSize minimumSizeHint() const override { return {1, m_layout->minimumSize().height()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A pane shown, hidden or set to another width: the strip asks the bar for room again.
        if (watched == m_inner && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            Place();
        }
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent*) override { Place(); }

private:
    // As wide as the panes, whatever the strip's width, and as high as the bar gives it.
    void Place() { m_inner->setGeometry(0, 0, m_layout->sizeHint().width(), height()); }

    QWidget* m_inner;
    QHBoxLayout* m_layout;
};

// The pane whose place the work's progress takes: the map size's.
constexpr int kProgressPane = 3;
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    setMinimumHeight(fontMetrics().height() + 8);
    setAccessibleName(tr("Status Bar"));
    // The panes have no borders.
    setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
}

void StatusBar::SetIndicators(const unsigned* ids, int count)
{
    m_panes.clear();
    delete m_strip;  // the panes and the progress with it
    delete m_filler;
    delete m_cancel;
    auto* strip = new PaneStrip(this);
    m_strip = strip;
    QWidget* panes = strip->Layout()->parentWidget();
    // While work runs its text and bar stand in the map size's pane, as wide as it: nothing
    // moves, and the window needs no more room.
    m_progressBox = new QWidget(panes);
    auto* box = new QHBoxLayout(m_progressBox);
    box->setContentsMargins(0, 0, 0, 0);
    m_progressText = new QLabel(m_progressBox);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    m_progressText->setIndent(2);
    m_progressText->setMinimumWidth(1);  // cut in a large font, with the bar beside it
    box->addWidget(m_progressText);
    m_progress = new QProgressBar(m_progressBox);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(m_progress->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    m_progress->setMaximumHeight(minimumHeight());
    box->addWidget(m_progress, 1);
    m_progressBox->setFixedWidth(kDefaultWidth);
    m_progressBox->hide();
    for (int i = 0; i < count; ++i) {
        if (i == kProgressPane)
            strip->Layout()->addWidget(m_progressBox);
        auto* label = new QLabel(QString::fromStdString(LoadResString(ids[i])), panes);
        label->setIndent(2);
        label->setFixedWidth(kDefaultWidth);
        strip->Layout()->addWidget(label);
        m_panes.push_back(label);
    }
    if (count <= kProgressPane)
        strip->Layout()->addWidget(m_progressBox);
    addPermanentWidget(strip);
    // Permanent widgets sit at the bar's right end; a stretching filler after them keeps the
    // panes on the left.
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setFocusPolicy(Qt::NoFocus);  // the keys stay with the window: Escape cancels too
    m_cancel->setMaximumHeight(minimumHeight());
    m_cancel->hide();
    addPermanentWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &StatusBar::cancelClicked);
    m_filler = new QWidget(this);
    addPermanentWidget(m_filler, 1);
}

void StatusBar::ShowCancel(bool show)
{
    if (m_cancel)
        m_cancel->setVisible(show);
}

void StatusBar::SetPaneWidth(int index, int width)
{
    if (index >= 0 && index < GetCount())
        m_panes[index]->setFixedWidth(width);
}

void StatusBar::SetPaneText(int index, const QString& text)
{
    if (index >= 0 && index < GetCount())
        m_panes[index]->setText(text);
}

QString StatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index]->text() : QString();
}

QRect StatusBar::PaneRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return QRect();
    const QLabel* pane = m_panes[index];
    return QRect(pane->mapTo(this, QPoint(0, 0)), pane->size());
}

void StatusBar::BeginProgress(const QString& text, int low, int high)
{
    if (!m_progress)
        return;
    m_progressText->setText(text);
    // A screen reader hears the bar by what it measures.
    m_progress->setAccessibleName(text);
    m_progress->setRange(low, std::max(low, high));
    m_progress->setValue(low);
    if (kProgressPane < GetCount()) {
        m_progressBox->setFixedWidth(m_panes[kProgressPane]->minimumWidth());
        m_panes[kProgressPane]->hide();
    }
    m_progressBox->show();
}

void StatusBar::SetProgressPos(int pos)
{
    // Out of range, QProgressBar would keep its old value.
    if (m_progress)
        m_progress->setValue(std::clamp(pos, m_progress->minimum(), m_progress->maximum()));
}

void StatusBar::EndProgress()
{
    if (!m_progress)
        return;
    m_progressBox->hide();
    if (kProgressPane < GetCount())
        m_panes[kProgressPane]->show();
}
