// SPDX-License-Identifier: MIT
#include "shell/map_tool_bar.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QToolButton>

#include "model/terrain.h"
#include "res/images.h"
#include "res/menu_table.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/toolbar_table.h"

namespace {
constexpr int kZoomSlot = 4;
constexpr int kElevationSlot = 20;

// A menu item's text as a tooltip shows it: the mnemonic marks and a trailing "..." gone.
QString PlainName(const QString& text)
{
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;  // "&&" stands for "&"; a single "&" marks the next letter
        name += text[i];
    }
    if (name.endsWith("..."))
        name.chop(3);
    return name;
}

// A button's tooltip: the command's name as the menu has it, with the first of its action's
// keys, the one the menu shows ("Water (W)"), so that both never disagree. The tooltip string
// when no menu item has it.
QString ButtonTip(unsigned id, const QAction& action, const std::string& tip)
{
    for (const MenuPopup& popup : MainMenu())
        for (const MenuItem& item : popup.items) {
            if (item.id != id || !item.text)
                continue;
            const QString name = PlainName(MenuText(item.text));
            if (action.shortcut().isEmpty())
                return name;
            return MapToolBar::tr("%1 (%2)").arg(
                name, action.shortcut().toString(QKeySequence::NativeText));
        }
    return QString::fromStdString(tip);
}

// The colour the map draws a terrain command's terrain in (at elevation 0); none for other
// commands.
QColor TerrainInk(unsigned id)
{
    if (id < ID_TERRAIN_CLEAR || id >= ID_TERRAIN_CLEAR + TERRAIN_COUNT)
        return {};
    COLORREF colour = 0;
    GetTerrainGlyph(ComposeCell(static_cast<int>(id - ID_TERRAIN_CLEAR), 0), colour);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Qt offers a toolbar's separators to screen readers as unnamed fillers; they are separators.
QAccessibleInterface* SeparatorInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("QToolBarSeparator") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    return nullptr;
}

}  // namespace

MapToolBar::MapToolBar(QWidget* parent) : QToolBar(parent)
{
    QAccessible::installFactory(SeparatorInterface);
}

bool MapToolBar::CreateEx(QWidget* parentWnd, const ActionOf& actionOf)
{
    setParent(parentWnd);
    setObjectName("toolbar");
    setWindowTitle(tr("Toolbar"));
    setIconSize(QSize(kToolbarImageWidth, kToolbarImageHeight));
    setMovable(true);
    setFloatable(true);
    setAllowedAreas(Qt::AllToolBarAreas);
    // The button Qt shows for the buttons that do not fit has neither text nor tooltip.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More Buttons"));
    if (!LoadToolBar(IDR_MAINFRAME, actionOf))
        return false;

    // The drop-down lists are twelve lines high.
    const int lines = 12;
    m_zoom = CreateCombo(kZoomSlot, ID_MAP_ZOOM, lines);
    for (int percent = 20; percent <= 180; percent += 20)
        m_zoom->addItem(tr("%1%", "a zoom level").arg(percent));
    m_zoom->setCurrentIndex(4);

    m_elevation = CreateCombo(kElevationSlot, ID_ELEVATION, lines);
    for (int level = 0; level <= 15; ++level)
        m_elevation->addItem(QString::number(level));
    m_elevation->setCurrentIndex(0);
    FitCombos();
    return true;
}

void MapToolBar::FitCombos()
{
    if (!m_zoom || !m_elevation)
        return;
    // Both combos are as wide as the zoom combo needs for its widest entry in its font and
    // style, so that a larger font or another style never clips "100%".
    const int width = m_zoom->sizeHint().width();
    m_zoom->setFixedWidth(width);
    m_elevation->setFixedWidth(width);
}

void MapToolBar::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitCombos();
}

bool MapToolBar::LoadToolBar(unsigned idResource, const ActionOf& actionOf)
{
    const std::vector<ToolbarSlot>& resource = ToolbarResource(idResource);
    if (resource.empty())
        return false;
    clear();
    m_slots.clear();
    for (const ToolbarSlot& slot : resource) {
        if (slot.id == 0) {
            m_slots.push_back({0, nullptr});
            addSeparator();
            continue;
        }
        const std::string tip = TooltipOf(slot.id);
        QAction* shared = actionOf ? actionOf(slot.id) : nullptr;
        QAction* action = shared;
        if (!shared || tip.empty()) {
            // A placeholder, or a command without a tooltip string (About), which shows none:
            // a button of its own, without text, that triggers the command's action.
            action = new QAction(this);
            action->setData(slot.id);
            if (shared)
                connect(action, &QAction::triggered, shared, &QAction::trigger);
        } else {
            action->setToolTip(ButtonTip(slot.id, *action, tip));
            // The menus show the text alone, as before.
            action->setIconVisibleInMenu(false);
        }
        action->setIcon(ToolbarIcon(slot.image, TerrainInk(slot.id)));
        addAction(action);
        // A button of its own has no text for a screen reader to say: it takes the name of the
        // command it stands for ("About corvane"), without mnemonic marks or "...".
        if (shared && action != shared)
            widgetForAction(action)->setAccessibleName(shared->iconText());
        m_slots.push_back({slot.id, action});
    }
    return true;
}

QRect MapToolBar::GetItemRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_slots.size()) || !m_slots[index].action)
        return {};
    QWidget* widget = widgetForAction(m_slots[index].action);
    return widget ? widget->geometry() : QRect();
}

QComboBox* MapToolBar::CreateCombo(int slot, unsigned id, int listHeight)
{
    m_slots[slot].id = id;
    auto* combo = new QComboBox(this);
    combo->setObjectName(id == ID_MAP_ZOOM ? "zoom" : "elevation");
    // The size hint follows the entries and the font, also after a change of either.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMaxVisibleItems(listHeight);
    combo->setToolTip(QString::fromStdString(TooltipOf(id)));
    // Qt on Linux names a combo by its value and describes it by the tooltip; elsewhere by this.
    combo->setAccessibleName(combo->toolTip());
    // The keyboard stays with the map; the combos are for the mouse and Tab.
    combo->setFocusPolicy(Qt::TabFocus);
    QAction* placeholder = m_slots[slot].action;
    const QPointer<QWidget> button = widgetForAction(placeholder);
    QAction* widgetAction = insertWidget(placeholder, combo);
    removeAction(placeholder);
    delete placeholder;
    // Qt hides the placeholder's button and only schedules its deletion, which for this bar
    // waited until the end: meanwhile screen readers listed a button without a name.
    delete button;
    m_slots[slot].action = widgetAction;
    return combo;
}
