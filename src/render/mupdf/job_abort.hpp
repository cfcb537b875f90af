#pragma once

namespace folionix::render::mupdf {

// While alive, a page job's abort word (its cookie's, which cancelling raises from any thread)
// is also seen by the work MuPDF does between its own checks: allocations on the calling thread
// fail and zlib stops inflating, so a page given up at the time limit stops inside a long
// decode instead of finishing it. Scopes do not nest.
class JobAbort {
  public:
    explicit JobAbort(int* word);
    ~JobAbort();
    JobAbort(const JobAbort&) = delete;
    JobAbort& operator=(const JobAbort&) = delete;
};

// Whether the calling thread's job was cancelled; false outside a job.
bool job_abort_raised();

}  // namespace folionix::render::mupdf
