#include "shell/export_image_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/map_format.h"

CExportImageDlg::CExportImageDlg(int mapWidth, int mapHeight, const MapImageArea& visible,
                                 QWidget* pParent)
    : CDialog(pParent), m_visible(visible)
{
    setWindowTitle(tr("Export Image"));
    m_whole.width = mapWidth;
    m_whole.height = mapHeight;

    m_pWhole = new QRadioButton(tr("&Whole map, %1 x %2 hexes").arg(mapWidth).arg(mapHeight), this);
    m_pVisible = new QRadioButton(tr("The &visible part, %1 x %2 hexes from %3, %4")
                                      .arg(visible.width)
                                      .arg(visible.height)
                                      .arg(visible.x)
                                      .arg(visible.y),
                                  this);
    auto* choice = new QButtonGroup(this);
    choice->addButton(m_pWhole);
    choice->addButton(m_pVisible);
    m_pWhole->setChecked(true);

    m_spinHexesPerPixel = new QSpinBox(this);
    m_spinHexesPerPixel->setRange(1, kMaxMapSide);
    m_spinHexesPerPixel->setValue(1);
    m_pPictureSize = new QLabel(this);

    QDialogButtonBox* buttons = NewOkCancel(m_pOK, m_pCancel);

    connect(m_pWhole, &QRadioButton::toggled, this, &CExportImageDlg::ShowPictureSize);
    connect(m_spinHexesPerPixel, &QSpinBox::valueChanged, this,
            &CExportImageDlg::ShowPictureSize);
    ShowPictureSize();

    auto* fields = new QFormLayout;
    fields->addRow(tr("&Hexes per pixel:"), m_spinHexesPerPixel);
    fields->addRow(tr("Picture:"), m_pPictureSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pWhole);
    layout->addWidget(m_pVisible);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_spinHexesPerPixel->setFocus();
}

MapImageArea CExportImageDlg::Chosen() const
{
    MapImageArea area = m_pWhole->isChecked() ? m_whole : m_visible;
    area.hexesPerPixel = m_spinHexesPerPixel->value();
    return area;
}

void CExportImageDlg::ShowPictureSize()
{
    const MapImageArea area = Chosen();
    m_pPictureSize->setText(tr("%1 x %2 pixels").arg(area.PixelWidth()).arg(area.PixelHeight()));
}

void CExportImageDlg::accept()
{
    m_area = Chosen();
    CDialog::accept();
}
