// SPDX-License-Identifier: MIT
#include "shell/replace_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "res/menu_table.h"

namespace {

// A box of `first` and then the thirteen terrains by their menu names, each carrying its code
// (-1 for `first`).
QComboBox* NewTerrainBox(QWidget* parent, const QString& first)
{
    auto* box = new QComboBox(parent);
    // Match and Change read this item data, not the index, which is one higher than the code:
    // entry 1 carries code 0.
    box->addItem(first, -1);
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        box->addItem(MenuText(TerrainMenuName(code)), code);
    return box;
}

// The number to raise or lower by uses this box too, so it has the same limits of 0 and 15 as a
// level.
QSpinBox* NewLevelBox(QWidget* parent, int value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, 15);
    box->setValue(value);
    return box;
}

}  // namespace

// The signals are connected after the fields have their first values, so setting those runs no
// handler. FollowChoices and SetState then bring the enabled states into line, and Find and
// Replace All stay grey until SetState reports a map.
ReplaceDlg::ReplaceDlg(QWidget* parent) : Dialog(parent)
{
    setWindowTitle(tr("Replace"));

    m_findTerrain = NewTerrainBox(this, tr("Any terrain"));
    m_findElevation = new QComboBox(this);
    // Match switches on the index, so this order must stay that of FindElevationEntry.
    m_findElevation->addItems({tr("Any level"), tr("One level"), tr("Levels from .. to")});
    m_findLow = NewLevelBox(this, 0);
    m_findHigh = NewLevelBox(this, 15);
    auto* findGroup = new QGroupBox(tr("Find"), this);
    auto* findFields = new QFormLayout(findGroup);
    findFields->addRow(tr("&Terrain:"), m_findTerrain);
    findFields->addRow(tr("&Elevation:"), m_findElevation);
    findFields->addRow(tr("&Level:"), m_findLow);
    findFields->addRow(tr("&Up to level:"), m_findHigh);

    m_toTerrain = NewTerrainBox(this, tr("Keep the terrain"));
    m_toElevation = new QComboBox(this);
    // Change switches on the index, so this order must stay that of ToElevationEntry.
    m_toElevation->addItems(
        {tr("Keep the level"), tr("Set the level to"), tr("Raise by"), tr("Lower by")});
    m_toValue = NewLevelBox(this, 1);
    auto* toGroup = new QGroupBox(tr("Replace with"), this);
    auto* toFields = new QFormLayout(toGroup);
    toFields->addRow(tr("Te&rrain:"), m_toTerrain);
    toFields->addRow(tr("Ele&vation:"), m_toElevation);
    toFields->addRow(tr("Nu&mber:"), m_toValue);

    m_inSelection = new QRadioButton(tr("In the &selection"), this);
    m_wholeMap = new QRadioButton(tr("On the &whole map"), this);
    m_wholeMap->setChecked(true);
    auto* whereGroup = new QGroupBox(tr("Where"), this);
    auto* whereLayout = new QVBoxLayout(whereGroup);
    // The layout makes both radio buttons children of the group box, and as siblings they exclude
    // each other.
    whereLayout->addWidget(m_inSelection);
    whereLayout->addWidget(m_wholeMap);

    m_found = new QLabel(this);
    m_found->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(this);
    // A button with the action role neither accepts nor rejects, so the dialog stays open after
    // Find.
    m_find = buttons->addButton(tr("&Find"), QDialogButtonBox::ActionRole);
    m_replace = buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole);
    m_close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    // Enter finds, which changes no hex.
    m_find->setDefault(true);
    connect(m_find, &QPushButton::clicked, this, &ReplaceDlg::findRequested);
    connect(m_replace, &QPushButton::clicked, this, [this] {
        // Emitted before accept(), so a directly connected slot runs while the dialog is still
        // open.
        emit replaceRequested();
        accept();
    });
    // Close takes the same way as Escape, through the overridden reject(), so both can stop
    // running work.
    connect(buttons, &QDialogButtonBox::rejected, this, &ReplaceDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findGroup);
    layout->addWidget(toGroup);
    layout->addWidget(whereGroup);
    layout->addWidget(m_found);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A found count no longer says anything once the search changes.
    const auto changed = [this] {
        FollowChoices();
        ShowFound(-1);
    };
    for (QComboBox* box : {m_findTerrain, m_findElevation})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    // What the hexes become has no bearing on which are found, so the count shown stays.
    connect(m_toElevation, &QComboBox::currentIndexChanged, this, &ReplaceDlg::FollowChoices);
    for (QSpinBox* box : {m_findLow, m_findHigh})
        connect(box, &QSpinBox::valueChanged, this, changed);
    // One button is enough to watch, as the other changes with it.
    connect(m_inSelection, &QRadioButton::toggled, this, changed);
    FollowChoices();
    SetState(false, false, false);
    m_findTerrain->setFocus();
}

// The terrain is -1 for any. For any level the bounds keep the defaults of CellMatch; one level
// sets both bounds to the same number; a range typed as 9 to 4 gives low 4 and high 9.
CellMatch ReplaceDlg::Match() const
{
    CellMatch match;
    match.terrain = m_findTerrain->currentData().toInt();
    const int low = m_findLow->value();
    switch (m_findElevation->currentIndex()) {
    case oneLevel:
        match.low = match.high = low;
        break;
    case levelRange:
        // Either way round.
        match.low = std::min(low, m_findHigh->value());
        match.high = std::max(low, m_findHigh->value());
        break;
    default:
        break;
    }
    return match;
}

// Raising and lowering are both a shift that differs in sign: "Lower by" 3 gives the value -3.
// Keeping the level leaves the elevation fields at the defaults of CellChange, and a terrain of -1
// keeps the terrain.
CellChange ReplaceDlg::Change() const
{
    CellChange change;
    change.terrain = m_toTerrain->currentData().toInt();
    const int value = m_toValue->value();
    switch (m_toElevation->currentIndex()) {
    case setLevel:
        change.elevation = CellChange::set;
        change.value = value;
        break;
    case raiseLevel:
        change.elevation = CellChange::shift;
        change.value = value;
        break;
    case lowerLevel:
        change.elevation = CellChange::shift;
        change.value = -value;
        break;
    default:
        break;
    }
    return change;
}

bool ReplaceDlg::InSelection() const
{
    // SetState disables the button while work runs, so this is then false even if the button is
    // checked. Read the choice before setting the busy state.
    return m_inSelection->isChecked() && m_inSelection->isEnabled();
}

void ReplaceDlg::SetState(bool hasMap, bool hasSelection, bool busy)
{
    m_hasSelection = hasSelection;
    m_busy = busy;
    // If the selection was the choice, this switch also clears the found count through the toggled
    // signal, so a new count has to be shown after this call.
    if (!hasSelection)
        m_wholeMap->setChecked(true);
    m_inSelection->setEnabled(hasSelection && !busy);
    m_wholeMap->setEnabled(!busy);
    m_find->setEnabled(hasMap && !busy);
    m_replace->setEnabled(hasMap && !busy);
    // This button is left enabled during work, since it is then the one that stops it.
    m_close->setText(busy ? tr("Stop") : tr("Close"));
}

void ReplaceDlg::ShowFound(long long hexes)
{
    // Zero is a result and is shown; a negative number empties the line.
    m_found->setText(hexes < 0 ? QString()
                               : tr("Hexes found and selected: %1").arg(QLocale().toString(hexes)));
}

void ReplaceDlg::showEvent(QShowEvent* event)
{
    // Opened over a selection, it works there; a selection its own Find makes later does not
    // narrow the next search.
    m_inSelection->setChecked(m_hasSelection);
    // In an exclusive pair, unchecking the checked button does nothing. The call above therefore
    // does the work when there is a selection, and this one when there is none.
    m_wholeMap->setChecked(!m_hasSelection);
    Dialog::showEvent(event);
}

void ReplaceDlg::reject()
{
    // The dialog stays open after asking for the stop; it can be closed once SetState has reported
    // that the work is over.
    if (m_busy) {
        emit stopRequested();
        return;
    }
    Dialog::reject();
}

// One level uses just the lower box, a range uses both, and any level uses neither.
void ReplaceDlg::FollowChoices()
{
    const int find = m_findElevation->currentIndex();
    m_findLow->setEnabled(find != anyLevel);
    m_findHigh->setEnabled(find == levelRange);
    m_toValue->setEnabled(m_toElevation->currentIndex() != keepLevel);
}
