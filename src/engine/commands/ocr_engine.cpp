/*
 * Hands out copies of one shared engine handle kept in a function-local static.
 */
#include "engine/commands/ocr_engine.hpp"

#include <mutex>

#include "ocr/models.hpp"

namespace folionix::engine::ocr {

std::expected<::folionix::ocr::SharedEngine, std::string> shared_engine() {
    static std::mutex mutex;
    static ::folionix::ocr::SharedEngine engine;
    // Held through the build as well, so two first callers can't both load an engine.
    std::lock_guard lock(mutex);
    if (!engine) {
        auto built = ::folionix::ocr::load_engine();
        if (!built) return std::unexpected(built.error().to_string());
        engine = std::move(*built);
    }
    return engine;
}

bool models_installed() { return ::folionix::ocr::find_models_dir().has_value(); }

}  // namespace folionix::engine::ocr
