// SPDX-License-Identifier: MIT
#pragma once
// What the map view needs of its document: the map store it draws, the brush it paints with,
// the tool, brush radius and paint mode its pen works with, and the writer that every tool's
// changes go through, one named step at a time. The view reads these at each event and keeps
// no copy.

#include <cstdint>
#include <functional>
#include <string>

#include "model/cell_block.h"
#include "model/cell_run_writer.h"
#include "model/map_store.h"
#include "model/paint_mode.h"
#include "model/selection.h"
#include "model/terrain.h"
#include "view/edit_tool.h"

// How a new selection meets the one there is: it takes its place, is added to it, or is taken
// out of it.
enum class SelectHow { replace, add, subtract };

class ViewDocument {
public:
    virtual ~ViewDocument() = default;
    virtual MapStore& GetMapStore() = 0;
    // Whether the view is to keep its screen as it is, because the map it would draw is not the
    // one it shows: lent to work on another thread (GetMapStore gives an empty stand-in), or
    // replaced before the view has the new size. The document has the view drawn again after.
    virtual bool IsViewHeld() const { return false; }
    virtual MapCell GetBrush() const = 0;
    virtual EditTool GetTool() const = 0;
    // 0 (one hex) to kMaxBrushRadius.
    virtual int GetBrushRadius() const = 0;
    virtual PaintMode GetPaintMode() const = 0;
    // The hexes the tools may paint; empty: the whole map. Whatever goes through StepWriter
    // stays inside it, the document sees to that.
    virtual const Selection& GetSelection() const
    {
        static const Selection none;
        return none;
    }

    // A tool's changes: BeginStep with the step's name ("Paint", "Line", "Rectangle"), writes
    // through StepWriter, then EndStep. Steps do not nest.
    virtual void BeginStep(const char* name) = 0;
    virtual CellRunWriter& StepWriter() = 0;
    virtual void EndStep() = 0;
    // A whole step at once, `write` making its writes through StepWriter (a line or rectangle
    // at pen up); hexes is about how many it writes, so that the document may make a large one
    // long work that can be cancelled, run after this call returns: `write` keeps what it needs.
    virtual void RunStep(const char* name, std::uint64_t hexes,
                         const std::function<void()>& write)
    {
        (void)hexes;
        BeginStep(name);
        write();
        EndStep();
    }
    // The fill tool's pen down at hex (x, y): the fill runs as long work, after which the
    // document has the map drawn again. False when it could not start.
    virtual bool FillAt(int x, int y) = 0;
    // A floating block set down with its top-left at map hex `at` (CellBlock::HexAt says where
    // each of its hexes lands): one step, "Paste", or "Move" when `lifted` is the selection it
    // was lifted from, whose hexes are cleared as Delete clears them in the same step, unless
    // keepOriginal. The paint mode applies, and hexes off the map are left out. False when it
    // could not start.
    virtual bool PlaceBlock(const CellBlock& block, Point at, const Selection* lifted,
                            bool keepOriginal)
    {
        (void)block, (void)at, (void)lifted, (void)keepOriginal;
        return false;
    }
    // The Select tool's rectangle between two corners (both included), clipped to the map.
    virtual void SelectRectangle(Point a, Point b, SelectHow how) { (void)a, (void)b, (void)how; }
    // The Select Same tool at hex (x, y): the connected region of like hexes (the fill's rule
    // in the paint mode), as long work. False when it could not start.
    virtual bool SelectSameAt(int x, int y, SelectHow how)
    {
        (void)x, (void)y, (void)how;
        return false;
    }
    // Nothing selected any more.
    virtual void SelectNone() {}
    // The cell in the paint mode over every selected hex, whatever it holds, as one step named
    // stepName (Fill with Shift, Clear). False without a selection or when it could not start.
    virtual bool FillSelection(const char* stepName, MapCell cell, PaintMode mode)
    {
        (void)stepName, (void)cell, (void)mode;
        return false;
    }
    // The hex's terrain and elevation become the brush's.
    virtual void PickBrush(MapCell cell) = 0;
    // The map's scratch failed while the view read or wrote it: the document tells the user,
    // later, and the view goes on with what it has.
    virtual void ReportTrouble(const Text& what) { (void)what; }
};
