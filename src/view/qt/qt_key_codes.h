#pragma once
// Qt's key numbers turned into the virtual key codes the view handles; 0 for any other key.

#include <Qt>

#include "platform/types.h"

UINT VirtualKeyFromQt(int qtKey);
