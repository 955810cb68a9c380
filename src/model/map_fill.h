// SPDX-License-Identifier: MIT
#pragma once
// Fills a freshly opened store with a blank map: every hex clear at elevation 0.

#include "model/map_progress.h"
#include "model/map_store.h"

// Reserves the map's room on disk, then appends W x H zero bytes in blocks of 2048, halving
// the block for the rest, with the progress position set to 0 first and to the bytes written
// after each block ("Creating Map..."). All is written out when it returns; scratch-file errors
// and a WorkCancelled of the progress are thrown, and the caller drops the store.
void FillBlankMap(MapStore& store, MapProgress* progress);
