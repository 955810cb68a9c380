#include "shell/corvane_app.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>
#include <filesystem>
#include <system_error>

#include "doc/corvane_doc.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "platform/file_exception.h"
#include "platform/file_name.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "shell/about_dlg.h"
#include "shell/editor_settings.h"
#include "shell/main_frame.h"
#include "shell/map_size_dlg.h"
#include "shell/recover_map_dlg.h"

namespace {
constexpr int kRecentFiles = 5;
}  // namespace

CCorvaneApp::CCorvaneApp() : m_recentFiles(kRegistryKey, kProfileName, kRecentFiles) {}

CCorvaneApp::~CCorvaneApp()
{
    // The window goes before the document it shows.
    m_pFrame.reset();
    m_pDoc.reset();
}

std::optional<QPoint> CCorvaneApp::ParseHexOption(const QString& text)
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

bool CCorvaneApp::InitInstance(const QStringList& files, std::optional<QPoint> goTo)
{
    m_recentFiles.ReadList();
    m_pDoc = std::make_unique<CCorvaneDoc>();
    // The undo journal's size, in bytes, before its oldest steps go.
    const QSettings settings(kRegistryKey, kProfileName);
    const qulonglong cap = settings.value("Undo/JournalCap", qulonglong{CUndoJournal::kDefaultCap})
                               .toULongLong();
    if (cap > 0)
        m_pDoc->SetJournalCap(cap);
    connect(m_pDoc.get(), &CCorvaneDoc::addToRecentFileList, this,
            [this](const QString& path) { m_recentFiles.Add(path); });
    m_pFrame = std::make_unique<CMainFrame>(*m_pDoc);
    if (m_pFrame->OnCreate() == -1)
        return false;
    connect(m_pFrame->Action(ID_FILE_NEW), &QAction::triggered, this, &CCorvaneApp::OnFileNew);
    connect(m_pFrame->Action(ID_FILE_OPEN), &QAction::triggered, this, &CCorvaneApp::OnFileOpen);
    connect(m_pFrame->Action(ID_APP_ABOUT), &QAction::triggered, this, &CCorvaneApp::OnAppAbout);
    connect(m_pFrame.get(), &CMainFrame::recentFilesShown, this,
            &CCorvaneApp::OnUpdateRecentFileMenu);
    connect(m_pFrame.get(), &CMainFrame::recentFileChosen, this, &CCorvaneApp::OnOpenRecentFile);
    connect(m_pFrame.get(), &CMainFrame::fileDropped, this,
            [this](const QString& path) { OpenDocumentFile(path); });

    // The editor starts without a map and is shown before the file named is read, so that an
    // error about it appears over the editor, which then stays without a map. Unsaved work
    // left by an editor that ended without closing comes first; a file named after a map was
    // recovered replaces it only through the usual question.
    m_pFrame->ShowAtDefaultSize();
    if (files.isEmpty()) {
        OfferRecovery([](bool) {});
        return true;
    }
    const QString file = files.front();
    OfferRecovery([this, file, goTo](bool recovered) {
        const auto open = [this, file, goTo] {
            OpenDocumentFile(file, [this, goTo](bool opened) {
                if (opened && goTo)
                    m_pFrame->GoToHex(goTo->x(), goTo->y());
            });
        };
        if (recovered)
            m_pFrame->SaveModified(open);
        else
            open();
    });
    return true;
}

void CCorvaneApp::OfferRecovery(std::function<void(bool recovered)> then)
{
    auto maps = std::make_shared<std::vector<CRecoverableMap>>();
    try {
        *maps = FindRecoverableMaps(m_pDoc->ScratchFolder());
    } catch (const CFileException&) {
        // A folder that cannot be read holds nothing to offer; New tells why.
    }
    OfferRecoverable(maps, 0, std::nullopt, std::move(then));
}

void CCorvaneApp::OfferRecoverable(std::shared_ptr<const std::vector<CRecoverableMap>> maps,
                                   std::size_t next, std::optional<std::size_t> chosen,
                                   std::function<void(bool recovered)> then)
{
    if (next == maps->size()) {
        if (!chosen || !m_pDoc->Recover((*maps)[*chosen], [then](const JobResult& result) {
                then(result.Succeeded());
            }))
            then(false);
        return;
    }
    const CRecoverableMap& map = (*maps)[next];
    (new CRecoverMapDlg(map, !chosen, m_pFrame.get()))
        ->Ask([this, maps, next, chosen, then = std::move(then)](int answer) mutable {
            const CRecoverableMap& offered = (*maps)[next];
            switch (answer) {
            case CRecoverMapDlg::recover:
                if (!offered.damaged && !chosen)
                    chosen = next;
                break;
            case CRecoverMapDlg::discard:
                DiscardRecoverableMap(offered);
                break;
            default:
                break;  // offered again at the next start
            }
            OfferRecoverable(maps, next + 1, chosen, std::move(then));
        });
}

void CCorvaneApp::OnUpdateRecentFileMenu()
{
    std::vector<QString> texts;
    for (int i = 0; i < m_recentFiles.Entries().size(); ++i)
        texts.push_back(m_recentFiles.MenuText(i));
    m_pFrame->SetRecentFiles(texts);
}

void CCorvaneApp::OnAppAbout()
{
    (new CAboutDlg(m_pFrame.get()))->Ask([](int) {});
}

void CCorvaneApp::OnFileNew()
{
    // Cancelling the size keeps the map, its name and its changed state.
    m_pFrame->SaveModified([this] {
        auto* dlg = new CMapSizeDlg(m_pFrame.get());
        dlg->Ask([this, dlg](int answer) {
            if (answer == IDOK)
                m_pDoc->NewMap(dlg->m_nWidth, dlg->m_nHeight);
        });
    });
}

void CCorvaneApp::OnFileOpen()
{
    m_pFrame->SaveModified([this] {
        PromptFileName(m_pFrame.get(), true, QString(), [this](const QString& path) {
            if (!path.isEmpty())
                OpenDocumentFile(path);
        });
    });
}

void CCorvaneApp::OnOpenRecentFile(UINT nID)
{
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index >= m_recentFiles.Entries().size())
        return;
    const QString path = m_recentFiles.Entries()[index];  // the list changes as it opens
    m_pFrame->SaveModified([this, path] {
        OpenDocumentFile(path, [this, path](bool opened) {
            std::error_code error;
            if (!opened &&
                !std::filesystem::exists(FileNameFromText(path.toStdU16String()), error) && !error)
                m_recentFiles.Remove(path);
        });
    });
}

void CCorvaneApp::OpenDocumentFile(const QString& path, std::function<void(bool opened)> then)
{
    const bool started = m_pDoc->Open(path, [then](const JobResult& result) {
        if (then)
            then(result.Succeeded());
    });
    if (!started && then)
        then(false);
}
