// Every call of zlib's `inflate` in a program that links MuPDF is routed here by the linker
// (--wrap): MuPDF's flate filter checks no cancel word of its own, and a deflate bomb otherwise
// keeps a cancelled job decoding for as long as its data lasts.
#include "render/mupdf/job_abort.hpp"

#include <zlib.h>

#include <atomic>

namespace folionix::render::mupdf {
namespace {

thread_local int* abort_word = nullptr;

}  // namespace

JobAbort::JobAbort(int* word) {
    abort_word = word;
}

JobAbort::~JobAbort() {
    abort_word = nullptr;
}

bool job_abort_raised() {
    return abort_word != nullptr &&
           std::atomic_ref<int>(*abort_word).load(std::memory_order_relaxed) != 0;
}

}  // namespace folionix::render::mupdf

extern "C" {

int __real_inflate(z_streamp stream, int flush);

int __wrap_inflate(z_streamp stream, int flush) {
    if (folionix::render::mupdf::job_abort_raised()) {
        // Callers read the message of a failure.
        static char cancelled[] = "the job was cancelled";
        stream->msg = cancelled;
        return Z_DATA_ERROR;
    }
    return __real_inflate(stream, flush);
}

}  // extern "C"
