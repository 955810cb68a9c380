// SPDX-License-Identifier: MIT
#include "shell/export_image_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/map_format.h"

// Offers two areas fixed at construction, the full map and a copy of the visible part, through an
// exclusive pair of radio buttons and a spin box for the scale. Chosen() combines the checked area
// with that scale, and both the size label and accept() go through it, so the size shown belongs
// to the area OK stores.
ExportImageDlg::ExportImageDlg(int mapWidth, int mapHeight, const MapImageArea& visible,
                                 QWidget* parent)
    : Dialog(parent), m_visible(visible)
{
    setWindowTitle(tr("Export Image"));
    m_whole.width = mapWidth;
    m_whole.height = mapHeight;

    m_wholeButton = new QRadioButton(tr("&Whole map, %1 x %2 hexes").arg(mapWidth).arg(mapHeight), this);
    m_visibleButton = new QRadioButton(tr("The &visible part, %1 x %2 hexes from %3, %4")
                                      .arg(visible.width)
                                      .arg(visible.height)
                                      .arg(visible.x)
                                      .arg(visible.y),
                                  this);
    auto* choice = new QButtonGroup(this);
    choice->addButton(m_wholeButton);
    choice->addButton(m_visibleButton);
    m_wholeButton->setChecked(true);

    m_spinHexesPerPixel = new QSpinBox(this);
    m_spinHexesPerPixel->setRange(1, kMaxMapSide);
    m_spinHexesPerPixel->setValue(1);
    m_pictureSize = new QLabel(this);

    QDialogButtonBox* buttons = NewOkCancel(m_ok, m_cancel);

    // One button's signal is enough: the group is exclusive, so choosing either button toggles
    // this one.
    connect(m_wholeButton, &QRadioButton::toggled, this, &ExportImageDlg::ShowPictureSize);
    connect(m_spinHexesPerPixel, &QSpinBox::valueChanged, this,
            &ExportImageDlg::ShowPictureSize);
    // The starting values were set before the connections, so without this call the label would
    // stay empty.
    ShowPictureSize();

    auto* fields = new QFormLayout;
    fields->addRow(tr("&Hexes per pixel:"), m_spinHexesPerPixel);
    fields->addRow(tr("Picture:"), m_pictureSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wholeButton);
    layout->addWidget(m_visibleButton);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_spinHexesPerPixel->setFocus();
}

MapImageArea ExportImageDlg::Chosen() const
{
    MapImageArea area = m_wholeButton->isChecked() ? m_whole : m_visible;
    // Replaces whatever scale the copied area carried; m_whole and m_visible stay unchanged.
    area.hexesPerPixel = m_spinHexesPerPixel->value();
    return area;
}

void ExportImageDlg::ShowPictureSize()
{
    const MapImageArea area = Chosen();
    m_pictureSize->setText(tr("%1 x %2 pixels").arg(area.PixelWidth()).arg(area.PixelHeight()));
}

void ExportImageDlg::accept()
{
    // Stored before the dialog ends, so a handler of its acceptance finds Area() filled.
    m_area = Chosen();
    Dialog::accept();
}
