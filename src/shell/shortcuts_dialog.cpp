#include "shell/shortcuts_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "res/resource.h"

namespace {

QString KeysText(const QList<QKeySequence>& keys)
{
    QStringList texts;
    for (const QKeySequence& key : keys)
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(", ");
}

// A menu text as it reads: no mnemonic marks ("&&" is a plain '&') and nothing after a tab.
QString PlainText(const QString& menuText)
{
    QString text = menuText.section('\t', 0, 0);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

bool IsRecentFile(const QAction* action)
{
    const unsigned id = action->data().toUInt();
    return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE5;
}

}  // namespace

const std::vector<MapKey>& MapKeys()
{
    static const std::vector<MapKey> keys = {
        {QT_TRANSLATE_NOOP("CShortcutsDlg", "Move the cursor"),
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down},
         MapKeyEffect::moveCursor},
        {QT_TRANSLATE_NOOP("CShortcutsDlg", "Page through the map"),
         {Qt::CTRL | Qt::Key_Left, Qt::CTRL | Qt::Key_Right, Qt::CTRL | Qt::Key_Up,
          Qt::CTRL | Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown},
         MapKeyEffect::page},
        {QT_TRANSLATE_NOOP("CShortcutsDlg", "First and last column of the row"),
         {Qt::Key_Home, Qt::Key_End},
         MapKeyEffect::rowEnd},
        {QT_TRANSLATE_NOOP("CShortcutsDlg", "First and last hex of the map"),
         {Qt::CTRL | Qt::Key_Home, Qt::CTRL | Qt::Key_End},
         MapKeyEffect::mapCorner},
        {QT_TRANSLATE_NOOP("CShortcutsDlg", "Paint while held, as the pen"),
         {Qt::Key_Insert},
         MapKeyEffect::pen},
        {QT_TRANSLATE_NOOP("CShortcutsDlg",
                           "Drop the line or rectangle being dragged; stop long work"),
         {Qt::Key_Escape},
         MapKeyEffect::escape},
    };
    return keys;
}

std::vector<ShortcutRow> ShortcutRows(const QMainWindow& window)
{
    std::vector<ShortcutRow> rows;
    for (const QAction* top : window.menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (const QAction* action : top->menu()->actions())
            if (!action->isSeparator() && action->isVisible() && !IsRecentFile(action))
                rows.push_back({PlainText(action->text()), KeysText(action->shortcuts())});
    }
    for (const MapKey& key : MapKeys())
        rows.push_back({CShortcutsDlg::tr(key.what), KeysText(key.keys)});
    return rows;
}

CShortcutsDlg::CShortcutsDlg(const std::vector<ShortcutRow>& rows, QWidget* pParent)
    : CDialog(pParent)
{
    setWindowTitle(tr("Keyboard Shortcuts"));
    m_pFilter = new QLineEdit(this);
    m_pFilter->setPlaceholderText(tr("Filter by command or key"));
    m_pFilter->setClearButtonEnabled(true);
    // The hint shown in the empty box is its description; the box and its clear button need
    // names of their own.
    m_pFilter->setAccessibleName(tr("Filter"));
    for (QToolButton* clear : m_pFilter->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear Filter"));
    m_pList = new QTreeWidget(this);
    m_pList->setAccessibleName(tr("Commands and Keys"));
    m_pList->setHeaderLabels({tr("Command"), tr("Keys")});
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSelectionMode(QAbstractItemView::NoSelection);
    m_pList->setFocusPolicy(Qt::NoFocus);
    for (const ShortcutRow& row : rows)
        new QTreeWidgetItem(m_pList, {row.command, row.keys});
    m_pList->resizeColumnToContents(0);
    m_pList->resizeColumnToContents(1);
    connect(m_pFilter, &QLineEdit::textChanged, this, &CShortcutsDlg::ApplyFilter);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &CShortcutsDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pList);
    layout->addWidget(buttons);
    // Room for a good part of the list at whatever font, and for its longest lines, within
    // the screen.
    const QSize room = MapDialogRect(0, 0, 320, 280).size();
    const int lines = m_pList->header()->length() + 2 * m_pList->frameWidth() +
                      m_pList->verticalScrollBar()->sizeHint().width() +
                      layout->contentsMargins().left() + layout->contentsMargins().right();
    QSize size(std::max(lines, room.width()), room.height());
    if (const QScreen* screen = pParent ? pParent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    m_pFilter->setFocus();
}

QStringList CShortcutsDlg::ShownRows() const
{
    QStringList shown;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = m_pList->topLevelItem(i); !item->isHidden())
            shown << item->text(0) + ": " + item->text(1);
    return shown;
}

void CShortcutsDlg::ApplyFilter(const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const bool match = item->text(0).contains(wanted, Qt::CaseInsensitive) ||
                           item->text(1).contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
    }
}
