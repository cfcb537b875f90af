#pragma once

namespace folionix::app {

// Text recognition runs one Tesseract per worker thread; its OpenMP runtime would start a team
// of threads inside each and slow them all down. The runtime reads OMP_THREAD_LIMIT when it is
// loaded, with Tesseract, on the first recognition: the program sets the limit to 1 at its start,
// before any thread runs (the user's own setting is kept).
void limit_recognition_threads();

}  // namespace folionix::app
