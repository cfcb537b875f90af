#pragma once

namespace folionix::app {

// Text recognition runs one Tesseract per worker thread; its OpenMP runtime would start a team
// of threads inside each and slow them all down. The runtime reads OMP_THREAD_LIMIT only when it
// is loaded, before main, so the program starts itself again once with the limit set (the user's
// own setting is kept). Returns only when no new start was needed or it failed.
void limit_recognition_threads(char** argv);

}  // namespace folionix::app
