#pragma once
// Fills a freshly opened store with a blank map: every hex clear at elevation 0.

#include "model/map_progress.h"
#include "model/map_store.h"

// Appends W x H zero bytes in blocks of 2048, halving the block for the rest, with the
// progress position set to the bytes written after each block ("Creating Map...").
void FillBlankMap(CMapStore& store, CMapProgress* progress);
