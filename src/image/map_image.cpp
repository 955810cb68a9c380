#include "image/map_image.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <exception>
#include <new>
#include <vector>

#include "model/map_colour.h"
#include "model/save_file.h"

namespace {

// The few colours of MapPixelPalette, each once, and the entry of every cell value: a short
// palette keeps equal colours equal bytes, which compress better than the cell values would.
struct CompactPalette {
    std::array<png_color, 256> colours{};
    int count = 0;
    std::array<BYTE, 256> index{};

    CompactPalette()
    {
        const auto& full = MapPixelPalette();
        for (int cell = 0; cell < 256; ++cell) {
            const png_color colour{static_cast<png_byte>(GetRValue(full[cell])),
                                   static_cast<png_byte>(GetGValue(full[cell])),
                                   static_cast<png_byte>(GetBValue(full[cell]))};
            int entry = 0;
            while (entry < count && !(colours[entry].red == colour.red &&
                                      colours[entry].green == colour.green &&
                                      colours[entry].blue == colour.blue))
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

// libpng's state for one picture. libpng reports its errors by a long jump back to the call
// that failed (Guarded); a failed write keeps the file's exception here to be thrown after it.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    CFile* file = nullptr;
    std::exception_ptr writeError;
    std::string message;

    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    static_cast<PngWriter*>(png_get_error_ptr(png))->message = message ? message : "";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp png, png_bytep data, std::size_t length)
{
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        writer->file->Write(data, length);
    } catch (...) {
        writer->writeError = std::current_exception();
        failed = true;
    }
    // Outside the handler: the long jump must not leave an exception half handled.
    if (failed)
        png_error(png, "write failed");
}

void OnPngFlush(png_structp) {}

// Runs libpng calls that may fail; false when libpng jumped back with an error. Nothing with a
// destructor lives between the setjmp and the calls.
template <typename Calls>
bool Guarded(png_structp png, Calls&& calls)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    calls();
    return true;
}

[[noreturn]] void Raise(const PngWriter& writer, const std::string& path)
{
    if (writer.writeError)
        std::rethrow_exception(writer.writeError);
    throw CFileException(CFileException::generic, 0, path,
                         "The picture cannot be written: " + writer.message);
}

}  // namespace

bool MapImageArea::FitsMap(int mapWidth, int mapHeight) const
{
    return hexesPerPixel >= 1 && x >= 0 && y >= 0 && width >= 1 && height >= 1 &&
           x <= mapWidth - width && y <= mapHeight - height;
}

void WriteMapImage(const std::string& path, const MapRowReader& readRow,
                   const MapImageArea& area, CMapProgress* progress)
{
    const int n = area.hexesPerPixel;
    const int pixelWidth = area.PixelWidth();
    const int pixelHeight = area.PixelHeight();
    const CompactPalette& palette = Palette();

    CSaveFile save(path);
    PngWriter writer;
    writer.file = &save.File();
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, OnPngError, OnPngWarning);
    if (!writer.png || !(writer.info = png_create_info_struct(writer.png)))
        throw std::bad_alloc();

    // Maps are long runs of few colours: run-length matching at the fastest level compresses
    // them well at the speed of reading the map, where the default level is many times slower.
    const bool started = Guarded(writer.png, [&] {
        png_set_write_fn(writer.png, &writer, OnPngWrite, OnPngFlush);
        png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(pixelWidth),
                     static_cast<png_uint_32>(pixelHeight), 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(writer.png, writer.info, palette.colours.data(), palette.count);
        png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(writer.png, 1);
        png_set_compression_strategy(writer.png, Z_RLE);
        png_set_compression_buffer_size(writer.png, 1 << 20);
        png_write_info(writer.png, writer.info);
    });
    if (!started)
        Raise(writer, path);

    CProgressScope bar(progress, "Exporting Image...", 0, pixelHeight);
    std::vector<BYTE> cells(static_cast<std::size_t>(area.width));
    std::vector<png_byte> pixels(static_cast<std::size_t>(pixelWidth));
    for (int row = 0; row < pixelHeight; ++row) {
        readRow(area.x, area.y + row * n, area.width, cells.data());
        for (int i = 0; i < pixelWidth; ++i)
            pixels[i] = palette.index[cells[static_cast<std::size_t>(i) * n]];
        if (!Guarded(writer.png, [&] { png_write_row(writer.png, pixels.data()); }))
            Raise(writer, path);
        bar.SetPos(row + 1);
    }
    if (!Guarded(writer.png, [&] { png_write_end(writer.png, nullptr); }))
        Raise(writer, path);
    save.Commit();
}
