// SPDX-License-Identifier: MIT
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

// Gathers the window's menu commands and the map view's own keys as rows of plain text and shows
// them in a list that a filter narrows. ShortcutRows walks the menus, cleans the texts, joins the
// keys of each command and then appends the MapKeys table. The dialog copies the rows into list
// items when it is built, so keys that change later do not show in it. Filtering hides items and
// removes none, so a shorter filter can bring them back.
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
    // A mark is skipped and the character after it is taken as it is: "Save &As" gives "Save As",
    // and "Cut && Paste" gives "Cut & Paste". A mark at the very end has nothing to skip to and is
    // kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// The range test needs the five ids to be consecutive numbers.
bool IsRecentFile(const QAction* action)
{
    const unsigned id = action->data().toUInt();
    return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE5;
}

}  // namespace

// The table is built at the first call and shared from then on. Its texts stay in English and are
// translated when the rows are made, so the context named here must match the one of
// ShortcutsDlg::tr. An entry added here appears in the dialog without further work.
const std::vector<MapKey>& MapKeys()
{
    static const std::vector<MapKey> keys = {
        {QT_TRANSLATE_NOOP("ShortcutsDlg", "Move the cursor, or a floating block"),
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down},
         MapKeyEffect::moveCursor},
        {QT_TRANSLATE_NOOP("ShortcutsDlg", "Page through the map"),
         {Qt::CTRL | Qt::Key_Left, Qt::CTRL | Qt::Key_Right, Qt::CTRL | Qt::Key_Up,
          Qt::CTRL | Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown},
         MapKeyEffect::page},
        {QT_TRANSLATE_NOOP("ShortcutsDlg", "First and last column of the row"),
         {Qt::Key_Home, Qt::Key_End},
         MapKeyEffect::rowEnd},
        {QT_TRANSLATE_NOOP("ShortcutsDlg", "First and last hex of the map"),
         {Qt::CTRL | Qt::Key_Home, Qt::CTRL | Qt::Key_End},
         MapKeyEffect::mapCorner},
        {QT_TRANSLATE_NOOP("ShortcutsDlg", "Paint while held, as the pen"),
         {Qt::Key_Insert},
         MapKeyEffect::pen},
        {QT_TRANSLATE_NOOP("ShortcutsDlg", "Drop the line, rectangle or selection being "
                                           "dragged, or a floating block; stop long work; else "
                                           "select nothing"),
         {Qt::Key_Escape},
         MapKeyEffect::escape},
        {QT_TRANSLATE_NOOP("ShortcutsDlg", "Set a floating block down (with Ctrl, a moved "
                                           "block leaves its original)"),
         {Qt::Key_Return, Qt::Key_Enter},
         MapKeyEffect::place},
    };
    return keys;
}

// Commands without a shortcut are listed too, with an empty key text. Separators, hidden actions
// and recent files are left out, as is a menu bar entry that opens no menu.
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
        rows.push_back({ShortcutsDlg::tr(key.what), KeysText(key.keys)});
    return rows;
}

ShortcutsDlg::ShortcutsDlg(const std::vector<ShortcutRow>& rows, QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Keyboard Shortcuts"));
    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(tr("Filter by command or key"));
    m_filter->setClearButtonEnabled(true);
    // The hint shown in the empty box is its description; the box and its clear button need
    // names of their own.
    m_filter->setAccessibleName(tr("Filter"));
    // The clear button exists as a child once it has been enabled above, so this search has to
    // come after that.
    for (QToolButton* clear : m_filter->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear Filter"));
    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(tr("Commands and Keys"));
    m_list->setHeaderLabels({tr("Command"), tr("Keys")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The list takes no focus, so Tab passes over it and typing stays with the filter.
    m_list->setFocusPolicy(Qt::NoFocus);
    // Each item belongs to the list it is created in, which deletes it.
    for (const ShortcutRow& row : rows)
        new QTreeWidgetItem(m_list, {row.command, row.keys});
    // The columns are fitted after the rows are in, because the header's length is used for the
    // dialog's width below.
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    connect(m_filter, &QLineEdit::textChanged, this, &ShortcutsDlg::ApplyFilter);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    // Otherwise Enter in the filter would press Close.
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &ShortcutsDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // Room for a good part of the list at whatever font, and for its longest lines, within
    // the screen.
    const QSize room = MapDialogRect(0, 0, 320, 280).size();
    // The width that shows both columns without sideways scrolling: a header of 400, a frame of 1,
    // a scroll bar of 14 and margins of 9 on each side come to 434.
    const int lines = m_list->header()->length() + 2 * m_list->frameWidth() +
                      m_list->verticalScrollBar()->sizeHint().width() +
                      layout->contentsMargins().left() + layout->contentsMargins().right();
    QSize size(std::max(lines, room.width()), room.height());
    // The screen is the parent's if there is one, else the primary one, which can be null. The
    // size is held to nine tenths of its free area: 1000 pixels of height allow 900.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    m_filter->setFocus();
}

// Reads the hidden flags that ApplyFilter sets, so the result follows the filter at once.
QStringList ShortcutsDlg::ShownRows() const
{
    QStringList shown;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = m_list->topLevelItem(i); !item->isHidden())
            shown << item->text(0) + ": " + item->text(1);
    return shown;
}

void ShortcutsDlg::ApplyFilter(const QString& text)
{
    // Spaces around the text are ignored, and the rest is sought as one piece in the command or
    // the keys. An empty text is contained in any string, so clearing the filter shows all rows
    // again.
    const QString wanted = text.trimmed();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const bool match = item->text(0).contains(wanted, Qt::CaseInsensitive) ||
                           item->text(1).contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
    }
}
