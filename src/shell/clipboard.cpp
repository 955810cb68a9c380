// SPDX-License-Identifier: MIT
#include "shell/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>

#include "doc/corvane_doc.h"
#include "doc/doc_words.h"
#include "model/cell_block_text.h"
#include "model/paint_mode.h"
#include "ui/file_dialog.h"
#include "res/string_table.h"
#include "ui/message_box.h"

// Carries out the clipboard and block commands on one document, with message boxes over the
// window, which as QObject parent also owns this object. Copy and Cut share one path: the document
// hands over the selected hexes, perhaps after the call has returned, and a callback fills the
// clipboard. Both pastes share one reader, which gives a block or a message. Paste and Turn prefer
// the floating block's hooks and otherwise act on the document. Each command checks its own
// precondition, whatever the menus grey.
ClipboardCommands::ClipboardCommands(QWidget* window, CorvaneDoc& doc)
    : QObject(window), m_window(window), m_doc(doc)
{
}

bool ClipboardCommands::CanCopy() const
{
    return m_doc.CanSave() && !m_doc.GetSelection().IsEmpty();
}

// The clipboard itself is not looked at: Paste stays enabled over unusable content, and the reason
// is given once it is chosen.
bool ClipboardCommands::CanPaste() const
{
    return m_doc.CanSave();
}

bool ClipboardCommands::CanTurn() const
{
    return m_doc.CanSave() &&
           (!m_doc.GetSelection().IsEmpty() || (m_float.floating && m_float.floating()));
}

void ClipboardCommands::Warn(const QString& text)
{
    MessageBox(m_window, text, AppTitle(), QMessageBox::Warning);
}

void ClipboardCommands::Copy()
{
    CopyThen({});
}

void ClipboardCommands::Cut()
{
    // The fill is passed as the continuation, so a copy that is refused or fails leaves the hexes
    // as they were.
    CopyThen([this] {
        m_doc.FillSelection("Cut", m_doc.GetBrush(), PaintMode::terrainAndElevation);
    });
}

void ClipboardCommands::CopyThen(std::function<void()> then)
{
    if (!CanCopy())
        return;
    // `then` is dropped on this path, so a Cut that is too large changes nothing, even when the
    // answer is Yes.
    if (!m_doc.SelectionFitsBlock()) {
        const Rect box = m_doc.GetSelection().Bounds();
        MessageBox(m_window,
                   tr("The selection is too large for the clipboard: its text would take %1, "
                      "and the clipboard takes at most %2.\n\nExport it as a map file of its "
                      "own instead (File > Export Region)?")
                       .arg(ReadableBytes(CellBlockTextBytes(box.Width(), box.Height())),
                            ReadableBytes(kMaxBlockTextBytes)),
                   AppTitle(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                   [this](QMessageBox::StandardButton answer) {
                       if (answer == QMessageBox::Yes)
                           ExportRegion();
                   });
        return;
    }
    // A job's failure is said where every job's is; one on the spot is said here.
    auto onTheSpot = std::make_shared<bool>(true);
    // The callback may run after CopyThen has returned, so the flag is shared on the heap rather
    // than a local. It still reads true only when the callback runs inside this call.
    m_doc.CopySelection([this, onTheSpot, then = std::move(then)](
                            const JobResult& result, std::shared_ptr<const CellBlock> block) {
        if (!result.Succeeded() || !block) {
            if (*onTheSpot && !result.message.isEmpty())
                Warn(result.message);
            return;
        }
        auto* data = new QMimeData;
        try {
            data->setText(QString::fromLatin1(CellBlockToText(*block)));
        } catch (const FileException& e) {
            // The clipboard takes ownership only at setMimeData, so on this path the data is still
            // ours to delete.
            delete data;
            Warn(ScratchTrouble(e));
            return;
        }
        const std::string cells = CellBlockToCells(*block);
        // The length is passed because QByteArray would otherwise stop at the first zero byte.
        data->setData(kCellBlockMimeType, QByteArray(cells.data(), static_cast<int>(cells.size())));
        QApplication::clipboard()->setMimeData(data);
        if (then)
            then();
    });
    *onTheSpot = false;
}

ClipboardCommands::Read ClipboardCommands::ReadClipboard()
{
    Read read;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) {
        read.problem = tr("The clipboard holds nothing to paste.");
        return read;
    }
    if (data->hasFormat(kCellBlockMimeType)) {
        const QByteArray bytes = data->data(kCellBlockMimeType);
        // Cells that do not decode are not an error: reading goes on to the text.
        if (std::optional<CellBlock> block =
                CellBlockFromCells(std::string_view(bytes.constData(), bytes.size()))) {
            read.block = std::make_shared<const CellBlock>(std::move(*block));
            return read;
        }
    }
    if (!data->hasText()) {
        read.problem = tr("The clipboard holds no text and no hexes to paste.");
        return read;
    }
    const QByteArray text = data->text().toUtf8();
    CellBlockFromTextResult parsed;
    try {
        parsed = CellBlockFromText(std::string_view(text.constData(), text.size()));
    } catch (const FileException& e) {
        read.problem = ScratchTrouble(e);
        return read;
    }
    const MapLoadResult& map = parsed.map;
    // Each case sets either the block or the problem. A new status needs its own case, or the
    // callers would warn with an empty text.
    switch (map.status) {
    case MapLoadResult::loaded:
        read.block = std::make_shared<const CellBlock>(std::move(parsed.block));
        break;
    case MapLoadResult::emptyFile:
        read.problem = tr("The clipboard's text is empty.");
        break;
    case MapLoadResult::sizeTooSmall:
    case MapLoadResult::sizeTooLarge:
        read.problem = tr("The clipboard's text does not read as a map.\n\n%1")
                           .arg(QCoreApplication::translate("MapFormat", HeaderMessage(map)));
        break;
    case MapLoadResult::invalidCell:
        read.problem = tr("The clipboard's text does not read as a map: it has an invalid "
                          "terrain character at %1.")
                           .arg(FilePlace(map));
        break;
    case MapLoadResult::scratchFailed:
        read.problem = tr("The clipboard's text could not be read.");
        break;
    }
    return read;
}

void ClipboardCommands::Paste()
{
    if (!CanPaste())
        return;
    Read read = ReadClipboard();
    if (!read.block) {
        Warn(read.problem);
        return;
    }
    if (m_float.start) {
        m_float.start(read.block, std::nullopt);
        return;
    }
    m_doc.PlaceBlock(*read.block, m_float.cursor ? m_float.cursor() : Point{0, 0}, nullptr,
                     false);
}

void ClipboardCommands::PasteAsNewMap()
{
    // Unlike Paste, this does not ask CanSave, as the current map is replaced rather than edited.
    if (m_doc.IsBusy())
        return;
    Read read = ReadClipboard();
    if (!read.block) {
        Warn(read.problem);
        return;
    }
    // The pasted map takes the current one's place, as New does: unsaved changes are asked
    // about first.
    auto make = [this, block = read.block] { m_doc.NewMapFromBlock(block); };
    if (m_askToReplace)
        m_askToReplace(make);
    else
        make();
}

void ClipboardCommands::Turn(BlockTurn turn)
{
    if (!CanTurn())
        return;
    if (m_float.floating && m_float.replace) {
        // Null means that nothing floats, and the turn falls through to the selection. The
        // floating block is const and shared, so a turned copy replaces it.
        if (std::shared_ptr<const CellBlock> block = m_float.floating()) {
            m_float.replace(std::make_shared<const CellBlock>(TurnBlock(*block, turn).block));
            return;
        }
    }
    if (!m_doc.SelectionFitsBlock()) {
        // The byte limit is halved to give hexes, two bytes each: a limit of 1000 bytes would read
        // as 500 hexes.
        Warn(tr("The selection is too large to be turned: its box may hold at most %1 hexes.")
                 .arg(kMaxBlockTextBytes / 2));
        return;
    }
    m_doc.TurnSelection(turn);
}

void ClipboardCommands::ExportRegion()
{
    if (!CanCopy())
        return;
    PromptFileName(m_window, FilePromptKind::saveMap, tr("region"),
                   [this](const QString& path) {
                       // An empty path means that no file was chosen.
                       if (!path.isEmpty())
                           m_doc.ExportRegion(path);
                   });
}
