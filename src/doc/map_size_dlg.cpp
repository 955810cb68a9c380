/*
 * Builds the dialog that asks for a map's width and height, and checks both numbers. The
 * constructor creates and places the widgets and ties each spin button to its edit; OnInitDialog
 * then gives the spins their range, starting value and acceleration. DoDataExchange ties the edits
 * to m_nWidth and m_nHeight, where the caller finds the result.
 */
#include "doc/map_size_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "model/map_format.h"
#include "res/resource.h"

namespace {

// The validator takes digits or nothing, so a minus sign cannot be typed, but an empty or
// oversized entry is left to the checks in DoDataExchange.
QLineEdit* NumberEdit(QWidget* parent, UINT id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

}  // namespace

CMapSizeDlg::CMapSizeDlg(QWidget* pParent) : CDialog(pParent)
{
    setWindowTitle("Map Size");
    SetTemplateSize(186, 95);
    m_pOK = new QPushButton("OK", this);
    m_pOK->setDefault(true);
    m_pCancel = new QPushButton("Cancel", this);
    auto* widthLabel = new QLabel("Width (X)", this);
    m_pWidthEdit = NumberEdit(this, IDC_MAP_WIDTH);
    m_spinWidth = new CSpinButtonCtrl(this);
    auto* heightLabel = new QLabel("Height (Y)", this);
    m_pHeightEdit = NumberEdit(this, IDC_MAP_HEIGHT);
    m_spinHeight = new CSpinButtonCtrl(this);

    Place(m_pOK, 129, 7, 50, 14);
    Place(m_pCancel, 129, 24, 50, 14);
    Place(widthLabel, 15, 10, 30, 8);
    Place(m_pWidthEdit, 15, 20, 70, 15);
    Place(m_spinWidth, 85, 20, 15, 15);
    Place(heightLabel, 15, 40, 32, 8);
    Place(m_pHeightEdit, 15, 50, 70, 15);
    Place(m_spinHeight, 85, 50, 10, 15);
    // The labels are measured in the template's units, which may be narrow for this font.
    for (QLabel* label : {widthLabel, heightLabel})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    m_spinWidth->SetBuddy(m_pWidthEdit);
    m_spinHeight->SetBuddy(m_pHeightEdit);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Qt's default tab order follows creation, which would put OK and Cancel ahead of the edits.
    setTabOrder(m_pWidthEdit, m_pHeightEdit);
    setTabOrder(m_pHeightEdit, m_pOK);
    setTabOrder(m_pOK, m_pCancel);
}

BOOL CMapSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Pairs of seconds held and step: after 3 seconds an arrow moves by 10, after 5 by 1000.
    const std::vector<UDACCEL> accel = {{0, 1}, {2, 2}, {3, 10}, {4, 100}, {5, 1000}};
    for (CSpinButtonCtrl* spin : {m_spinWidth, m_spinHeight}) {
        spin->SetRange32(1, 9800);
        spin->SetPos32(50);
        spin->SetAccel(accel);
    }
    m_pWidthEdit->setFocus();
    m_pWidthEdit->selectAll();
    return TRUE;
}

void CMapSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    // The height is checked first.
    DDX_Text(pDX, m_pHeightEdit, m_nHeight);
    // The upper limit is kMaxMapSide, not the 9800 at which the arrows stop.
    DDV_MinMaxInt(pDX, m_nHeight, 1, kMaxMapSide);
    DDX_Text(pDX, m_pWidthEdit, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 1, kMaxMapSide);
}
