#pragma once

#include "engine/session/readable_check.hpp"

namespace folionix::engine_mupdf {

// The page renderer's read-back check, for Engine::readable_check.
engine::ReadableCheck readable_check();

}  // namespace folionix::engine_mupdf
