// SPDX-License-Identifier: MIT
#include "shell/recover_map_dlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "doc/shown_text.h"
#include "platform/file_name.h"

// Asks what to do with one recoverable map and keeps the reply in m_answer. The buttons are made
// first, since whether Recover exists decides the default button and the focus; Describe then
// builds the text from the same map and flag. A click on Later rejects and leaves the answer as it
// was, while the other buttons store theirs and then accept.
RecoverMapDlg::RecoverMapDlg(const RecoverableMap& map, bool mayRecover, QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Recover Map"));
    const bool canRecover = mayRecover && !map.damaged;
    auto* buttons = new QDialogButtonBox(this);
    m_recover =
        canRecover ? buttons->addButton(tr("&Recover"), QDialogButtonBox::AcceptRole) : nullptr;
    m_discard = buttons->addButton(tr("&Discard"), QDialogButtonBox::DestructiveRole);
    m_later = buttons->addButton(tr("&Later"), QDialogButtonBox::RejectRole);
    // Nothing is lost by the default: Later when Recover is not on offer.
    (m_recover ? m_recover : m_later)->setDefault(true);
    // Later, Escape and the close box all reject: the map waits for the next start.
    connect(buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
        if (button == m_later)
            return reject();
        // Without a Recover button m_recover is null, which no clicked button equals, so discard
        // is the only answer that can be stored here.
        m_answer = button == m_recover ? recover : discard;
        accept();
    });

    const auto icon = map.damaged ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxQuestion;
    QLabel* text = LayOutQuestion(icon, Describe(map, mayRecover), buttons);
    // A long file name wraps rather than widening the box past the screen.
    text->setWordWrap(true);
    text->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    (m_recover ? m_recover : m_later)->setFocus();
}

QString RecoverMapDlg::Describe(const RecoverableMap& map, bool mayRecover)
{
    // An empty path stands for a map that has no file name yet.
    const QString file =
        map.mapPath.empty()
            ? tr("Untitled")
            : QDir::toNativeSeparators(QString::fromStdU16String(FileNameToText(map.mapPath)));
    // The stored time is in seconds since the epoch and is shown in local time.
    const QDateTime changed = QDateTime::fromSecsSinceEpoch(map.changed);
    QString text = tr("A map was not saved when its editor ended.\n\n"
                      "Map: %1\nSize: %2 x %3\nLast changed: %4")
                       .arg(file)
                       .arg(map.width)
                       .arg(map.height)
                       .arg(changed.toString("yyyy-MM-dd hh:mm:ss"));
    // Damage is reported first: waiting for the next start would not help a damaged map, so that
    // advice is left out.
    if (map.damaged)
        text += tr("\n\nIt cannot be recovered: %1").arg(ShownText(map.problem));
    else if (!mayRecover)
        text +=
            tr("\n\nAnother map has been recovered already. Choose Later to recover this "
               "one at the next start.");
    return text;
}
