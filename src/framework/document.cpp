/*
 * Ties a document to its file. Reading and writing go through the subclass's Serialize; file
 * errors, user exceptions and cancelled work thrown on the way turn into a false result, and only
 * a file error is reported here. Opening and writing leave the name and title alone: DoSave sets
 * them through SetPathName once the write has succeeded.
 */
#include "framework/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/wait_cursor.h"
#include "model/map_progress.h"
#include "model/save_file.h"
#include "res/string_table.h"

namespace {

constexpr const char* kUntitled = "Untitled";

// The path in the bytes used to open the file, so that CauseOf can compare it with the name in an
// exception.
std::string LocalName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The cause of a failure on `path`: the reason alone when the error is about that file (its
// name is already in the message), the other file's name and the reason otherwise.
QString CauseOf(const CFileException& e, const QString& path)
{
    const std::string& text = e.m_strFileName == LocalName(path) ? e.m_strReason : e.what();
    return QString::fromLocal8Bit(text.c_str());
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

CDocument::CDocument() : m_strTitle(kUntitled) {}

CDocument::~CDocument() = default;

void CDocument::Report(const QString& text, const QString& caption, UINT nType) const
{
    MessageBox(m_pFrame, text, caption, nType);
}

bool CDocument::OnNewDocument()
{
    // With no path left, the next DoFileSave asks for a file name.
    m_strPathName.clear();
    SetTitle(kUntitled);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    CWaitCursor wait;
    try {
        CFile file;
        CFileException error(CFileException::none, 0, "", "");
        // Open tells of failure by its return value; throwing the error sends it to the same
        // handler as a failure inside Serialize.
        if (!file.Open(LocalName(path), CFile::modeRead, &error))
            throw error;
        CArchive ar(file, CArchive::load);
        Serialize(ar);
    } catch (const CFileException& e) {
        Report(QString("The map file \"%1\" could not be opened.\n\n%2")
                   .arg(Shown(path), CauseOf(e, path)),
               AppTitle(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    } catch (const CUserException&) {
        return false;
    } catch (const CWorkCancelled&) {
        return false;
    }
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    if (!CanSave())
        return false;
    CWaitCursor wait;
    try {
        // A cancelled or failed save unwinds through CSaveFile, which removes its temporary
        // file: the target is never touched before Commit.
        RunSave([this, &path] {
            // The work refers to this function's path and its exceptions are caught below, so an
            // overriding RunSave must not return before the work has ended.
            CSaveFile save(LocalName(path));
            CArchive ar(save.File(), CArchive::store);
            Serialize(ar);
            // Closed before Commit, so that an error thrown while closing still leaves the target
            // as it was.
            ar.Close();
            save.Commit();
        });
    } catch (const CFileException& e) {
        Report(QString("The map could not be saved to \"%1\"; the file on disk was not "
                       "changed.\n\n%2")
                   .arg(Shown(path), CauseOf(e, path)),
               AppTitle(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    } catch (const CUserException&) {
        return false;
    } catch (const CWorkCancelled&) {
        return false;
    }
    return true;
}

bool CDocument::DoFileSave()
{
    return DoSave(m_strPathName);
}

bool CDocument::DoSave(const QString& path)
{
    // Asked before the prompt, so that the user does not pick a name in vain; OnSaveDocument asks
    // again for those who call it directly.
    if (!CanSave())
        return false;
    QString target = path;
    if (target.isEmpty()) {
        // Save As starts from the current file, an untitled document from its title.
        const QString suggestion = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        if (!PromptFileName(m_pFrame, false, suggestion, target))
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    // Reached only after a successful write: a failed Save As leaves the document with its former
    // file.
    SetPathName(target);
    return true;
}

void CDocument::SetPathName(const QString& path, bool bAddToMRU)
{
    // Made absolute, so that a later change of the working directory does not send Save elsewhere.
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (bAddToMRU)
        emit addToRecentFileList(m_strPathName);
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    emit titleChanged(m_strTitle);
}
