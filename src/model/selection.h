// SPDX-License-Identifier: MIT
#pragma once
// A set of hexes of one map: what the Select tools pick, what painting stays inside, what is
// copied and counted. A rectangle is kept as its four edges; any other shape as row runs, each
// row's sorted, disjoint [x0, x1) runs one after another in row order with an index of where
// each row's runs start. Past a set number of runs they go to a file without a name in the
// folder the caller gives (beside the scratch), so a maze-like selection of a 45000 x 45000 map
// costs the index (8 bytes a row) and a bounded buffer. A selection never changes once made:
// every operation streams the rows of its operands and builds a new one, so a cancelled or
// failed operation leaves the one the caller holds as it was, and copies are cheap.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/flood_fill.h"
#include "model/map_progress.h"
#include "model/map_store.h"
#include "model/paint_mode.h"

// Columns x0 .. x1 - 1 of a row.
struct SelectionRun {
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    constexpr bool operator==(const SelectionRun&) const = default;
};

// 1 Mi runs (8 MiB) in memory at most, unless the caller says otherwise.
inline constexpr std::size_t kSelectionMemoryRuns = std::size_t{1} << 20;

// Where an irregular selection's runs go when there are many of them.
struct SelectionStorage {
    std::string spillFolder;
    std::size_t memoryRuns = kSelectionMemoryRuns;
};

class SelectionRuns;

class Selection {
public:
    // Nothing selected, of a map of no size.
    Selection() = default;

    static Selection None(int width, int height);
    static Selection All(int width, int height);
    // The hexes of the columns and rows between the corners, both included (the rectangle
    // tool's rule), clipped to the map.
    static Selection Rectangle(int width, int height, Point a, Point b);

    int MapWidth() const { return m_width; }
    int MapHeight() const { return m_height; }
    bool IsEmpty() const { return m_count == 0; }
    // Kept as a plain rectangle (the whole map, a dragged rectangle), not as runs.
    bool IsRectangle() const { return !m_runs && m_count > 0; }
    // Whether the runs went to the spill file.
    bool IsSpilled() const;
    std::uint64_t Count() const { return m_count; }
    // The smallest rectangle around every hex selected; empty when none is.
    Rect Bounds() const { return m_bounds; }
    bool Contains(int x, int y) const;

    // The runs of row y, in order (none off the map). Throws FileException.
    void RowRuns(int y, std::vector<SelectionRun>& runs) const;
    // Calls visit(y, runs, count) for every row of the bounds that holds a run, top to bottom.
    // Throws FileException.
    void ForEachRow(
        const std::function<void(int y, const SelectionRun* runs, std::size_t count)>& visit) const;

    // These make a new selection of the same map. Throw FileException when the spill file
    // cannot be made, written or read.
    Selection Inverted(const SelectionStorage& storage) const;
    Selection WithRectangle(Point a, Point b, const SelectionStorage& storage) const;
    Selection WithoutRectangle(Point a, Point b, const SelectionStorage& storage) const;
    Selection United(const Selection& other, const SelectionStorage& storage) const;
    Selection Subtracted(const Selection& other, const SelectionStorage& storage) const;
    // The same hexes on a map of another size: those off it are left out.
    Selection ClippedTo(int width, int height, const SelectionStorage& storage) const;

private:
    friend class SelectionBuilder;
    enum class Combine { unite, subtract };
    static Selection Merge(const Selection& a, const Selection& b, Combine how, int width,
                           int height, const SelectionStorage& storage);

    int m_width = 0;
    int m_height = 0;
    Rect m_bounds;
    std::uint64_t m_count = 0;
    std::shared_ptr<const SelectionRuns> m_runs;  // null: the bounds are the selection
};

// Makes a selection from runs given in order: rows top to bottom, each row's runs left to
// right, not overlapping (runs that touch are joined). A shape that turns out a rectangle is
// kept as one.
class SelectionBuilder {
public:
    SelectionBuilder(int width, int height, const SelectionStorage& storage);
    ~SelectionBuilder();
    SelectionBuilder(const SelectionBuilder&) = delete;
    SelectionBuilder& operator=(const SelectionBuilder&) = delete;

    // Clipped to the map. Throws FileException.
    void Add(int y, int x0, int x1);
    Selection Finish();

private:
    void CloseRow();

    int m_width;
    int m_height;
    std::unique_ptr<SelectionRuns> m_runs;
    int m_row = -1;  // the row the runs go to
    SelectionRun m_pending{};
    bool m_hasPending = false;
    std::uint64_t m_count = 0;
    Rect m_bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    // Whether every row so far is the one run of the first, the rows following each other.
    bool m_rectangular = true;
    int m_rowRuns = 0;
    SelectionRun m_firstRun{};
    int m_lastRow = -1;
};

struct SelectSameOptions {
    SelectionStorage storage;
    // "Selecting..." over the hexes looked at or found; may be null. Its Report may throw
    // WorkCancelled, which stops the work as isCancelled does.
    MapProgress* progress = nullptr;
    // Asked between runs of work; true stops it. May be empty.
    std::function<bool()> isCancelled;
    // Passed on to the fill that walks a connected region.
    std::size_t fillRowCacheBytes = kFillRowCacheBytes;
    // The most runs of a connected region kept in memory while the fill walks it on the map
    // itself; past them, or when the region outgrows the fill's cache, it walks a copy.
    std::size_t walkRuns = std::size_t{1} << 19;
};

struct SelectSameResult {
    Selection selection;
    // Stopped before the end: `selection` is empty and the caller keeps the one it had.
    bool cancelled = false;
};

// The hexes connected to `start` that are like it in the paint mode, by the fill's rule: the
// region a fill from there would paint. Nothing when the start is off the map. The store is
// not changed: a region larger than the fill's cache is walked on a copy of the map made in
// the spill folder, which goes at the end.
// Throws FileException.
SelectSameResult SelectSame(MapStore& store, Point start, PaintMode mode,
                            const SelectSameOptions& options);
// Every hex of the map like `start` in the paint mode, connected to it or not, in one pass
// over the rows. Throws FileException.
SelectSameResult SelectSameEverywhere(MapStore& store, Point start, PaintMode mode,
                                      const SelectSameOptions& options);
