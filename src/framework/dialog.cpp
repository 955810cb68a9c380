#include "framework/dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <climits>

#include "framework/message_box.h"

namespace {

CDialog::ModalHandler g_modalHandler;

// Thrown by CDataExchange::Fail after the user was told what is wrong.
struct CExchangeFailed {};

}  // namespace

void CDataExchange::Fail()
{
    if (m_pLastControl) {
        m_pLastControl->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl))
            edit->selectAll();
    }
    throw CExchangeFailed{};
}

void DDX_Text(CDataExchange* pDX, QLineEdit* pEdit, int& value)
{
    pDX->m_pLastControl = pEdit;
    if (!pDX->m_bSaveAndValidate) {
        pEdit->setText(QString::number(value));
        return;
    }
    bool ok = false;
    const long long number = pEdit->text().trimmed().toLongLong(&ok);
    if (!ok) {
        MessageBox(pDX->m_pDlgWnd, "Enter a whole number.", pDX->m_pDlgWnd->windowTitle(),
                   MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    // Too large for an int is still a number, refused by the range check that follows.
    value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax)
{
    if (!pDX->m_bSaveAndValidate || (value >= nMin && value <= nMax))
        return;
    MessageBox(pDX->m_pDlgWnd,
               QString("Enter a whole number from %1 to %2.").arg(nMin).arg(nMax),
               pDX->m_pDlgWnd->windowTitle(), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

CDialog::CDialog(QWidget* pParent) : QDialog(pParent) {}

QRect CDialog::MapDialogRect(int x, int y, int cx, int cy) const
{
    const QFontMetrics fm(font());
    const int baseX = fm.averageCharWidth();
    const int baseY = fm.height();
    return QRect(x * baseX / 4, y * baseY / 8, cx * baseX / 4, cy * baseY / 8);
}

void CDialog::SetTemplateSize(int cx, int cy)
{
    setFixedSize(MapDialogRect(0, 0, cx, cy).size());
}

void CDialog::Place(QWidget* pControl, int x, int y, int cx, int cy) const
{
    pControl->setGeometry(MapDialogRect(x, y, cx, cy));
}

int CDialog::DoModal()
{
    m_nResult = IDCANCEL;
    OnInitDialog();
    if (g_modalHandler)
        return g_modalHandler(*this);
    exec();
    return m_nResult;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    m_nResult = nResult;
    done(nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

CDialog::ModalHandler CDialog::SetModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(g_modalHandler);
    g_modalHandler = std::move(handler);
    return previous;
}

QLabel* CDialog::LayOutQuestion(QStyle::StandardPixmap icon, const QString& text,
                                QDialogButtonBox* pButtons)
{
    auto* picture = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(side));
    picture->setAlignment(Qt::AlignTop);
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);

    auto* message = new QHBoxLayout;
    message->addWidget(picture);
    message->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    message->addWidget(label, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addWidget(pButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return label;
}
