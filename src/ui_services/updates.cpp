/*
 * Runs an update check on a worker and brings its outcome back through a channel. The command
 * starts the worker and stores the receiving end in the state; the worker sends its outcome and
 * asks for a repaint; the poll then takes the outcome from the receiver. The worker never touches
 * the state itself, so the state needs no lock against it.
 */
#include "ui_services/updates.hpp"

#include <fmt/format.h>

#include <utility>

#include "jobs/worker.hpp"

namespace folionix::ui::updates {

namespace {

class ServiceChecker : public UpdateChecker {
  public:
    ServiceChecker(std::function<std::expected<void, std::string>()> service,
                   std::string running_version)
        : service_(std::move(service)), running_(std::move(running_version)) {}

    std::optional<Outcome> check() override {
        if (auto answer = service_(); !answer) return CheckFailure{std::move(answer.error())};
        return NewestRelease{running_, std::string(releases_page)};
    }

  private:
    std::function<std::expected<void, std::string>()> service_;
    std::string running_;
};

}  // namespace

SharedChecker service_checker(std::function<std::expected<void, std::string>()> service,
                              std::string running_version) {
    // An empty service yields a null checker, which is what makes the command open the releases
    // page instead.
    if (!service) return nullptr;
    return std::make_shared<ServiceChecker>(std::move(service), std::move(running_version));
}

void check_worker(SharedChecker checker, jobs::Sender<Outcome> sender,
                  jobs::RepaintHandle repaint) {
    if (auto outcome = checker->check()) {
        sender.send(std::move(*outcome));  // a closed panel just drops it
    }
    // Requested after the send, so that the frame it brings about can find the outcome waiting.
    jobs::request_repaint(repaint);
}

CommandResult check_for_updates(UpdateState& state, const SharedChecker& checker,
                                const jobs::RepaintHandle& repaint,
                                const std::function<void(std::string_view)>& open_page) {
    if (!checker) {
        open_page(releases_page);
        return CommandResult::OpenedReleasesPage;
    }
    // Only a running check blocks a new one; an earlier result or failure is replaced by a fresh
    // check.
    if (std::holds_alternative<Checking>(state)) {
        return CommandResult::ShowPanel;
    }
    auto [tx, rx] = jobs::make_channel<Outcome>();
    // The sender is moved into the worker, leaving none on this side; a worker that ends without
    // sending therefore shows up as a disconnected channel in the poll.
    auto started =
        jobs::start_worker(std::nullopt, [checker, tx = std::move(tx), repaint]() mutable {
            check_worker(std::move(checker), std::move(tx), std::move(repaint));
        });
    if (!started) {
        state = CheckFailure{fmt::format("the update check could not start: {}", started.error())};
        return CommandResult::ShowPanel;
    }
    state = Checking{std::move(rx)};
    return CommandResult::ShowPanel;
}

void poll_update_state(UpdateState& state) {
    auto* checking = std::get_if<Checking>(&state);
    if (checking == nullptr) {
        return;
    }
    auto received = checking->outcome.try_recv();
    if (received) {
        // Assigning the state destroys the Checking value and its receiver. The outcome already
        // lives in `received`, but `checking` must not be used after this.
        std::visit([&](auto&& outcome) { state = std::move(outcome); }, std::move(*received));
    } else if (received.error() == jobs::RecvError::Disconnected) {
        state = CheckFailure{std::string(stopped_unexpectedly)};
    }
}

}  // namespace folionix::ui::updates
