// The picture libraries' functions that the program calls, each forwarding to the library's own,
// so that libtiff (with the six compression libraries it brings), libexif and giflib are loaded
// by the first picture that needs them instead of at every start: binding them was a sixth of
// the dynamic linker's work. See base/forwarded_library.hpp.
#include <gif_lib.h>
#include <libexif/exif-data.h>
#include <tiffio.h>

#include <cstdarg>

#include "base/forwarded_library.hpp"

namespace {

// The one place that names libtiff. Both the plain forwarders and the field functions below go
// through it, so a TIFF handle opened by one call is always passed back to the same library
// object.
folionix::base::SharedLibrary& tiff_library() {
    // A static inside a function is built on the first call, not at program start, and C++ makes
    // that first call safe to race from several threads. The 6 in the name is the library's binary
    // interface number: it has to agree with the tiffio.h this file is built with, because the
    // forwarded signatures come from there.
    static folionix::base::SharedLibrary library("libtiff.so.6");
    return library;
}

// Serves the five libexif functions forwarded below, which are those exif_orientation needs. It
// calls exif_data_get_entry, but that is a macro in the libexif header that expands to
// exif_content_get_entry, so the latter is the one forwarded.
folionix::base::SharedLibrary& exif_library() {
    // The number has to match the header for more than the signatures: exif_orientation reads the
    // format, components and data fields of an ExifEntry directly, so the struct layout compiled
    // in must be the one the loaded library fills.
    static folionix::base::SharedLibrary library("libexif.so.12");
    return library;
}

// Serves the giflib decoding calls and GifErrorString. The error codes that DGifOpen and
// DGifCloseFile store and the text looked up for them thus come from one library.
folionix::base::SharedLibrary& gif_library() {
    // As with the other two, the object is shared by every forwarder that names this function, and
    // the reference returned stays valid until static objects are destroyed at exit.
    static folionix::base::SharedLibrary library("libgif.so.7");
    return library;
}

}  // namespace

// Each entry gives the library, the return type, the function's name, its parameters and the same
// parameters as call arguments. The last two are in parentheses so that their commas don't split
// them into more macro arguments. The names in the final list must keep the order of the
// parameters, since two of the same type, such as the x, y and z of TIFFReadTile, could be swapped
// without a compile error. Variadic functions can't be written this way, because their extra
// arguments have no names to pass on; the field macro further down handles them and looks its
// target up once, on the first call.
FOLIONIX_FORWARD(tiff_library(), TIFF*, TIFFClientOpenExt,
                 (const char* name, const char* mode, thandle_t handle, TIFFReadWriteProc read,
                  TIFFReadWriteProc write, TIFFSeekProc seek, TIFFCloseProc close,
                  TIFFSizeProc size, TIFFMapFileProc map, TIFFUnmapFileProc unmap,
                  TIFFOpenOptions* options),
                 (name, mode, handle, read, write, seek, close, size, map, unmap, options))
FOLIONIX_FORWARD(tiff_library(), void, TIFFClose, (TIFF * tif), (tif))
FOLIONIX_FORWARD(tiff_library(), uint32_t, TIFFComputeStrip,
                 (TIFF * tif, uint32_t row, uint16_t sample), (tif, row, sample))
FOLIONIX_FORWARD(tiff_library(), int, TIFFIsTiled, (TIFF * tif), (tif))
FOLIONIX_FORWARD(tiff_library(), TIFFOpenOptions*, TIFFOpenOptionsAlloc, (), ())
FOLIONIX_FORWARD(tiff_library(), void, TIFFOpenOptionsFree, (TIFFOpenOptions * options), (options))
FOLIONIX_FORWARD(tiff_library(), void, TIFFOpenOptionsSetErrorHandlerExtR,
                 (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* data),
                 (options, handler, data))
FOLIONIX_FORWARD(tiff_library(), void, TIFFOpenOptionsSetMaxSingleMemAlloc,
                 (TIFFOpenOptions * options, tmsize_t most), (options, most))
FOLIONIX_FORWARD(tiff_library(), void, TIFFOpenOptionsSetWarningHandlerExtR,
                 (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* data),
                 (options, handler, data))
FOLIONIX_FORWARD(tiff_library(), int, TIFFReadDirectory, (TIFF * tif), (tif))
FOLIONIX_FORWARD(tiff_library(), tmsize_t, TIFFReadEncodedStrip,
                 (TIFF * tif, uint32_t strip, void* buffer, tmsize_t size),
                 (tif, strip, buffer, size))
FOLIONIX_FORWARD(tiff_library(), tmsize_t, TIFFReadTile,
                 (TIFF * tif, void* buffer, uint32_t x, uint32_t y, uint32_t z, uint16_t sample),
                 (tif, buffer, x, y, z, sample))
FOLIONIX_FORWARD(tiff_library(), tmsize_t, TIFFStripSize, (TIFF * tif), (tif))
FOLIONIX_FORWARD(tiff_library(), tmsize_t, TIFFTileRowSize, (TIFF * tif), (tif))
FOLIONIX_FORWARD(tiff_library(), tmsize_t, TIFFTileSize, (TIFF * tif), (tif))
FOLIONIX_FORWARD(tiff_library(), int, TIFFWriteDirectory, (TIFF * tif), (tif))
FOLIONIX_FORWARD(tiff_library(), tmsize_t, TIFFWriteRawStrip,
                 (TIFF * tif, uint32_t strip, void* data, tmsize_t size), (tif, strip, data, size))
FOLIONIX_FORWARD(tiff_library(), int, TIFFWriteScanline,
                 (TIFF * tif, void* buffer, uint32_t row, uint16_t sample),
                 (tif, buffer, row, sample))

// The field functions take their values as variadic arguments: they forward to the library's
// forms that take a va_list, as the library's own do.
#define FOLIONIX_FORWARD_TIFF_FIELD(name, list_form)                                           \
    extern "C" int name(TIFF* tif, uint32_t tag, ...) {                                        \
        static const auto real = ::folionix::base::forwarded_function<decltype(&::list_form)>( \
            tiff_library(), #list_form);                                                       \
        va_list values;                                                                        \
        va_start(values, tag);                                                                 \
        const int result = real(tif, tag, values);                                             \
        va_end(values);                                                                        \
        return result;                                                                         \
    }
FOLIONIX_FORWARD_TIFF_FIELD(TIFFGetField, TIFFVGetField)
FOLIONIX_FORWARD_TIFF_FIELD(TIFFGetFieldDefaulted, TIFFVGetFieldDefaulted)
FOLIONIX_FORWARD_TIFF_FIELD(TIFFSetField, TIFFVSetField)

FOLIONIX_FORWARD(exif_library(), ExifEntry*, exif_content_get_entry,
                 (ExifContent * content, ExifTag tag), (content, tag))
FOLIONIX_FORWARD(exif_library(), ExifByteOrder, exif_data_get_byte_order, (ExifData * data), (data))
FOLIONIX_FORWARD(exif_library(), ExifData*, exif_data_new_from_data,
                 (const unsigned char* data, unsigned int size), (data, size))
FOLIONIX_FORWARD(exif_library(), void, exif_data_unref, (ExifData * data), (data))
FOLIONIX_FORWARD(exif_library(), ExifShort, exif_get_short,
                 (const unsigned char* bytes, ExifByteOrder order), (bytes, order))

FOLIONIX_FORWARD(gif_library(), int, DGifCloseFile, (GifFileType * file, int* error), (file, error))
FOLIONIX_FORWARD(gif_library(), int, DGifExtensionToGCB,
                 (const size_t length, const GifByteType* extension, GraphicsControlBlock* block),
                 (length, extension, block))
FOLIONIX_FORWARD(gif_library(), int, DGifGetExtension,
                 (GifFileType * file, int* code, GifByteType** extension), (file, code, extension))
FOLIONIX_FORWARD(gif_library(), int, DGifGetExtensionNext,
                 (GifFileType * file, GifByteType** extension), (file, extension))
FOLIONIX_FORWARD(gif_library(), int, DGifGetImageDesc, (GifFileType * file), (file))
FOLIONIX_FORWARD(gif_library(), int, DGifGetLine,
                 (GifFileType * file, GifPixelType* line, int length), (file, line, length))
FOLIONIX_FORWARD(gif_library(), int, DGifGetRecordType, (GifFileType * file, GifRecordType* type),
                 (file, type))
FOLIONIX_FORWARD(gif_library(), GifFileType*, DGifOpen, (void* user, InputFunc read, int* error),
                 (user, read, error))
FOLIONIX_FORWARD(gif_library(), const char*, GifErrorString, (int error), (error))
