// SPDX-License-Identifier: MIT
#pragma once
// "Recover Map": offered at start-up for each map whose editor ended without closing it. It
// names the map's file (or "Untitled"), its size and the time of its last change. "Recover"
// (the default) opens it, "Discard" removes it, "Later" (also Escape and the close box) keeps
// it for the next start. A damaged one, or one after a map was already recovered, cannot be
// recovered now, and the box says why.

#include "ui/dialog.h"
#include "model/map_recovery.h"

class QPushButton;

class RecoverMapDlg : public Dialog {
    Q_OBJECT

public:
    // Recover and Discard accept the dialog; Later, Escape and the close box reject it.
    enum Answer { recover, discard, later };

    // `mayRecover` false: a map has been recovered already, so this one must wait.
    RecoverMapDlg(const RecoverableMap& map, bool mayRecover, QWidget* parent = nullptr);

    // The text the box shows for a map.
    static QString Describe(const RecoverableMap& map, bool mayRecover);

    // The three answers, for tests to press; no Recover button when the map cannot be
    // recovered now.
    QPushButton* RecoverButton() const { return m_recover; }
    QPushButton* DiscardButton() const { return m_discard; }
    QPushButton* LaterButton() const { return m_later; }
    // The answer given: later until Recover or Discard is pressed.
    Answer GetAnswer() const { return m_answer; }

private:
    QPushButton* m_recover;  // null when the map cannot be recovered now
    QPushButton* m_discard;
    QPushButton* m_later;
    Answer m_answer = later;
};
