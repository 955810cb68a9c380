// SPDX-License-Identifier: MIT
#pragma once
// The whole map in small: a picture of at most kOverviewMaxSide pixels a side at the screen's
// pixel ratio (see overview_layout.h), drawn fitted into the widget with the part the map view
// shows outlined. A press or drag asks for the hex under the pointer to be centred.
//
// The picture is built from the map's file by a thread of its own, which reads one sampled row
// at a time through its own descriptor and hands the rows over in batches; they show as they
// arrive, and the editor goes on meanwhile. A change of hexes redraws just the pixels that
// show them, read again from the file: on this thread when that is a few kilobytes (a stroke
// shows at once), else by a refresh on the reading thread while the old pixels stay shown, so
// a whole-map fill or undo never has the window wait on the disk. A change is noted for each
// pixel row and read once no read of that row started before it is still on its way (the
// build's or a refresh's): the hand-over and the changes meet here, on the widget's thread, in
// the order they happened there, so the newest read of a row is the one that lands last.

#include <QImage>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/selection.h"
#include "view/overview_layout.h"

class QThread;
class QTimer;

class OverviewWidget : public QWidget {
    Q_OBJECT

public:
    explicit OverviewWidget(QWidget* parent = nullptr);
    ~OverviewWidget() override;

    // A new map (New, Open, recovery) in the file at `path`: the picture is built again from
    // scratch. An empty path or size shows no map.
    void SetMap(const std::string& path, int width, int height);
    // Hexes of the box (right and bottom outside it) changed on the map.
    void CellsChanged(const Rect& hexes);
    // The selection, outlined over the picture at its scale; an empty one shows nothing.
    void SetSelection(const Selection& selection);
    // The outline's sides in the picture's pixels, as last drawn (worked out when painted).
    const std::vector<PixelEdge>& SelectionEdges() const { return m_selectionEdges; }
    // The part of the map the view shows, in hexes (right and bottom outside it).
    void SetVisibleHexes(const Rect& hexes);
    const Rect& VisibleHexes() const { return m_visible; }

    const QImage& image() const { return m_image; }
    const OverviewLayout& layout() const { return m_layout; }
    bool IsBuilding() const { return m_thread != nullptr && m_buildThread; }
    // A build or a refresh is on its way: the picture does not show every change yet.
    bool IsReading() const { return m_thread != nullptr; }
    // The most the widget's thread reads from the file at a time for changes (one change, or
    // those that waited for a read to end); more is read by a refresh on the reading thread.
    static constexpr std::int64_t kInlineReadBytes = 16 * 1024;
    // The bytes the widget's thread has read from the file for changes, all told.
    std::int64_t InlineBytesRead() const { return m_inlineBytes; }
    // The reason the picture could not be read, shown in place of it; empty when it could.
    const QString& ErrorText() const { return m_error; }
    // The hex under a point of the widget, in Qt's device-independent pixels.
    Point HexAtPoint(const QPointF& point) const;
    QSize sizeHint() const override { return {200, 200}; }

signals:
    // The user pressed or dragged on the hex (x, y).
    void hexChosen(int x, int y);
    // The picture is whole (a build ended, or it stopped at a read failure); changes noted
    // meanwhile may still be read by a refresh (IsReading).
    void built();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The widget's size in device pixels, the box the picture is fitted into.
    QSize DeviceBox() const;
    // The pixels [px0, px1) of pixel row py.
    struct RowSpan {
        int py, px0, px1;
    };
    // Starts a build for the layout that fits the widget now, stopping any read under way.
    void Rebuild();
    void StopReading();
    // Starts the reading thread on the spans, in order of rows: a build, or a refresh.
    void StartReading(std::vector<RowSpan> spans, bool build);
    // Rebuilds when the widget's size or ratio gives a picture of another size.
    void FollowSize();
    // From the reading thread, on this one: the spans' cells one after another, or the end.
    void RowsArrived(unsigned serial, const std::vector<RowSpan>& spans, const QByteArray& cells);
    void ReadingEnded(unsigned serial, const QString& error);
    // Reads the changes noted on rows no read is on its way for: here when they are small,
    // else by a refresh once the reading thread is free.
    void ReadChanges();
    // The bytes of the file a read of the span takes.
    std::int64_t RunBytes(int px0, int px1) const;
    // Reads pixels [px0, px1) of row py again into the picture.
    void ReadPixels(int py, int px0, int px1);
    // Schedules a repaint of the picture's pixels.
    void UpdatePixels(const Rect& pixels);
    // A rectangle of device pixels in device-independent ones, and the widget's whole pixels
    // that show it.
    QRectF ToLogicalF(const Rect& device) const;
    QRect ToLogical(const Rect& device) const;
    void Chosen(const QPointF& point);
    // Where the outline of the part shown is drawn, in device-independent pixels.
    QRectF OutlineRect() const;

    std::string m_path;
    int m_mapWidth = 0;
    int m_mapHeight = 0;
    OverviewLayout m_layout;
    QImage m_image;  // Format_RGB32, m_layout's size
    // This thread's own reader for the changes; the build has another.
    OverviewReader m_reader;
    std::vector<BYTE> m_cells;
    QString m_error;
    Rect m_visible;                   // in hexes
    Selection m_selection;
    std::vector<PixelEdge> m_selectionEdges;
    OverviewLayout m_edgesLayout;  // what m_selectionEdges were worked out for
    bool m_edgesStale = false;
    QTimer* m_resizeTimer = nullptr;  // a resize rebuilds once the size has settled

    QThread* m_thread = nullptr;  // the reading thread
    bool m_buildThread = false;   // it builds; else it refreshes
    std::shared_ptr<std::atomic<bool>> m_stop;
    unsigned m_serial = 0;  // of the read whose rows are taken
    int m_builtRows = 0;    // handed over by the build so far
    // For each pixel row, the pixels changed and not read since (empty: none), and whether a
    // read of it is on its way, which may have been made before such a change.
    struct RowState {
        int px0 = 0, px1 = 0;
        bool reading = false;
    };
    std::vector<RowState> m_rows;
    std::int64_t m_inlineBytes = 0;
};
