/*
 * Tests the update check as a state machine. check_for_updates puts the state into Checking and
 * starts a worker that calls the checker, and poll_update_state later replaces Checking with the
 * outcome. Without a checker the command opens the releases page and leaves the state alone. A
 * gated checker holds the worker back until the test has looked at the state in between.
 */
#include "ui_services/updates.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace folionix::ui::updates {
namespace {

using namespace std::chrono_literals;

// A checker that waits until the test lets it answer, and counts its checks.
struct GatedChecker : UpdateChecker {
    explicit GatedChecker(std::optional<Outcome> answer) : answer(std::move(answer)) {}
    // Runs on the worker's thread, which is why the counter is atomic. It counts before waiting,
    // so a second worker would show up even if it never got an answer.
    std::optional<Outcome> check() override {
        ++checks;
        gate.wait();
        return answer;
    }
    std::optional<Outcome> answer;
    std::promise<void> open;
    // Initialised from open, so it has to be declared after it; members are initialised in
    // declaration order.
    std::shared_future<void> gate = open.get_future().share();
    std::atomic<int> checks = 0;
};

// Polls for at most about 2.5 seconds (500 times 5 ms). If the worker never answers, the state
// comes back still Checking and the caller's assertions fail instead of the test hanging.
UpdateState settle(UpdateState state) {
    for (int i = 0; i < 500 && std::holds_alternative<Checking>(state); ++i) {
        std::this_thread::sleep_for(5ms);
        poll_update_state(state);
    }
    return state;
}

TEST(UpdateCheck, WithoutACheckerTheCommandOnlyOpensTheReleasesPage) {
    std::vector<std::string> opened;
    UpdateState state = NewestRelease{"1.0", "p"};
    EXPECT_EQ(check_for_updates(state, nullptr, nullptr,
                                [&](std::string_view a) { opened.emplace_back(a); }),
              CommandResult::OpenedReleasesPage);
    EXPECT_EQ(opened, std::vector<std::string>{std::string(releases_page)});
    EXPECT_EQ(std::get<NewestRelease>(state), (NewestRelease{"1.0", "p"}));
}

TEST(UpdateCheck, OneWorkerPerCheckAndItsOutcomeReplacesTheState) {
    const auto never_open = [](std::string_view) { FAIL() << "no page is opened with a checker"; };
    struct Case {
        std::optional<Outcome> answer;
        UpdateState expected;
    };
    // The last case has a checker that gives no answer at all, which must still end in a failure
    // the user can see.
    const Case cases[] = {
        {NewestRelease{"2.1", "https://example.invalid/2.1"},
         NewestRelease{"2.1", "https://example.invalid/2.1"}},
        {CheckFailure{"offline"}, CheckFailure{"offline"}},
        {std::nullopt, CheckFailure{std::string(stopped_unexpectedly)}},
    };
    for (const auto& c : cases) {
        auto checker = std::make_shared<GatedChecker>(c.answer);
        UpdateState state = Idle{};
        EXPECT_EQ(check_for_updates(state, checker, nullptr, never_open), CommandResult::ShowPanel);
        // Asking again while a check is running shows the panel but starts no second worker, as
        // the count of 1 below confirms.
        EXPECT_EQ(check_for_updates(state, checker, nullptr, never_open), CommandResult::ShowPanel);
        poll_update_state(state);
        EXPECT_TRUE(std::holds_alternative<Checking>(state));
        // Must come after the Checking assertion; once the gate opens, the outcome may arrive at
        // any poll.
        checker->open.set_value();
        state = settle(std::move(state));
        EXPECT_EQ(checker->checks.load(), 1);
        if (auto* release = std::get_if<NewestRelease>(&c.expected)) {
            EXPECT_EQ(std::get<NewestRelease>(state), *release);
        } else {
            EXPECT_EQ(std::get<CheckFailure>(state), std::get<CheckFailure>(c.expected));
        }
    }
}

TEST(UpdateCheck, TheUpdateServiceAnswersAsAChecker) {
    EXPECT_EQ(service_checker({}, "0.10.4"), nullptr) << "no service, no checker";
    auto failing = service_checker(
        [] { return std::expected<void, std::string>(std::unexpect, "service off"); }, "0.10.4");
    EXPECT_EQ(std::get<CheckFailure>(*failing->check()), CheckFailure{"service off"});
    // An answer names no version: the running one is the newest known.
    auto answering = service_checker([] { return std::expected<void, std::string>(); }, "0.10.4");
    EXPECT_EQ(std::get<NewestRelease>(*answering->check()),
              (NewestRelease{"0.10.4", std::string(releases_page)}));
}

}  // namespace
}  // namespace folionix::ui::updates
