// SPDX-License-Identifier: MIT
#pragma once
// A text of the layers without Qt (platform/text.h) as the window shows it: each template
// translated in its context, then filled.

#include <QString>

#include "platform/text.h"

QString ShownText(const Text& text);
