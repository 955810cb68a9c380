// SPDX-License-Identifier: MIT
#include "model/map_fill.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Records what FillBlankMap tells its progress object, so the test can check the text, range,
// block positions and end of the fill. Each row opens a store on a fresh scratch file, fills it,
// and then checks the bytes on disk.
class PositionLog : public MapProgress {
public:
    void Begin(const char* text, int low, int high) override
    {
        begun = std::string(text) + " " + std::to_string(low) + ".." + std::to_string(high);
    }
    void End() override { ended = true; }
    std::string begun;
    bool ended = false;
    std::vector<int> positions;

protected:
    void Report(int pos) override { positions.push_back(pos); }
};

TEST(FillBlankMap, BlocksHalveDownToTheLastByte)
{
    // A block of 2048 bytes is halved until it fits what is left: 5000 goes 2048, 4096, then 512,
    // 256, 128 and a final 8.
    const struct {
        int width, height;
        std::vector<int> positions;
    } rows[] = {
        {100, 50, {0, 2048, 4096, 4608, 4864, 4992, 5000}},
        {1, 1, {0, 1}},
        {64, 64, {0, 2048, 4096}},
        {3, 1, {0, 2, 3}},
    };
    for (const auto& r : rows) {
        TempDir dir;
        MapStore store;
        ASSERT_TRUE(store.Open(dir.file("dswap.$$$"), r.width, r.height));
        PositionLog log;
        FillBlankMap(store, &log);
        EXPECT_EQ(log.positions, r.positions) << r.width << "x" << r.height;
        EXPECT_EQ(log.begun, "Creating Map... 0.." + std::to_string(r.width * r.height));
        EXPECT_TRUE(log.ended);
        EXPECT_TRUE(store.IsDirty());
        // The fill leaves the store dirty, so it is flushed before the file is read.
        store.Flush();
        EXPECT_EQ(dir.read("dswap.$$$"),
                  std::string(static_cast<std::size_t>(r.width) * r.height, '\0'));
    }
}

}  // namespace
