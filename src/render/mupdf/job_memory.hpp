#pragma once

#include <cstdint>

extern "C" {
#include <mupdf/fitz.h>
}

namespace folionix::render::mupdf {

// The allocator of every MuPDF context of the process: the C library's, with a small header on
// each block that lets a page job count what it allocates on its thread.
fz_alloc_context* budget_allocator();

// While alive, what MuPDF allocates on the calling thread counts against `limit` bytes; an
// allocation past it fails as MuPDF's out-of-memory error, which ends the job. Blocks the job
// frees on its thread are given back to the budget; blocks it leaves in MuPDF's shared store
// stay counted until the job ends. Scopes do not nest.
class JobMemory {
  public:
    explicit JobMemory(std::uint64_t limit);
    ~JobMemory();
    JobMemory(const JobMemory&) = delete;
    JobMemory& operator=(const JobMemory&) = delete;

    // Whether an allocation was refused because the budget was spent.
    bool exceeded() const;
};

// Counts `size` bytes that a decoder allocates outside MuPDF's allocator (OpenJPEG, which
// allocates with the C library's own functions) against the calling thread's job: false, with
// the budget marked spent, when they do not fit. Without a job on the thread it always fits.
bool reserve_outside(std::uint64_t size);
// Gives bytes counted by `reserve_outside` back once the decoder freed them.
void release_outside(std::uint64_t size);

}  // namespace folionix::render::mupdf
