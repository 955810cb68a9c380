// SPDX-License-Identifier: MIT
// A file written with SyncAsWritten: how much counts as done while it is written and through
// the last flush, chunk by chunk.

#include "platform/file.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.h"

namespace {

TEST(FileSync, DoneLengthTrailsTheWritesByAtMostTheWindowAndTheLastFlushEndsIt)
{
    constexpr std::size_t kKiB = 1024;
    const struct {
        const char* name;
        // A chunk of 0 marks the row that leaves SyncAsWritten uncalled; there every written byte
        // must count as done at once.
        std::size_t chunk, window, block, blocks;
    } rows[] = {
        {"window of four chunks", 64 * kKiB, 256 * kKiB, 48 * kKiB, 40},
        {"window of one chunk, blocks larger than it", 64 * kKiB, 64 * kKiB, 100 * kKiB, 12},
        {"not synced as written", 0, 0, 32 * kKiB, 10},
    };
    for (const auto& r : rows) {
        TempDir dir;
        File file;
        ASSERT_TRUE(file.Open(dir.file("f"),
                              File::modeCreate | File::modeReadWrite | File::shareExclusive));
        if (r.chunk)
            file.SyncAsWritten(r.chunk, r.window);
        const std::vector<char> block(r.block, 'x');
        for (std::size_t i = 1; i <= r.blocks; ++i) {
            file.Write(block.data(), block.size());
            const std::uint64_t written = i * r.block;
            const std::uint64_t done = file.GetDoneLength();
            ASSERT_LE(done, written) << r.name;
            // Blocks do not line up with chunks, so a partly filled chunk can wait on top of the
            // window: the lag must stay below 256 + 64 = 320 KiB in the first row and 64 + 64 =
            // 128 KiB in the second.
            if (r.chunk)
                ASSERT_LT(written - done, r.window + r.chunk) << r.name << ", block " << i;
            else
                ASSERT_EQ(done, written) << r.name;
        }
        const std::uint64_t total = r.blocks * r.block;
        // The first entry is the length done before the last flush, so the list is one longer than
        // the number of SyncStep calls that returned true.
        std::vector<std::uint64_t> steps{file.GetDoneLength()};
        while (file.SyncStep())
            steps.push_back(file.GetDoneLength());
        if (r.chunk)
            EXPECT_GT(steps.size(), 1u) << r.name << ": the last flush in one piece";
        else
            EXPECT_EQ(steps.size(), 1u) << r.name;
        // Each step has to move the done length forward by at most one chunk; with a single entry
        // the loop does not run.
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_GT(steps[i], steps[i - 1]) << r.name;
            EXPECT_LE(steps[i] - steps[i - 1], r.chunk) << r.name;
        }
        EXPECT_EQ(file.GetDoneLength(), total) << r.name;
        EXPECT_EQ(file.GetLength(), total) << r.name;
    }
}

}  // namespace
