#pragma once
// The whole map in small: a picture of at most kOverviewMaxSide pixels a side at the screen's
// pixel ratio (see overview_layout.h), drawn fitted into the widget with the part the map view
// shows outlined. A press or drag asks for the hex under the pointer to be centred.
//
// The picture is built from the map's file by a thread of its own, which reads one sampled row
// at a time through its own descriptor and hands the rows over in batches; they show as they
// arrive, and the editor goes on meanwhile. A change of hexes redraws just the pixels that
// show them, read again from the file. A change made while the build runs is noted for the
// rows the build has not handed over yet and applied once they arrive, as the build may have
// read them before the change: the hand-over and the changes meet here, on the widget's thread,
// in the order they happened there.

#include <QImage>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "view/overview_layout.h"

class QThread;
class QTimer;

class COverviewWidget : public QWidget {
    Q_OBJECT

public:
    explicit COverviewWidget(QWidget* parent = nullptr);
    ~COverviewWidget() override;

    // A new map (New, Open, recovery) in the file at `path`: the picture is built again from
    // scratch. An empty path or size shows no map.
    void SetMap(const std::string& path, int nWidth, int nHeight);
    // Hexes of the box (right and bottom outside it) changed on the map.
    void CellsChanged(const CRect& hexes);
    // The part of the map the view shows, in hexes (right and bottom outside it).
    void SetVisibleHexes(const CRect& hexes);
    const CRect& VisibleHexes() const { return m_visible; }

    const QImage& image() const { return m_image; }
    const COverviewLayout& layout() const { return m_layout; }
    bool IsBuilding() const { return m_pThread != nullptr; }
    // The reason the picture could not be read, shown in place of it; empty when it could.
    const QString& ErrorText() const { return m_strError; }
    // The hex under a point of the widget, in Qt's device-independent pixels.
    CPoint HexAtPoint(const QPointF& point) const;
    QSize sizeHint() const override { return {200, 200}; }

signals:
    // The user pressed or dragged on the hex (x, y).
    void hexChosen(int x, int y);
    // The picture is whole (a build ended, or it stopped at a read failure).
    void built();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The widget's size in device pixels, the box the picture is fitted into.
    QSize DeviceBox() const;
    // Starts a build for the layout that fits the widget now, stopping any build under way.
    void Rebuild();
    void StopBuild();
    // Rebuilds when the widget's size or ratio gives a picture of another size.
    void FollowSize();
    // From the build's thread, on this one: rows [first, first + count) as cells, or the end.
    void RowsArrived(unsigned serial, int first, int count, const QByteArray& cells);
    void BuildEnded(unsigned serial, const QString& error);
    // Reads pixels [px0, px1) of row py again into the picture.
    void ReadPixels(int py, int px0, int px1);
    // Schedules a repaint of the picture's pixels.
    void UpdatePixels(const CRect& pixels);
    // A rectangle of device pixels in device-independent ones, and the widget's whole pixels
    // that show it.
    QRectF ToLogicalF(const CRect& device) const;
    QRect ToLogical(const CRect& device) const;
    void Chosen(const QPointF& point);
    // Where the outline of the part shown is drawn, in device-independent pixels.
    QRectF OutlineRect() const;

    std::string m_path;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    COverviewLayout m_layout;
    QImage m_image;  // Format_RGB32, m_layout's size
    // This thread's own reader for the changes; the build has another.
    COverviewReader m_reader;
    std::vector<BYTE> m_cells;
    QString m_strError;
    CRect m_visible;                   // in hexes
    QTimer* m_pResizeTimer = nullptr;  // a resize rebuilds once the size has settled

    QThread* m_pThread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_pStop;
    unsigned m_nSerial = 0;  // of the build whose rows are taken
    int m_nBuiltRows = 0;    // handed over by the build so far
    // For each row not yet handed over, the pixels changed meanwhile (empty: none).
    std::vector<std::pair<int, int>> m_pending;
};
