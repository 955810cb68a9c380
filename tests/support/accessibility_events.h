// SPDX-License-Identifier: MIT
#pragma once
// The accessibility events a screen reader's bridge would be told of, for the window tests.
// On the offscreen platform nothing turns accessibility on, and Qt hands its update handler
// nothing while it is off; a bridge is told of every event all the same, so the test program
// carries one of its own (a static plugin) that reports to the recorder in scope.

#include <QAccessible>
#include <utility>
#include <vector>

class AccessibilityEvents {
public:
    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // The events of `type` about `object` since the recording began or was last cleared.
    int Count(const QObject* object, QAccessible::Event type) const;
    void Clear() { m_events.clear(); }

    void Record(const QObject* object, QAccessible::Event type)
    {
        m_events.emplace_back(object, type);
    }

private:
    std::vector<std::pair<const QObject*, QAccessible::Event>> m_events;
};
