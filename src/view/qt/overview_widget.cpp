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
QString ReasonText(const CFileException& e)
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
constexpr qreal kMinOutline = 7;  // device-independent pixels

// MapPixelPalette as the picture's pixels.
const std::array<QRgb, 256>& PixelColours()
{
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
    setAccessibleName(tr("Map Overview"));
    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    m_pResizeTimer->setInterval(kResizeSettleMs);
    connect(m_pResizeTimer, &QTimer::timeout, this, &COverviewWidget::FollowSize);
}

COverviewWidget::~COverviewWidget()
{
    StopReading();
}

QSize COverviewWidget::DeviceBox() const
{
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

void COverviewWidget::SetMap(const std::string& path, int nWidth, int nHeight)
{
    const bool bMap = nWidth > 0 && nHeight > 0 && !path.empty();
    m_path = bMap ? path : std::string();
    m_nMapWidth = bMap ? nWidth : 0;
    m_nMapHeight = bMap ? nHeight : 0;
    Rebuild();
}

void COverviewWidget::FollowSize()
{
    const QSize box = DeviceBox();
    if (COverviewLayout::Fit(m_nMapWidth, m_nMapHeight, box.width(), box.height()) != m_layout)
        Rebuild();
}

void COverviewWidget::StopReading()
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
    StopReading();
    ++m_nSerial;  // rows of an earlier read still on their way are dropped
    const QSize box = DeviceBox();
    m_layout = COverviewLayout::Fit(m_nMapWidth, m_nMapHeight, box.width(), box.height());
    m_reader.Close();
    m_strError.clear();
    m_nBuiltRows = 0;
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

    CFileException error(CFileException::none, 0, "", "");
    if (!m_reader.Open(m_path, m_layout, &error)) {
        m_strError = ReasonText(error);
        emit built();
        return;
    }
    std::vector<CRowSpan> spans;
    spans.reserve(m_rows.size());
    for (int py = 0; py < m_layout.ImageHeight(); ++py)
        spans.push_back({py, 0, m_layout.ImageWidth()});
    StartReading(std::move(spans), true);
}

void COverviewWidget::StartReading(std::vector<CRowSpan> spans, bool bBuild)
{
    ++m_nSerial;
    for (const CRowSpan& span : spans)
        m_rows[static_cast<std::size_t>(span.py)].bReading = true;
    m_bBuildThread = bBuild;
    m_pStop = std::make_shared<std::atomic<bool>>(false);
    m_pThread = QThread::create([this, serial = m_nSerial, path = m_path, layout = m_layout,
                                 spans = std::move(spans), stop = m_pStop] {
        COverviewReader reader;
        CFileException openError(CFileException::none, 0, "", "");
        if (!reader.Open(path, layout, &openError)) {
            const QString reason = ReasonText(openError);
            QMetaObject::invokeMethod(
                this, [this, serial, reason] { ReadingEnded(serial, reason); },
                Qt::QueuedConnection);
            return;
        }
        // The cells go over as they are, a byte a pixel; the widget turns them into colours.
        std::vector<CRowSpan> batch;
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
        for (const CRowSpan& span : spans) {
            if (stop->load())
                return;
            if (cells.isEmpty())
                cells.reserve(qsizetype(kBatchRows) * layout.ImageWidth());
            const qsizetype at = cells.size();
            cells.resize(at + (span.px1 - span.px0));
            try {
                reader.ReadPixels(span.py, span.px0, span.px1,
                                  reinterpret_cast<BYTE*>(cells.data()) + at);
            } catch (const CFileException& e) {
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
    m_pThread->start();
}

void COverviewWidget::RowsArrived(unsigned serial, const std::vector<CRowSpan>& spans,
                                  const QByteArray& cellBytes)
{
    if (serial != m_nSerial || spans.empty())
        return;
    const auto* cells = reinterpret_cast<const BYTE*>(cellBytes.constData());
    CRect shown(m_layout.ImageWidth(), spans.front().py, 0, spans.back().py + 1);
    for (const CRowSpan& span : spans) {
        ToColours(cells, span.px1 - span.px0,
                  reinterpret_cast<QRgb*>(m_image.scanLine(span.py)) + span.px0);
        cells += span.px1 - span.px0;
        m_rows[static_cast<std::size_t>(span.py)].bReading = false;
        shown.left = std::min(shown.left, span.px0);
        shown.right = std::max(shown.right, span.px1);
    }
    if (m_bBuildThread)
        m_nBuiltRows = spans.back().py + 1;
    // Changes noted on these rows meanwhile wait for the read's end, which takes them all at
    // once: taken at each hand-over, the reads here could add up to a large change's.
    UpdatePixels(shown);
}

void COverviewWidget::ReadingEnded(unsigned serial, const QString& error)
{
    if (serial != m_nSerial)
        return;
    const bool bBuild = m_bBuildThread;
    StopReading();  // the thread has finished its work: this only joins it
    // What it did not hand over (it stopped at a read failure) waits for the next change or
    // build, as a failed read here does.
    for (CRowState& row : m_rows)
        row.bReading = false;
    if (bBuild) {
        // Rows the build did not reach are not shown; nothing on them is to be read.
        for (std::size_t py = static_cast<std::size_t>(m_nBuiltRows); py < m_rows.size(); ++py)
            m_rows[py] = {};
        if (!error.isEmpty()) {
            m_strError = error;
            update();
        }
    }
    // Changes that waited for the thread, as its reads may have been made before them.
    ReadChanges();
    if (bBuild)
        emit built();
}

void COverviewWidget::CellsChanged(const CRect& hexes)
{
    if (m_layout.IsEmpty() || !m_reader.IsOpen())
        return;
    const CRect pixels = m_layout.PixelsOf(hexes);
    if (pixels.IsRectEmpty())
        return;
    for (int py = pixels.top; py < pixels.bottom; ++py) {
        CRowState& row = m_rows[static_cast<std::size_t>(py)];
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

std::int64_t COverviewWidget::RunBytes(int px0, int px1) const
{
    return std::int64_t(m_layout.SampleColumn(px1 - 1)) - m_layout.SampleColumn(px0) + 1;
}

void COverviewWidget::ReadChanges()
{
    // Only rows built are shown; those not yet built get their changes from the build.
    const int rows = std::min(m_nBuiltRows, static_cast<int>(m_rows.size()));
    std::int64_t bytes = 0;
    for (int py = 0; py < rows; ++py) {
        const CRowState& row = m_rows[static_cast<std::size_t>(py)];
        if (row.px1 > row.px0 && !row.bReading)
            bytes += RunBytes(row.px0, row.px1);
    }
    if (bytes == 0)
        return;
    if (bytes > kInlineReadBytes) {
        // The thread's read under way ends by coming back here.
        if (m_pThread != nullptr)
            return;
        std::vector<CRowSpan> spans;
        for (int py = 0; py < rows; ++py) {
            CRowState& row = m_rows[static_cast<std::size_t>(py)];
            if (row.px1 > row.px0 && !row.bReading) {
                spans.push_back({py, row.px0, row.px1});
                row.px0 = row.px1 = 0;
            }
        }
        StartReading(std::move(spans), false);
        return;
    }
    CRect read(m_layout.ImageWidth(), rows, 0, 0);
    for (int py = 0; py < rows; ++py) {
        CRowState& row = m_rows[static_cast<std::size_t>(py)];
        if (row.px1 <= row.px0 || row.bReading)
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

void COverviewWidget::ReadPixels(int py, int px0, int px1)
{
    m_cells.resize(static_cast<std::size_t>(px1 - px0));
    m_nInlineBytes += RunBytes(px0, px1);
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
                         tr("The overview could not be read.\n%1").arg(m_strError));
        return;
    }
    if (m_layout.IsEmpty())
        return;
    const QSize box = DeviceBox();
    const QRectF onScreen = ToLogicalF(m_layout.TargetIn(box.width(), box.height()));
    // Only the rows built so far; the rest is black until they come.
    painter.fillRect(onScreen, Qt::black);
    if (m_nBuiltRows > 0) {
        const qreal shown = onScreen.height() * m_nBuiltRows / m_layout.ImageHeight();
        painter.drawImage(QRectF(onScreen.left(), onScreen.top(), onScreen.width(), shown), m_image,
                          QRectF(0, 0, m_layout.ImageWidth(), m_nBuiltRows));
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
    if (COverviewLayout::Fit(m_nMapWidth, m_nMapHeight, box.width(), box.height()) != m_layout)
        m_pResizeTimer->start();
}

void COverviewWidget::resizeEvent(QResizeEvent* /*event*/)
{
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
    if (event->buttons() & Qt::LeftButton)
        Chosen(event->position());
}
