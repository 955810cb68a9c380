/*
 * Keeps a small picture of the map in step with the map's file and with the widget's size. A
 * rebuild starts a thread that reads the sampled rows and posts them in batches to the widget's
 * thread, where alone the image, the pending spans and the count of built rows are touched. Each
 * build carries a serial, so that calls posted by an abandoned build are recognised and dropped.
 * Changed hexes are read again at once for rows already handed over, and are noted as pixel spans
 * for the others. Painting stretches the built rows into the fitted rectangle and draws the
 * outline of the visible part on top.
 */
#include "view/qt/overview_widget.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>

#include "model/map_colour.h"

namespace {

// A batch of rows goes over when it has this many rows or is this old, whichever comes first:
// few hand-overs, yet a slow disk still shows the picture grow.
constexpr int kBatchRows = 32;
constexpr int kBatchMs = 40;
constexpr int kResizeSettleMs = 150;
const QColor kBackground(64, 64, 64);
const QColor kOutline(255, 255, 255);
constexpr qreal kMinOutline = 7;  // device-independent pixels

// MapPixelPalette as the picture's pixels.
const std::array<QRgb, 256>& PixelColours()
{
    // Filled once, on the first call; a cell is a byte, so an index taken from one cannot leave
    // the 256 entries.
    static const std::array<QRgb, 256> colours = [] {
        std::array<QRgb, 256> rgb{};
        const auto& palette = MapPixelPalette();
        for (std::size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = qRgb(GetRValue(palette[i]), GetGValue(palette[i]), GetBValue(palette[i]));
        return rgb;
    }();
    return colours;
}

void ToColours(const BYTE* cells, int count, QRgb* pixels)
{
    const auto& colours = PixelColours();
    for (int i = 0; i < count; ++i)
        pixels[i] = colours[cells[i]];
}

}  // namespace

COverviewWidget::COverviewWidget(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole
    // rectangle itself, as its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    m_pResizeTimer->setInterval(kResizeSettleMs);
    connect(m_pResizeTimer, &QTimer::timeout, this, &COverviewWidget::FollowSize);
}

// The thread has to be joined before the members go, as its lambda posts calls that name this
// widget.
COverviewWidget::~COverviewWidget()
{
    StopBuild();
}

// Rounded to whole pixels: 201 wide at a ratio of 1.5 is 301.5, taken as 302. Layout, painting and
// hit testing all use this box, so that they agree on where the picture lies.
QSize COverviewWidget::DeviceBox() const
{
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

// If the path or either size is missing, all three are cleared together. It rebuilds even for the
// same path and size, since the file may hold another map by now.
void COverviewWidget::SetMap(const std::string& path, int nWidth, int nHeight)
{
    const bool bMap = nWidth > 0 && nHeight > 0 && !path.empty();
    m_path = bMap ? path : std::string();
    m_nMapWidth = bMap ? nWidth : 0;
    m_nMapHeight = bMap ? nHeight : 0;
    Rebuild();
}

// A size that gives an equal layout leaves the picture, and any build under way, alone.
void COverviewWidget::FollowSize()
{
    const QSize box = DeviceBox();
    if (COverviewLayout::Fit(m_nMapWidth, m_nMapHeight, box.width(), box.height()) != m_layout)
        Rebuild();
}

// Blocks until the thread is done. The thread looks at the flag once a row, so the wait is about
// one row's read at most; it cannot deadlock, because the thread only queues calls and does not
// wait for this one.
void COverviewWidget::StopBuild()
{
    if (m_pThread == nullptr)
        return;
    m_pStop->store(true);
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
}

void COverviewWidget::Rebuild()
{
    // Joined before the layout, reader and image change: after this the old thread posts nothing
    // more, and what it has posted bears the old serial.
    StopBuild();
    ++m_nSerial;  // rows of an earlier build still on their way are dropped
    const QSize box = DeviceBox();
    m_layout = COverviewLayout::Fit(m_nMapWidth, m_nMapHeight, box.width(), box.height());
    m_reader.Close();
    m_strError.clear();
    m_nBuiltRows = 0;
    // One span for each picture row; {0, 0} is the empty one.
    m_pending.assign(static_cast<std::size_t>(std::max(0, m_layout.ImageHeight())), {0, 0});
    update();
    if (m_layout.IsEmpty()) {
        m_image = QImage();
        return;
    }
    // Rows not yet built are never shown, so the picture needs no clearing, and one of the
    // same size is kept.
    const QSize size(m_layout.ImageWidth(), m_layout.ImageHeight());
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);

    CFileException error(CFileException::none, 0, "", "");
    // Opened here first, so a file that cannot be opened is reported at once, with no thread
    // started.
    if (!m_reader.Open(m_path, m_layout, &error)) {
        m_strError = QString::fromLocal8Bit(error.what());
        emit built();
        return;
    }

    // A flag of its own for each build; the thread holds a share of it.
    m_pStop = std::make_shared<std::atomic<bool>>(false);
    // Path, layout, serial and flag are captured by value, as the members may change while the
    // thread runs; the widget pointer serves only to post calls back to it.
    m_pThread = QThread::create([this, serial = m_nSerial, path = m_path, layout = m_layout,
                                 stop = m_pStop] {
        const int width = layout.ImageWidth();
        COverviewReader reader;
        CFileException openError(CFileException::none, 0, "", "");
        if (!reader.Open(path, layout, &openError)) {
            const QString reason = QString::fromLocal8Bit(openError.what());
            QMetaObject::invokeMethod(
                this, [this, serial, reason] { BuildEnded(serial, reason); }, Qt::QueuedConnection);
            return;
        }
        // The cells go over as they are, a byte a pixel; the widget turns them into colours.
        QByteArray batch;
        int first = 0;
        QElapsedTimer age;
        age.start();
        // Posts rows [first, end) and starts a new batch at end. The queued call keeps its own
        // QByteArray, so the next rows go into a fresh one; with no rows gathered nothing is
        // posted.
        const auto handOver = [&](int end) {
            if (end > first)
                QMetaObject::invokeMethod(
                    this,
                    [this, serial, first, count = end - first, batch] {
                        RowsArrived(serial, first, count, batch);
                    },
                    Qt::QueuedConnection);
            first = end;
            batch = QByteArray();
            age.restart();
        };
        QString reason;
        int py = 0;
        try {
            while (py < layout.ImageHeight()) {
                // Leaves without posting an end: StopBuild, which set the flag, does the joining
                // and deleting itself.
                if (stop->load())
                    return;
                if (batch.isEmpty())
                    batch.resize(qsizetype(kBatchRows) * width);
                // A row's place counts from the batch's first row: with first at 32, row 35 begins
                // at 3 * width.
                reader.ReadPixels(
                    py, 0, width,
                    reinterpret_cast<BYTE*>(batch.data()) + qsizetype(py - first) * width);
                ++py;
                // At 15 ms a row the third row brings the age to 45 ms and the batch goes with 3
                // rows; on a fast disk it goes with 32.
                if (py - first >= kBatchRows || age.elapsed() >= kBatchMs) {
                    batch.resize(qsizetype(py - first) * width);
                    handOver(py);
                }
            }
        } catch (const CFileException& e) {
            // py still names the row that failed, so the rows read before it are handed over
            // below, ahead of the reason.
            reason = QString::fromLocal8Bit(e.what());
        }
        // The rest that filled no batch: of 70 rows read quickly, 32 and 32 have gone and 6 are
        // left. After a failure this also cuts off the unread part.
        batch.resize(qsizetype(py - first) * width);
        handOver(py);
        // Calls queued from one thread to one object run in the order posted, so the end comes
        // after the last rows.
        QMetaObject::invokeMethod(
            this, [this, serial, reason] { BuildEnded(serial, reason); }, Qt::QueuedConnection);
    });
    m_pThread->start();
}

void COverviewWidget::RowsArrived(unsigned serial, int first, int count,
                                  const QByteArray& cellBytes)
{
    // Rows of an older build may be of another width and height than the present image, so they
    // must not be copied in.
    if (serial != m_nSerial)
        return;
    const int width = m_layout.ImageWidth();
    const auto* cells = reinterpret_cast<const BYTE*>(cellBytes.constData());
    for (int i = 0; i < count; ++i)
        ToColours(cells + qsizetype(i) * width, width,
                  reinterpret_cast<QRgb*>(m_image.scanLine(first + i)));
    // Batches follow one another from row 0 without gaps, so the end of this one is the number of
    // rows built.
    m_nBuiltRows = first + count;
    // The build may have read these rows before a change made since: read the changed
    // pixels again, now that they are on disk.
    for (int py = first; py < first + count; ++py) {
        // Bound by reference: the reset at the end of the loop empties the stored span.
        auto& [px0, px1] = m_pending[static_cast<std::size_t>(py)];
        if (px1 > px0)
            ReadPixels(py, px0, px1);
        px0 = px1 = 0;
    }
    UpdatePixels(CRect(0, first, width, first + count));
}

void COverviewWidget::BuildEnded(unsigned serial, const QString& error)
{
    if (serial != m_nSerial)
        return;
    // Done before built() is emitted, so that a slot connected to it finds IsBuilding() false.
    StopBuild();  // the thread has finished its work: this only joins it
    if (!error.isEmpty()) {
        m_strError = error;
        update();
    }
    emit built();
}

// The change must be in the file before this is called, because rows already built are read again
// right here.
void COverviewWidget::CellsChanged(const CRect& hexes)
{
    if (m_layout.IsEmpty() || !m_reader.IsOpen())
        return;
    const CRect pixels = m_layout.PixelsOf(hexes);
    if (pixels.IsRectEmpty())
        return;
    for (int py = pixels.top; py < pixels.bottom; ++py) {
        if (py < m_nBuiltRows) {
            ReadPixels(py, pixels.left, pixels.right);
            continue;
        }
        auto& [px0, px1] = m_pending[static_cast<std::size_t>(py)];
        // Two spans of a row merge into one that covers both: 10 to 12 and then 20 to 25 become 10
        // to 25. The pixels between are merely read once more.
        if (px1 > px0) {
            px0 = std::min(px0, pixels.left);
            px1 = std::max(px1, pixels.right);
        } else {
            px0 = pixels.left;
            px1 = pixels.right;
        }
    }
    UpdatePixels(pixels);
}

void COverviewWidget::ReadPixels(int py, int px0, int px1)
{
    // The cells go through this buffer, kept between calls, so a failed read leaves the picture's
    // old pixels as they were.
    m_cells.resize(static_cast<std::size_t>(px1 - px0));
    try {
        m_reader.ReadPixels(py, px0, px1, m_cells.data());
    } catch (const CFileException&) {
        // The map's own writes meet the same disk and report its trouble; the pixels wait for
        // the next change or build.
        return;
    }
    ToColours(m_cells.data(), px1 - px0, reinterpret_cast<QRgb*>(m_image.scanLine(py)) + px0);
}

QRectF COverviewWidget::ToLogicalF(const CRect& device) const
{
    const qreal ratio = devicePixelRatioF();
    return QRectF(device.left / ratio, device.top / ratio, device.Width() / ratio,
                  device.Height() / ratio);
}

QRect COverviewWidget::ToLogical(const CRect& device) const
{
    // Grown outward to whole pixels, then by one more: at a ratio of 2 a left edge of 101 is 50.5,
    // aligned to 50 and widened to 49.
    return ToLogicalF(device).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void COverviewWidget::UpdatePixels(const CRect& pixels)
{
    const QSize box = DeviceBox();
    const CRect device = m_layout.PicturePixelsIn(box.width(), box.height(), pixels);
    if (device.IsRectEmpty())
        return;
    // A device pixel more right and below: the picture is stretched across fractions of one.
    update(ToLogical(CRect(device.left, device.top, device.right + 1, device.bottom + 1)));
}

QRectF COverviewWidget::OutlineRect() const
{
    if (m_visible.IsRectEmpty() || m_layout.IsEmpty())
        return {};
    const QSize box = DeviceBox();
    QRectF outline = ToLogicalF(m_layout.HexesIn(box.width(), box.height(), m_visible));
    // A view onto a small part of a huge map still shows as a mark around its centre, kept
    // inside the picture at the map's edges.
    const QRectF picture = ToLogicalF(m_layout.TargetIn(box.width(), box.height()));
    const QPointF centre = outline.center();
    // In a picture from 0 to 200, an outline 2 wide centred on 1 grows to 7, which would span -2.5
    // to 4.5; the clamp below moves it to 0 to 7. The cap at the picture's own size lets the
    // outline fit even in a very narrow picture.
    outline.setWidth(std::min(std::max<qreal>(outline.width(), kMinOutline), picture.width()));
    outline.setHeight(std::min(std::max<qreal>(outline.height(), kMinOutline), picture.height()));
    outline.moveCenter(centre);
    outline.moveLeft(std::clamp(outline.left(), picture.left(), picture.right() - outline.width()));
    outline.moveTop(std::clamp(outline.top(), picture.top(), picture.bottom() - outline.height()));
    return outline;
}

void COverviewWidget::SetVisibleHexes(const CRect& hexes)
{
    if (hexes == m_visible)
        return;
    // The old outline's place must be marked before m_visible changes, the new one's after, or a
    // stale outline would stay on the screen. The margin of 2 takes in the rim, which reaches past
    // the rectangle.
    update(OutlineRect().toAlignedRect().adjusted(-2, -2, 2, 2));
    m_visible = hexes;
    update(OutlineRect().toAlignedRect().adjusted(-2, -2, 2, 2));
}

CPoint COverviewWidget::HexAtPoint(const QPointF& point) const
{
    const QSize box = DeviceBox();
    const qreal ratio = devicePixelRatioF();
    return m_layout.HexAt(box.width(), box.height(), point.x() * ratio, point.y() * ratio);
}

void COverviewWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!m_strError.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                         "The overview could not be read.\n" + m_strError);
        return;
    }
    if (m_layout.IsEmpty())
        return;
    const QSize box = DeviceBox();
    const QRectF onScreen = ToLogicalF(m_layout.TargetIn(box.width(), box.height()));
    // Only the rows built so far; the rest is black until they come.
    painter.fillRect(onScreen, Qt::black);
    if (m_nBuiltRows > 0) {
        // With 50 of 100 rows built and the picture 200 high on the screen, the top 100 are drawn
        // from those 50 rows, at the scale the whole will have.
        const qreal shown = onScreen.height() * m_nBuiltRows / m_layout.ImageHeight();
        painter.drawImage(QRectF(onScreen.left(), onScreen.top(), onScreen.width(), shown), m_image,
                          QRectF(0, 0, m_layout.ImageWidth(), m_nBuiltRows));
    }

    const QRectF outline = OutlineRect();
    if (!outline.isEmpty()) {
        // White inside a black rim, to be seen on any terrain.
        painter.setBrush(Qt::NoBrush);
        // Three wide, so that the one-pixel white line drawn over its middle leaves a pixel of
        // black on either side.
        QPen rim(Qt::black, 3);
        rim.setCosmetic(true);
        painter.setPen(rim);
        painter.drawRect(outline.adjusted(0.5, 0.5, -0.5, -0.5));
        QPen pen(kOutline);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawRect(outline.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // A screen of another ratio wants a picture of another size.
    if (COverviewLayout::Fit(m_nMapWidth, m_nMapHeight, box.width(), box.height()) != m_layout)
        m_pResizeTimer->start();
}

void COverviewWidget::resizeEvent(QResizeEvent* /*event*/)
{
    // Starting a running timer begins its interval anew, so a drag of the window's edge rebuilds
    // once, 150 ms after the last resize; until then the old picture is shown stretched.
    m_pResizeTimer->start();
}

void COverviewWidget::Chosen(const QPointF& point)
{
    if (m_layout.IsEmpty())
        return;
    const CPoint hex = HexAtPoint(point);
    emit hexChosen(hex.x, hex.y);
}

void COverviewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Chosen(event->position());
}

void COverviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no button of its own, so the held ones are asked for; each move of a drag
    // chooses again.
    if (event->buttons() & Qt::LeftButton)
        Chosen(event->position());
}
