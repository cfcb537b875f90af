// MuPDF's own expanding filters (LZW, run length, CCITT fax) check no cancel word, and their
// output costs no allocation, so a small stream of them can keep a cancelled page job reading
// for as long as zlib's bombs could. The linker routes their openers here (--wrap), and each
// filter is read through a stage that stops once the calling thread's job is cancelled.
#include <mupdf/fitz.h>

#include "render/mupdf/job_abort.hpp"

namespace folionix::render::mupdf {
namespace {

struct Watched {
    fz_stream* chain;
};

// Hands on what the filter below has ready, as MuPDF's own pass-through stages do.
int next_watched(fz_context* ctx, fz_stream* stream, std::size_t max) {
    auto* watched = static_cast<Watched*>(stream->state);
    if (job_abort_raised()) fz_throw(ctx, FZ_ERROR_ABORT, "the job was cancelled");
    const std::size_t ready = fz_available(ctx, watched->chain, max);
    if (ready == 0) return EOF;
    stream->rp = watched->chain->rp;
    stream->wp = stream->rp + ready;
    watched->chain->rp += ready;
    stream->pos += static_cast<std::int64_t>(ready);
    return *stream->rp++;
}

void drop_watched(fz_context* ctx, void* state) {
    auto* watched = static_cast<Watched*>(state);
    fz_drop_stream(ctx, watched->chain);
    fz_free(ctx, watched);
}

// Takes `filter` over; dropped with the returned stream.
fz_stream* watch(fz_context* ctx, fz_stream* filter) {
    Watched* watched = nullptr;
    fz_var(watched);
    fz_try(ctx) {
        watched = fz_malloc_struct(ctx, Watched);
    }
    fz_catch(ctx) {
        fz_drop_stream(ctx, filter);
        fz_rethrow(ctx);
    }
    watched->chain = filter;
    // fz_new_stream drops the state itself when it fails.
    return fz_new_stream(ctx, watched, next_watched, drop_watched);
}

}  // namespace
}  // namespace folionix::render::mupdf

extern "C" {

fz_stream* __real_fz_open_lzwd(fz_context* ctx, fz_stream* chain, int early_change,
                               int min_bits, int reverse_bits, int old_tiff);
fz_stream* __real_fz_open_rld(fz_context* ctx, fz_stream* chain);
fz_stream* __real_fz_open_faxd(fz_context* ctx, fz_stream* chain, int k, int end_of_line,
                               int encoded_byte_align, int columns, int rows, int end_of_block,
                               int black_is_1);

fz_stream* __wrap_fz_open_lzwd(fz_context* ctx, fz_stream* chain, int early_change, int min_bits,
                               int reverse_bits, int old_tiff) {
    return folionix::render::mupdf::watch(
        ctx, __real_fz_open_lzwd(ctx, chain, early_change, min_bits, reverse_bits, old_tiff));
}

fz_stream* __wrap_fz_open_rld(fz_context* ctx, fz_stream* chain) {
    return folionix::render::mupdf::watch(ctx, __real_fz_open_rld(ctx, chain));
}

fz_stream* __wrap_fz_open_faxd(fz_context* ctx, fz_stream* chain, int k, int end_of_line,
                               int encoded_byte_align, int columns, int rows, int end_of_block,
                               int black_is_1) {
    return folionix::render::mupdf::watch(
        ctx, __real_fz_open_faxd(ctx, chain, k, end_of_line, encoded_byte_align, columns, rows,
                                 end_of_block, black_is_1));
}

}  // extern "C"
