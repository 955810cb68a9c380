#pragma once
// A document as the framework handles it: its file name and title, opening a file into it and
// saving it, with every failure told to the user in words that name the file and the reason.
// The document's own class supplies Serialize. Windows follow its title and changed state
// through its signals.

#include <QObject>
#include <QString>
#include <functional>

#include "platform/archive.h"
#include "platform/types.h"

class QWidget;

// Thrown by Serialize after it has told the user why: the operation fails without a second
// message.
struct CUserException {};

class CDocument : public QObject {
    Q_OBJECT

public:
    CDocument();
    ~CDocument() override;

    // The window that owns the document's dialogs and message boxes.
    void SetFrameWindow(QWidget* pFrame) { m_pFrame = pFrame; }
    QWidget* GetFrameWindow() const { return m_pFrame; }

    // Forgets the file: the document is untitled.
    virtual bool OnNewDocument();
    // Reads the file through Serialize; false when it could not be read.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the file through Serialize without ever leaving it half-written. Work stopped by
    // the user (CWorkCancelled) fails without a message.
    virtual bool OnSaveDocument(const QString& path);
    virtual void Serialize(CArchive& ar) = 0;

    // Whether the document holds changes not yet saved; the document class emits
    // modifiedChanged each time this flips.
    virtual bool IsModified() const { return false; }
    // Whether there is anything to save; Save and Save As are greyed out and do nothing without.
    virtual bool CanSave() const { return true; }

    // File > Save: into the document's file, or as a new file when it has none. False when
    // nothing was saved (a failure, the file prompt cancelled, nothing to save).
    bool DoFileSave();
    // Saves into `path`, or into a file the user names when `path` is empty.
    bool DoSave(const QString& path);
    // File > Save As.
    bool DoFileSaveAs() { return DoSave(QString()); }

    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path, bool bAddToMRU = true);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);

signals:
    // A file was opened or saved under `path`: the recent-file list takes it.
    void addToRecentFileList(const QString& path);
    void titleChanged(const QString& title);
    void modifiedChanged(bool bModified);

protected:
    // Runs the writing part of a save (the temporary file, Serialize, the flush and rename);
    // a document may run it on a worker thread. What it throws is thrown on.
    virtual void RunSave(const std::function<void()>& work) { work(); }
    // Shows a message box owned by the frame window.
    void Report(const QString& text, const QString& caption, UINT nType) const;

private:
    QWidget* m_pFrame = nullptr;
    QString m_strPathName;
    QString m_strTitle;
};
