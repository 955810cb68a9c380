// SPDX-License-Identifier: MIT
#pragma once
// Settings that moved to a new place: at the first start there, the old file's keys are carried
// over and the old file goes.

#include <QString>

// When the settings of `toOrganization` / `toApplication` have no file yet and those of
// `fromOrganization` / `fromApplication` have one, every key of the old file is written to the
// new one through the settings writer, and once that is on disk the old file is removed, with
// its folder when nothing else is left in it. A file already at the new place wins and the old
// one is left alone; so is an old file that cannot be read or does not parse, and then nothing
// is moved. Returns whether the settings were moved.
bool MoveSettings(const QString& fromOrganization, const QString& fromApplication,
                  const QString& toOrganization, const QString& toApplication);
