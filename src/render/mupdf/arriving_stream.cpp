#include "render/mupdf/arriving_stream.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace folionix::render::mupdf {

namespace {

struct ArrivingState {
    std::shared_ptr<ArrivingFile> file;
    std::int64_t total = 0;
    cos::ByteView session_bytes;  // once handed over: kept, the file is not asked again
    std::array<std::uint8_t, 64 * 1024> buffer{};
};

// stm->pos is the offset just past the bytes between rp and wp, as MuPDF's streams keep it.
int next_arriving(fz_context* ctx, fz_stream* stm, std::size_t) {
    auto* state = static_cast<ArrivingState*>(stm->state);
    if (stm->pos >= state->total)
        return EOF;
    cos::ByteView next;
    if (state->session_bytes.empty()) {
        const auto chunk = state->file->read(static_cast<std::uint64_t>(stm->pos), state->buffer);
        if (!chunk)
            fz_throw(ctx, FZ_ERROR_GENERIC, "the file is no longer read");
        if (chunk->session_bytes)
            state->session_bytes = chunk->bytes;
        else
            next = chunk->bytes;
    }
    if (!state->session_bytes.empty())
        next = state->session_bytes.subspan(stm->pos);
    if (next.empty())
        return EOF;
    auto* base = const_cast<unsigned char*>(next.data());
    stm->rp = base;
    stm->wp = base + next.size();
    stm->pos += static_cast<std::int64_t>(next.size());
    return *stm->rp++;
}

void seek_arriving(fz_context*, fz_stream* stm, std::int64_t offset, int whence) {
    const auto* state = static_cast<const ArrivingState*>(stm->state);
    if (whence == SEEK_CUR)
        offset += stm->pos - (stm->wp - stm->rp);
    if (whence == SEEK_END)
        offset += state->total;
    stm->pos = std::clamp<std::int64_t>(offset, 0, state->total);
    stm->rp = stm->wp;  // empty: the next read refills from pos
}

void drop_arriving(fz_context*, void* state) {
    delete static_cast<ArrivingState*>(state);
}

}  // namespace

fz_stream* open_arriving(fz_context* ctx, std::shared_ptr<ArrivingFile> file) {
    // Built before anything can throw through MuPDF: a C++ failure is settled first.
    ArrivingState* state = nullptr;
    try {
        const auto total = static_cast<std::int64_t>(file->size());
        state = new ArrivingState{std::move(file), total, {}, {}};
    } catch (const std::bad_alloc&) {
    }
    if (state == nullptr)
        fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory");
    // fz_new_stream drops the state itself when it fails.
    fz_stream* stm = fz_new_stream(ctx, state, next_arriving, drop_arriving);
    stm->seek = seek_arriving;
    return stm;
}

}  // namespace folionix::render::mupdf
