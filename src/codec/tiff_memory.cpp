/*
 * Backs libtiff's client I/O with a byte vector, so TIFFs are read and written in memory.
 * open_memory_tiff hands libtiff the MemoryFile's address both as the I/O handle and as the error
 * handler's user data, so the procedures share one position, one buffer and one error string. The
 * MemoryFile must therefore stay at its address and outlive the TIFF handle.
 */
#include "codec/tiff_memory.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace folionix::codec {
namespace {

tmsize_t read_proc(thandle_t handle, void* data, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0 || file->position >= file->bytes.size())
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(size, file->bytes.size() - file->position);
    std::memcpy(data, file->bytes.data() + file->position, n);
    file->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t write_proc(thandle_t handle, void* data, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0)
        return -1;
    // Ten bytes written at position 95 of a 100-byte file end at 105: the vector grows by 5 and
    // the first 5 bytes overwrite old ones. After a seek past the end, the gap is filled with
    // zeros.
    const std::uint64_t end = file->position + static_cast<std::uint64_t>(size);
    try {
        if (end > file->bytes.size())
            file->bytes.resize(end);
    } catch (const std::bad_alloc&) {
        // An exception must not unwind through libtiff's C frames, so bad_alloc becomes its write
        // failure value.
        return -1;
    }
    std::memcpy(file->bytes.data() + file->position, data, static_cast<std::size_t>(size));
    file->position = end;
    return size;
}

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    if (whence == SEEK_END)
        base = file->bytes.size();
    file->position = base + offset;
    return file->position;
}

int close_proc(thandle_t) {
    return 0;
}

toff_t size_proc(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->bytes.size();
}

int map_proc(thandle_t, void**, toff_t*) {
    // Zero says that mapping isn't available, so libtiff falls back to read_proc.
    return 0;
}

void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* file = static_cast<MemoryFile*>(user);
    if (file->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        file->error = module ? std::string(module) + ": " + text : std::string(text);
    }
    // Nonzero marks the message as handled, which keeps libtiff from also calling its global
    // handler.
    return 1;
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

}  // namespace

TIFF* open_memory_tiff(MemoryFile& file, const char* mode, std::uint64_t max_allocation) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &file);
    if (max_allocation > 0)
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(max_allocation));
    TIFF* tiff = TIFFClientOpenExt("page.tif", mode, &file, read_proc, write_proc, seek_proc,
                                   close_proc, size_proc, map_proc, unmap_proc, options);
    // libtiff has copied the settings by now, so the options are freed whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(options);
    return tiff;
}

std::string tiff_failure(const MemoryFile& file, const char* fallback) {
    return file.error.empty() ? std::string(fallback) : file.error;
}

}  // namespace folionix::codec
