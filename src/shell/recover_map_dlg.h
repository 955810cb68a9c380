#pragma once
// "Recover Map": offered at start-up for each map whose editor ended without closing it. It
// names the map's file (or "Untitled"), its size and the time of its last change. "Recover"
// (the default) opens it, "Discard" removes it, "Later" (also Escape and the close box) keeps
// it for the next start. A damaged one, or one after a map was already recovered, cannot be
// recovered now, and the box says why.

#include "framework/dialog.h"
#include "model/map_recovery.h"

class QPushButton;

class CRecoverMapDlg : public CDialog {
    Q_OBJECT

public:
    // Recover and Discard accept the dialog; Later, Escape and the close box reject it.
    enum Answer { recover, discard, later };

    // `bCanRecover` false: a map has been recovered already, so this one must wait.
    CRecoverMapDlg(const CRecoverableMap& map, bool bCanRecover, QWidget* pParent = nullptr);

    // The text the box shows for a map.
    static QString Describe(const CRecoverableMap& map, bool bCanRecover);

    // The three answers, for tests to press; no Recover button when the map cannot be
    // recovered now.
    QPushButton* RecoverButton() const { return m_pRecover; }
    QPushButton* DiscardButton() const { return m_pDiscard; }
    QPushButton* LaterButton() const { return m_pLater; }
    // The answer given: later until Recover or Discard is pressed.
    Answer GetAnswer() const { return m_answer; }

private:
    QPushButton* m_pRecover;  // null when the map cannot be recovered now
    QPushButton* m_pDiscard;
    QPushButton* m_pLater;
    Answer m_answer = later;
};
