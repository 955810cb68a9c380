#pragma once
// Repainting at once, for the work that holds the UI thread (load, save, the fill of New) and
// still has to show its progress. A widget painted while another one is inside its paint event
// is drawn into the backing store in the middle of that paint, which corrupts it (and crashes
// on scaled screens), so from there the repaint is only scheduled for the event loop.

class QWidget;

// Whether some widget of the application is inside its paint event.
bool PaintInProgress();
// Repaints pWidget now, or schedules it when a paint is in progress.
void RepaintNow(QWidget* pWidget);
