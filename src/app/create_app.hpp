#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/launch_args.hpp"
#include "app/single_instance.hpp"
#include "engine/session/readable_check.hpp"
#include "ui/window/window.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::app {

// Builds the application state once the window exists: defaults, the system's units, the stored
// settings, the stored placement, services, the software-drawing notice, crash recovery, the
// launch documents and last the command-line options.
std::unique_ptr<ui::App> build_app(const LaunchArgs& args, const std::optional<std::string>& settings_text,
                                   const std::optional<std::string>& window_text,
                                   std::optional<ui::AdapterType> adapter,
                                   const single_instance::QueueHandle& queue,
                                   std::function<void()> wake = {});

// The creator the window calls: marks the application created, reads the storage and builds the
// state. `readable_check` is how the session confirms saved bytes with the page renderer; the
// program passes the renderer's, so libraries and tests that build a window need not link it.
ui::AppCreator create_app(LaunchArgs args, bool& application_created,
                          single_instance::QueueHandle queue,
                          engine::ReadableCheck readable_check = {});

inline constexpr const char* software_drawing_notice =
    "Quib Pro is drawing without a graphics processor, so it may be slow. Updating the graphics "
    "driver may help.";
// A fixed sentence, shown as it is in every interface language.
inline constexpr const char* update_service_failure =
    "Quib Pro: otomatik guncelleme hizmeti henuz etkin degil.";

namespace motion {
// The last answer the desktop gave about its animation effects, kept between readings.
enum class AnimationReading : std::uint8_t { Off, On, NotRead };

// One reading through `query` (true: animations on): reduced motion, or none when the desktop
// does not say, which leaves `last` as it was. The first answer and every change of answer are
// logged at info; an unanswered reading only at debug, since a desktop without the setting
// would otherwise repeat the line every two seconds.
std::optional<bool> probe_animations(std::atomic<AnimationReading>& last,
                                     const std::function<std::optional<bool>()>& query);

// Whether the desktop asks for reduced motion (its animations switched off); none while it has
// not said. Each call returns the last reading and, at most every two seconds, starts a new one
// on its own thread, so the frame never waits for the desktop.
std::function<std::optional<bool>()> animation_probe();
}  // namespace motion

std::expected<void, std::string> update_service_stub();

}  // namespace folionix::app
