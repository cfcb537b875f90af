#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"

// The "Check for updates" command. The program ships no update checker: the command then only
// opens the releases page, and only when the user runs it. Nothing is contacted automatically,
// and a checker, when one is supplied, runs once per command on a worker of its own.
namespace folionix::ui::updates {

inline constexpr std::string_view releases_page = "https://folionix.org/releases";

struct NewestRelease {
    std::string version;
    std::string page;
    bool operator==(const NewestRelease&) const = default;
};

struct CheckFailure {
    std::string reason;
    bool operator==(const CheckFailure&) const = default;
};

using Outcome = std::variant<NewestRelease, CheckFailure>;

// Finds the newest release; may block. Nothing is reported when it returns no outcome.
class UpdateChecker {
  public:
    virtual ~UpdateChecker() = default;
    virtual std::optional<Outcome> check() = 0;
};
using SharedChecker = std::shared_ptr<UpdateChecker>;

// A checker over the window's update service. The service's failure is the check's; an answer
// carries no version, so it means nothing newer than `running_version` was found.
SharedChecker service_checker(std::function<std::expected<void, std::string>()> service,
                              std::string running_version);

struct Idle {};
struct Checking {
    jobs::Receiver<Outcome> outcome;
};
using UpdateState = std::variant<Idle, Checking, NewestRelease, CheckFailure>;

inline constexpr std::string_view stopped_unexpectedly = "the update check stopped unexpectedly";

// The worker's body: one check, its outcome (if any) on the channel, then a repaint request.
void check_worker(SharedChecker checker, jobs::Sender<Outcome> sender, jobs::RepaintHandle repaint);

enum class CommandResult : unsigned char {
    OpenedReleasesPage,  // no checker: the page was handed to the browser
    ShowPanel,           // a check runs (or already ran): the updates panel shows its state
};

// The command. Without a checker it opens the releases page through `open_page` and leaves the
// state alone. With one it starts a single worker unless one is already checking; a worker that
// can't be started leaves a failure, never the checking state.
CommandResult check_for_updates(UpdateState& state, const SharedChecker& checker,
                                const jobs::RepaintHandle& repaint,
                                const std::function<void(std::string_view)>& open_page);

// Once per frame while checking: an outcome replaces the state, a worker gone without one
// leaves "the update check stopped unexpectedly", nothing yet leaves it checking.
void poll_update_state(UpdateState& state);

}  // namespace folionix::ui::updates
