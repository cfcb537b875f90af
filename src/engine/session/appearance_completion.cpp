#include "engine/session/appearance_completion.hpp"

#include <exception>
#include <system_error>
#include <thread>

#include "cos/incremental_save.hpp"
#include "cos/save_options.hpp"
#include "engine/exchange/form_data_files.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::engine {

AppearanceCompletion::Made complete_state_appearances(cos::Document state,
                                                      std::span<const std::uint64_t> pages) {
    AppearanceCompletion::Made made;
    try {
        forms::NoScripts no_scripts;
        bool changed = false;
        if (pages.empty()) {
            const auto done = forms::complete_appearances(state, no_scripts,
                                                          forms::UndrawnFields::Kept, &made.kept);
            changed = done && *done;
        } else {
            const auto done =
                forms::complete_page_appearances(state, no_scripts, pages, 0, &made.kept);
            changed = done && done->changed;
        }
        // A form that can't be read is left as opening would have left it: as it was.
        if (!changed) return made;
        // Its bytes are written here too: the window that takes the state in would otherwise
        // write two objects per field before its next page is drawn.
        if (auto saved = cos::save_shared(state, cos::SaveOptions{})) made.bytes = std::move(*saved);
        made.document = std::move(state);
    } catch (const std::exception&) {
        made = AppearanceCompletion::Made{};
    }
    return made;
}

AppearanceCompletion::AppearanceCompletion(const cos::Document& state, std::uint64_t serial)
    : serial_(serial), stamp_(state.stamp()) {}

std::shared_ptr<AppearanceCompletion> AppearanceCompletion::start(
    cos::Document state, std::uint64_t serial, std::vector<std::uint64_t> pages) {
    std::shared_ptr<AppearanceCompletion> completion(new AppearanceCompletion(state, serial));
    auto held = std::make_shared<cos::Document>(std::move(state));
    auto run = [completion, held, pages = std::move(pages)] {
        Made made = complete_state_appearances(std::move(*held), pages);
        try {
            if (made.document)
                made.fields =
                    std::make_shared<const forms::FieldList>(document_fields(*made.document));
        } catch (const std::exception&) {
            // The window reads the list itself, as for any other state.
        }
        completion->finish(std::make_shared<const Made>(std::move(made)));
    };
    try {
        std::thread(platform::counted_worker(run)).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the state is completed now, as opening used to.
        run();
    }
    return completion;
}

bool AppearanceCompletion::made_from(const cos::Document& document, std::uint64_t serial) const {
    std::lock_guard lock(mutex_);
    return serial == serial_ && document.matches(stamp_);
}

void AppearanceCompletion::also_for(const cos::Document& document, std::uint64_t serial) {
    std::lock_guard lock(mutex_);
    serial_ = serial;
    stamp_ = document.stamp();
}

std::shared_ptr<const AppearanceCompletion::Made> AppearanceCompletion::finished() const {
    std::lock_guard lock(mutex_);
    return made_;
}

std::shared_ptr<const AppearanceCompletion::Made> AppearanceCompletion::wait() const {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return made_ != nullptr; });
    return made_;
}

void AppearanceCompletion::finish(std::shared_ptr<const Made> made) {
    {
        std::lock_guard lock(mutex_);
        made_ = std::move(made);
    }
    done_.notify_all();
}

}  // namespace folionix::engine
