// SPDX-License-Identifier: MIT
// Replays the map reader's fuzz target over its corpus and over every crash file it ever found,
// so that the ordinary test run keeps each fault the fuzzer showed fixed, and a seed the target
// has stopped reaching shows.

#include "map_reader_fuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder's files in name order; dot files (.gitkeep) are not inputs.
std::vector<fs::path> InputsIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* Name(FuzzOutcome outcome)
{
    switch (outcome) {
    case FuzzOutcome::skipped: return "skipped";
    case FuzzOutcome::refused: return "refused";
    case FuzzOutcome::roundTripped: return "round-tripped";
    case FuzzOutcome::mismatch: return "mismatch";
    }
    return "?";
}

TEST(FuzzCorpus, EveryFileIsReadAndWhatLoadsSavesBackTheSame)
{
    const struct {
        const char* folder;
        bool mayBeEmpty;
    } folders[] = {
        {"corpus", false},
        {"crashes", true},  // a file for every crash found, kept once it is fixed
    };
    for (const auto& row : folders) {
        const fs::path folder = fs::path(CORVANE_FUZZ_DIR) / row.folder;
        SCOPED_TRACE(folder.string());
        ASSERT_TRUE(fs::is_directory(folder));
        const std::vector<fs::path> files = InputsIn(folder);
        if (!row.mayBeEmpty) {
            EXPECT_FALSE(files.empty());
        }
        for (const fs::path& file : files) {
            const std::string bytes = Contents(file);
            const FuzzOutcome outcome = FuzzMapReader(
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            // A skipped file is never read: it would keep neither a seed nor a fix.
            EXPECT_TRUE(outcome == FuzzOutcome::refused || outcome == FuzzOutcome::roundTripped)
                << file.filename().string() << ": " << Name(outcome);
        }
    }
}

}  // namespace
