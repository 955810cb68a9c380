// SPDX-License-Identifier: MIT
#include "view/qt/overview_widget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>

#include "model/map_colour.h"

namespace {

// The reason in the user's words: its texts are marked where they are made.
QString ReasonText(const FileException& e)
{
    return QString::fromStdU16String(e.GetText().Shown([](const char* context, const char* text) {
        return QCoreApplication::translate(context, text).toStdU16String();
    }));
}

// A batch of rows goes over when it has this many rows or is this old, whichever comes first:
// few hand-overs, yet a slow disk still shows the picture grow.
constexpr int kBatchRows = 32;
constexpr int kBatchMs = 40;
constexpr int kResizeSettleMs = 150;
const QColor kBackground(64, 64, 64);
const QColor kOutline(255, 255, 255);
const QColor kSelectionOutline(255, 255, 0);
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

OverviewWidget::OverviewWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
    setAccessibleName(tr("Map Overview"));
    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    m_resizeTimer->setInterval(kResizeSettleMs);
    connect(m_resizeTimer, &QTimer::timeout, this, &OverviewWidget::FollowSize);
}

OverviewWidget::~OverviewWidget()
{
    StopReading();
}

QSize OverviewWidget::DeviceBox() const
{
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

void OverviewWidget::SetMap(const std::string& path, int width, int height)
{
    const bool map = width > 0 && height > 0 && !path.empty();
    m_path = map ? path : std::string();
    m_mapWidth = map ? width : 0;
    m_mapHeight = map ? height : 0;
    Rebuild();
}

void OverviewWidget::FollowSize()
{
    const QSize box = DeviceBox();
    if (OverviewLayout::Fit(m_mapWidth, m_mapHeight, box.width(), box.height()) != m_layout)
        Rebuild();
}

void OverviewWidget::StopReading()
{
    if (m_thread == nullptr)
        return;
    m_stop->store(true);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void OverviewWidget::Rebuild()
{
    StopReading();
    ++m_serial;  // rows of an earlier read still on their way are dropped
    const QSize box = DeviceBox();
    m_layout = OverviewLayout::Fit(m_mapWidth, m_mapHeight, box.width(), box.height());
    m_reader.Close();
    m_error.clear();
    m_builtRows = 0;
    m_rows.assign(static_cast<std::size_t>(std::max(0, m_layout.ImageHeight())), {});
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

    FileException error(FileException::none, 0, "", "");
    if (!m_reader.Open(m_path, m_layout, &error)) {
        m_error = ReasonText(error);
        emit built();
        return;
    }
    std::vector<RowSpan> spans;
    spans.reserve(m_rows.size());
    for (int py = 0; py < m_layout.ImageHeight(); ++py)
        spans.push_back({py, 0, m_layout.ImageWidth()});
    StartReading(std::move(spans), true);
}

void OverviewWidget::StartReading(std::vector<RowSpan> spans, bool build)
{
    ++m_serial;
    for (const RowSpan& span : spans)
        m_rows[static_cast<std::size_t>(span.py)].reading = true;
    m_buildThread = build;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_thread = QThread::create([this, serial = m_serial, path = m_path, layout = m_layout,
                                 spans = std::move(spans), stop = m_stop] {
        OverviewReader reader;
        FileException openError(FileException::none, 0, "", "");
        if (!reader.Open(path, layout, &openError)) {
            const QString reason = ReasonText(openError);
            QMetaObject::invokeMethod(
                this, [this, serial, reason] { ReadingEnded(serial, reason); },
                Qt::QueuedConnection);
            return;
        }
        // The cells go over as they are, a byte a pixel; the widget turns them into colours.
        std::vector<RowSpan> batch;
        QByteArray cells;
        QElapsedTimer age;
        age.start();
        const auto handOver = [&] {
            if (!batch.empty())
                QMetaObject::invokeMethod(
                    this, [this, serial, batch, cells] { RowsArrived(serial, batch, cells); },
                    Qt::QueuedConnection);
            batch.clear();
            cells = QByteArray();
            age.restart();
        };
        QString reason;
        for (const RowSpan& span : spans) {
            if (stop->load())
                return;
            if (cells.isEmpty())
                cells.reserve(qsizetype(kBatchRows) * layout.ImageWidth());
            const qsizetype at = cells.size();
            cells.resize(at + (span.px1 - span.px0));
            try {
                reader.ReadPixels(span.py, span.px0, span.px1,
                                  reinterpret_cast<BYTE*>(cells.data()) + at);
            } catch (const FileException& e) {
                cells.resize(at);
                reason = ReasonText(e);
                break;
            }
            batch.push_back(span);
            if (batch.size() >= std::size_t(kBatchRows) || age.elapsed() >= kBatchMs)
                handOver();
        }
        handOver();
        QMetaObject::invokeMethod(
            this, [this, serial, reason] { ReadingEnded(serial, reason); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void OverviewWidget::RowsArrived(unsigned serial, const std::vector<RowSpan>& spans,
                                  const QByteArray& cellBytes)
{
    if (serial != m_serial || spans.empty())
        return;
    const auto* cells = reinterpret_cast<const BYTE*>(cellBytes.constData());
    Rect shown(m_layout.ImageWidth(), spans.front().py, 0, spans.back().py + 1);
    for (const RowSpan& span : spans) {
        ToColours(cells, span.px1 - span.px0,
                  reinterpret_cast<QRgb*>(m_image.scanLine(span.py)) + span.px0);
        cells += span.px1 - span.px0;
        m_rows[static_cast<std::size_t>(span.py)].reading = false;
        shown.left = std::min(shown.left, span.px0);
        shown.right = std::max(shown.right, span.px1);
    }
    if (m_buildThread)
        m_builtRows = spans.back().py + 1;
    // Changes noted on these rows meanwhile wait for the read's end, which takes them all at
    // once: taken at each hand-over, the reads here could add up to a large change's.
    UpdatePixels(shown);
}

void OverviewWidget::ReadingEnded(unsigned serial, const QString& error)
{
    if (serial != m_serial)
        return;
    const bool build = m_buildThread;
    StopReading();  // the thread has finished its work: this only joins it
    // What it did not hand over (it stopped at a read failure) waits for the next change or
    // build, as a failed read here does.
    for (RowState& row : m_rows)
        row.reading = false;
    if (build) {
        // Rows the build did not reach are not shown; nothing on them is to be read.
        for (std::size_t py = static_cast<std::size_t>(m_builtRows); py < m_rows.size(); ++py)
            m_rows[py] = {};
        if (!error.isEmpty()) {
            m_error = error;
            update();
        }
    }
    // Changes that waited for the thread, as its reads may have been made before them.
    ReadChanges();
    if (build)
        emit built();
}

void OverviewWidget::CellsChanged(const Rect& hexes)
{
    if (m_layout.IsEmpty() || !m_reader.IsOpen())
        return;
    const Rect pixels = m_layout.PixelsOf(hexes);
    if (pixels.IsRectEmpty())
        return;
    for (int py = pixels.top; py < pixels.bottom; ++py) {
        RowState& row = m_rows[static_cast<std::size_t>(py)];
        if (row.px1 > row.px0) {
            row.px0 = std::min(row.px0, pixels.left);
            row.px1 = std::max(row.px1, pixels.right);
        } else {
            row.px0 = pixels.left;
            row.px1 = pixels.right;
        }
    }
    ReadChanges();
}

std::int64_t OverviewWidget::RunBytes(int px0, int px1) const
{
    return std::int64_t(m_layout.SampleColumn(px1 - 1)) - m_layout.SampleColumn(px0) + 1;
}

void OverviewWidget::ReadChanges()
{
    // Only rows built are shown; those not yet built get their changes from the build.
    const int rows = std::min(m_builtRows, static_cast<int>(m_rows.size()));
    std::int64_t bytes = 0;
    for (int py = 0; py < rows; ++py) {
        const RowState& row = m_rows[static_cast<std::size_t>(py)];
        if (row.px1 > row.px0 && !row.reading)
            bytes += RunBytes(row.px0, row.px1);
    }
    if (bytes == 0)
        return;
    if (bytes > kInlineReadBytes) {
        // The thread's read under way ends by coming back here.
        if (m_thread != nullptr)
            return;
        std::vector<RowSpan> spans;
        for (int py = 0; py < rows; ++py) {
            RowState& row = m_rows[static_cast<std::size_t>(py)];
            if (row.px1 > row.px0 && !row.reading) {
                spans.push_back({py, row.px0, row.px1});
                row.px0 = row.px1 = 0;
            }
        }
        StartReading(std::move(spans), false);
        return;
    }
    Rect read(m_layout.ImageWidth(), rows, 0, 0);
    for (int py = 0; py < rows; ++py) {
        RowState& row = m_rows[static_cast<std::size_t>(py)];
        if (row.px1 <= row.px0 || row.reading)
            continue;
        ReadPixels(py, row.px0, row.px1);
        read.left = std::min(read.left, row.px0);
        read.right = std::max(read.right, row.px1);
        read.top = std::min(read.top, py);
        read.bottom = py + 1;
        row.px0 = row.px1 = 0;
    }
    UpdatePixels(read);
}

void OverviewWidget::ReadPixels(int py, int px0, int px1)
{
    m_cells.resize(static_cast<std::size_t>(px1 - px0));
    m_inlineBytes += RunBytes(px0, px1);
    try {
        m_reader.ReadPixels(py, px0, px1, m_cells.data());
    } catch (const FileException&) {
        // The map's own writes meet the same disk and report its trouble; the pixels wait for
        // the next change or build.
        return;
    }
    ToColours(m_cells.data(), px1 - px0, reinterpret_cast<QRgb*>(m_image.scanLine(py)) + px0);
}

QRectF OverviewWidget::ToLogicalF(const Rect& device) const
{
    const qreal ratio = devicePixelRatioF();
    return QRectF(device.left / ratio, device.top / ratio, device.Width() / ratio,
                  device.Height() / ratio);
}

QRect OverviewWidget::ToLogical(const Rect& device) const
{
    return ToLogicalF(device).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void OverviewWidget::UpdatePixels(const Rect& pixels)
{
    const QSize box = DeviceBox();
    const Rect device = m_layout.PicturePixelsIn(box.width(), box.height(), pixels);
    if (device.IsRectEmpty())
        return;
    // A device pixel more right and below: the picture is stretched across fractions of one.
    update(ToLogical(Rect(device.left, device.top, device.right + 1, device.bottom + 1)));
}

QRectF OverviewWidget::OutlineRect() const
{
    if (m_visible.IsRectEmpty() || m_layout.IsEmpty())
        return {};
    const QSize box = DeviceBox();
    QRectF outline = ToLogicalF(m_layout.HexesIn(box.width(), box.height(), m_visible));
    // A view onto a small part of a huge map still shows as a mark around its centre, kept
    // inside the picture at the map's edges.
    const QRectF picture = ToLogicalF(m_layout.TargetIn(box.width(), box.height()));
    const QPointF centre = outline.center();
    outline.setWidth(std::min(std::max<qreal>(outline.width(), kMinOutline), picture.width()));
    outline.setHeight(std::min(std::max<qreal>(outline.height(), kMinOutline), picture.height()));
    outline.moveCenter(centre);
    outline.moveLeft(std::clamp(outline.left(), picture.left(), picture.right() - outline.width()));
    outline.moveTop(std::clamp(outline.top(), picture.top(), picture.bottom() - outline.height()));
    return outline;
}

void OverviewWidget::SetVisibleHexes(const Rect& hexes)
{
    if (hexes == m_visible)
        return;
    update(OutlineRect().toAlignedRect().adjusted(-2, -2, 2, 2));
    m_visible = hexes;
    update(OutlineRect().toAlignedRect().adjusted(-2, -2, 2, 2));
}

void OverviewWidget::SetSelection(const Selection& selection)
{
    m_selection = selection;
    m_edgesStale = true;
    update();
}

Point OverviewWidget::HexAtPoint(const QPointF& point) const
{
    const QSize box = DeviceBox();
    const qreal ratio = devicePixelRatioF();
    return m_layout.HexAt(box.width(), box.height(), point.x() * ratio, point.y() * ratio);
}

void OverviewWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!m_error.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                         tr("The overview could not be read.\n%1").arg(m_error));
        return;
    }
    if (m_layout.IsEmpty())
        return;
    const QSize box = DeviceBox();
    const QRectF onScreen = ToLogicalF(m_layout.TargetIn(box.width(), box.height()));
    // Only the rows built so far; the rest is black until they come.
    painter.fillRect(onScreen, Qt::black);
    if (m_builtRows > 0) {
        const qreal shown = onScreen.height() * m_builtRows / m_layout.ImageHeight();
        painter.drawImage(QRectF(onScreen.left(), onScreen.top(), onScreen.width(), shown), m_image,
                          QRectF(0, 0, m_layout.ImageWidth(), m_builtRows));
    }

    if (m_edgesStale || m_edgesLayout != m_layout) {
        m_edgesStale = false;
        m_edgesLayout = m_layout;
        try {
            m_selectionEdges = SelectionOutline(m_layout, m_selection);
        } catch (const FileException&) {
            // The view reports a failing spill file; here the outline is left out.
            m_selectionEdges.clear();
        }
    }
    if (!m_selectionEdges.empty()) {
        // Picture pixels onto the widget, a line a device pixel wide whatever the scale.
        painter.save();
        painter.translate(onScreen.topLeft());
        painter.scale(onScreen.width() / m_layout.ImageWidth(),
                      onScreen.height() / m_layout.ImageHeight());
        QPen pen(kSelectionOutline);
        pen.setCosmetic(true);
        painter.setPen(pen);
        std::vector<QLineF> lines;
        lines.reserve(m_selectionEdges.size());
        for (const PixelEdge& edge : m_selectionEdges)
            lines.emplace_back(edge.x0, edge.y0, edge.x1, edge.y1);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        painter.restore();
    }

    const QRectF outline = OutlineRect();
    if (!outline.isEmpty()) {
        // White inside a black rim, to be seen on any terrain.
        painter.setBrush(Qt::NoBrush);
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
    if (OverviewLayout::Fit(m_mapWidth, m_mapHeight, box.width(), box.height()) != m_layout)
        m_resizeTimer->start();
}

void OverviewWidget::resizeEvent(QResizeEvent* /*event*/)
{
    m_resizeTimer->start();
}

void OverviewWidget::Chosen(const QPointF& point)
{
    if (m_layout.IsEmpty())
        return;
    const Point hex = HexAtPoint(point);
    emit hexChosen(hex.x, hex.y);
}

void OverviewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Chosen(event->position());
}

void OverviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        Chosen(event->position());
}
