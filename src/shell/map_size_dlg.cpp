// SPDX-License-Identifier: MIT
#include "shell/map_size_dlg.h"

#include "model/map_format.h"

namespace {

// The largest side the arrows reach, and how their step grows while one is held.
constexpr int kMaxSteppedSide = 9800;
const std::vector<NumberSpinBox::Acceleration> kAcceleration = {
    {0, 1}, {2, 2}, {3, 10}, {4, 100}, {5, 1000}};

}  // namespace

MapSizeDlg::MapSizeDlg(QWidget* parent)
    : NumberPairDlg(tr("Map Size"), tr("Width (X)"), tr("Height (Y)"), parent)
{
    for (NumberSpinBox* box : {WidthSpin(), HeightSpin()}) {
        box->SetStepRange(1, kMaxSteppedSide);
        box->SetAcceleration(kAcceleration);
        box->SetNumber(50);
    }
    WidthSpin()->selectAll();
}

void MapSizeDlg::accept()
{
    // The height is checked first.
    if (TakeSide(HeightSpin(), m_height) && TakeSide(WidthSpin(), m_width))
        Dialog::accept();
}

bool MapSizeDlg::TakeSide(NumberSpinBox* box, int& side)
{
    return Take(box, 1, kMaxMapSide,
                tr("Enter a whole number from %1 to %2.").arg(1).arg(kMaxMapSide),
                tr("Enter a whole number."), side);
}
