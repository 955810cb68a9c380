// SPDX-License-Identifier: MIT
// Marks this file's plugin as one linked into the program, for Q_IMPORT_PLUGIN below.
#define QT_STATICPLUGIN

#include "support/accessibility_events.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

#include <algorithm>

namespace {

AccessibilityEvents* g_recorder = nullptr;
class RecordingBridge;
// Qt keeps the bridges it is given for the program's life and never deletes them.
RecordingBridge* g_bridge = nullptr;

class RecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        if (g_recorder)
            g_recorder->Record(event->object(), event->type());
    }
};

}  // namespace

class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "accessibility_bridge.json")

public:
    QAccessibleBridge* create(const QString&) override
    {
        if (!g_bridge)
            g_bridge = new RecordingBridge;
        return g_bridge;
    }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

AccessibilityEvents::AccessibilityEvents()
{
    g_recorder = this;
}

AccessibilityEvents::~AccessibilityEvents()
{
    g_recorder = nullptr;
}

int AccessibilityEvents::Count(const QObject* object, QAccessible::Event type) const
{
    return static_cast<int>(
        std::count(m_events.begin(), m_events.end(),
                   std::pair<const QObject*, QAccessible::Event>(object, type)));
}

#include "accessibility_events.moc"
