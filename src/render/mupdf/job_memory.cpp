#include "render/mupdf/job_memory.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render/mupdf/job_abort.hpp"

namespace folionix::render::mupdf {

namespace {

// Sixteen bytes keep the C library's alignment for what follows.
struct alignas(16) Header {
    std::size_t size;
    std::uint64_t job;  // the job that allocated the block on its thread; 0 for none
};

struct ThreadBudget {
    std::uint64_t job = 0;
    std::uint64_t used = 0;
    std::uint64_t limit = 0;
    bool exceeded = false;
};

thread_local ThreadBudget budget;
// FreeType (2.12.1) does not survive every refused allocation: a glyph load that gets none writes
// through the null pointer. While one runs on the thread (see the wrapper below) its allocations
// are counted against the job but never refused; the job's next allocation after it fails instead.
thread_local int glyph_loads = 0;
std::atomic<std::uint64_t> next_job{1};

bool charge(std::size_t size) {
    if (budget.job == 0)
        return true;
    if (glyph_loads > 0) {
        budget.used += size;
        return true;
    }
    // A cancelled job gets nothing more: MuPDF's error then ends it at once.
    if (job_abort_raised())
        return false;
    if (size > budget.limit - std::min(budget.used, budget.limit)) {
        budget.exceeded = true;
        return false;
    }
    budget.used += size;
    return true;
}

void refund(std::size_t size) {
    budget.used -= std::min<std::uint64_t>(budget.used, size);
}

bool charged_here(const Header& header) {
    return header.job != 0 && header.job == budget.job;
}

void* allocate(void*, std::size_t size) {
    if (size > SIZE_MAX - sizeof(Header) || !charge(size))
        return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (header == nullptr) {
        if (budget.job != 0)
            refund(size);
        return nullptr;
    }
    header->size = size;
    header->job = budget.job;
    return header + 1;
}

void release(void*, void* block) {
    if (block == nullptr)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    if (charged_here(*header))
        refund(header->size);
    std::free(header);
}

void* reallocate(void* opaque, void* block, std::size_t size) {
    if (block == nullptr)
        return allocate(opaque, size);
    if (size == 0) {
        release(opaque, block);
        return nullptr;
    }
    if (size > SIZE_MAX - sizeof(Header))
        return nullptr;
    Header* header = static_cast<Header*>(block) - 1;
    const std::size_t old = header->size;
    const bool mine = charged_here(*header);
    // A block of this job pays for its growth; any other block becomes this job's whole.
    const std::size_t added = mine ? (size > old ? size - old : 0) : size;
    if (!charge(added))
        return nullptr;
    auto* moved = static_cast<Header*>(std::realloc(header, sizeof(Header) + size));
    if (moved == nullptr) {
        if (budget.job != 0)
            refund(added);
        return nullptr;
    }
    if (mine && size < old)
        refund(old - size);
    moved->size = size;
    moved->job = budget.job;
    return moved + 1;
}

}  // namespace

bool reserve_outside(std::uint64_t size) {
    return size <= SIZE_MAX && charge(static_cast<std::size_t>(size));
}

void release_outside(std::uint64_t size) {
    if (budget.job != 0)
        refund(static_cast<std::size_t>(std::min<std::uint64_t>(size, SIZE_MAX)));
}

fz_alloc_context* budget_allocator() {
    static fz_alloc_context allocator{nullptr, allocate, reallocate, release};
    return &allocator;
}

JobMemory::JobMemory(std::uint64_t limit) {
    budget = ThreadBudget{next_job.fetch_add(1, std::memory_order_relaxed), 0, limit, false};
}

JobMemory::~JobMemory() {
    budget = ThreadBudget{};
}

bool JobMemory::exceeded() const {
    return budget.exceeded;
}

}  // namespace folionix::render::mupdf

extern "C" {

FT_Error __real_FT_Load_Glyph(FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags);

FT_Error __wrap_FT_Load_Glyph(FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags) {
    ++folionix::render::mupdf::glyph_loads;
    const FT_Error error = __real_FT_Load_Glyph(face, glyph_index, load_flags);
    --folionix::render::mupdf::glyph_loads;
    return error;
}

}  // extern "C"
