#pragma once
// What the map view needs of its document: the map store it draws and paints, and the brush it
// paints with. The view reads the brush at each paint and keeps no copy.

#include "model/map_store.h"
#include "model/terrain.h"

class IViewDocument {
public:
    virtual ~IViewDocument() = default;
    virtual CMapStore& GetMapStore() = 0;
    virtual MapCell GetBrush() const = 0;
};
