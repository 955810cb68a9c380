#pragma once
// A document as the framework handles it: its file name and title, opening a file into it and
// saving it, with every failure told to the user in words that name the file and the reason.
// The document's own class supplies Serialize.

#include <QString>
#include <functional>

#include "framework/cmd_target.h"
#include "platform/archive.h"

class QWidget;

// Thrown by Serialize after it has told the user why: the operation fails without a second
// message.
struct CUserException {};

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    // The window that owns the document's dialogs and message boxes.
    void SetFrameWindow(QWidget* pFrame) { m_pFrame = pFrame; }
    QWidget* GetFrameWindow() const { return m_pFrame; }

    // Forgets the file: the document is untitled.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE when it could not be read.
    virtual BOOL OnOpenDocument(const QString& path);
    // Writes the file through Serialize without ever leaving it half-written.
    virtual BOOL OnSaveDocument(const QString& path);
    virtual void Serialize(CArchive& ar) = 0;

    // Whether the document holds changes not yet saved; the document class tells
    // m_onModifiedChanged each time this flips.
    virtual bool IsModified() const { return false; }
    // Whether there is anything to save; Save and Save As are greyed out and do nothing without.
    virtual bool CanSave() const { return true; }

    // File > Save: into the document's file, or as a new file when it has none. FALSE when
    // nothing was saved (a failure, the file prompt cancelled, nothing to save).
    BOOL DoFileSave();
    // Saves into `path`, or into a file the user names when `path` is empty.
    BOOL DoSave(const QString& path);

    BOOL OnCmdMsg(UINT nID, CCmdUI* pUpdate) override;

    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path, bool bAddToMRU = true);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);

    // The application's recent-file list and the frame's caption follow the document.
    std::function<void(const QString& path)> m_onAddToRecentFileList;
    std::function<void()> m_onTitleChanged;
    std::function<void(bool bModified)> m_onModifiedChanged;

protected:
    // Shows a message box owned by the frame window.
    void Report(const QString& text, const QString& caption, UINT nType) const;
    // For the document class to call when IsModified() has flipped.
    void ModifiedChanged(bool bModified) const;

private:
    QWidget* m_pFrame = nullptr;
    QString m_strPathName;
    QString m_strTitle;
};
