#pragma once

#include <expected>
#include <string>

#include "ocr/engine.hpp"

// The process's one recognition engine, built on first use and kept.
namespace folionix::engine::ocr {

// The shared engine, or the display text of why it could not be built. Only fetching or
// building holds the lock; a failed build keeps nothing, so the next call searches again.
std::expected<::folionix::ocr::SharedEngine, std::string> shared_engine();

// Whether the language data is where the engine looks for it.
bool models_installed();

}  // namespace folionix::engine::ocr
