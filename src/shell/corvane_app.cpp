/*
 * Ties the document to the main window and carries out the commands that replace the map.
 * InitInstance makes the document first, then the frame on a reference to it, and connects the
 * frame's actions and signals to the handlers here. Paths from the Open dialog, the recent list, a
 * drop and the command line all end in OpenDocumentFile, which asks nothing: the question about
 * unsaved changes is left to its callers. The document reports paths back through
 * addToRecentFileList, which feeds the list the File menu is filled from.
 */
#include "shell/corvane_app.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>

#include "doc/corvane_doc.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "platform/file_exception.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "shell/about_dlg.h"
#include "shell/editor_settings.h"
#include "shell/main_frame.h"
#include "shell/recover_map_dlg.h"

namespace {
constexpr int kRecentFiles = 5;

class CCorvaneApplication : public QApplication {
public:
    CCorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        // An exception must not travel up through Qt's event loop, so a file error is caught here,
        // around the delivery of the event. Exceptions of other types still pass on.
        try {
            return QApplication::notify(receiver, event);
        } catch (const CFileException& e) {
            MessageBox(activeWindow(),
                       QString("The map's scratch file could not be used.\n\n%1")
                           .arg(QString::fromLocal8Bit(e.what())),
                       AppTitle(), MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<QApplication> CCorvaneApp::CreateApplication(int& argc, char** argv)
{
    return std::make_unique<CCorvaneApplication>(argc, argv);
}

CCorvaneApp::CCorvaneApp() : m_recentFiles(kRegistryKey, kProfileName, kRecentFiles) {}

CCorvaneApp::~CCorvaneApp()
{
    // The window goes before the document it shows.
    m_pFrame.reset();
    m_pDoc.reset();
}

std::optional<QPoint> CCorvaneApp::ParseHexOption(const QString& text)
{
    // "12, 7" gives (12, 7), since the parts are trimmed; "12" and "12,7,3" fail the count, "12,x"
    // the conversion and "12,-7" the sign.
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
    // A missing value gives the default cap; one that is 0 or not a number comes out of
    // toULongLong as 0 and leaves the document's own cap in place.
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
    connect(m_pFrame.get(), &CMainFrame::fileDropped, this, &CCorvaneApp::OpenDocumentFile);

    // The editor starts without a map and is shown before the file named is read, so that an
    // error about it appears over the editor, which then stays without a map. Unsaved work
    // left by an editor that ended without closing comes first; a file named after a map was
    // recovered replaces it only through the usual question.
    m_pDoc->OnNewDocument();
    m_pFrame->ShowAtDefaultSize();
    const bool recovered = OfferRecovery();
    // Read from left to right: after a recovery, a refusal at the question skips the open, and a
    // failed open skips the cursor move, so the hex is not applied to a recovered map or to no
    // map.
    if (!files.isEmpty() && (!recovered || m_pFrame->SaveModified()) &&
        OpenDocumentFile(files.front()) && goTo)
        m_pFrame->GoToHex(goTo->x(), goTo->y());
    return true;
}

bool CCorvaneApp::OfferRecovery()
{
    std::vector<CRecoverableMap> maps;
    try {
        maps = FindRecoverableMaps(m_pDoc->ScratchFolder());
    } catch (const CFileException&) {
        return false;  // a folder that cannot be read holds nothing to offer; New tells why
    }
    bool recovered = false;
    for (const CRecoverableMap& map : maps) {
        // The document can take one recovered map. After the first success the flag passed here
        // turns false, and the test below ignores a recover answer for a later map, as it does for
        // a damaged one.
        CRecoverMapDlg dlg(map, !recovered, m_pFrame.get());
        switch (dlg.DoModal()) {
        case CRecoverMapDlg::recover:
            if (!map.damaged && !recovered)
                recovered = m_pDoc->RecoverMap(map);
            break;
        case CRecoverMapDlg::discard:
            DiscardRecoverableMap(map);
            break;
        default:
            break;  // offered again at the next start
        }
    }
    return recovered;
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
    CAboutDlg dlg(m_pFrame.get());
    dlg.DoModal();
}

void CCorvaneApp::OnFileNew()
{
    if (!m_pFrame->SaveModified())
        return;
    try {
        m_pDoc->OnNewDocument();
    } catch (const CFileException& e) {
        MessageBox(m_pFrame.get(),
                   QString("The new map could not be created.\n\n%1")
                       .arg(QString::fromLocal8Bit(e.what())),
                   AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CCorvaneApp::OnFileOpen()
{
    if (!m_pFrame->SaveModified())
        return;
    QString path;
    if (PromptFileName(m_pFrame.get(), true, QString(), path))
        OpenDocumentFile(path);
}

void CCorvaneApp::OnOpenRecentFile(UINT nID)
{
    // Reverses the numbering of CMainFrame::SetRecentFiles: the third entry carries
    // ID_FILE_MRU_FILE1 + 2 and gives index 2.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index >= m_recentFiles.Entries().size() || !m_pFrame->SaveModified())
        return;
    const QString path = m_recentFiles.Entries()[index];  // the list changes as it opens
    // A file that is still there but could not be loaded keeps its entry.
    if (!OpenDocumentFile(path) && !QFileInfo::exists(path))
        m_recentFiles.Remove(path);
}

bool CCorvaneApp::OpenDocumentFile(const QString& path)
{
    if (!m_pDoc->OnOpenDocument(path))
        return false;
    // Set after the load has succeeded, so that a failed one does not give the document the new
    // path here.
    m_pDoc->SetPathName(path);
    return true;
}
