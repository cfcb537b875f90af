// JPEG 2000 decoding against the page job's memory budget. OpenJPEG, a shared library of its
// own, allocates its samples with the C library's functions, so MuPDF's counting allocator
// never sees them: a codestream of a few hundred bytes can declare gigabytes. MuPDF's every call
// of `opj_decode` is routed here by the linker (--wrap), which weighs the picture its SIZ header
// declares before a sample is allocated and holds that much of the budget while the decoder
// runs.
#include <openjpeg.h>

#include <cstdint>

#include "render/mupdf/job_memory.hpp"

namespace folionix::render::mupdf {
namespace {

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) {
    return b == 0 ? a : (a + b - 1) / b;
}

// What the decoder allocates for the picture the header declares: one 32-bit word per sample
// of every component, at its own subsampling.
std::uint64_t declared_jpx_bytes(const opj_image_t& image) {
    constexpr std::uint64_t kCap = std::uint64_t{1} << 62;  // far past every budget
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < image.numcomps && image.comps != nullptr; ++i) {
        const opj_image_comp_t& comp = image.comps[i];
        const std::uint64_t w = ceil_div(image.x1, comp.dx) - ceil_div(image.x0, comp.dx);
        const std::uint64_t h = ceil_div(image.y1, comp.dy) - ceil_div(image.y0, comp.dy);
        if (w != 0 && h > kCap / w / 4) return kCap;
        total += w * h * 4;
        if (total > kCap) return kCap;
    }
    return total;
}

}  // namespace
}  // namespace folionix::render::mupdf

extern "C" {

OPJ_BOOL __real_opj_decode(opj_codec_t* codec, opj_stream_t* stream, opj_image_t* image);

OPJ_BOOL __wrap_opj_decode(opj_codec_t* codec, opj_stream_t* stream, opj_image_t* image) {
    using namespace folionix::render::mupdf;
    const std::uint64_t declared = image != nullptr ? declared_jpx_bytes(*image) : 0;
    if (!reserve_outside(declared)) return OPJ_FALSE;
    const OPJ_BOOL decoded = __real_opj_decode(codec, stream, image);
    release_outside(declared);
    return decoded;
}

}  // extern "C"
