// SPDX-License-Identifier: MIT
#include "shell/corvane_app.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>

#include <filesystem>
#include <system_error>

#include "doc/corvane_doc.h"
#include "doc/shown_text.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/settings_move.h"
#include "ui/settings_writer.h"
#include "model/save_file.h"
#include "platform/file_exception.h"
#include "platform/file_name.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "shell/about_dlg.h"
#include "shell/editor_settings.h"
#include "shell/main_frame.h"
#include "shell/map_size_dlg.h"
#include "shell/recover_map_dlg.h"
#include "shell/signal_notifier.h"

namespace {
constexpr int kRecentFiles = 5;
}  // namespace

CorvaneApp::CorvaneApp() : m_recentFiles(kRegistryKey, kProfileName, kRecentFiles) {}

CorvaneApp::~CorvaneApp()
{
    // The window goes before the document it shows.
    m_frame.reset();
    m_doc.reset();
    // The window's settings and the recent files are still on their way, on the writer's
    // thread: they are in the file before the program ends.
    WaitForSettingsWrites();
}

std::optional<QPoint> CorvaneApp::ParseHexOption(const QString& text)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    const int x = parts[0].trimmed().toInt(&okX);
    const int y = parts[1].trimmed().toInt(&okY);
    if (!okX || !okY || x < 0 || y < 0)
        return std::nullopt;
    return QPoint(x, y);
}

bool CorvaneApp::InitInstance(const QStringList& files, std::optional<QPoint> goTo)
{
    // Before anything reads the settings, so that the first start at the new place has them.
    MoveSettings(kOldRegistryKey, kProfileName, kRegistryKey, kProfileName);
    m_recentFiles.ReadList();
    m_doc = std::make_unique<CorvaneDoc>();
    // The undo journal's size, in bytes, before its oldest steps go. ReadList waited for the
    // writes still on their way, so this reads what the last run left.
    const QSettings settings(kRegistryKey, kProfileName);
    const qulonglong cap = settings.value("Undo/JournalCap", qulonglong{UndoJournal::kDefaultCap})
                               .toULongLong();
    if (cap > 0)
        m_doc->SetJournalCap(cap);
    connect(m_doc.get(), &CorvaneDoc::addToRecentFileList, this,
            [this](const QString& path) { m_recentFiles.Add(path); });
    m_frame = std::make_unique<MainFrame>(*m_doc);
    if (m_frame->OnCreate() == -1)
        return false;
    connect(m_frame->Action(ID_FILE_NEW), &QAction::triggered, this, &CorvaneApp::OnFileNew);
    connect(m_frame->Action(ID_FILE_OPEN), &QAction::triggered, this, &CorvaneApp::OnFileOpen);
    connect(m_frame->Action(ID_APP_ABOUT), &QAction::triggered, this, &CorvaneApp::OnAppAbout);
    connect(m_frame.get(), &MainFrame::recentFilesShown, this,
            &CorvaneApp::OnUpdateRecentFileMenu);
    connect(m_frame.get(), &MainFrame::recentFileChosen, this, &CorvaneApp::OnOpenRecentFile);
    connect(m_frame.get(), &MainFrame::fileDropped, this,
            [this](const QString& path) { OpenDocumentFile(path); });
    // A logout cannot wait for an answer: the work is kept for the next start, as for a signal.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { EndSession(0); });

    // The editor starts without a map and is shown before the file named is read, so that an
    // error about it appears over the editor, which then stays without a map. Unsaved work
    // left by an editor that ended without closing comes first; a file named after a map was
    // recovered replaces it only through the usual question.
    m_frame->ShowAtDefaultSize();
    if (files.isEmpty()) {
        OfferRecovery([](bool) {});
        return true;
    }
    const QString file = files.front();
    OfferRecovery([this, file, goTo](bool recovered) {
        const auto open = [this, file, goTo] {
            OpenDocumentFile(file, [this, goTo](bool opened) {
                if (opened && goTo)
                    m_frame->GoToHex(goTo->x(), goTo->y());
            });
        };
        if (recovered)
            m_frame->SaveModified(open);
        else
            open();
    });
    return true;
}

void CorvaneApp::EndOnSignals()
{
    if (m_signals)
        return;
    m_signals = std::make_unique<SignalNotifier>();
    connect(m_signals.get(), &SignalNotifier::signalled, this,
            [this](int sig) { EndSession(128 + sig); });
}

void CorvaneApp::EndSession(int status)
{
    if (m_endStatus)
        return;
    m_endStatus = status;
    // The close that comes with a quit would ask about the changes, with no one to answer.
    if (m_frame)
        m_frame->installEventFilter(this);
    FinishEnding();
}

void CorvaneApp::FinishEnding()
{
    if (m_doc && m_doc->IsBusy()) {
        // A save unwinds as on Cancel and takes its temporary file with it.
        m_doc->CancelWork();
        connect(
            m_doc.get(), &CorvaneDoc::jobFinished, this,
            [this] {
                // Once the job's continuation has run, which may have started another job.
                QTimer::singleShot(0, this, &CorvaneApp::FinishEnding);
            },
            Qt::SingleShotConnection);
        return;
    }
    if (m_doc) {
        m_doc->SyncScratchNow();
        m_keepWork = m_doc->IsModified();
        if (m_keepWork)
            m_doc->KeepForRecovery();
    }
    if (m_frame)
        m_frame->SaveViewSettings();
    emit ended(*m_endStatus);
}

bool CorvaneApp::eventFilter(QObject* watched, QEvent* event)
{
    if (m_endStatus && watched == m_frame.get() && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// The folder where earlier versions kept their scratches, when it is not this one's.
std::optional<ScratchFolder> EarlierFolder(const ScratchFolder& folder)
{
    std::optional<ScratchFolder> earlier = ScratchFolder::EarlierFromEnvironment();
    if (earlier && earlier->Path() == folder.Path())
        earlier.reset();
    return earlier;
}

}  // namespace

void CorvaneApp::OfferRecovery(std::function<void(bool recovered)> then)
{
    // Files that saves of an editor killed meanwhile left beside their targets; a target put
    // back, or a copy of its old content kept, is said before the maps are offered. Those an
    // earlier version recorded in its own folder are dealt with too, and the maps it left there
    // join the others.
    const ScratchFolder& folder = m_doc->GetScratchFolder();
    std::vector<Text> notes = CleanUpUnfinishedSaves(folder);
    if (const std::optional<ScratchFolder> earlier = EarlierFolder(folder)) {
        for (Text& note : CleanUpUnfinishedSaves(*earlier))
            notes.push_back(std::move(note));
        MoveEarlierMaps(*earlier, folder);
    }
    if (!notes.empty()) {
        QString text;
        for (const Text& note : notes)
            text += (text.isEmpty() ? "" : "\n\n") + ShownText(note);
        MessageBox(m_frame.get(), text, AppTitle(), QMessageBox::Warning, QMessageBox::Ok,
                   [this, then = std::move(then)](QMessageBox::StandardButton) mutable {
                       OfferRecoveredMaps(std::move(then));
                   });
        return;
    }
    OfferRecoveredMaps(std::move(then));
}

void CorvaneApp::OfferRecoveredMaps(std::function<void(bool recovered)> then)
{
    auto maps = std::make_shared<std::vector<RecoverableMap>>();
    QString refusals;
    std::vector<ScratchFolder> folders = {m_doc->GetScratchFolder()};
    // What could not be moved from an earlier version's folder is offered where it is.
    if (std::optional<ScratchFolder> earlier = EarlierFolder(folders.front()))
        folders.push_back(std::move(*earlier));
    for (const ScratchFolder& folder : folders) {
        try {
            for (RecoverableMap& map : FindRecoverableMaps(folder))
                maps->push_back(std::move(map));
        } catch (const FileException& e) {
            // Maps left in a folder that is not used are not offered; said at start, so that
            // they do not seem lost without a word.
            refusals +=
                (refusals.isEmpty() ? "" : "\n\n") +
                tr("Maps left behind in the scratch folder \"%1\" are not offered for "
                   "recovery.\n\n%2")
                    .arg(QString::fromLocal8Bit(folder.Path().c_str()), ShownText(e.GetReason()));
        }
    }
    if (!refusals.isEmpty()) {
        MessageBox(m_frame.get(), refusals, AppTitle(), QMessageBox::Warning, QMessageBox::Ok,
                   [this, maps, then = std::move(then)](QMessageBox::StandardButton) mutable {
                       OfferRecoverable(maps, 0, std::nullopt, std::move(then));
                   });
        return;
    }
    OfferRecoverable(maps, 0, std::nullopt, std::move(then));
}

void CorvaneApp::OfferRecoverable(std::shared_ptr<const std::vector<RecoverableMap>> maps,
                                   std::size_t next, std::optional<std::size_t> chosen,
                                   std::function<void(bool recovered)> then)
{
    if (next == maps->size()) {
        if (!chosen || !m_doc->Recover((*maps)[*chosen], [then](const JobResult& result) {
                then(result.Succeeded());
            }))
            then(false);
        return;
    }
    const RecoverableMap& map = (*maps)[next];
    auto* dlg = new RecoverMapDlg(map, !chosen, m_frame.get());
    dlg->Ask([this, dlg, maps, next, chosen, then = std::move(then)](QDialog::DialogCode) mutable {
        const RecoverableMap& offered = (*maps)[next];
        switch (dlg->GetAnswer()) {
        case RecoverMapDlg::recover:
            if (!offered.damaged && !chosen)
                chosen = next;
            break;
        case RecoverMapDlg::discard: DiscardRecoverableMap(offered); break;
        default: break;  // offered again at the next start
        }
        OfferRecoverable(maps, next + 1, chosen, std::move(then));
    });
}

void CorvaneApp::OnUpdateRecentFileMenu()
{
    std::vector<QString> texts;
    for (int i = 0; i < m_recentFiles.Entries().size(); ++i)
        texts.push_back(m_recentFiles.MenuText(i));
    m_frame->SetRecentFiles(texts);
}

void CorvaneApp::OnAppAbout()
{
    (new AboutDlg(m_frame.get()))->Ask([](QDialog::DialogCode) {});
}

void CorvaneApp::OnFileNew()
{
    // Cancelling the size keeps the map, its name and its changed state.
    m_frame->SaveModified([this] {
        auto* dlg = new MapSizeDlg(m_frame.get());
        dlg->Ask([this, dlg](QDialog::DialogCode answer) {
            if (answer == QDialog::Accepted)
                m_doc->NewMap(dlg->Width(), dlg->Height());
        });
    });
}

void CorvaneApp::OnFileOpen()
{
    m_frame->SaveModified([this] {
        PromptFileName(m_frame.get(), FilePromptKind::openMap, QString(),
                       [this](const QString& path) {
                           if (!path.isEmpty())
                               OpenDocumentFile(path);
                       });
    });
}

void CorvaneApp::OnOpenRecentFile(unsigned id)
{
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index >= m_recentFiles.Entries().size())
        return;
    const QString path = m_recentFiles.Entries()[index];  // the list changes as it opens
    m_frame->SaveModified([this, path] {
        OpenDocumentFile(path, [this, path](bool opened) {
            std::error_code error;
            if (!opened &&
                !std::filesystem::exists(FileNameFromText(path.toStdU16String()), error) && !error)
                m_recentFiles.Remove(path);
        });
    });
}

void CorvaneApp::OpenDocumentFile(const QString& path, std::function<void(bool opened)> then)
{
    const bool started = m_doc->Open(path, [then](const JobResult& result) {
        if (then)
            then(result.Succeeded());
    });
    if (!started && then)
        then(false);
}
