#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/create_app.hpp"
#include "log/log.hpp"

namespace folionix::app {
namespace {

// The motion lines logged while a test runs, with their levels. It takes no other target, so the
// tests that expect no receiver for theirs still find none.
struct MotionLog : log::Logger {
    bool enabled(log::Level, std::string_view target) const override {
        return target == "folionix::motion";
    }
    void log(const log::Record& r) override {
        if (r.target == "folionix::motion") lines.emplace_back(r.level, std::string(r.message));
    }
    std::vector<std::pair<log::Level, std::string>> lines;
};

MotionLog& motion_log() {
    static MotionLog* logger = [] {
        auto* l = new MotionLog;
        log::set_logger(l);
        log::set_max_level(log::LevelFilter::Trace);
        return l;
    }();
    return *logger;
}

// The desktop's answers over successive readings: the first answer and each change are told at
// info; a repeat says nothing; no answer is a debug line and keeps the last reading.
TEST(AnimationProbe, TellsTheFirstAnswerAndEachChangeAtInfoAndKeepsTheLastOnSilence) {
    MotionLog& log = motion_log();
    log.lines.clear();
    std::atomic<motion::AnimationReading> last = motion::AnimationReading::NotRead;
    struct Reading {
        std::optional<bool> on;
        std::optional<bool> reduced;
        std::optional<log::Level> logged;
        motion::AnimationReading after;
    };
    using R = motion::AnimationReading;
    const std::vector<Reading> readings{
        {false, true, log::Level::Info, R::Off},
        {false, true, std::nullopt, R::Off},
        {std::nullopt, std::nullopt, log::Level::Debug, R::Off},
        {false, true, std::nullopt, R::Off},
        {true, false, log::Level::Info, R::On},
    };
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const Reading& r = readings[i];
        log.lines.clear();
        EXPECT_EQ(motion::probe_animations(last, [&r] { return r.on; }), r.reduced) << i;
        EXPECT_EQ(last.load(), r.after) << i;
        ASSERT_EQ(log.lines.size(), r.logged ? 1u : 0u) << i;
        if (!r.logged) continue;
        EXPECT_EQ(log.lines[0].first, *r.logged) << i;
        const std::string said = !r.on ? "not said" : (*r.on ? "on" : "off");
        EXPECT_EQ(log.lines[0].second, "system animation effects: " + said) << i;
    }
}

// The update service is not running yet: every check fails with its fixed Turkish sentence, plain
// ASCII, naming the product first.
TEST(UpdateService, AlwaysFailsWithItsFixedNotice) {
    const auto answer = update_service_stub();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "Quib Pro: otomatik guncelleme hizmeti henuz etkin degil.");
    for (const char c : answer.error()) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

}  // namespace
}  // namespace folionix::app
