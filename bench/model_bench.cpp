// Creating, loading and saving a 10000 x 10000 map through the model, each timed against
// plain I/O of the same bytes in 1 MiB blocks, and the tool's peak memory on such a map.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/map_file.h"
#include "model/map_fill.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr int kSide = 10000;
constexpr std::size_t kBlock = 1 << 20;
const TempDir* g_dir = nullptr;

std::string PathOf(const char* name) { return g_dir->file(name); }

// Reports about a thousand positions over the range, as a progress bar a thousand pixels wide
// would ask for.
class CBarProgress : public CMapProgress {
public:
    void Begin(const char*, int low, int high) override
    {
        m_nStep = std::max(1, (high - low) / 1000);
        m_nNextPos = low;
    }
    void End() override {}

protected:
    void Report(int pos) override
    {
        m_nNextPos = pos + m_nStep;
    }

private:
    int m_nStep = 1;
};

// A map file of varied cells, so that loading does not see one repeated pair.
void WriteVariedMap(const std::string& path, int side)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "%d %d\n", side, side);
    std::vector<char> line(2 * static_cast<std::size_t>(side) + 1);
    std::uint32_t seed = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int kind = static_cast<int>((seed >> 16) % TERRAIN_COUNT);
            line[2 * x] = static_cast<char>(TerrainToChar(kind));
            line[2 * x + 1] = "0123456789ABCDEF"[(seed >> 8) & 15];
        }
        line.back() = '\n';
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fputs("-1\n-1 -1 -1 -1\n", f);
    std::fclose(f);
}

void ReadAll(const std::string& path)
{
    std::vector<char> buf(kBlock);
    const int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buf.data(), buf.size()) > 0) {
    }
    ::close(fd);
}

void WriteBytes(const std::string& path, std::size_t total, bool sync)
{
    std::vector<char> buf(kBlock, '.');
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    for (std::size_t done = 0; done < total;) {
        const ssize_t n = ::write(fd, buf.data(), std::min(kBlock, total - done));
        if (n <= 0)
            std::abort();  // a baseline that cannot write has no time to give
        done += static_cast<std::size_t>(n);
    }
    if (sync)
        ::fdatasync(fd);
    ::close(fd);
}

std::size_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }

void BM_New(benchmark::State& state)
{
    CBarProgress progress;
    for (auto _ : state) {
        CMapStore store;
        store.Open(PathOf("dswap.$$$"), kSide, kSide);
        FillBlankMap(store, &progress);
    }
}

void BM_NewBaseline(benchmark::State& state)
{
    for (auto _ : state)
        WriteBytes(PathOf("baseline.bin"), std::size_t(kSide) * kSide, false);
}

void BM_Load(benchmark::State& state)
{
    CBarProgress progress;
    for (auto _ : state) {
        CMapStore store;
        LoadMapFile(PathOf("map.txt"), store, PathOf("dswap.$$$"), &progress);
    }
}

void BM_LoadBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        ReadAll(PathOf("map.txt"));
        WriteBytes(PathOf("baseline.bin"), std::size_t(kSide) * kSide, false);
    }
}

// Saving syncs the file to disk before it replaces the target; so does its baseline.
void BM_Save(benchmark::State& state)
{
    CMapStore store;
    LoadMapFile(PathOf("map.txt"), store, PathOf("dswap.$$$"), nullptr);
    CBarProgress progress;
    for (auto _ : state)
        SaveMapFile(PathOf("saved.txt"), store, kSide, kSide, &progress);
}

void BM_SaveBaseline(benchmark::State& state)
{
    const std::size_t bytes = SizeOf(PathOf("map.txt"));
    for (auto _ : state) {
        ReadAll(PathOf("dswap.$$$"));
        WriteBytes(PathOf("baseline.txt"), bytes, true);
    }
}

// The writing alone, without the sync, against writing the same bytes without a sync.
void BM_Write(benchmark::State& state)
{
    CMapStore store;
    LoadMapFile(PathOf("map.txt"), store, PathOf("dswap.$$$"), nullptr);
    CBarProgress progress;
    for (auto _ : state) {
        CFile file;
        file.Open(PathOf("written.txt"),
                  CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        CArchive ar(file, CArchive::store);
        WriteMap(ar, store, kSide, kSide, &progress);
        ar.Close();
    }
}

void BM_WriteBaseline(benchmark::State& state)
{
    const std::size_t bytes = SizeOf(PathOf("map.txt"));
    for (auto _ : state) {
        ReadAll(PathOf("dswap.$$$"));
        WriteBytes(PathOf("baseline.txt"), bytes, false);
    }
}

// Collects each benchmark's mean wall time in milliseconds.
class CCollectingReporter : public benchmark::ConsoleReporter {
public:
    CCollectingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_ms[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                run.GetAdjustedRealTime();
    }
    std::map<std::string, double> m_ms;
};

// Peak resident memory of corvane-map, in MiB, or -1 when it did not run to success.
double ToolPeakMiB(const std::vector<std::string>& args)
{
    std::vector<std::string> all{CORVANE_MAP_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    const TempDir dir("corvane-bench");
    g_dir = &dir;

    WriteVariedMap(PathOf("map.txt"), kSide);
    WriteVariedMap(PathOf("small.txt"), kSide / 10);

    for (auto* b : {benchmark::RegisterBenchmark("new", BM_New),
                    benchmark::RegisterBenchmark("new_baseline", BM_NewBaseline),
                    benchmark::RegisterBenchmark("load", BM_Load),
                    benchmark::RegisterBenchmark("load_baseline", BM_LoadBaseline),
                    benchmark::RegisterBenchmark("save", BM_Save),
                    benchmark::RegisterBenchmark("save_baseline", BM_SaveBaseline),
                    benchmark::RegisterBenchmark("write", BM_Write),
                    benchmark::RegisterBenchmark("write_baseline", BM_WriteBaseline)})
        b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    CCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bigPeak = ToolPeakMiB({"normalize", PathOf("map.txt"), PathOf("tool.txt")});
    const double smallPeak = ToolPeakMiB({"normalize", PathOf("small.txt"), PathOf("tool.txt")});

    auto& ms = reporter.m_ms;
    for (const char* name : {"new", "load", "save", "write"}) {
        if (!ms.count(name))
            continue;
        const std::string base = std::string(name) + "_baseline";
        std::printf("BENCH %s %.1f ms\n", name, ms[name]);
        std::printf("BENCH %s %.1f ms\n", base.c_str(), ms[base]);
        std::printf("RATIO %s %.2f\n", name, ms[name] / ms[base]);
    }
    std::printf("BENCH peak_memory_%dx%d %.1f MiB\n", kSide, kSide, bigPeak);
    std::printf("BENCH peak_memory_%dx%d %.1f MiB\n", kSide / 10, kSide / 10, smallPeak);
    return 0;
}
