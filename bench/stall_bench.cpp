// SPDX-License-Identifier: MIT
// How long the UI thread stops answering around the editor's long work on a 10000 x 10000 map:
// the editor's own main window (CorvaneApp, MainFrame with its timers, overview dock and status
// bar) carries out New, fill, undo, Save As, Open and Export Image as its commands do, with the
// dialogs answered. A 10 ms QTimer ticks on the UI thread; the longest gap between two ticks is
// the stall. It is measured while the job runs (from the command to the job's end) and for five
// seconds after, when the window's timers, the recovery sync and the settings writes follow.
// The file prompts are Qt's own dialog, answered as a user does.
// Prints "BENCH max_stall_ms_<op> <ms> ms" (during the job; each is to stay under 100 ms) and
// "BENCH max_stall_ms_after_<op> <ms> ms" (after it; each is to stay under 50 ms), for op in
// load, save, new, fill, undo and export.
// The settings, the scratch files and the maps are in folders of the run's own.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "doc/corvane_doc.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "res/resource.h"
#include "shell/corvane_app.h"
#include "shell/export_image_dlg.h"
#include "shell/main_frame.h"
#include "shell/map_size_dlg.h"
#include "shell/save_changes_dlg.h"
#include "support/doc_harness.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 10000;
constexpr int kAfterMs = 5000;

struct Stalls {
    double during = 0;
    double after = 0;
};

// The longest gaps between ticks of a 10 ms timer on the UI thread while `work` runs, and in
// the kAfterMs that follow its return.
Stalls MeasureStalls(const std::function<void()>& work)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    timer.start(10);
    work();
    Stalls stalls;
    const qint64 end = clock.nsecsElapsed();
    stalls.during = static_cast<double>(std::max(longest, end - last)) / 1e6;
    last = end;
    longest = 0;
    QEventLoop loop;
    QTimer::singleShot(kAfterMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    timer.stop();
    stalls.after = static_cast<double>(std::max(longest, clock.nsecsElapsed() - last)) / 1e6;
    return stalls;
}

struct Bench {
    TempDir maps{"corvane-stall"};
    std::unique_ptr<CorvaneApp> app;
    std::map<std::string, Stalls> stalls;
    QString file(const char* name) const { return QString::fromStdString(maps.file(name)); }
    CorvaneDoc& doc() const { return *app->GetDocument(); }
    MainFrame& frame() const { return *app->GetMainWnd(); }
};
Bench* g_bench = nullptr;

[[noreturn]] void Abort(const char* name, const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", name, why.toLocal8Bit().constData());
    std::abort();
}

// Runs `start`, which is to begin a job, and waits for its end; any failure, warning or refusal
// stops the run, since the stall of work that did not happen means nothing.
void RunJobOrAbort(const char* name, const std::function<void()>& start)
{
    start();
    if (!g_bench->doc().IsBusy())
        Abort(name, "no job started");
    // A debug build may take longer than FinishJob waits at a time.
    JobResult result = FinishJob(g_bench->doc());
    while (g_bench->doc().IsBusy())
        result = FinishJob(g_bench->doc());
    if (!result.Succeeded() || !result.message.isEmpty())
        Abort(name, result.message);
}

void Record(benchmark::State& state, const char* name, const std::function<void()>& start)
{
    Stalls longest;
    for (auto _ : state) {
        const Stalls stalls = MeasureStalls([name, &start] { RunJobOrAbort(name, start); });
        longest.during = std::max(longest.during, stalls.during);
        longest.after = std::max(longest.after, stalls.after);
    }
    g_bench->stalls[name] = longest;
    state.counters["max_stall_ms"] = longest.during;
    state.counters["max_stall_ms_after"] = longest.after;
}

// Carries out a command as its menu item does.
void Command(unsigned id)
{
    g_bench->frame().Action(id)->trigger();
}

// The answers of the dialogs the commands ask, as a user who goes on gives them.
QDialog::DialogCode AnswerDialog(Dialog& dlg)
{
    if (auto* size = dynamic_cast<MapSizeDlg*>(&dlg)) {
        size->WidthEdit()->setText(QString::number(kSide));
        size->HeightEdit()->setText(QString::number(kSide));
        size->OnOK();
        return size->GetResult();
    }
    if (auto* image = dynamic_cast<ExportImageDlg*>(&dlg)) {
        image->WholeButton()->setChecked(true);
        image->OnOK();
        return image->GetResult();
    }
    if (auto* changes = dynamic_cast<SaveChangesDlg*>(&dlg)) {
        changes->NoButton()->click();
        return changes->GetResult();
    }
    Abort("dialog", dlg.windowTitle());
}

// Answers the file prompt the command opened with `path`, in Qt's own dialog as a user does, so
// that what the dialog does once it is closed counts too.
void AnswerFilePrompt(const QString& path)
{
    for (QFileDialog* dialog : g_bench->frame().findChildren<QFileDialog*>()) {
        if (dialog->isVisible()) {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();  // as its Open or Save button does
            return;
        }
    }
    Abort("file prompt", "no dialog shown");
}

void New(benchmark::State& state)
{
    Record(state, "new", [] { Command(ID_FILE_NEW); });
}

void Fill(benchmark::State& state)
{
    MapCell brush = ComposeCell(2, 1);
    Record(state, "fill", [&brush] {
        brush = brush == ComposeCell(2, 1) ? ComposeCell(3, 0) : ComposeCell(2, 1);
        g_bench->doc().Editing().SetBrush(brush);
        // What the fill tool's click calls.
        g_bench->doc().FillAt(kSide / 2, kSide / 2);
    });
}

void Undo(benchmark::State& state)
{
    Record(state, "undo", [] { Command(ID_EDIT_UNDO); });
}

void Save(benchmark::State& state)
{
    Record(state, "save", [] {
        Command(ID_FILE_SAVE_AS);
        AnswerFilePrompt(g_bench->file("map.txt"));
    });
}

void Load(benchmark::State& state)
{
    Record(state, "load", [] {
        Command(ID_FILE_OPEN);
        AnswerFilePrompt(g_bench->file("map.txt"));
    });
}

void Export(benchmark::State& state)
{
    Record(state, "export", [] {
        Command(ID_FILE_EXPORT_IMAGE);
        AnswerFilePrompt(g_bench->file("map.png"));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The user's settings and scratch folder are not touched.
    TempDir home{"corvane-stall-home"};
    TempDir scratch{"corvane-stall-scratch"};
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    setenv("XDG_CACHE_HOME", home.file("cache").c_str(), 1);
    setenv("CORVANE_SCRATCH_DIR", scratch.path().c_str(), 1);
    QApplication application(argc, argv);
    Bench bench;
    g_bench = &bench;

    Dialog::SetModalHandler(AnswerDialog);
    SetMessageBoxHandler([](const QString& text, const QString&,
                            QMessageBox::StandardButtons) -> QMessageBox::StandardButton {
        Abort("message box", text);
    });
    bench.app = std::make_unique<CorvaneApp>();
    if (!bench.app->InitInstance({}))
        Abort("start", "no window");
    bench.frame().resize(1280, 800);
    SettleJobs(bench.doc());

    // In this order: each works on the map the one before left.
    const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
        {"max_stall_new", New},   {"max_stall_fill", Fill}, {"max_stall_undo", Undo},
        {"max_stall_save", Save}, {"max_stall_load", Load}, {"max_stall_export", Export},
    };
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    for (const char* name : {"load", "save", "new", "fill", "undo", "export"})
        if (const auto it = bench.stalls.find(name); it != bench.stalls.end())
            std::printf("BENCH max_stall_ms_%s %.1f ms\n", name, it->second.during);
    for (const char* name : {"load", "save", "new", "fill", "undo", "export"})
        if (const auto it = bench.stalls.find(name); it != bench.stalls.end())
            std::printf("BENCH max_stall_ms_after_%s %.1f ms\n", name, it->second.after);
    bench.app.reset();
    SetMessageBoxHandler(nullptr);
    Dialog::SetModalHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
