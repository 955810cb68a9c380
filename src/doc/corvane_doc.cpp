// SPDX-License-Identifier: MIT
#include "doc/corvane_doc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "doc/doc_words.h"
#include "doc/shown_text.h"
#include "doc/work_progress.h"
#include "model/flood_fill.h"
#include "model/map_fill.h"
#include "model/map_format.h"
#include "model/save_file.h"
#include "platform/archive.h"
#include "platform/file_name.h"

namespace {

QString ErrorCaption()
{
    return CorvaneDoc::tr("Error!");
}

QString Untitled()
{
    return CorvaneDoc::tr("Untitled");
}

// A step's name (the journal's, in English) as a sentence names it: "line", "fill".
QString StepNoun(const QString& name)
{
    if (name == QLatin1String("Paint"))
        return CorvaneDoc::tr("paint");
    if (name == QLatin1String("Line"))
        return CorvaneDoc::tr("line");
    if (name == QLatin1String("Rectangle"))
        return CorvaneDoc::tr("rectangle");
    if (name == QLatin1String("Fill"))
        return CorvaneDoc::tr("fill");
    return name.toLower();
}

// Writes a step's runs straight into a map that has no history, each compared first.
class ComparingStoreWriter : public CellRunWriter {
public:
    explicit ComparingStoreWriter(MapStore& store) : m_store(store) {}
    void WriteRun(int x, int y, int count, const BYTE* cells) override
    {
        m_store.SetRow(x, y, count, cells);
    }

private:
    MapStore& m_store;
};

}  // namespace

// The system's bytes of a file name, and back: without a loss, whatever bytes the name holds.
std::string LocalName(const QString& path)
{
    return FileNameFromText(path.toStdU16String());
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString FromLocal(const std::string& text)
{
    return QString::fromStdU16String(FileNameToText(text));
}

// The cause of a failure on `path`: the reason alone when the error is about that file (its
// name is already in the message), the other file's name and the reason otherwise.
QString CauseOf(const FileException& e, const QString& path)
{
    return ShownText(e.GetFileName() == LocalName(path) ? e.GetReason() : e.GetText());
}

// Where a cell of the map is in its file, as editors count: the header is line 1, so row y is
// line y + 2; each two-character cell counts as one, from 1.
QString FilePlace(const MapLoadResult& result)
{
    return CorvaneDoc::tr("line %1, cell %2").arg(result.row + 2).arg(result.column + 1);
}

// A size as people read it: "1 GiB", "1.5 MiB", "300 bytes".
QString ReadableBytes(std::uint64_t bytes)
{
    const char* const units[] = {
        QT_TRANSLATE_NOOP("CorvaneDoc", "%1 bytes"), QT_TRANSLATE_NOOP("CorvaneDoc", "%1 KiB"),
        QT_TRANSLATE_NOOP("CorvaneDoc", "%1 MiB"), QT_TRANSLATE_NOOP("CorvaneDoc", "%1 GiB"),
        QT_TRANSLATE_NOOP("CorvaneDoc", "%1 TiB")};
    int unit = 0;
    double value = static_cast<double>(bytes);
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    if (unit == 0)
        return CorvaneDoc::tr(units[0]).arg(bytes);
    return CorvaneDoc::tr(units[unit])
        .arg(QString::number(value, 'f', 1).remove(QRegularExpression("\\.0$")));
}

// What a job's work threw, as its result: a cancel, a failure in words of its own, a file's
// failure in the words `fileFailure` gives, anything else by what it says.
JobResult ResultOf(std::exception_ptr error,
                   const std::function<QString(const FileException&)>& fileFailure)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const WorkCancelled&) {
        return JobResult::Cancelled();
    } catch (const JobFailure& failure) {
        return failure.result;
    } catch (const FileException& e) {
        return JobResult::Failed(fileFailure(e));
    } catch (const std::exception& e) {
        return JobResult::Failed(FromLocal(e.what()));
    }
}

// The scratch or the journal failing under an edit.
QString ScratchTrouble(const Text& what)
{
    return CorvaneDoc::tr("The map's scratch file could not be used.\n\n%1").arg(ShownText(what));
}

QString ScratchTrouble(const FileException& e)
{
    return ScratchTrouble(e.GetText());
}


CorvaneDoc::CorvaneDoc() : m_title(Untitled())
{
    m_store.SetWriteListener([this](int x, int y, int count) { NoteWrite(x, y, count); });
    // A flip on the worker thread is told on the UI thread, where the windows are.
    m_store.SetDirtyListener([this](bool dirty) {
        QMetaObject::invokeMethod(this, [this, dirty] {
            m_modified = dirty;
            emit modifiedChanged(dirty);
        });
    });
    // Told just before the worker starts, so that a cancel from a listener comes before it.
    connect(&m_runner, &JobRunner::starting, this, [this] { emit busyChanged(true); });
}

CorvaneDoc::~CorvaneDoc()
{
    WaitForSync();
}

MapStore& CorvaneDoc::GetMapStore()
{
    return IsStoreAway() ? m_standIn : m_store;
}

void CorvaneDoc::AssertStoreIsOurs() const
{
    Q_ASSERT_X(!IsStoreAway(), "CorvaneDoc",
               "the UI thread touched the map store while a job has it");
}

bool CorvaneDoc::StartJob(Job job, std::function<void(WorkProgress& progress)> work,
                           bool lendStore, Finish finish, Continuation then)
{
    if (!EndStrokeForJob())
        return false;
    m_progress = std::make_unique<WorkProgress>(m_runner.CancelFlag());
    WorkProgress* progress = m_progress.get();
    // Direct: emitted on the worker thread, so that a blocking listener can hold it there.
    connect(progress, &WorkProgress::moved, this, &CorvaneDoc::workProgress,
            Qt::DirectConnection);
    // Queued to the UI thread, where whatever shows the progress lives; all of them arrive
    // before the job's end.
    connect(progress, &WorkProgress::begun, this, &CorvaneDoc::progressBegun,
            Qt::QueuedConnection);
    connect(progress, &WorkProgress::moved, this, &CorvaneDoc::progressMoved,
            Qt::QueuedConnection);
    connect(progress, &WorkProgress::ended, this, &CorvaneDoc::progressEnded,
            Qt::QueuedConnection);
    m_storeLent = lendStore;
    if (m_sync.valid() && m_sync.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_sync = {};
    const bool started = m_runner.Start(
        [work = std::move(work), progress, sync = m_sync] {
            // A job may swap or close the store: the sync still on its way ends first, on
            // this worker, not on the UI thread.
            if (sync.valid())
                sync.wait();
            work(*progress);
        },
        [this, job, lendStore, finish = std::move(finish),
         then = std::move(then)](std::exception_ptr error) {
            m_storeLent = false;
            m_progress.reset();
            TakeChangedHexes();  // the last of the job's hexes, before anyone hears of its end
            const JobResult result = finish(error);
            if (lendStore)
                emit contentChanged();  // the view may have drawn the stand-in meanwhile
            emit busyChanged(false);
            emit jobFinished(job, result);
            if (then)
                then(result);
        });
    if (!started) {
        m_storeLent = false;
        m_progress.reset();
    }
    return started;
}

bool CorvaneDoc::EndStrokeForJob()
{
    if (IsBusy())
        return false;
    emit jobStarting();
    return !IsBusy();  // ending the stroke may have started a job of its own
}

bool CorvaneDoc::StartMapJob(Job job,
                              std::function<void(MapStore& fresh, WorkProgress&)> build,
                              std::function<JobResult()> adopted, Continuation then)
{
    return StartJob(
        job,
        [this, build = std::move(build)](WorkProgress& progress) {
            // A failure or a cancel leaves with the fresh store, which takes its scratch and
            // the disk space reserved for it along, here on the worker.
            MapStore fresh;
            build(fresh, progress);
            TakeMap(fresh);
        },
        true,
        [this, adopted = std::move(adopted)](std::exception_ptr error) {
            if (error)
                return ResultOf(error, [](const FileException& e) { return ScratchTrouble(e); });
            m_width = m_store.Width();
            m_height = m_store.Height();
            // New, Open and a recovered map each start with an empty history.
            const QString historyTrouble = StartHistory();
            m_selection = Selection::None(m_width, m_height);
            emit mapChanged();
            emit selectionChanged();
            JobResult result = adopted();
            if (result.message.isEmpty())
                result.message = historyTrouble;
            return result;
        },
        std::move(then));
}

void CorvaneDoc::TakeMap(MapStore& fresh)
{
    // The old map's history and scratch go with it; removing a large file on a busy disk
    // takes a while, which is the job's.
    m_journal.Close();
    ++m_mapSerial;
    m_store.Swap(fresh);
    fresh.Close();
}

std::optional<JobResult> CorvaneDoc::RefuseScratch(const QString& path, const QString& what) const
{
    if (!m_scratchFolder.IsLiveScratch(LocalName(path)))
        return std::nullopt;
    return JobResult::Failed(
        tr("The file \"%1\" is the scratch file of a running editor; it cannot be %2.")
            .arg(Shown(path), what));
}

JobResult CorvaneDoc::ScratchFailure(const MapStore& store, const QString& what) const
{
    return JobResult::Failed(
        tr("No scratch file could be made in \"%1\", so the map was not %2.\n\n%3")
            .arg(FromLocal(m_scratchFolder.Path()), what,
                 ShownText(store.GetOpenError().GetReason())),
        ErrorCaption());
}

bool CorvaneDoc::NewMap(int width, int height, Continuation then)
{
    if (width < 1 || width > kMaxMapSide || height < 1 || height > kMaxMapSide)
        return false;
    return StartMapJob(
        Job::newMap,
        [this, width, height](MapStore& fresh, WorkProgress& progress) {
            if (!fresh.Create(m_scratchFolder, width, height))
                throw JobFailure{ScratchFailure(fresh, tr("created"))};
            FillBlankMap(fresh, &progress);
        },
        [this] {
            SetPathName(QString(), false);
            m_editing.PickBrush(0);
            return JobResult{};
        },
        std::move(then));
}

bool CorvaneDoc::Open(const QString& path, Continuation then)
{
    return Load(path, false, std::move(then));
}

bool CorvaneDoc::Reload(Continuation then)
{
    return !m_pathName.isEmpty() && Load(m_pathName, true, std::move(then));
}

bool CorvaneDoc::Load(const QString& path, bool reload, Continuation then)
{
    struct Loaded {
        MapLoadResult result;
        QString file;  // as the file was opened, for the messages
        std::optional<FileIdentity> identity;
    };
    auto loaded = std::make_shared<Loaded>();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString cannotOpen = tr("The map file \"%1\" could not be opened.\n\n").arg(Shown(path));
    return StartMapJob(
        reload ? Job::reload : Job::open,
        [this, path, absolute, loaded, cannotOpen](MapStore& fresh, WorkProgress& progress) {
            if (std::optional<JobResult> refused = RefuseScratch(path, tr("opened as a map")))
                throw JobFailure{*refused};
            File file;
            FileException error(FileException::none, 0, "", "");
            if (!file.Open(LocalName(path), File::modeRead, &error))
                throw JobFailure{JobResult::Failed(cannotOpen + CauseOf(error, path))};
            loaded->file = Shown(FromLocal(file.GetFilePath()));
            // Before the first byte is read: a change made while it loads counts as a change.
            loaded->identity = IdentityOf(LocalName(path));
            try {
                Archive ar(file, Archive::load);
                loaded->result = ReadMap(ar, fresh, m_scratchFolder, &progress);
            } catch (const FileException& e) {
                throw JobFailure{JobResult::Failed(cannotOpen + CauseOf(e, path))};
            }
            const MapLoadResult& result = loaded->result;
            switch (result.status) {
            case MapLoadResult::emptyFile:
            case MapLoadResult::sizeTooSmall:
            case MapLoadResult::sizeTooLarge:
                throw JobFailure{JobResult::Failed(
                    tr("The map file \"%1\" could not be opened.\n\n%2")
                        .arg(loaded->file,
                             QCoreApplication::translate("MapFormat", HeaderMessage(result))),
                    ErrorCaption())};
            case MapLoadResult::scratchFailed:
                throw JobFailure{ScratchFailure(fresh, tr("loaded"))};
            case MapLoadResult::invalidCell:
                throw JobFailure{JobResult::Failed(
                    tr("The map file \"%1\" has an invalid terrain character at %2.\n"
                       "The map was not loaded.")
                        .arg(loaded->file, FilePlace(result)),
                    ErrorCaption())};
            case MapLoadResult::loaded:
                break;
            }
            fresh.SetMapPath(LocalName(absolute));
            fresh.SetMapFile(loaded->identity);
        },
        [this, path, reload, loaded] {
            // A reload keeps the name and the recent files as they were.
            if (!reload)
                SetPathName(path);
            JobResult result;
            const MapLoadResult& map = loaded->result;
            QStringList warnings;
            if (map.cutRows > 0) {
                QString cut = tr("The map file \"%1\" has a row cut short after a "
                                 "terrain character at line %2")
                                  .arg(loaded->file)
                                  .arg(map.cutRow + 2);
                if (map.cutRows > 1)
                    cut += tr(" (%1 such rows)").arg(map.cutRows);
                warnings << cut + tr(".\nThat hex reads with elevation 0.");
            }
            if (map.endedEarly)
                warnings << tr("The map file \"%1\" ends early, at %2.\n"
                               "Each missing hex repeats the last hex read.")
                                .arg(loaded->file, FilePlace(map));
            result.message = warnings.join("\n\n");
            return result;
        },
        std::move(then));
}

bool CorvaneDoc::Recover(const RecoverableMap& map, Continuation then)
{
    return StartMapJob(
        Job::recover,
        [map](MapStore& fresh, WorkProgress&) {
            if (!AdoptRecoverableMap(map, fresh))
                throw JobFailure{
                    JobResult::Failed(tr("The map could not be recovered.\n\n%1")
                                          .arg(ShownText(fresh.GetOpenError().GetReason())))};
        },
        [this, map] {
            // Under its own name, without a visit to the recent files: it was not opened from
            // there.
            SetPathName(map.mapPath.empty() ? QString() : FromLocal(map.mapPath), false);
            return JobResult{};
        },
        std::move(then));
}

bool CorvaneDoc::Save(const QString& path, Continuation then)
{
    if (!CanSave() || path.isEmpty())
        return false;
    const std::string described = LocalName(QFileInfo(path).absoluteFilePath());
    auto saved = std::make_shared<std::optional<FileIdentity>>();
    return StartJob(
        Job::save,
        [this, path, described, saved](WorkProgress& progress) {
            if (std::optional<JobResult> refused = RefuseScratch(path, tr("saved over")))
                throw JobFailure{*refused};
            // A cancelled or failed save unwinds through SaveFile, which removes its
            // temporary file: the target is never touched before Commit.
            SaveFile save(LocalName(path));
            Archive ar(save.GetFile(), Archive::store);
            WriteMap(ar, m_store, m_width, m_height, &progress);
            ar.Close();
            save.Commit();
            *saved = IdentityOf(LocalName(path));
            m_store.MarkSaved(described, *saved);
        },
        true,
        [this, path, saved](std::exception_ptr error) {
            JobResult result = ResultOf(error, [&path](const FileException& e) {
                return tr("The map could not be saved to \"%1\"; the file on disk was not "
                          "changed.\n\n%2")
                    .arg(Shown(path), CauseOf(e, path));
            });
            if (result.Succeeded()) {
                m_journal.MarkSavePoint();
                SetPathName(path);
            }
            return result;
        },
        std::move(then));
}

bool CorvaneDoc::Read(const std::function<void(MapStore& store, MapProgress& progress)>& read,
                       Continuation then)
{
    if (!CanSave())
        return false;
    return StartJob(
        Job::read, [this, read](WorkProgress& progress) { read(m_store, progress); }, true,
        [](std::exception_ptr error) { return ResultOf(error, [](const FileException& e) { return ScratchTrouble(e); }); },
        std::move(then));
}

std::optional<FileIdentity> CorvaneDoc::IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

bool CorvaneDoc::ChangedOnDisk(const QString& path) const
{
    if (m_pathName.isEmpty() || QFileInfo(path).absoluteFilePath() != m_pathName)
        return false;
    // The store knows the file as it was opened or saved, or after a recovery as the lost
    // editor last had it (nothing when its description did not say, so that whatever is there
    // counts as changed).
    const std::optional<FileIdentity> now = IdentityOf(LocalName(path));
    return now && now != m_store.GetMapFile();
}

void CorvaneDoc::SetPathName(const QString& path, bool addToRecent)
{
    if (path.isEmpty()) {
        m_pathName.clear();
        SetTitle(Untitled());
        return;
    }
    m_pathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent)
        emit addToRecentFileList(m_pathName);
}

void CorvaneDoc::SetTitle(const QString& title)
{
    m_title = title;
    emit titleChanged(m_title);
}

void CorvaneDoc::SyncScratch()
{
    if (IsBusy())
        return;  // the job's own writes are synced by the job
    if (m_sync.valid()) {
        if (m_sync.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;  // the last one is still on its way; this tick's waits for the next
        m_sync = {};
    }
    try {
        std::optional<ScratchSync> sync = m_store.StartSyncIfDue(std::chrono::system_clock::now());
        if (!sync)
            return;
        m_sync = std::async(std::launch::async, [sync = std::move(*sync)]() mutable {
                     try {
                         sync.Run();
                     } catch (const FileException&) {
                         // Only recovery is at stake; the next write of the map reports the
                         // disk's trouble.
                     }
                 }).share();
    } catch (const FileException&) {
        // As above.
    }
}

void CorvaneDoc::WaitForSync()
{
    if (m_sync.valid())
        m_sync.wait();
    m_sync = {};
}

void CorvaneDoc::SyncScratchNow()
{
    if (IsBusy() || !m_store.HasMap())
        return;
    WaitForSync();
    try {
        m_store.SyncNow();
    } catch (const FileException&) {
        // Nothing more can be done for the work on the way out.
    }
}

QString CorvaneDoc::UndoName() const
{
    return IsBusy() ? QString() : QString::fromStdString(m_journal.UndoName());
}

QString CorvaneDoc::RedoName() const
{
    return IsBusy() ? QString() : QString::fromStdString(m_journal.RedoName());
}

QString CorvaneDoc::StartHistory()
{
    AssertStoreIsOurs();
    m_journal.Close();
    QString trouble;
    if (!m_store.GetScratchPath().empty()) {
        try {
            m_journal.Open(UndoJournalPath(m_store.GetScratchPath()), m_journalCap);
        } catch (const FileException& e) {
            trouble = tr("Undo is not available for this map: its journal could not be "
                         "made.\n\n%1")
                          .arg(ShownText(e.GetText()));
        }
    }
    emit historyChanged();
    return trouble;
}

void CorvaneDoc::BeginStep(const char* name)
{
    AssertStoreIsOurs();
    m_stepRefused = false;
    m_stepName = name;
    if (m_journal.IsOpen())
        m_journal.BeginStep(name);
}

void CorvaneDoc::WriteStepRun(int x, int y, int count, const BYTE* cells)
{
    WriteStep(static_cast<std::uint64_t>(std::max(count, 0)),
              [&](CellRunWriter& writer) { writer.WriteRun(x, y, count, cells); });
}

void CorvaneDoc::WriteStepRows(int y, int rows, int width, const ChangedColumns* changed,
                                const BYTE* cells, const BYTE* oldCells)
{
    std::uint64_t hexes = 0;
    for (int i = 0; i < rows; ++i)
        if (changed[i].left <= changed[i].right)
            hexes += static_cast<std::uint64_t>(changed[i].right - changed[i].left + 1);
    WriteStep(hexes, [&](CellRunWriter& writer) {
        if (oldCells)
            writer.WriteChangedRowsOver(y, rows, width, changed, cells, oldCells);
        else
            writer.WriteChangedRows(y, rows, width, changed, cells);
    });
}

void CorvaneDoc::WriteStep(std::uint64_t hexes,
                            const std::function<void(CellRunWriter& writer)>& write)
{
    if (m_stepRefused || IsStoreAway())
        return;
    if (m_stepScope) {
        // A step that is a job stops between two runs; RunStep takes back what it wrote.
        if (m_runner.IsCancelled())
            throw WorkCancelled{};
        m_stepDone += hexes;
        m_stepScope->SetPos(static_cast<int>(std::min(m_stepDone, m_stepHexes) *
                                             WorkProgress::kSteps / m_stepHexes));
    }
    try {
        if (m_journal.IsStepOpen()) {
            write(m_journal);
        } else {
            // No history for this map: SetRow compares, so only a real change marks it.
            ComparingStoreWriter plain(m_store);
            write(plain);
        }
    } catch (const FileException& e) {
        // The journal has put the map back as it was before the step; the rest of the stroke
        // is dropped.
        m_stepRefused = true;
        NoteContentChanged();
        if (m_runner.OnWorkerThread())
            throw;  // the job's failure
        ReportTrouble(e.GetText());
    }
}

void CorvaneDoc::ReportTrouble(const Text& what)
{
    // Said once the event that met it has ended, never from inside a paint or a stroke; a
    // failing disk fails every read of a paint, which is said once.
    if (m_troublePending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, text = ScratchTrouble(what)] {
            m_troublePending = false;
            emit troubleReported(text);
        },
        Qt::QueuedConnection);
}

void CorvaneDoc::EndStep()
{
    AssertStoreIsOurs();
    if (m_journal.IsStepOpen()) {
        if (m_journal.IsStepUnrecorded()) {
            // A job's result would say it; a step on the UI thread is told once it has ended.
            const QString step = m_stepName == "Paint" ? tr("stroke") : StepNoun(m_stepName);
            QMetaObject::invokeMethod(
                this,
                [this, text = tr("The %1 cannot be undone: it grew larger than the undo "
                                 "history's limit of %2, so the history was cleared and "
                                 "the %1 went on.")
                                  .arg(step, ReadableBytes(m_journal.GetCap()))] {
                    emit troubleReported(text);
                },
                Qt::QueuedConnection);
        }
        try {
            m_journal.EndStep();
        } catch (const FileException& e) {
            m_stepRefused = true;
            NoteContentChanged();
            ReportTrouble(e.GetText());
        }
    }
    emit historyChanged();
}

void CorvaneDoc::RunStep(const char* name, std::uint64_t hexes,
                          const std::function<void()>& write)
{
    if (IsBusy())
        return;
    if (m_journal.IsOpen() &&
        UndoJournal::LeastStepBytes(hexes, m_width) > m_journal.GetCap()) {
        // Whatever the cells, it would clear the history: the user decides first.
        const QString step = StepNoun(name);
        emit stepNeedsConsent(
            tr("This %1 cannot be undone: it is larger than the undo history's limit of "
               "%2. Go on?")
                .arg(step, ReadableBytes(m_journal.GetCap())),
            [this, serial = m_mapSerial, named = std::string(name), hexes, write] {
                if (IsBusy() || serial != m_mapSerial || !m_store.HasMap())
                    return;
                RunStepNow(named.c_str(), hexes, write);
                // The view drew its hexes when the pen came up, before they were written.
                if (!IsBusy())
                    NoteContentChanged();
            });
        return;
    }
    RunStepNow(name, hexes, write);
}

void CorvaneDoc::RunStepNow(const char* name, std::uint64_t hexes,
                             const std::function<void()>& write)
{
    if (hexes < kWorkerStepHexes || !m_journal.IsOpen()) {
        BeginStep(name);
        try {
            write();
        } catch (const FileException& e) {
            // Reading the map under the step failed: what it wrote is taken back.
            m_journal.CancelStep();
            NoteContentChanged();
            ReportTrouble(e.GetText());
        }
        EndStep();
        return;
    }
    if (!EndStrokeForJob())
        return;
    BeginStep(name);
    m_stepHexes = hexes;
    m_stepDone = 0;
    StartStepJob(Job::step, StepNoun(name), [this, write](WorkProgress& progress) {
        ProgressScope scope(&progress, QT_TRANSLATE_NOOP("Progress", "Painting..."), 0,
                             WorkProgress::kSteps);
        m_stepScope = &scope;
        const auto release = qScopeGuard([this] { m_stepScope = nullptr; });
        try {
            write();
        } catch (const WorkCancelled&) {
            return true;
        }
        return false;
    });
}

bool CorvaneDoc::StartStepJob(Job job, QString step,
                               std::function<bool(WorkProgress& progress)> write,
                               Continuation then, std::shared_ptr<const std::uint64_t> hexes)
{
    auto unrecorded = std::make_shared<bool>(false);
    const bool started = StartJob(
        job,
        [this, unrecorded, write = std::move(write)](WorkProgress& progress) {
            // The writing asks about cancelling itself, between whole runs; the taking back
            // after it must not be cut short either.
            progress.SetThrowsOnCancel(false);
            bool cancelled = false;
            try {
                cancelled = write(progress);
            } catch (const FileException&) {
                // A failure of the store or a spill file: what the step wrote is taken back.
                m_journal.CancelStep(&progress);
                throw;
            }
            if (cancelled) {
                m_journal.CancelStep(&progress);
                throw WorkCancelled{};
            }
            *unrecorded = m_journal.IsStepUnrecorded();
            if (m_journal.IsStepOpen())
                m_journal.EndStep();
        },
        true,
        [this, step, unrecorded, hexes](std::exception_ptr error) {
            emit historyChanged();
            JobResult result = ResultOf(error, [&step](const FileException& e) {
                // The journal, or the step itself on a failing read, has put every hex back.
                return tr("The %1 was taken back: the map is as it was before it.\n\n%2")
                    .arg(step, ShownText(e.GetText()));
            });
            if (result.Succeeded() && *unrecorded)
                result.message =
                    tr("The %1 cannot be undone: it grew larger than the undo history's "
                       "limit of %2, so the history was cleared and the %1 went on.")
                        .arg(step, ReadableBytes(m_journal.GetCap()));
            if (result.Succeeded() && hexes)
                result.hexes = *hexes;
            return result;
        },
        std::move(then));
    if (!started && m_journal.IsStepOpen())
        m_journal.CancelStep();
    return started;
}

bool CorvaneDoc::SetSelection(Selection selection)
{
    if (selection.MapWidth() != m_width || selection.MapHeight() != m_height)
        return false;
    m_selection = std::move(selection);
    emit selectionChanged();
    return true;
}

bool CorvaneDoc::FillAt(int x, int y)
{
    // A fill starts inside the selection there is, and stays there.
    if (!m_store.HasMap() || (!m_selection.IsEmpty() && !m_selection.Contains(x, y)) ||
        !EndStrokeForJob())
        return false;
    FillOptions options;
    options.spillFolder = m_scratchFolder.Path();
    options.isCancelled = [this] { return m_runner.IsCancelled(); };
    const MapCell brush = m_editing.Brush();
    const PaintMode mode = m_editing.Mode();
    BeginStep("Fill");
    return StartStepJob(
        Job::fill, StepNoun("Fill"),
        [this, options, x, y, brush, mode, within = m_selection](WorkProgress& progress) mutable {
            options.progress = &progress;
            options.within = &within;
            return FloodFill(m_store, m_clipWriter, Point{x, y}, brush, mode, options).cancelled;
        });
}

bool CorvaneDoc::Undo()
{
    return Replay(Job::undo, &UndoJournal::CanUndo, &UndoJournal::Undo);
}

bool CorvaneDoc::Redo()
{
    return Replay(Job::redo, &UndoJournal::CanRedo, &UndoJournal::Redo);
}

bool CorvaneDoc::Replay(Job job, bool (UndoJournal::*can)() const,
                         bool (UndoJournal::*replay)(MapProgress*,
                                                      const UndoJournal::CancelCheck&))
{
    if (IsBusy() || !(m_journal.*can)())
        return false;
    return StartJob(
        job,
        [this, replay](WorkProgress& progress) {
            // Undo and redo ask about cancelling between runs and then restore on their own.
            progress.SetThrowsOnCancel(false);
            if (!(m_journal.*replay)(&progress, [this] { return m_runner.IsCancelled(); }) &&
                m_runner.IsCancelled())
                throw WorkCancelled{};
        },
        true,
        [this](std::exception_ptr error) {
            emit historyChanged();
            return ResultOf(error, [](const FileException& e) { return ScratchTrouble(e); });
        },
        {});
}

void CorvaneDoc::NoteContentChanged()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &CorvaneDoc::contentChanged, Qt::QueuedConnection);
        return;
    }
    emit contentChanged();
}

namespace {

QRect ToQRect(const Rect& box)
{
    return QRect(box.left, box.top, box.Width(), box.Height());
}

}  // namespace

void CorvaneDoc::NoteWrite(int x, int y, int count)
{
    std::optional<Rect> closed;
    bool first = false;
    {
        const QMutexLocker lock(&m_changedLock);
        first = m_changed.IsEmpty();
        closed = m_changed.Add(x, y, count);
    }
    if (closed)
        emit cellsChanged(ToQRect(*closed));
    // What stays open goes out once the event loop comes round.
    if (first)
        QMetaObject::invokeMethod(this, &CorvaneDoc::EmitChangedHexes, Qt::QueuedConnection);
}

void CorvaneDoc::EmitChangedHexes()
{
    // While a job writes, its box is taken a few times a second: taken at once, the worker
    // would find it empty again at its next row and wake this thread for nearly every row it
    // writes. A box held meanwhile keeps the worker from posting; the job's end takes it.
    if (m_runner.IsRunning()) {
        if (!m_changedHeld) {
            m_changedHeld = true;
            QTimer::singleShot(kHeldChangesMs, this, &CorvaneDoc::TakeChangedHexes);
        }
        return;
    }
    TakeChangedHexes();
}

void CorvaneDoc::TakeChangedHexes()
{
    m_changedHeld = false;
    std::optional<Rect> box;
    {
        const QMutexLocker lock(&m_changedLock);
        box = m_changed.Take();
    }
    if (box)
        emit cellsChanged(ToQRect(*box));
}
