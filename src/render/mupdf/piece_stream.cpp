#include "render/mupdf/piece_stream.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace folionix::render::mupdf {

namespace {

struct StreamPiece {
    const std::uint8_t* data = nullptr;
    std::int64_t start = 0;  // offset of the first byte in the whole
    std::int64_t end = 0;
};

struct PieceStreamState {
    std::vector<StreamPiece> pieces;
    std::int64_t total = 0;
};

// stm->pos is the offset just past the bytes between rp and wp, as MuPDF's streams keep it. A
// refill hands out the rest of the piece holding pos, in place.
int next_piece(fz_context*, fz_stream* stm, std::size_t) {
    const auto* state = static_cast<const PieceStreamState*>(stm->state);
    const auto found = std::upper_bound(
        state->pieces.begin(), state->pieces.end(), stm->pos,
        [](std::int64_t pos, const StreamPiece& piece) { return pos < piece.end; });
    if (found == state->pieces.end()) return EOF;
    auto* base = const_cast<unsigned char*>(found->data);
    stm->rp = base + (stm->pos - found->start);
    stm->wp = base + (found->end - found->start);
    stm->pos = found->end;
    return *stm->rp++;
}

void seek_piece(fz_context*, fz_stream* stm, std::int64_t offset, int whence) {
    const auto* state = static_cast<const PieceStreamState*>(stm->state);
    if (whence == SEEK_CUR) offset += stm->pos - (stm->wp - stm->rp);
    if (whence == SEEK_END) offset += state->total;
    stm->pos = std::clamp<std::int64_t>(offset, 0, state->total);
    stm->rp = stm->wp;  // empty: the next read refills from pos
}

void drop_pieces(fz_context*, void* state) {
    delete static_cast<PieceStreamState*>(state);
}

// The state is built before anything can throw through MuPDF: a C++ failure is settled first.
PieceStreamState* piece_state(std::span<const cos::ByteView> pieces) {
    try {
        auto state = std::make_unique<PieceStreamState>();
        state->pieces.reserve(pieces.size());
        for (const cos::ByteView piece : pieces) {
            if (piece.empty()) continue;
            const std::int64_t start = state->total;
            state->total += static_cast<std::int64_t>(piece.size());
            state->pieces.push_back(StreamPiece{piece.data(), start, state->total});
        }
        return state.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

fz_stream* open_pieces(fz_context* ctx, std::span<const cos::ByteView> pieces) {
    PieceStreamState* state = piece_state(pieces);
    if (state == nullptr) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory");
    // fz_new_stream drops the state itself when it fails.
    fz_stream* stm = fz_new_stream(ctx, state, next_piece, drop_pieces);
    stm->seek = seek_piece;
    return stm;
}

}  // namespace folionix::render::mupdf
