// SPDX-License-Identifier: MIT
#pragma once
// The application: the Qt application object, start-up with no map or with the map named on
// the command line, the recent-file list in the per-user settings, New, Open and About. Before
// New, Open or a recent file replaces a changed map it asks the close prompt's question.

#include <QApplication>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>
#include <optional>

#include "ui/recent_file_list.h"
#include "model/map_recovery.h"
#include "base/types.h"

class CorvaneDoc;
class MainFrame;
class SignalNotifier;

class CorvaneApp : public QObject {
    Q_OBJECT

public:
    CorvaneApp();
    ~CorvaneApp() override;

    // Makes the document, the main window and its view, and then opens the one file named, if
    // any, as a job: when that file cannot be opened the editor stays without a map. With a hex
    // to go to (--goto X,Y) the cursor goes there in the file opened. False ends the program
    // (the window cannot be made).
    bool InitInstance(const QStringList& files, std::optional<QPoint> goTo = std::nullopt);
    // The hex of --goto, "X,Y" with whole numbers from 0; nothing when the text is not one.
    static std::optional<QPoint> ParseHexOption(const QString& text);

    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    // A recent file that cannot be opened because it is gone leaves the list.
    void OnOpenRecentFile(unsigned id);
    // Opens a map file into the document as a job; `then` runs after it with whether the map
    // was loaded.
    void OpenDocumentFile(const QString& path, std::function<void(bool opened)> then = {});
    // Offers each map left by an editor that ended without closing it, one after another, and
    // recovers the first one chosen as a job; `then` runs after, with whether one became the
    // document. First the files left by saves of editors that were killed are dealt with
    // (CleanUpUnfinishedSaves), and what the user must know of them is said.
    void OfferRecovery(std::function<void(bool recovered)> then);
    void OfferRecoveredMaps(std::function<void(bool recovered)> then);

    // Ends the editor without a question, for a signal (status 128 + its number) or the end of
    // the session (0): the running job is cancelled as Cancel does, and once it has unwound the
    // scratch is put on disk and ended(status) follows. Meanwhile the window refuses to close.
    // A second call changes nothing.
    void EndSession(int status);
    // From now on SIGINT, SIGTERM and SIGHUP each end the editor as EndSession does.
    void EndOnSignals();
    bool IsEnding() const { return m_endStatus.has_value(); }
    // After ended: the map had unsaved changes, so its scratch and description are to stay on
    // disk for the next start to offer back.
    bool KeepsWorkForRecovery() const { return m_keepWork; }

    CorvaneDoc* GetDocument() const { return m_doc.get(); }
    MainFrame* GetMainWnd() const { return m_frame.get(); }

signals:
    // The editor is to end now with this exit status (see EndSession).
    void ended(int status);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // EndSession's end: waits for the job to unwind, again for any job its continuation starts.
    void FinishEnding();
    // Offers maps[next] onwards, one dialog after another, then recovers the one chosen.
    void OfferRecoverable(std::shared_ptr<const std::vector<RecoverableMap>> maps,
                          std::size_t next, std::optional<std::size_t> chosen,
                          std::function<void(bool recovered)> then);
    // The File menu's recent files, as the list holds them now.
    void OnUpdateRecentFileMenu();

    RecentFileList m_recentFiles;
    std::unique_ptr<CorvaneDoc> m_doc;
    std::unique_ptr<MainFrame> m_frame;
    std::unique_ptr<SignalNotifier> m_signals;
    std::optional<int> m_endStatus;  // set once the editor is ending
    bool m_keepWork = false;
};
