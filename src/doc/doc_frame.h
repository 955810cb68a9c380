#pragma once
// What the document needs of the main window: the view that shows the map and the status bar
// that shows the progress of long operations.

class CBigScrollView;
class CStatusBar;
class QWidget;

class IDocFrame {
public:
    virtual ~IDocFrame() = default;
    virtual CBigScrollView* GetActiveView() = 0;
    virtual CStatusBar* GetStatusBar() = 0;
    // The window that owns the document's dialogs and message boxes.
    virtual QWidget* GetFrameWidget() = 0;
};
