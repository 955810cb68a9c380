#pragma once
// Shows the wait cursor for its lifetime, also when the scope is left by an exception. It is
// the busy pointer (an arrow with the wait sign): long work runs on a worker thread, and the
// window, its Cancel button among it, goes on answering.

#include <QApplication>
#include <QCursor>
#include <vector>

class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Takes every override cursor down for its lifetime and puts them back afterwards: a message
// box shown in the middle of long work gets the ordinary pointer, not the wait cursor.
class CWaitCursorPause {
public:
    CWaitCursorPause()
    {
        while (const QCursor* cursor = QApplication::overrideCursor()) {
            m_cursors.push_back(*cursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~CWaitCursorPause()
    {
        for (auto it = m_cursors.rbegin(); it != m_cursors.rend(); ++it)
            QApplication::setOverrideCursor(*it);
    }
    CWaitCursorPause(const CWaitCursorPause&) = delete;
    CWaitCursorPause& operator=(const CWaitCursorPause&) = delete;

private:
    std::vector<QCursor> m_cursors;  // innermost first
};
