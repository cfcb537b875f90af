// Fax pictures (the CCITTFaxDecode filter): the coded rows are wrapped as a one-strip TIFF in
// memory and read back through libtiff's fax decoder.
#include <tiffio.h>

#include "codec/decode.hpp"
#include "codec/limits.hpp"
#include "codec/tiff_memory.hpp"

namespace folionix::codec {
namespace {

// Stores the coded bytes untouched under tags that describe them, so that the decoding is left to
// the later read. Once opened, the handle is closed on success and failure alike.
bool wrap_as_tiff(MemoryFile& file, std::span<const std::uint8_t> coded, const FaxParameters& fax) {
    TIFF* tiff = open_memory_tiff(file, "wl");
    if (!tiff)
        return false;
    // A negative k means Group 4, zero means one-dimensional Group 3, and a positive one Group 3
    // with two-dimensional rows.
    const bool group4 = fax.k < 0;
    std::uint32_t t4_options = fax.k > 0 ? GROUP3OPT_2DENCODING : 0;
    if (fax.byte_align)
        t4_options |= GROUP3OPT_FILLBITS;
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, fax.columns) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, fax.rows) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, fax.rows) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                           group4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_CCITTFAX3);
    // This tag belongs to the Group 3 codec, so libtiff accepts it only after the compression has
    // been set.
    if (ok && !group4)
        ok = TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, t4_options);
    // The raw call bypasses the encoder; the cast is there because its parameter is not const.
    ok = ok && TIFFWriteRawStrip(tiff, 0, const_cast<std::uint8_t*>(coded.data()),
                                 static_cast<tmsize_t>(coded.size())) >= 0;
    ok = ok && TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    return ok;
}

}  // namespace

std::expected<Rgba, Error> decode_fax(std::span<const std::uint8_t> coded,
                                      const FaxParameters& fax) {
    // Checked first, since the row buffer and the RGBA pixels are both sized from these two
    // numbers.
    if (!within_decode_limits(fax.columns, fax.rows))
        return std::unexpected(Error(Error::Kind::TooLarge));
    if (coded.empty())
        return std::unexpected(Error(Error::Kind::Decode, "the fax picture is empty"));
    MemoryFile file;
    if (!wrap_as_tiff(file, coded, fax))
        return std::unexpected(
            Error(Error::Kind::Decode, tiff_failure(file, "the fax picture can't be wrapped")));
    // The same memory file is now read from its beginning.
    file.position = 0;
    TIFF* tiff = open_memory_tiff(file, "r");
    if (!tiff)
        return std::unexpected(
            Error(Error::Kind::Decode, tiff_failure(file, "the fax picture can't be read")));
    // Coded rows without end-of-line codes, or each starting on a byte, as the writer said.
    int mode = FAXMODE_CLASSIC;
    if (!fax.end_of_line)
        mode |= FAXMODE_NOEOL;
    if (fax.byte_align)
        mode |= FAXMODE_BYTEALIGN;
    // The fax mode is a setting of the open handle and is not stored in the file, so it has to be
    // given to the reader, before the strip is decoded.
    TIFFSetField(tiff, TIFFTAG_FAXMODE, mode);
    // Rows are packed to whole bytes: 10 columns take 2.
    const std::size_t stride = (std::size_t{fax.columns} + 7) / 8;
    std::vector<std::uint8_t> bits(stride * fax.rows);
    const tmsize_t read =
        TIFFReadEncodedStrip(tiff, 0, bits.data(), static_cast<tmsize_t>(bits.size()));
    TIFFClose(tiff);
    // A recorded error rejects the picture even when the read itself returned a byte count.
    if (read < 0 || !file.error.empty())
        return std::unexpected(
            Error(Error::Kind::Decode, tiff_failure(file, "the fax picture can't be read")));
    // The decoder sets black pixels; the samples say black with 0 unless BlackIs1.
    Rgba out;
    out.width = fax.columns;
    out.height = fax.rows;
    out.pixels.resize(std::size_t{fax.columns} * fax.rows * 4);
    std::uint8_t* dst = out.pixels.data();
    for (std::uint32_t y = 0; y < fax.rows; ++y) {
        const std::uint8_t* row = bits.data() + y * stride;
        for (std::uint32_t x = 0; x < fax.columns; ++x, dst += 4) {
            // The leftmost pixel is the high bit: x = 10 is bit 5 of byte 1.
            const bool black = (row[x / 8] >> (7 - x % 8)) & 1;
            // With `black_is_1` false, black gives 0 and white 255; with it true, the two swap.
            const std::uint8_t sample = black == fax.black_is_1 ? 255 : 0;
            dst[0] = dst[1] = dst[2] = sample;
            dst[3] = 255;
        }
    }
    return out;
}

}  // namespace folionix::codec
