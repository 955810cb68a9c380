#pragma once
// Modal dialogs with data exchange: OK moves the controls' values into the dialog's members
// and checks them, and a value that fails its check keeps the dialog open.

#include <QDialog>
#include <QStyle>
#include <functional>

#include "platform/types.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class CDialog;

// One exchange between a dialog's controls and its members. Fail() ends a saving exchange.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    QWidget* m_pLastControl = nullptr;
};

// An int in a text edit: written as a decimal number; read back, anything else is refused.
void DDX_Text(CDataExchange* pDX, QLineEdit* pEdit, int& value);
// Refuses a value outside nMin .. nMax, naming the range.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax);

class CDialog : public QDialog {
    Q_OBJECT

public:
    explicit CDialog(QWidget* pParent = nullptr);

    // Dialog templates are laid out in dialog units: a quarter of the dialog font's average
    // character width across, an eighth of its height down.
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    void SetTemplateSize(int cx, int cy);
    void Place(QWidget* pControl, int x, int y, int cx, int cy) const;

    // Runs OnInitDialog, then the dialog; IDOK or IDCANCEL.
    int DoModal();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int nResult);
    // What the dialog ended with so far (IDCANCEL until it ends otherwise).
    int GetResult() const { return m_nResult; }

    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    // Tests run dialogs through a handler of their own instead of a modal loop: it gets the
    // initialised dialog and returns what DoModal returns.
    using ModalHandler = std::function<int(CDialog&)>;
    static ModalHandler SetModalHandler(ModalHandler handler);

protected:
    // The layout of a question: the style's icon of that kind beside the plain text, the
    // buttons below, the dialog as large as its contents. Returns the text's label.
    QLabel* LayOutQuestion(QStyle::StandardPixmap icon, const QString& text,
                           QDialogButtonBox* pButtons);

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    int m_nResult = 0;
};
