// SPDX-License-Identifier: MIT
// A full repaint of a 1920 x 1080 map view at 20% and 100% zoom: the view's own host widget
// (glyph cells copied into the backing image) against drawing the same pieces straightforwardly,
// one QPainter::drawText per piece. Prints "BENCH paint_<zoom> <ms> ms" and
// "RATIO paint_<zoom> <straightforward / ours>"; then "BENCH cursor_step_<zoom> <ms> ms" for a
// cursor step of one hex with the repaint of what it marked, and "BENCH scroll_step_20 <ms> ms"
// for an arrow key at the view's edge, a scroll of one hex, with its repaint (the slower of the
// two directions).
//
// The widget is a shown window, and each of our figures takes the way a frame takes: the key
// as a key event, the paint as the window's paint event (QWidget::repaint), our image copied
// into the window's backing store and the store flushed.
//
// "BENCH paint_20_dpr2" and "BENCH scroll_step_20_dpr2" are the same at a device pixel ratio
// of 2 (1920 x 1080 logical, 3840 x 2160 device pixels): the ratio is fixed when the
// application starts, so the program runs itself once more with QT_SCALE_FACTOR=2 for them.
// "BENCH frame_copy_dpr2" is one memcpy of those pixels, the floor of any scroll that moves
// them all. There "BENCH scroll_burst_20_dpr2" is a held arrow that the event loop cannot keep
// up with: 100 arrow keys at the edge posted at once, timed until the frame that shows the last of
// them is drawn, and "RATIO scroll_burst_20_dpr2" that time over one frame's full paint.

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_document.h"
#include "support/temp_dir.h"
#include "view/big_scroll_view.h"
#include "view/qt/map_view_widget.h"
#include "view/qt/view_font.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kMapWidth = 3000;
constexpr int kMapHeight = 1500;
// The zoom combo's 20% and 100% entries, in tenths of a point.
const std::map<int, int> kZooms = {{20, 24}, {100, 124}};

// The straightforward drawing: every piece through QPainter::drawText, clipped to its
// rectangle, on an opaque black background.
class PainterSurface : public TextSurface {
public:
    QPainter* painter = nullptr;

    void FillSolidRect(const Rect& rect, COLORREF color) override
    {
        painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                          QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    }
    void DrawText(const Font& font, std::string_view text, const Rect& rect,
                  COLORREF color) override
    {
        QString shown;
        ForEachShownChar(text, [&](int, char ch) { shown += QChar(static_cast<uchar>(ch)); });
        painter->setFont(static_cast<const ViewFont&>(font).qfont());
        painter->setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        painter->drawText(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                          Qt::AlignLeft | Qt::AlignTop, shown);
    }
};

// A window whose screen is a plain image drawn by the straightforward surface.
class PainterWindow : public ViewWindow {
public:
    PainterWindow() : image(kWidth, kHeight, QImage::Format_RGB32) {}

    Rect GetClientRect() const override { return Rect(0, 0, kWidth, kHeight); }
    int GetScrollBarThickness(Axis) const override { return m_bar; }
    void ShowScrollBars(bool) override {}
    ScrollExtent GetScrollExtent(Axis axis) const override
    {
        return (axis == Axis::horizontal ? m_horz : m_vert).GetExtent();
    }
    int SetScrollExtent(Axis axis, const ScrollExtent& extent) override
    {
        return (axis == Axis::horizontal ? m_horz : m_vert).SetExtent(extent);
    }
    int SetScrollPosition(Axis axis, int position) override
    {
        return (axis == Axis::horizontal ? m_horz : m_vert).SetPosition(position);
    }
    void ScrollWindow(int, int, const Rect*) override {}
    void InvalidateRect(const Rect*) override {}
    TextSurface& GetClientDC() override { return surface; }
    std::unique_ptr<Font> CreatePointFont(int pointSize, const std::string& face) override
    {
        return std::make_unique<ViewFont>(pointSize, QString::fromStdString(face));
    }
    bool IsControlHeld() const override { return false; }
    bool IsShiftHeld() const override { return false; }

    void SetBarThickness(int thickness) { m_bar = thickness; }
    void Paint(BigScrollView& view)
    {
        QPainter painter(&image);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::black);
        surface.painter = &painter;
        view.OnDraw(&surface);
        surface.painter = nullptr;
    }

    QImage image;
    PainterSurface surface;

private:
    ScrollBarState m_horz;
    ScrollBarState m_vert;
    int m_bar = 0;
};

// Keeps the cursor column that the map area's last paint showed.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const BigScrollView& view) : m_view(view) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            paintedX = m_view.CursorX();
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
    int paintedX = -1;
    int paints = 0;

private:
    const BigScrollView& m_view;
};

struct Rigs {
    Rigs() : document(scratch.file("dswap.$$$"), kMapWidth, kMapHeight, 7), straightforward(painterWindow)
    {
        widget.SetDocument(&document);
        widget.show();
        // The map area, not the widget with its bars, is 1920 x 1080.
        const QSize extra = widget.size() - widget.mapArea()->size();
        widget.resize(QSize(kWidth, kHeight) + extra);
        QCoreApplication::processEvents();
        if (widget.mapArea()->size() != QSize(kWidth, kHeight)) {
            std::fprintf(stderr, "map area is %dx%d\n", widget.mapArea()->width(),
                         widget.mapArea()->height());
            std::abort();
        }
        painterWindow.SetBarThickness(
            widget.horizontalScrollBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        straightforward.SetDocument(&document);
        straightforward.OnCreate();
        widget.mapArea()->installEventFilter(&watch);
    }
    void Zoom(int tenths)
    {
        for (BigScrollView* view : {&widget.view(), &straightforward}) {
            view->SetZoomFont(tenths);
            view->SetMapSize(kMapWidth, kMapHeight);
            view->OnScroll(Axis::horizontal, ScrollAction::pageDown);
            view->OnScroll(Axis::vertical, ScrollAction::pageDown);
            // An odd top line: caps from above.
            view->OnScroll(Axis::vertical, ScrollAction::lineDown);
        }
    }

    TempDir scratch{"corvane-bench"};
    BenchDocument document;
    MapViewWidget widget;
    PainterWindow painterWindow;
    BigScrollView straightforward;
    PaintWatch watch{widget.view()};
};

Rigs* g_rigs = nullptr;

// One frame: what the window has marked is painted, through the paint events of the widgets
// it covers into the window's backing store, which is flushed.
void Frame(benchmark::State& state)
{
    const int paints = g_rigs->watch.paints;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (g_rigs->watch.paints == paints)
        state.SkipWithError("nothing was painted");
}

// Whether the window's backing store shows the view's image, pixel for pixel.
bool StoreShowsTheImage()
{
    const auto* store = dynamic_cast<const QImage*>(g_rigs->widget.backingStore()->paintDevice());
    if (store == nullptr)
        return false;
    const QImage& image = g_rigs->widget.backingImage();
    return store->copy(0, 0, image.width(), image.height()).convertToFormat(image.format()) ==
           image.copy().convertToFormat(image.format());
}

void PaintOurs(benchmark::State& state, int tenths)
{
    g_rigs->Zoom(tenths);
    for (auto _ : state) {
        g_rigs->widget.view().InvalidateRect();
        Frame(state);
    }
    if (!StoreShowsTheImage())
        state.SkipWithError("the window does not show the view");
}

void StepOurs(benchmark::State& state, int tenths)
{
    g_rigs->Zoom(tenths);
    BigScrollView& view = g_rigs->widget.view();
    // In the middle of the window, so that no step scrolls.
    const Rect units = view.GetVisibleUnits();
    view.JumpCursor((units.left / 3 + units.right / 3) / 2, (units.top / 2 + units.bottom / 2) / 2);
    view.InvalidateRect();
    Frame(state);
    int dx = 1;
    for (auto _ : state) {
        view.MoveCursor(dx, 0);
        Frame(state);
        dx = -dx;
    }
}

void PressKey(Qt::Key key, bool post = false)
{
    if (post) {
        QCoreApplication::postEvent(
            &g_rigs->widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), true));
        return;
    }
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&g_rigs->widget, &event);
}

// The cursor on the view's last column (Axis::horizontal) or row, far from the map's end, so that
// each arrow that way scrolls one hex; drawn.
void ToTheEdge(benchmark::State& state, Axis bar)
{
    BigScrollView& view = g_rigs->widget.view();
    view.CentreOn(kMapWidth / 4, kMapHeight / 4);
    const Rect units = view.GetVisibleUnits();
    if (bar == Axis::horizontal)
        view.JumpCursor(units.right / 3, view.CursorY());
    else
        view.JumpCursor(view.CursorX(), units.bottom / 2);
    view.InvalidateRect();
    Frame(state);
}

// An arrow key at the view's edge, a scroll of one hex, and its frame.
void ScrollOurs(benchmark::State& state, int tenths, Axis bar)
{
    g_rigs->Zoom(tenths);
    BigScrollView& view = g_rigs->widget.view();
    ToTheEdge(state, bar);
    const Qt::Key key = bar == Axis::horizontal ? Qt::Key_Right : Qt::Key_Down;
    for (auto _ : state) {
        if (bar == Axis::horizontal ? view.CursorX() > view.MaxX() - 8
                                    : view.CursorY() > view.MaxY() - 8) {
            state.PauseTiming();
            ToTheEdge(state, bar);
            state.ResumeTiming();
        }
        const Rect before = view.GetVisibleUnits();
        PressKey(key);
        Frame(state);
        if (view.GetVisibleUnits() == before) {
            state.SkipWithError("the key did not scroll");
            break;
        }
    }
    if (!StoreShowsTheImage())
        state.SkipWithError("the window does not show the view");
}

// 100 arrow keys at the edge, posted at once, as a held key's repeats queue up while a frame is
// drawn; timed until the frame after the last of them has been drawn.
void ScrollBurst(benchmark::State& state, int tenths)
{
    constexpr int kKeys = 100;
    g_rigs->Zoom(tenths);
    BigScrollView& view = g_rigs->widget.view();
    const PaintWatch& watch = g_rigs->watch;
    for (auto _ : state) {
        state.PauseTiming();
        ToTheEdge(state, Axis::horizontal);
        QCoreApplication::processEvents();
        const int lastX = view.CursorX() + kKeys;
        state.ResumeTiming();
        for (int i = 0; i < kKeys; ++i)
            PressKey(Qt::Key_Right, true);
        while (watch.paintedX != lastX)
            QCoreApplication::processEvents();
    }
    if (!StoreShowsTheImage())
        state.SkipWithError("the window does not show the view");
}

void PaintStraightforward(benchmark::State& state, int tenths)
{
    g_rigs->Zoom(tenths);
    for (auto _ : state)
        g_rigs->painterWindow.Paint(g_rigs->straightforward);
}

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of the run whose name starts with the prefix (options follow it), or 0.
    double Find(const std::string& prefix) const
    {
        for (const auto& [name, ms] : milliseconds)
            if (name.rfind(prefix, 0) == 0)
                return ms;
        return 0;
    }
    std::map<std::string, double> milliseconds;
};

// Runs this program at a device pixel ratio of 2 for the benchmarks that need it, and passes
// its BENCH and RATIO lines on.
void RunAtRatioTwo()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ratio-two")});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the run at ratio 2 failed\n");
        return;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("BENCH ") || line.startsWith("RATIO "))
            std::printf("%s\n", line.constData());
}

// One copy of a whole window's pixels at ratio 2, as a full-frame flush makes: what a scroll
// that moves every pixel on screen cannot go below.
void CopyFrame(benchmark::State& state)
{
    QImage from(2 * kWidth, 2 * kHeight, QImage::Format_RGB32);
    from.fill(Qt::darkGreen);
    QImage to(from.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.bits());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The run at ratio 2 is this program started again with this argument (and the variable).
    bool ratioTwo = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--ratio-two") {
            ratioTwo = true;
            for (int j = i; j < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    QApplication app(argc, argv);
    Rigs rigs;
    g_rigs = &rigs;

    if (ratioTwo) {
        if (rigs.widget.backingImage().size() != QSize(2 * kWidth, 2 * kHeight)) {
            std::fprintf(stderr, "the image is not at ratio 2\n");
            return 1;
        }
        benchmark::RegisterBenchmark("paint_20_dpr2/ours", PaintOurs, kZooms.at(20))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        for (const Axis bar : {Axis::vertical, Axis::horizontal})
            benchmark::RegisterBenchmark(bar == Axis::vertical ? "scroll_step_20_dpr2/vertical"
                                                               : "scroll_step_20_dpr2/horizontal",
                                         ScrollOurs, kZooms.at(20), bar)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
        benchmark::RegisterBenchmark("scroll_burst_20_dpr2/ours", ScrollBurst, kZooms.at(20))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("frame_copy_dpr2", CopyFrame)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    } else {
        for (const auto& [zoom, tenths] : kZooms) {
            const std::string name = "paint_" + std::to_string(zoom);
            benchmark::RegisterBenchmark((name + "/ours").c_str(), PaintOurs, tenths)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
            benchmark::RegisterBenchmark((name + "/drawText").c_str(), PaintStraightforward,
                                         tenths)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(zoom <= 20 ? 2 : 10);
            benchmark::RegisterBenchmark(
                ("cursor_step_" + std::to_string(zoom) + "/ours").c_str(), StepOurs, tenths)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
        }
        for (const Axis bar : {Axis::vertical, Axis::horizontal})
            benchmark::RegisterBenchmark(
                bar == Axis::vertical ? "scroll_step_20/vertical" : "scroll_step_20/horizontal",
                ScrollOurs, kZooms.at(20), bar)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    if (ratioTwo) {
        const double paint = reporter.Find("paint_20_dpr2/ours");
        if (paint > 0)
            std::printf("BENCH paint_20_dpr2 %.2f ms\n", paint);
        const double step = std::max(reporter.Find("scroll_step_20_dpr2/vertical"),
                                     reporter.Find("scroll_step_20_dpr2/horizontal"));
        if (step > 0)
            std::printf("BENCH scroll_step_20_dpr2 %.3f ms\n", step);
        // No scroll can cost less than moving the window's pixels once.
        if (const double copy = reporter.Find("frame_copy_dpr2"); copy > 0) {
            std::printf("BENCH frame_copy_dpr2 %.3f ms\n", copy);
            if (step > 0)
                std::printf("RATIO scroll_step_20_dpr2_vs_frame_copy %.2f\n", step / copy);
        }
        if (const double burst = reporter.Find("scroll_burst_20_dpr2/ours"); burst > 0) {
            std::printf("BENCH scroll_burst_20_dpr2 %.2f ms\n", burst);
            if (paint > 0)
                std::printf("RATIO scroll_burst_20_dpr2 %.1f\n", burst / paint);
        }
        benchmark::Shutdown();
        return 0;
    }
    for (const auto& [zoom, tenths] : kZooms) {
        const std::string name = "paint_" + std::to_string(zoom);
        const double ours = reporter.Find(name + "/ours");
        const double plain = reporter.Find(name + "/drawText");
        if (ours <= 0)
            continue;
        std::printf("BENCH %s %.2f ms\n", name.c_str(), ours);
        if (plain > 0)
            std::printf("RATIO %s %.1f\n", name.c_str(), plain / ours);
    }
    for (const auto& [zoom, tenths] : kZooms) {
        const std::string name = "cursor_step_" + std::to_string(zoom);
        if (const double ms = reporter.Find(name + "/ours"); ms > 0)
            std::printf("BENCH %s %.3f ms\n", name.c_str(), ms);
    }
    const double scroll = std::max(reporter.Find("scroll_step_20/vertical"),
                                   reporter.Find("scroll_step_20/horizontal"));
    if (scroll > 0)
        std::printf("BENCH scroll_step_20 %.3f ms\n", scroll);
    std::fflush(stdout);
    RunAtRatioTwo();
    benchmark::Shutdown();
    return 0;
}
