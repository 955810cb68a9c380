// SPDX-License-Identifier: MIT
// The selection's commands and jobs, the writer that keeps the tools inside the selection, and
// the step that paints the whole selection.

#include <algorithm>

#include "doc/corvane_doc.h"
#include "doc/doc_words.h"
#include "doc/shown_text.h"
#include "doc/work_progress.h"
#include "platform/file_exception.h"

namespace {

// Calls piece(x0, x1) for each stretch of columns [x, x + count) that the runs hold.
template <typename Piece>
void ForEachPieceWithin(const std::vector<SelectionRun>& runs, int x, int count, Piece piece)
{
    const int end = x + count;
    for (const SelectionRun& run : runs) {
        const int x0 = std::max(x, static_cast<int>(run.x0));
        const int x1 = std::min(end, static_cast<int>(run.x1));
        if (x0 < x1)
            piece(x0, x1);
    }
}

}  // namespace

void CorvaneDoc::SelectionClipWriter::WriteRun(int x, int y, int count, const BYTE* cells)
{
    const Selection& selection = m_doc.m_selection;
    if (selection.IsEmpty()) {
        m_doc.m_stepWriter.WriteRun(x, y, count, cells);
        return;
    }
    selection.RowRuns(y, m_runs);
    ForEachPieceWithin(m_runs, x, count, [&](int x0, int x1) {
        m_doc.m_stepWriter.WriteRun(x0, y, x1 - x0, cells + (x0 - x));
    });
}

void CorvaneDoc::SelectionClipWriter::WriteChangedRows(int y, int rows, int width,
                                                       const ChangedColumns* changed,
                                                       const BYTE* cells)
{
    if (m_doc.m_selection.IsEmpty()) {
        m_doc.m_stepWriter.WriteChangedRows(y, rows, width, changed, cells);
        return;
    }
    // Row by row: a row of an irregular selection may hold many pieces.
    for (int i = 0; i < rows; ++i)
        if (changed[i].left <= changed[i].right)
            WriteRun(changed[i].left, y + i, changed[i].right - changed[i].left + 1,
                     cells + static_cast<std::size_t>(i) * width + changed[i].left);
}

bool CorvaneDoc::SelectionClipWriter::ReadsOldCells() const
{
    // Cut into pieces the band's old cells would not spare the journal a read.
    return m_doc.m_selection.IsEmpty() && m_doc.m_stepWriter.ReadsOldCells();
}

void CorvaneDoc::SelectionClipWriter::WriteChangedRowsOver(int y, int rows, int width,
                                                           const ChangedColumns* changed,
                                                           const BYTE* cells,
                                                           const BYTE* oldCells)
{
    if (m_doc.m_selection.IsEmpty())
        m_doc.m_stepWriter.WriteChangedRowsOver(y, rows, width, changed, cells, oldCells);
    else
        WriteChangedRows(y, rows, width, changed, cells);
}

void CorvaneDoc::ChangeSelection(const std::function<Selection()>& make)
{
    if (IsBusy() || !m_store.HasMap())
        return;
    try {
        SetSelection(make());
    } catch (const FileException& e) {
        ReportTrouble(e.GetText());
    }
}

Selection CorvaneDoc::Combined(const Selection& old, Selection made, SelectHow how) const
{
    switch (how) {
    case SelectHow::add: return old.IsEmpty() ? made : old.United(made, GetSelectionStorage());
    case SelectHow::subtract: return old.Subtracted(made, GetSelectionStorage());
    case SelectHow::replace: break;
    }
    return made;
}

void CorvaneDoc::SelectRectangle(Point a, Point b, SelectHow how)
{
    ChangeSelection(
        [&] { return Combined(m_selection, Selection::Rectangle(m_width, m_height, a, b), how); });
}

void CorvaneDoc::SelectAll()
{
    ChangeSelection([this] { return Selection::All(m_width, m_height); });
}

void CorvaneDoc::SelectNone()
{
    ChangeSelection([this] { return Selection::None(m_width, m_height); });
}

void CorvaneDoc::InvertSelection()
{
    // Nothing selected stands for the whole map to the tools, but inverted it is everything.
    ChangeSelection([this] { return m_selection.Inverted(GetSelectionStorage()); });
}

bool CorvaneDoc::SelectSameAt(int x, int y, SelectHow how)
{
    return StartSelectJob(&SelectSame, Point{x, y}, how);
}

bool CorvaneDoc::SelectSameEverywhereAt(int x, int y, SelectHow how)
{
    return StartSelectJob(&SelectSameEverywhere, Point{x, y}, how);
}

bool CorvaneDoc::StartSelectJob(SelectWork make, Point start, SelectHow how)
{
    if (IsBusy() || !m_store.HasMap())
        return false;
    // Built on the worker from copies, which cost nothing: the selection held here stays as
    // it is until the job has ended well.
    auto made = std::make_shared<Selection>();
    return StartJob(
        Job::select,
        [this, make, start, mode = m_editing.Mode(), how, made,
         old = m_selection](WorkProgress& progress) {
            SelectSameOptions options;
            options.storage = GetSelectionStorage();
            options.progress = &progress;
            options.isCancelled = [this] { return m_runner.IsCancelled(); };
            SelectSameResult result = make(m_store, start, mode, options);
            if (result.cancelled || m_runner.IsCancelled())
                throw WorkCancelled{};
            *made = Combined(old, std::move(result.selection), how);
        },
        true,
        [this, made](std::exception_ptr error) {
            if (!error) {
                SetSelection(std::move(*made));
                return JobResult{};
            }
            return ResultOf(error, [](const FileException& e) {
                return tr("The hexes could not be selected.\n\n%1").arg(ShownText(e.GetText()));
            });
        },
        {});
}

bool CorvaneDoc::FillSelection(const char* stepName, MapCell cell, PaintMode mode)
{
    if (IsBusy() || !m_store.HasMap() || m_selection.IsEmpty())
        return false;
    // Row by row, as the selection streams its runs: no more memory than a row's cells.
    RunStep(stepName, m_selection.Count(), [this, selection = m_selection, cell, mode] {
        std::vector<BYTE> cells;
        selection.ForEachRow([&](int y, const SelectionRun* runs, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                const int x0 = runs[i].x0;
                const int n = runs[i].x1 - runs[i].x0;
                cells.resize(static_cast<std::size_t>(n));
                m_store.GetRow(x0, y, n, cells.data());
                for (BYTE& hex : cells)
                    hex = ApplyBrush(hex, cell, mode);
                m_stepWriter.WriteRun(x0, y, n, cells.data());
            }
        });
    });
    // Written here and now (a job's end, or the question's answer, says so itself): the view
    // draws only what its own tools paint.
    if (!IsBusy())
        emit contentChanged();
    return true;
}
