/*
 * Reads the directories of an in-memory TIFF into rows of stored samples, along with the tags
 * needed to interpret them. read_tiff copies the input into a MemoryFile, opens it through libtiff
 * and has read_tiff_directory process the current directory before TIFFReadDirectory moves on,
 * since tags and samples belong to whichever directory is current. The sample buffer is sized and
 * checked against the limit first, then filled from strips or tiles. One failing directory fails
 * the whole read, while one whose sample format isn't handled is still returned, without samples.
 */
#include "codec/tiff_samples.hpp"

#include <fmt/format.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "codec/tiff_memory.hpp"

namespace folionix::codec {

namespace {

// In read_tiff the handle is declared after the MemoryFile and so destroyed before it, on each
// return path; TIFFClose may still call procedures that use that memory.
struct TiffSampleCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

Error tiff_sample_error(const MemoryFile& file, const char* fallback) {
    return Error(Error::Kind::Decode, tiff_failure(file, fallback));
}

// The channel count decides whether there is alpha: RGB with 4 channels gives Rgba, with 5 it
// gives Other. Palette, YCbCr and Lab are named without looking at the count.
TiffColour tiff_colour_of(std::uint16_t photometric, std::uint16_t channels) {
    switch (photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE:
            return channels == 1 ? TiffColour::Gray
                   : channels == 2 ? TiffColour::GrayA
                                   : TiffColour::Other;
        case PHOTOMETRIC_RGB:
            return channels == 3 ? TiffColour::Rgb
                   : channels == 4 ? TiffColour::Rgba
                                   : TiffColour::Other;
        case PHOTOMETRIC_PALETTE: return TiffColour::Palette;
        case PHOTOMETRIC_SEPARATED:
            return channels == 4 ? TiffColour::Cmyk
                   : channels == 5 ? TiffColour::Cmyka
                                   : TiffColour::Other;
        case PHOTOMETRIC_YCBCR: return TiffColour::YCbCr;
        case PHOTOMETRIC_CIELAB: return TiffColour::Lab;
        default: return TiffColour::Other;
    }
}

std::optional<double> tiff_float_tag(TIFF* tiff, ttag_t tag) {
    // TIFFGetField writes through an untyped variable argument, so this must be a float and is
    // widened only afterwards.
    float value = 0;
    if (TIFFGetField(tiff, tag, &value) != 1) return std::nullopt;
    return static_cast<double>(value);
}

// The samples of the current directory, strip by strip or tile by tile, as stored rows.
bool read_tiff_samples(TIFF* tiff, TiffDirectory& dir, std::uint64_t row_bytes) {
    std::uint8_t* out = dir.samples.data();
    if (!TIFFIsTiled(tiff)) {
        std::uint32_t rows_per_strip = dir.height;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
        // A single-strip file may state far more rows per strip than the picture has, so the clamp
        // bounds the buffer. The lower bound of 1 keeps the loop advancing. The caller has already
        // turned away a height of 0, for which the clamp's range would be invalid.
        rows_per_strip = std::clamp<std::uint32_t>(rows_per_strip, 1, dir.height);
        // libtiff's own strip size may differ from the rows we copy out (subsampled or damaged
        // files): the buffer holds whichever is larger.
        const std::uint64_t strip_bytes = std::max<std::uint64_t>(
            std::max<tmsize_t>(TIFFStripSize(tiff), 0), rows_per_strip * row_bytes);
        std::vector<std::uint8_t> strip(static_cast<std::size_t>(strip_bytes));
        for (std::uint32_t row = 0; row < dir.height; row += rows_per_strip) {
            // The last strip may be short: 100 rows at 32 per strip are copied as 32, 32, 32 and
            // 4.
            const std::uint32_t rows = std::min(rows_per_strip, dir.height - row);
            const tstrip_t index = TIFFComputeStrip(tiff, row, 0);
            if (TIFFReadEncodedStrip(tiff, index, strip.data(),
                                     static_cast<tmsize_t>(rows * row_bytes)) < 0) {
                return false;
            }
            std::memcpy(out + row * row_bytes, strip.data(), rows * row_bytes);
        }
        return true;
    }
    std::uint32_t tile_width = 0, tile_height = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tile_width);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tile_height);
    const tmsize_t tile_row_bytes = TIFFTileRowSize(tiff);
    if (tile_width == 0 || tile_height == 0 || tile_row_bytes <= 0) return false;
    // Covers both what libtiff may write for a tile and what the copy loop below reads from it,
    // tile_height rows of tile_row_bytes each.
    const std::uint64_t tile_bytes = std::max<std::uint64_t>(
        std::max<tmsize_t>(TIFFTileSize(tiff), 0), std::uint64_t{tile_height} * tile_row_bytes);
    // A tile stated far larger than the picture itself is damage, not a reason to allocate.
    if (tile_bytes > 4 * std::max<std::uint64_t>(dir.samples.size(), std::uint64_t{1} << 20)) {
        return false;
    }
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(tile_bytes));
    const std::uint64_t bits_per_pixel = std::uint64_t{dir.bits} * dir.channels;
    for (std::uint32_t y = 0; y < dir.height; y += tile_height) {
        for (std::uint32_t x = 0; x < dir.width; x += tile_width) {
            if (TIFFReadTile(tiff, tile.data(), x, y, 0, 0) < 0) return false;
            // Tiles start on whole bytes only when a pixel is a whole number of bytes.
            if (bits_per_pixel % 8 != 0) return false;
            // For 8-bit RGB a pixel has 24 bits, so the tile at x = 256 starts 256 * 24 / 8 = 768
            // bytes into the row.
            const std::uint64_t offset = x * bits_per_pixel / 8;
            // Tiles may stick out past the right edge. With rows of 900 bytes and tile rows of
            // 768, the tile at offset 768 gives only its first 132 bytes; the loop below cuts off
            // surplus rows at the bottom in the same way.
            const std::uint64_t width_bytes =
                std::min<std::uint64_t>(tile_row_bytes, row_bytes - offset);
            for (std::uint32_t r = 0; r < tile_height && y + r < dir.height; ++r) {
                std::memcpy(out + (y + r) * row_bytes + offset, tile.data() + r * tile_row_bytes,
                            width_bytes);
            }
        }
    }
    return true;
}

std::expected<TiffDirectory, Error> read_tiff_directory(TIFF* tiff, const MemoryFile& file,
                                                   std::uint64_t max_image_bytes) {
    TiffDirectory dir;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    std::uint16_t sample_format = SAMPLEFORMAT_UINT;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &dir.width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &dir.height)) {
        return std::unexpected(tiff_sample_error(file, "the TIFF picture has no size"));
    }
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &dir.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &dir.channels);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sample_format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISBLACK;
    dir.colour = tiff_colour_of(photometric, dir.channels);
    dir.colour_words = fmt::format("photometric {} with {} samples per pixel", photometric,
                                   dir.channels);
    dir.x_resolution = tiff_float_tag(tiff, TIFFTAG_XRESOLUTION);
    dir.y_resolution = tiff_float_tag(tiff, TIFFTAG_YRESOLUTION);
    std::uint16_t unit = 0;
    // The plain getter is used here, not the defaulted one, so a missing unit stays empty instead
    // of becoming libtiff's default of inches.
    if (TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit) == 1) dir.resolution_unit = unit;
    dir.unsigned_integers = sample_format == SAMPLEFORMAT_UINT &&
                            (dir.bits == 8 || dir.bits == 16 || dir.bits < 8);
    // Not an error: the caller still gets the size, colour and resolution, with no samples.
    // Stopping at a zero height also protects the division by dir.height below.
    if (!dir.unsigned_integers || dir.width == 0 || dir.height == 0 || dir.channels == 0) {
        return dir;
    }
    // With one channel both planar layouts store the same bytes, so separate planes are refused
    // only for more channels.
    if (planar != PLANARCONFIG_CONTIG && dir.channels > 1) {
        return std::unexpected(Error(Error::Kind::Decode, "TIFF pictures stored in planes can't be read"));
    }
    // Rounds up to whole bytes: 10 one-bit pixels need (10 + 7) / 8 = 2 bytes. With bits at most
    // 16 here, the product stays far below 64 bits.
    const std::uint64_t row_bytes = (std::uint64_t{dir.width} * dir.bits * dir.channels + 7) / 8;
    // Dividing the limit avoids the overflow that multiplying row_bytes by the height could bring,
    // and the check comes before any allocation.
    if (row_bytes > max_image_bytes / dir.height) return std::unexpected(Error(Error::Kind::TooLarge));
    try {
        dir.samples.resize(static_cast<std::size_t>(row_bytes * dir.height));
    } catch (const std::bad_alloc&) {
        return std::unexpected(Error(Error::Kind::Decode, "not enough memory for this image"));
    }
    if (!read_tiff_samples(tiff, dir, row_bytes)) {
        return std::unexpected(tiff_sample_error(file, "the TIFF picture's samples can't be read"));
    }
    // Flipping every bit inverts a sample at each accepted depth: 8-bit 10 becomes 245, and 16-bit
    // 0x0102 becomes 0xFEFD whichever byte comes first.
    if (photometric == PHOTOMETRIC_MINISWHITE) {
        if (dir.bits == 16) {
            for (std::size_t i = 0; i + 1 < dir.samples.size(); i += 2) {
                dir.samples[i] = static_cast<std::uint8_t>(~dir.samples[i]);
                dir.samples[i + 1] = static_cast<std::uint8_t>(~dir.samples[i + 1]);
            }
        } else {
            for (std::uint8_t& byte : dir.samples) byte = static_cast<std::uint8_t>(~byte);
        }
    }
    return dir;
}

}  // namespace

std::expected<std::vector<TiffDirectory>, Error> read_tiff(std::span<const std::uint8_t> bytes,
                                                           std::uint64_t max_image_bytes,
                                                           std::uint64_t max_allocation) {
    MemoryFile file;
    file.bytes.assign(bytes.begin(), bytes.end());
    std::unique_ptr<TIFF, TiffSampleCloser> tiff(open_memory_tiff(file, "r", max_allocation));
    if (!tiff) return std::unexpected(tiff_sample_error(file, "the TIFF file can't be opened"));
    std::vector<TiffDirectory> directories;
    // Opening for reading has already loaded the first directory, so it is processed before the
    // next one is asked for.
    do {
        auto directory = read_tiff_directory(tiff.get(), file, max_image_bytes);
        if (!directory) return std::unexpected(std::move(directory.error()));
        directories.push_back(std::move(*directory));
    } while (TIFFReadDirectory(tiff.get()));
    // TIFFReadDirectory answers 0 both at the end and on a damaged directory; only an error
    // message tells them apart, and a damaged directory fails the whole file.
    if (!file.error.empty()) return std::unexpected(tiff_sample_error(file, "the TIFF file can't be read"));
    return directories;
}

}  // namespace folionix::codec
