// SPDX-License-Identifier: MIT
// The document's blocks of hexes: placing a floating block, copying and turning the
// selection, a new map from a block, a region written as its own map.
#include <QCoreApplication>

#include <algorithm>

#include "doc/corvane_doc.h"
#include "doc/doc_words.h"
#include "doc/shown_text.h"
#include "doc/work_progress.h"
#include "model/cell_block_text.h"
#include "model/save_file.h"
#include "platform/archive.h"

namespace {

// Moves hexes between the map, blocks held in memory and files. The methods check what they were
// given first and return false when the work can't start. Otherwise they take their own copies of
// the selection, block or path, and hand the work to a step, which changes this map, or to a job;
// a small copy is made on the spot. The lambdas hold those copies, so they don't depend on the
// caller's objects. After a move or a turn the selection is set to where the hexes landed.
const char* TurnName(BlockTurn turn)
{
    switch (turn) {
    case BlockTurn::flipHorizontal: return "Flip Horizontal";
    case BlockTurn::flipVertical: return "Flip Vertical";
    case BlockTurn::rotate180: return "Rotate 180";
    }
    return "Turn";
}

// Counts the whole bounding box, not the selected hexes: two hexes at opposite corners of a 100 by
// 50 box give 5,000. Both sides are widened before multiplying, as a 70,000 by 70,000 box would
// overflow a 32-bit int.
std::uint64_t BoxHexes(const Selection& selection)
{
    const Rect box = selection.Bounds();
    return selection.IsEmpty() ? 0
                               : static_cast<std::uint64_t>(box.Width()) *
                                     static_cast<std::uint64_t>(box.Height());
}

}  // namespace

// A null `lifted` makes this a paste, which clears nothing and leaves the selection alone. With
// `keepOriginal` the lifted hexes are not cleared either, but the selection still follows the
// block.
bool CorvaneDoc::PlaceBlock(const CellBlock& block, Point at, const Selection* lifted,
                            bool keepOriginal)
{
    if (IsBusy() || !m_store.HasMap() || block.IsEmpty())
        return false;
    auto placed = std::make_shared<const CellBlock>(block);
    std::optional<Selection> cleared;
    if (lifted && !keepOriginal && !lifted->IsEmpty())
        cleared = *lifted;
    const MapCell brush = m_editing.Brush();
    const PaintMode mode = m_editing.Mode();
    // Serves only the count for RunStep. The step takes a pointer to its own captured copy
    // instead, since this one points into a local that ends with the call.
    const Selection* clearedPtr = cleared ? &*cleared : nullptr;
    RunStep(lifted ? "Move" : "Paste", PlacedHexes(block, clearedPtr),
            [this, placed, at, cleared, brush, mode] {
                PlaceCellBlock(m_store, m_stepWriter, *placed, at, mode,
                               cleared ? &*cleared : nullptr, brush);
            });
    // The selection goes with the hexes it lifted, as a turn's does, so that they can be
    // moved again or turned where they landed.
    if (lifted) {
        // The step has already been handed over, so trouble here is only reported: the placed
        // hexes stay and the call still returns true.
        try {
            SetSelection(HeldSelection(block, at, m_width, m_height, GetSelectionStorage()));
        } catch (const FileException& e) {
            ReportTrouble(e.GetText());
        }
    }
    return true;
}

// The limit goes by the box, so a few hexes far apart can be refused where a larger compact
// selection fits.
bool CorvaneDoc::SelectionFitsBlock() const
{
    if (m_selection.IsEmpty())
        return false;
    const Rect box = m_selection.Bounds();
    return CellBlockTextBytes(box.Width(), box.Height()) <= kMaxBlockTextBytes;
}

// `then` may run before this returns, for a small box, or later from the job, so callers must be
// ready for both. True means only that the copy was taken on: a failure arrives in the result,
// with a null block. On false, `then` is not called here.
bool CorvaneDoc::CopySelection(BlockReady then)
{
    if (IsBusy() || !m_store.HasMap() || !SelectionFitsBlock())
        return false;
    const Selection selection = m_selection;
    if (BoxHexes(selection) < kWorkerStepHexes) {
        std::shared_ptr<const CellBlock> block;
        JobResult result;
        try {
            block = std::make_shared<const CellBlock>(CopyCellBlock(m_store, selection));
        } catch (const FileException& e) {
            result = JobResult::Failed(ScratchTrouble(e));
        }
        then(result, block);
        return true;
    }
    // The outer pointer is shared by the work, which fills in the block, and the ending, which
    // hands it on. The inner one stays null until the copy is complete.
    auto copied = std::make_shared<std::shared_ptr<const CellBlock>>();
    return StartJob(
        Job::copy,
        [this, selection, copied](WorkProgress& progress) {
            const int rows = selection.Bounds().Height();
            ProgressScope scope(&progress, QT_TRANSLATE_NOOP("Progress", "Copying..."), 0, rows);
            *copied = std::make_shared<const CellBlock>(
                CopyCellBlock(m_store, selection, [&scope](int done) {
                    scope.SetPos(done);  // throws WorkCancelled on Cancel
                    return false;
                }));
        },
        true,
        [](std::exception_ptr error) {
            return ResultOf(error, [](const FileException& e) { return ScratchTrouble(e); });
        },
        [copied, then = std::move(then)](const JobResult& result) {
            then(result, result.Succeeded() ? *copied : nullptr);
        });
}

// Turns a mask of the selection first to learn where it lands, then turns the real cells in the
// step. If the mask fails, it returns false with the map unchanged.
bool CorvaneDoc::TurnSelection(BlockTurn turn)
{
    if (IsBusy() || !m_store.HasMap() || !SelectionFitsBlock())
        return false;
    const Selection lifted = m_selection;
    // Where the hexes go depends on the selection's shape alone: the new selection is known
    // before the cells are read.
    const Rect box = lifted.Bounds();
    // The cells stay 0, as only the held marks matter here. The last argument is the parity of the
    // box's left column: 0 for column 4, 1 for column 5.
    CellBlock shape(box.Width(), box.Height(), 0, box.left & 1);
    Selection turnedSelection;
    // A spilled selection's runs are read from its file, which may fail as any scratch may.
    try {
        std::vector<SelectionRun> runs;
        for (int y = 0; y < box.Height(); ++y) {
            std::uint8_t* held = shape.HeldRow(y);
            std::fill(held, held + box.Width(), std::uint8_t{0});
            lifted.RowRuns(box.top + y, runs);
            // Runs are in map columns and end before x1: with box.left 10, a run from 12 to 15
            // sets marks 2, 3 and 4.
            for (const SelectionRun& run : runs)
                std::fill(held + (run.x0 - box.left), held + (run.x1 - box.left),
                          std::uint8_t{1});
        }
        const TurnedBlock turnedShape = TurnBlock(shape, turn);
        const Point at{box.left + turnedShape.offset.x, box.top + turnedShape.offset.y};
        turnedSelection =
            HeldSelection(turnedShape.block, at, m_width, m_height, GetSelectionStorage());
    } catch (const FileException& e) {
        ReportTrouble(e.GetText());
        return false;
    }
    const MapCell brush = m_editing.Brush();
    const PaintMode mode = m_editing.Mode();
    // The cells are copied and turned in full before any are written, so the old and new places
    // may overlap. The offset is applied as for the mask above, and the two must stay in
    // agreement.
    RunStep(TurnName(turn), PlacedHexes(shape, &lifted), [this, lifted, turn, brush, mode] {
        const Rect from = lifted.Bounds();
        const TurnedBlock turned = TurnBlock(CopyCellBlock(m_store, lifted), turn);
        PlaceCellBlock(m_store, m_stepWriter, turned.block,
                       {from.left + turned.offset.x, from.top + turned.offset.y}, mode, &lifted,
                       brush);
    });
    SetSelection(std::move(turnedSelection));
    return true;
}

bool CorvaneDoc::NewMapFromBlock(std::shared_ptr<const CellBlock> block, Continuation then)
{
    if (!block || block->IsEmpty() || block->Width() > kMaxMapSide ||
        block->Height() > kMaxMapSide)
        return false;
    return StartMapJob(
        Job::newMap,
        [this, block](MapStore& fresh, WorkProgress& progress) {
            // The work fills `fresh`, not m_store. Create tells of failure by its return value,
            // which must be thrown to end the job.
            if (!fresh.Create(m_scratchFolder, block->Width(), block->Height()))
                throw JobFailure{ScratchFailure(fresh, tr("created"))};
            fresh.Reserve();
            ProgressScope scope(&progress, QT_TRANSLATE_NOOP("Progress", "Creating Map..."), 0,
                                block->Height());
            std::vector<MapCell> row(static_cast<std::size_t>(block->Width()));
            for (int y = 0; y < block->Height(); ++y) {
                scope.SetPos(y);
                const MapCell* cells = block->Row(y);
                const std::uint8_t* held = block->HeldRow(y);
                // A hex not held becomes 0 whatever its cell says: cells 5, 7, 9 with marks 1, 0,
                // 1 give 5, 0, 9. Each column is written, so the reused row keeps nothing from the
                // one before.
                for (std::size_t x = 0; x < row.size(); ++x)
                    row[x] = held[x] ? cells[x] : MapCell{0};
                // Hexes that were never saved anywhere: appended as a change, the map counts as
                // changed, so closing asks about it and a crash leaves it to recover.
                fresh.AppendBlock(row.data(), static_cast<unsigned>(row.size()));
            }
            fresh.Flush();
        },
        [this] {
            SetPathName(QString(), false);
            return JobResult{};
        },
        std::move(then));
}

bool CorvaneDoc::ExportRegion(const QString& path, Continuation then)
{
    if (!CanSave() || path.isEmpty() || m_selection.IsEmpty())
        return false;
    const Selection selection = m_selection;
    return StartJob(
        Job::exportRegion,
        [this, path, selection](WorkProgress& progress) {
            // Checked before SaveFile is made, so that a refused path is never opened for saving.
            if (std::optional<JobResult> refused = RefuseScratch(path, tr("saved over")))
                throw JobFailure{*refused};
            const Rect box = selection.Bounds();
            // A cancel or a failure unwinds through SaveFile, which leaves the target as it was.
            SaveFile save(LocalName(path));
            Archive ar(save.GetFile(), Archive::store);
            MapRowWriter writer(ar, box.Width(), box.Height());
            ProgressScope scope(&progress, QT_TRANSLATE_NOOP("Progress", "Saving Map..."), 0,
                                box.Height());
            std::vector<MapCell> row(static_cast<std::size_t>(box.Width()));
            std::vector<SelectionRun> runs;
            // Rows are read by map position but progress counts from the box's top: a box from 20
            // to 23 reads rows 20, 21 and 22 at positions 0, 1 and 2.
            for (int y = box.top; y < box.bottom; ++y) {
                scope.SetPos(y - box.top);
                ReadSelectedRow(m_store, selection, y, row.data(), nullptr, runs);
                writer.WriteRow(row.data());
            }
            writer.Finish();
            // Must stay last: a throw from a row or from Finish skips it, which the failure
            // message below relies on when it says the file was not changed.
            save.Commit();
        },
        true,
        [path](std::exception_ptr error) {
            return ResultOf(error, [&path](const FileException& e) {
                return tr("The region could not be exported to \"%1\"; the file on disk was not "
                          "changed.\n\n%2")
                    .arg(Shown(path), CauseOf(e, path));
            });
        },
        std::move(then));
}
