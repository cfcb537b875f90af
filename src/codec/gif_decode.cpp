// GIF pictures through giflib, record by record: only the first image is decoded, into a canvas
// of the logical screen's size checked against the decode limits before anything is allocated.
// (giflib's whole-file reader would allocate every frame with no such limit.)
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "codec/decode.hpp"
#include "codec/limits.hpp"

namespace folionix::codec {
namespace {

// Read position over the caller's bytes, which are not copied. giflib reaches it through UserData,
// so it has to outlive the handle; offset never passes bytes.size().
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

// The read callback for giflib. It returns fewer bytes than wanted once the input runs short,
// which giflib takes as a read failure, so a truncated file ends in an error. With 10 bytes left
// and 16 wanted it copies 10 and returns 10.
int read_memory(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t left = reader->bytes.size() - reader->offset;
    // A negative count would turn into a huge size_t, so it is held to 0 first.
    const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
    std::memcpy(out, reader->bytes.data() + reader->offset, n);
    reader->offset += n;
    return static_cast<int>(n);
}

// Lets GifHandle close the file on whichever path decode_gif returns; an error from closing is
// dropped.
struct CloseGif {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using GifHandle = std::unique_ptr<GifFileType, CloseGif>;

// GifErrorString returns null for a code it doesn't know, hence the fallback text.
Error gif_error(int code) {
    const char* text = GifErrorString(code);
    return Error(Error::Kind::Decode, text ? text : "the GIF could not be read");
}

// Rows of an interlaced image arrive in four passes.
std::vector<int> row_order(int height, bool interlaced) {
    // rows[i] is the image row that the i-th decoded line belongs to. For ten interlaced rows the
    // passes give 0 8, then 4, then 2 6, then 1 3 5 7 9, so the fourth line decoded is row 2.
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr std::array<int, 4> start = {0, 4, 2, 1};
    constexpr std::array<int, 4> step = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}

}  // namespace

std::expected<Rgba, Error> decode_gif(std::span<const std::uint8_t> bytes) {
    Reader reader{bytes};
    int code = 0;
    // An error before the handle exists arrives in code; later ones are read from gif->Error.
    // reader is declared first, so it is destroyed after the handle that points at it.
    GifHandle gif(DGifOpen(&reader, read_memory, &code));
    if (!gif)
        return std::unexpected(gif_error(code));
    const auto width = static_cast<std::uint32_t>(std::max(gif->SWidth, 0));
    const auto height = static_cast<std::uint32_t>(std::max(gif->SHeight, 0));
    if (!within_decode_limits(width, height))
        return std::unexpected(Error(Error::Kind::TooLarge));

    int transparent = NO_TRANSPARENT_COLOR;
    // Walks the records up to the first image descriptor. A graphics control extension stands
    // before the image it describes, so its transparent index is picked up on the way; if several
    // occur, the last readable one wins.
    for (;;) {
        GifRecordType record = TERMINATE_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return std::unexpected(gif_error(gif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return std::unexpected(Error(Error::Kind::Decode, "the GIF holds no image"));
        if (record == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &function, &block) == GIF_ERROR)
                return std::unexpected(gif_error(gif->Error));
            if (function == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            // The remaining sub-blocks must be drained, since giflib reads strictly forward and
            // the next record starts after them. block turns null at the terminator.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return std::unexpected(gif_error(gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return std::unexpected(gif_error(gif->Error));
        break;
    }

    const GifImageDesc& frame = gif->Image;
    // The image has a size of its own, apart from the screen's, and it sizes line and the row
    // list, so it is checked too. An empty image also comes back as TooLarge.
    if (frame.Width <= 0 || frame.Height <= 0 ||
        !within_decode_limits(static_cast<std::uint64_t>(frame.Width),
                              static_cast<std::uint64_t>(frame.Height)))
        return std::unexpected(Error(Error::Kind::TooLarge));
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr)
        return std::unexpected(Error(Error::Kind::Decode, "the GIF has no colour table"));

    Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.assign(std::size_t{width} * height * 4, 0);  // outside the image: transparent
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    for (const int row : row_order(frame.Height, frame.Interlace)) {
        // Lines come out of one LZW stream in file order, so a row outside the canvas is still
        // decoded and then dropped; skipping the read would shift the rows after it.
        if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
            return std::unexpected(gif_error(gif->Error));
        const long y = static_cast<long>(frame.Top) + row;
        if (y < 0 || y >= static_cast<long>(height))
            continue;
        for (int column = 0; column < frame.Width; ++column) {
            const long x = static_cast<long>(frame.Left) + column;
            const int index = line[static_cast<std::size_t>(column)];
            // The data can name an index past the table, such as 200 with 128 colours. Like the
            // transparent index it leaves the pixel at its zero fill, and it has to be caught
            // before Colors is read.
            if (x < 0 || x >= static_cast<long>(width) || index == transparent ||
                index >= colours->ColorCount)
                continue;
            const GifColorType& colour = colours->Colors[index];
            std::uint8_t* pixel = &out.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = colour.Red;
            pixel[1] = colour.Green;
            pixel[2] = colour.Blue;
            pixel[3] = 255;
        }
    }
    return out;
}

}  // namespace folionix::codec
