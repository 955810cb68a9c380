// SPDX-License-Identifier: MIT
// A use of Qt 6.4 API that the check must find (tests/minimums/CMakeLists.txt).
#include <QFormLayout>

void HideSecondRow(QFormLayout* form)
{
    form->setRowVisible(1, false);
}
