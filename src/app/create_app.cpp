/*
 * Turns the parsed command line and the window's storage into a ready ui::App. create_app only
 * packs its arguments into a callback; when the window runs it with a CreationContext, the
 * callback reads the stored texts and hands them to build_app. That function fills the App in a
 * fixed order: settings first, then services and recovery, then the documents, which open under
 * what was set before. Open requests from other launches come through a queue that stays attached
 * as long as the App's callback holds its consumer. The motion functions supply the theme's probe
 * for reduced motion.
 */
#include "app/create_app.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

#include "base/version.hpp"
#include "engine/session/open_options.hpp"
#include "i18n/environment.hpp"
#include "log/log.hpp"
#include "platform/save_journal.hpp"
#include "settings/option_parser.hpp"
#include "settings/recovery_session.hpp"
#include "settings/recovery_store.hpp"
#include "settings/settings_json.hpp"
#include "ui/print/print_job.hpp"
#include "ui/theme/platform_theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/new_documents.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/launch_options.hpp"
#include "ui/window/commands/script_runner.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/prefs/preferences_window.hpp"
#include "ui/window/commands/trusted_certificates.hpp"

namespace folionix::app {

namespace {

// Takes the other launches' open requests on the window's frames, and stops taking them (so the
// listener refuses further ones) when the application goes away.
struct QueueConsumer {
    // An empty wake is replaced by a function that does nothing, because calling an empty
    // std::function throws std::bad_function_call.
    explicit QueueConsumer(single_instance::QueueHandle q, std::function<void()> wake)
        : queue(std::move(q)) {
        queue->attach_consumer(wake ? std::move(wake) : [] {});
    }
    ~QueueConsumer() { queue->detach_consumer(); }
    // A copy would detach the consumer once for each object, the first time while the other still
    // relies on the queue.
    QueueConsumer(const QueueConsumer&) = delete;
    QueueConsumer& operator=(const QueueConsumer&) = delete;
    single_instance::QueueHandle queue;
};

// The open worker reads autosaved snapshots through the recovery store, which it cannot see.
std::expected<cos::Bytes, std::string> read_recovery_snapshot(const std::filesystem::path& folder,
                                                              std::string_view key) {
    auto bytes = settings::recovery::read_snapshot(folder, key);
    // The worker's reader reports failure as plain text, so the store's error is reduced to its
    // message here.
    if (!bytes)
        return std::unexpected(bytes.error().to_string());
    return std::move(*bytes);
}

}  // namespace

std::unique_ptr<ui::App> build_app(const LaunchArgs& args,
                                   const std::optional<std::string>& settings_text,
                                   const std::optional<std::string>& window_text,
                                   std::optional<ui::AdapterType> adapter,
                                   const single_instance::QueueHandle& queue,
                                   std::function<void()> wake) {
    auto app = std::make_unique<ui::App>();
    app->wake = wake;
    // The system's unit is only a default and has to be set before the stored settings are
    // applied; set afterwards, it would overwrite a unit loaded from them.
    app->settings.units = i18n::default_unit() == i18n::MeasurementUnit::Millimetres
                              ? settings::Units::Millimetres
                              : settings::Units::Inches;
    if (settings_text) settings::apply_settings_json(*app, *settings_text);
    // Before any document opens: each is validated against the certificates the user trusts.
    ui::sign_ui::apply_trusted_certificates(*app, engine::trusted_from_pem(app->settings.trusted));
    app->window_size_fix.text = window_text;
    app->window_size_fix.done = false;
    app->theme.auto_scale = 1.0f;

    app->theme.motion_probe = motion::animation_probe();
    app->update_checker = ui::updates::service_checker(
        update_service_stub, std::string(base::program_version));
    app->printing.printer_list_provider = ui::print_ui::system_printers;
    app->printing.driver_reader = ui::print_ui::system_driver_settings;
    app->run_script = ui::js::document_script_runner(app->engine);
    app->control_path = args.control;
    app->store_ids_enabled = true;
    app->dialogs.picker = jobs::file_picker_from_environment();
    app->dialogs.repaint = ui::wake_repaint(wake);
    app->opening.open_worker = std::make_unique<jobs::open_worker::Worker>(read_recovery_snapshot);

    // An adapter that is not known (nullopt) compares unequal to Cpu, so the notice is set only
    // when software drawing was reported.
    if (adapter == ui::AdapterType::Cpu) app->set_status_tr(software_drawing_notice);

    // Without a recovery folder the save journal is not set here and app->recovery is left empty,
    // so start_recovery is not run and its dialog does not open.
    if (auto dir = settings::recovery::recovery_dir()) {
        platform::set_save_journal(settings::recovery::save_journal_dir(*dir));
        app->recovery.emplace(ui::RecoveryState{settings::recovery::RecoveryStore(*dir), {}, {}});
        if (settings::recovery::start_recovery(*app->recovery)) {
            app->dialog.open(ui::Dialog::Recovery);
        }
    }

    if (queue) {
        // std::function needs a copyable callable and QueueConsumer cannot be copied, so the
        // lambda holds it through a shared_ptr. The queue is detached when the last copy of the
        // callback goes away.
        auto consumer = std::make_shared<QueueConsumer>(queue, wake);
        app->opening.external_requests = [consumer] {
            std::vector<ui::ExternalRequest> requests;
            // All paths taken in one call become a single OpenPaths request; when none are waiting
            // the returned list is empty.
            std::vector<std::string> paths = consumer->queue->take();
            if (!paths.empty()) {
                requests.push_back({ui::ExternalRequest::Kind::OpenPaths, std::move(paths)});
            }
            return requests;
        };
    }

    if (args.create_images) {
        // The images fill the Create PDF from images dialog; the PDF is made when it is confirmed.
        if (std::optional<std::string> failed = ui::commands::images_to_pdf_from_paths(*app, args.files))
            app->set_status(std::move(*failed));
    } else {
        // Runs before the launch files are opened and is given their names. With create_images
        // set, neither step happens and the files go to the dialog instead.
        ui::files::reopen_last_session(*app, args.files);
        for (const std::string& file : args.files) app->open_path(file);
    }

    ui::apply_launch_options_when_opened(*app, args.options);
    return app;
}

ui::AppCreator create_app(LaunchArgs args, bool& application_created,
                          single_instance::QueueHandle queue,
                          engine::ReadableCheck readable_check) {
    // application_created is captured by reference, so the caller's variable must outlive the
    // returned creator. The other captures are owned by the lambda and only read when it runs, so
    // running it does not use them up.
    return [args = std::move(args), &application_created, queue = std::move(queue),
            readable_check = std::move(readable_check)](ui::CreationContext& context) {
        // Set first, so it is true even when a later step of building the state throws.
        application_created = true;
        std::optional<std::string> settings_text;
        std::optional<std::string> window_text;
        // With no storage both texts stay nullopt, and build_app then keeps its default settings.
        if (context.storage != nullptr) {
            settings_text = context.storage->settings_text();
            window_text = context.storage->get(settings::kWindowKey);
        }
        auto app = build_app(args, settings_text, window_text, context.adapter, queue, context.wake);
        app->engine.readable_check = readable_check;
        return app;
    };
}

namespace motion {

std::optional<bool> probe_animations(std::atomic<AnimationReading>& last,
                                     const std::function<std::optional<bool>()>& query) {
    const std::optional<bool> on = query();
    if (!on) {
        log::debug("folionix::motion", "system animation effects: {}", "not said");
        return std::nullopt;
    }
    const AnimationReading now = *on ? AnimationReading::On : AnimationReading::Off;
    // exchange stores the new reading and returns the old one in a single step. Starting from
    // NotRead, the readings on, on, off log the first and the third.
    if (last.exchange(now) != now)
        log::info("folionix::motion", "system animation effects: {}", *on ? "on" : "off");
    // The query answers whether animations are on, while the caller asks whether motion is
    // reduced, so the answer is inverted: on gives false, off gives true.
    return !*on;
}

std::function<std::optional<bool>()> animation_probe() {
    // Readings run one at a time on the watch's thread; the byte outlives the window's copies.
    auto last = std::make_shared<std::atomic<AnimationReading>>(AnimationReading::NotRead);
    const auto reduced = [last]() -> std::optional<bool> {
        return probe_animations(*last, ui::theme::query_platform_animations);
    };
    auto watch = std::make_shared<ui::theme::PlatformThemeWatch>(reduced);
    // Copies of the returned function share one watch, and with it the last reading. The steady
    // clock never runs backwards, so a change of the system time cannot upset the spacing of the
    // readings.
    return [watch] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return watch->poll(std::chrono::duration<double>(now).count());
    };
}

}  // namespace motion

std::expected<void, std::string> update_service_stub() {
    return std::unexpected(std::string(update_service_failure));
}

}  // namespace folionix::app
