// SPDX-License-Identifier: MIT
// Runs a test program inside a QApplication: on the offscreen platform unless told otherwise,
// with the per-user settings in a folder of the run's own, so that tests never touch a user's.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TempDir home;
    // QSettings and everything else that keeps per-user configuration look here.
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    // Scratch files too, and where earlier versions kept them: a test never leaves one in the
    // user's state or cache folder.
    TempDir state;
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    TempDir cache;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
