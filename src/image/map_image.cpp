// SPDX-License-Identifier: MIT
#include "image/map_image.h"

#include <zlib.h>
#if defined(__x86_64__) || defined(__i386__)
#define CORVANE_SHUFFLED_INDEX 1
#include <immintrin.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "model/map_colour.h"
#include "model/map_format.h"
#include "model/save_file.h"
#include "base/text_mark.h"

namespace {

struct Colour {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    bool operator==(const Colour&) const = default;
};

// The few colours of MapPixelPalette, each once, and the entry of every cell value: a short
// palette keeps equal colours equal bytes, which compress better than the cell values would.
struct CompactPalette {
    std::array<Colour, 256> colours{};
    int count = 0;
    std::array<BYTE, 256> index{};

    CompactPalette()
    {
        const auto& full = MapPixelPalette();
        for (int cell = 0; cell < 256; ++cell) {
            const Colour colour{static_cast<BYTE>(GetRValue(full[cell])),
                                static_cast<BYTE>(GetGValue(full[cell])),
                                static_cast<BYTE>(GetBValue(full[cell]))};
            int entry = 0;
            while (entry < count && !(colours[entry] == colour))
                ++entry;
            if (entry == count)
                colours[count++] = colour;
            index[cell] = static_cast<BYTE>(entry);
        }
    }
};

const CompactPalette& Palette()
{
    static const CompactPalette palette;
    return palette;
}

// A band is this many bytes of scanlines, whatever the number of threads: the stream's flush
// points, and with them the file, depend on the picture alone. Far above deflate's 32 KiB
// window, so starting each band afresh costs next to nothing in size.
constexpr std::size_t kBandBytes = std::size_t{1} << 19;
// Bands read ahead of the file for each thread: enough to keep every thread busy while the
// reader or the disk stalls, few enough that memory stays flat however large the map.
constexpr int kBandsPerThread = 3;
// Far more than reading a map can feed: a machine of many more processors gains nothing from
// them and would only hold more bands.
constexpr int kMostThreads = 32;
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Rows of scanlines, each a filter byte and then the pixels: read as cell values, turned into
// palette entries by the thread that packs the band, then its raw deflate stream.
struct Band {
    std::vector<BYTE> raw;
    std::size_t stride = 0;
    std::unique_ptr<BYTE[]> packed;
    std::size_t packedCapacity = 0;
    std::size_t packedSize = 0;
    uLong adler = 0;
    bool last = false;
    bool done = false;  // under the pool's lock
    std::exception_ptr error;
};

// The palette entry by the cell's low four bits (its terrain), one value below an elevation
// and another from it on, as each terrain's colour is (water turns deep from elevation 2): so
// sixteen cells at a time become entries by byte shuffles. Found from the table, so that
// only a table of that shape takes this way.
struct SteppedIndex {
    bool holds = false;
    alignas(16) std::array<BYTE, 16> below{};
    alignas(16) std::array<BYTE, 16> from{};
    alignas(16) std::array<BYTE, 16> lastBelow{};  // the step's elevation less one, 15 for none

    explicit SteppedIndex(const std::array<BYTE, 256>& index)
    {
        for (int terrain = 0; terrain < 16; ++terrain) {
            int step = 1;
            while (step < 16 && index[step << 4 | terrain] == index[terrain])
                ++step;
            below[terrain] = index[terrain];
            from[terrain] = index[(step & 15) << 4 | terrain];
            lastBelow[terrain] = static_cast<BYTE>(step - 1);
            for (int elevation = step; elevation < 16; ++elevation)
                if (index[elevation << 4 | terrain] != from[terrain])
                    return;
        }
        holds = true;
    }
};

#ifdef CORVANE_SHUFFLED_INDEX
// Sixteen cells a step: each half of the byte picks from a sixteen-entry table by a shuffle,
// and the elevation against the step chooses between the two, with no branch.
__attribute__((target("ssse3"))) std::size_t ShuffleToEntries(const SteppedIndex& stepped,
                                                              BYTE* bytes, std::size_t count)
{
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i below = _mm_load_si128(reinterpret_cast<const __m128i*>(stepped.below.data()));
    const __m128i from = _mm_load_si128(reinterpret_cast<const __m128i*>(stepped.from.data()));
    const __m128i lastBelow =
        _mm_load_si128(reinterpret_cast<const __m128i*>(stepped.lastBelow.data()));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i terrain = _mm_and_si128(cells, low);
        const __m128i elevation = _mm_and_si128(_mm_srli_epi16(cells, 4), low);
        const __m128i past = _mm_cmpgt_epi8(elevation, _mm_shuffle_epi8(lastBelow, terrain));
        const __m128i entries =
            _mm_or_si128(_mm_and_si128(past, _mm_shuffle_epi8(from, terrain)),
                         _mm_andnot_si128(past, _mm_shuffle_epi8(below, terrain)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), entries);
    }
    return i;
}
#endif

// Cell values to palette entries in place, by shuffles where the processor and the table
// allow, else a table look-up a byte.
void ToPaletteEntries(BYTE* bytes, std::size_t count)
{
    const auto& index = Palette().index;
    std::size_t i = 0;
#ifdef CORVANE_SHUFFLED_INDEX
    static const SteppedIndex stepped(index);
    static const bool shuffles = stepped.holds && __builtin_cpu_supports("ssse3");
    if (shuffles)
        i = ShuffleToEntries(stepped, bytes, count);
#endif
    for (; i < count; ++i)
        bytes[i] = index[bytes[i]];
}

// Adler-32 of `count` bytes after `adler`, as zlib's adler32 gives it, sixteen bytes a step:
// zlib's own goes a byte at a time, a fifth of a band's packing on one thread.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t count)
{
    constexpr std::uint32_t kBase = 65521;
    // The most bytes before the sums must be reduced: zlib's NMAX, in whole blocks of 16.
    constexpr std::size_t kMostBlocks = 5552 / 16;
    std::uint64_t s1 = adler & 0xFFFF;
    std::uint64_t s2 = adler >> 16;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (count >= 16) {
        const std::size_t blocks = std::min(count / 16, kMostBlocks);
        count -= blocks * 16;
        __m128i sums = zero;      // the bytes' sum so far
        __m128i before = zero;    // that sum at the start of each block, added up
        __m128i weighted = zero;  // each block's bytes times 16 .. 1
        for (std::size_t k = 0; k < blocks; ++k, bytes += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(block, zero));
            weighted = _mm_add_epi32(
                weighted,
                _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(block, zero), weightsLow),
                              _mm_madd_epi16(_mm_unpackhi_epi8(block, zero), weightsHigh)));
        }
        const auto total = [](__m128i lanes) {
            alignas(16) std::uint32_t each[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(each), lanes);
            return std::uint64_t{each[0]} + each[1] + each[2] + each[3];
        };
        const std::uint64_t sum = total(sums);
        const std::uint64_t sumBefore = total(before);
        const std::uint64_t sumWeighted = total(weighted);
        s2 = (s2 + 16 * blocks * s1 + 16 * sumBefore + sumWeighted) % kBase;
        s1 = (s1 + sum) % kBase;
    }
#endif
    while (count > 0) {
        const std::size_t take = std::min<std::size_t>(count, 5552);
        count -= take;
        for (std::size_t i = 0; i < take; ++i) {
            s1 += bytes[i];
            s2 += s1;
        }
        bytes += take;
        s1 %= kBase;
        s2 %= kBase;
    }
    return static_cast<std::uint32_t>(s2 << 16 | s1);
}

// Maps are long runs of few colours: run-length matching at the fastest level compresses them
// well at the speed of reading the map, where the default level is many times slower; half
// the default hash table, which run-length matching never reads but deflate slides all the
// same, gives the same bytes sooner. Each
// band is a raw stream of its own; all but the last end on a byte boundary with a sync flush,
// so that the bands joined make one stream.
class Deflater {
public:
    Deflater()
    {
        if (deflateInit2(&m_stream, 1, Z_DEFLATED, -MAX_WBITS, 7, Z_RLE) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Pack(Band& band)
    {
        for (std::size_t row = 0; row < band.raw.size(); row += band.stride)
            ToPaletteEntries(band.raw.data() + row + 1, band.stride - 1);
        deflateReset(&m_stream);
        // A sync flush adds an empty stored block to what a finished stream may take.
        const std::size_t bound = deflateBound(&m_stream, band.raw.size()) + 16;
        if (band.packedCapacity < bound) {
            band.packed.reset(new BYTE[bound]);
            band.packedCapacity = bound;
        }
        m_stream.next_in = band.raw.data();
        m_stream.avail_in = static_cast<uInt>(band.raw.size());
        m_stream.next_out = band.packed.get();
        m_stream.avail_out = static_cast<uInt>(bound);
        const int result = deflate(&m_stream, band.last ? Z_FINISH : Z_SYNC_FLUSH);
        if (result != (band.last ? Z_STREAM_END : Z_OK) || m_stream.avail_in != 0 ||
            m_stream.avail_out == 0)
            throw std::bad_alloc();
        band.packedSize = bound - m_stream.avail_out;
        band.adler = Adler32(1, band.raw.data(), band.raw.size());
    }

private:
    z_stream m_stream{};
};

// Threads that pack the bands handed to them, in any order; the caller writes them in order.
class BandPool {
public:
    explicit BandPool(int threads)
    {
        try {
            for (int i = 0; i < threads; ++i)
                m_threads.emplace_back([this] { Run(); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    // Bands still queued are dropped; a band being packed is finished first.
    ~BandPool() { Stop(); }
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    void Submit(Band& band)
    {
        {
            const std::lock_guard lock(m_mutex);
            band.done = false;
            m_queue.push_back(&band);
        }
        m_work.notify_one();
    }
    void Wait(const Band& band)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&band] { return band.done; });
    }
    bool IsDone(const Band& band)
    {
        const std::lock_guard lock(m_mutex);
        return band.done;
    }

private:
    void Run()
    {
        std::optional<Deflater> deflater;
        for (;;) {
            Band* band = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                band = m_queue.front();
                m_queue.pop_front();
            }
            try {
                if (!deflater)
                    deflater.emplace();
                deflater->Pack(*band);
            } catch (...) {
                band->error = std::current_exception();
            }
            {
                const std::lock_guard lock(m_mutex);
                band->done = true;
            }
            m_done.notify_all();
        }
    }
    void Stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<Band*> m_queue;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

void PutBigEndian(BYTE* out, std::uint32_t value)
{
    out[0] = static_cast<BYTE>(value >> 24);
    out[1] = static_cast<BYTE>(value >> 16);
    out[2] = static_cast<BYTE>(value >> 8);
    out[3] = static_cast<BYTE>(value);
}

// The PNG's chunks written to the file: the zlib stream goes out in IDAT chunks of a fixed
// size, so that they too depend on the picture alone.
class PngStream {
public:
    explicit PngStream(File& file) : m_file(file), m_idat(8 + kChunkBytes + 4) {}

    void Start(int width, int height, const CompactPalette& palette)
    {
        static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        m_file.Write(signature, sizeof signature);
        // 8-bit palette, deflate, adaptive filters (each row says its own), no interlace.
        BYTE header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 3, 0, 0, 0};
        PutBigEndian(header, static_cast<std::uint32_t>(width));
        PutBigEndian(header + 4, static_cast<std::uint32_t>(height));
        Chunk("IHDR", header, sizeof header);
        std::vector<BYTE> colours;
        for (int i = 0; i < palette.count; ++i)
            colours.insert(colours.end(), {palette.colours[i].red, palette.colours[i].green,
                                           palette.colours[i].blue});
        Chunk("PLTE", colours.data(), colours.size());
        // The zlib header of a fastest-level stream with a 32 KiB window.
        static const BYTE zlibHeader[2] = {0x78, 0x01};
        Data(zlibHeader, sizeof zlibHeader);
    }
    void Data(const BYTE* data, std::size_t size)
    {
        while (size > 0) {
            const std::size_t take = std::min(size, kChunkBytes - m_pending);
            std::memcpy(&m_idat[8 + m_pending], data, take);
            m_pending += take;
            data += take;
            size -= take;
            if (m_pending == kChunkBytes)
                FlushIdat();
        }
    }
    void End(uLong adler)
    {
        BYTE trailer[4];
        PutBigEndian(trailer, static_cast<std::uint32_t>(adler));
        Data(trailer, sizeof trailer);
        if (m_pending > 0)
            FlushIdat();
        Chunk("IEND", nullptr, 0);
    }

private:
    void Chunk(const char* type, const BYTE* data, std::size_t size)
    {
        std::vector<BYTE> chunk(8 + size + 4);
        if (size > 0)
            std::memcpy(&chunk[8], data, size);
        Seal(chunk.data(), type, size);
    }
    // Writes the chunk whose data stands at out + 8, with its length, type and CRC around it.
    void Seal(BYTE* out, const char* type, std::size_t size)
    {
        PutBigEndian(out, static_cast<std::uint32_t>(size));
        std::memcpy(out + 4, type, 4);
        const uLong crc = crc32(crc32(0, nullptr, 0), out + 4, static_cast<uInt>(4 + size));
        PutBigEndian(out + 8 + size, static_cast<std::uint32_t>(crc));
        m_file.Write(out, 8 + size + 4);
    }
    void FlushIdat()
    {
        Seal(m_idat.data(), "IDAT", m_pending);
        m_pending = 0;
    }

    File& m_file;
    std::vector<BYTE> m_idat;
    std::size_t m_pending = 0;
};

}  // namespace

bool MapImageArea::FitsMap(int mapWidth, int mapHeight) const
{
    return hexesPerPixel >= 1 && x >= 0 && y >= 0 && width >= 1 && height >= 1 &&
           x <= mapWidth - width && y <= mapHeight - height;
}

int MapImageThreads()
{
    return ReadThreadsAvailable();
}

const std::array<BYTE, 256>& MapImagePaletteIndex()
{
    return Palette().index;
}

void WriteMapImage(const std::string& path, const MapRowReader& readRow, const MapImageArea& area,
                   MapProgress* progress, int threads)
{
    if (threads <= 0)
        threads = MapImageThreads();
    threads = std::min(threads, kMostThreads);
    const int n = area.hexesPerPixel;
    const int pixelWidth = area.PixelWidth();
    const int pixelHeight = area.PixelHeight();
    const CompactPalette& palette = Palette();
    const std::size_t stride = static_cast<std::size_t>(pixelWidth) + 1;
    const int rowsPerBand = static_cast<int>(std::max<std::size_t>(1, kBandBytes / stride));
    const int bands = (pixelHeight + rowsPerBand - 1) / rowsPerBand;

    SaveFile save(path);
    PngStream png(save.GetFile());
    png.Start(pixelWidth, pixelHeight, palette);

    // One thread packs each band on the calling thread once read; more pack them behind the
    // reader, which goes on with the next bands meanwhile. The pool goes before the bands.
    const int slots = threads == 1 ? 1 : std::min(bands, threads * kBandsPerThread);
    std::vector<Band> ring(static_cast<std::size_t>(slots));
    std::optional<Deflater> deflater;
    std::optional<BandPool> pool;
    if (threads == 1)
        deflater.emplace();
    else
        pool.emplace(std::min(threads, bands));

    int written = 0;
    uLong adler = 0;
    const auto write = [&] {
        const Band& band = ring[static_cast<std::size_t>(written % slots)];
        if (band.error)
            std::rethrow_exception(band.error);
        png.Data(band.packed.get(), band.packedSize);
        adler = written == 0
                    ? band.adler
                    : adler32_combine(adler, band.adler, static_cast<z_off_t>(band.raw.size()));
        ++written;
    };

    ProgressScope bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Exporting Image..."), 0,
                       pixelHeight);
    std::vector<BYTE> cells(n > 1 ? static_cast<std::size_t>(area.width) : 0);
    for (int k = 0; k < bands; ++k) {
        Band& band = ring[static_cast<std::size_t>(k % slots)];
        // The slot's earlier band must be in the file before its rows are read over.
        while (pool && written <= k - slots) {
            pool->Wait(ring[static_cast<std::size_t>(written % slots)]);
            write();
        }
        const int first = k * rowsPerBand;
        const int rows = std::min(rowsPerBand, pixelHeight - first);
        band.raw.resize(static_cast<std::size_t>(rows) * stride);
        band.stride = stride;
        band.last = k == bands - 1;
        for (int r = 0; r < rows; ++r) {
            BYTE* line = band.raw.data() + static_cast<std::size_t>(r) * stride;
            line[0] = 0;  // filter None: the runs compress as they are
            BYTE* pixels = line + 1;
            const int y = area.y + (first + r) * n;
            if (n == 1) {
                readRow(area.x, y, area.width, pixels);
            } else {
                readRow(area.x, y, area.width, cells.data());
                for (int i = 0; i < pixelWidth; ++i)
                    pixels[i] = cells[static_cast<std::size_t>(i) * n];
            }
            bar.SetPos(first + r + 1);
        }
        if (pool) {
            pool->Submit(band);
            while (written <= k && pool->IsDone(ring[static_cast<std::size_t>(written % slots)]))
                write();
        } else {
            deflater->Pack(band);
            write();
        }
    }
    while (written < bands) {
        pool->Wait(ring[static_cast<std::size_t>(written % slots)]);
        write();
    }
    png.End(adler);
    pool.reset();
    save.Commit();
}
