#pragma once
// Where an editing operation writes what it changes: whole runs of one row at a time, so that
// a large operation costs a write a run, not a seek a hex. The plain writer goes straight to
// the store; the undo journal's writer keeps the old values first.

#include "model/map_store.h"

class ICellRunWriter {
public:
    virtual ~ICellRunWriter() = default;
    // Writes `count` cells of row y from column x on; cells outside the map are left out.
    virtual void WriteRun(int x, int y, int count, const BYTE* cells) = 0;
};

// Writes into the store and nothing else.
class CStoreRunWriter : public ICellRunWriter {
public:
    explicit CStoreRunWriter(CMapStore& store) : m_store(store) {}
    void WriteRun(int x, int y, int count, const BYTE* cells) override
    {
        m_store.SetRow(x, y, count, cells);
    }

private:
    CMapStore& m_store;
};
