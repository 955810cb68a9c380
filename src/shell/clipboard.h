// SPDX-License-Identifier: MIT
#pragma once
// The Edit menu's clipboard and block commands: Copy, Cut, Paste, Paste as New Map, the flips
// and the half turn, and File > Export Region. A copy goes on the system clipboard twice: as
// the map file's text, which any editor takes, and in the cells form, which keeps the holes
// of an irregular selection and the column parity. A paste reads the cells form first, else
// any text that reads as a map, and hands the block to the view to float until it is placed.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "model/cell_block.h"
#include "model/cell_block_turn.h"
#include "model/selection.h"

class CorvaneDoc;
class QWidget;

// How the commands reach the view's floating block; the main window sets it. Without `start`
// a pasted block is placed at once at `cursor`.
struct BlockFloat {
    std::function<bool(std::shared_ptr<const CellBlock> block, std::optional<Selection> lifted)>
        start;
    // The floating block, null when none floats.
    std::function<std::shared_ptr<const CellBlock>()> floating;
    std::function<void(std::shared_ptr<const CellBlock> block)> replace;
    // The map hex under the cursor.
    std::function<Point()> cursor;
};

class ClipboardCommands : public QObject {
    Q_OBJECT

public:
    // Message boxes and the file prompt open over `window`.
    ClipboardCommands(QWidget* window, CorvaneDoc& doc);
    void SetFloat(BlockFloat seam) { m_float = std::move(seam); }
    // Asks about unsaved changes before the map is replaced, then calls `proceed` (the
    // window's SaveModified); without it Paste as New Map goes ahead at once.
    void SetAskToReplace(std::function<void(std::function<void()> proceed)> ask)
    {
        m_askToReplace = std::move(ask);
    }

    void Copy();
    // Copy, then the selected hexes become the brush's, as one step "Cut".
    void Cut();
    void Paste();
    void PasteAsNewMap();
    // Turns the floating block, or else the selection where it lies.
    void Turn(BlockTurn turn);
    void ExportRegion();

    // What each needs, for greying.
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanTurn() const;

    // The block the clipboard holds, or the reason it holds none (for a message box).
    struct Read {
        std::shared_ptr<const CellBlock> block;
        QString problem;
    };
    static Read ReadClipboard();

private:
    // Copies, then runs `then` once the clipboard has the hexes.
    void CopyThen(std::function<void()> then);
    void Warn(const QString& text);

    QWidget* m_window;
    CorvaneDoc& m_doc;
    BlockFloat m_float;
    std::function<void(std::function<void()> proceed)> m_askToReplace;
};
