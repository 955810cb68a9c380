// SPDX-License-Identifier: MIT
#pragma once
// Qt's key numbers turned into the keys the view handles; ViewKey::other for any other key.

#include <Qt>

#include "view/view_keys.h"

ViewKey ViewKeyFromQt(int qtKey);
