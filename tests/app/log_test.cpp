/*
 * Checks the logging path from filter text to log file, and the report printed for an internal
 * error. A filter decides by target and level which records pass; the logger holds passing lines
 * in memory until a folder is opened, then writes them to a size-limited file that is rotated at
 * each start. The logger tests work in a temporary folder of their own and read the files back.
 * The error report is checked by capturing standard error while an environment variable is
 * changed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/log_filter.hpp"
#include "app/logger.hpp"
#include "app/panic_report.hpp"

namespace folionix::app {
namespace {

namespace fs = std::filesystem;
using log::Level;

// One question to a filter: whether a record with this target and level gets through.
struct FilterCase {
    const char* filter;
    const char* target;
    Level level;
    bool passes;
};

// A trailing star matches any continuation, so "folionix*" covers "folionix_render", while a plain
// pattern covers itself and its "::" children. Directives with an empty pattern or an unknown
// level are ignored, which leaves the default of error. Of two bare levels the later counts:
// "trace,off" silences even errors.
TEST(LogFilter, ChoosesLongestMatchingPattern) {
    const FilterCase cases[] = {
        {"info", "anything", Level::Info, true},
        {"info", "anything", Level::Debug, false},
        {"warn,folionix*=info", "folionix_render::raster", Level::Info, true},
        {"warn,folionix*=info", "other", Level::Info, false},
        {"warn,folionix*=info", "other", Level::Warn, true},
        {"folionix::single_instance=debug,folionix*=info", "folionix::single_instance",
         Level::Debug, true},
        {"folionix::single_instance=debug,folionix*=info", "folionix::motion", Level::Debug, false},
        {"folionix::single_instance=debug,folionix*=info", "folionix::motion", Level::Info, true},
        // no bare level: everything else stops at error
        {"folionix::single_instance=debug,folionix*=info", "other", Level::Warn, false},
        // "folionix*" (9 characters) outranks "folionix" (8) even though both match
        {"folionix*=info,folionix=trace", "folionix::motion", Level::Debug, false},
        // "::" children only: folionixx is not below folionix
        {"folionix=trace", "folionixx", Level::Warn, false},
        {"folionix=trace", "folionix::a::b", Level::Trace, true},
        // equal length: the later directive wins
        {"abc=error,abc=trace", "abc", Level::Trace, true},
        {"=debug,x=loud", "x", Level::Warn, false},
        {"trace,off", "x", Level::Error, false},
        // a bare pattern logs at trace
        {" mod ,", "mod", Level::Trace, true},
        {"WARN", "x", Level::Warn, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogFilter::parse(c.filter).enabled(c.level, c.target), c.passes)
            << c.filter << " / " << c.target;
    }
}

// The maximum looks at every directive, not just the bare level: one "a=trace" raises it to trace
// although everything else stops at error. With both directives invalid, the default of error
// remains.
TEST(LogFilter, MaximumLevelIsMostVerboseOfAll) {
    EXPECT_EQ(LogFilter::parse("warn,folionix*=info").max_level(), log::LevelFilter::Info);
    EXPECT_EQ(LogFilter::parse("error,a=trace").max_level(), log::LevelFilter::Trace);
    EXPECT_EQ(LogFilter::parse("=debug,x=loud").max_level(), log::LevelFilter::Error);
}

// The level is padded to five characters so that the columns line up. A message that already ends
// in a line break gets no second one, and one without gets it added.
TEST(LogLine, HasTimestampPaddedLevelThreadTargetAndOneLineBreak) {
    using namespace std::chrono;
    const sys_time<milliseconds> when = sys_days{2026y / 3 / 1} + 9h + 15min + 2s + 481ms;
    EXPECT_EQ(format_log_line(when, Level::Info, "main", "folionix", "started\n"),
              "2026-03-01T09:15:02.481Z INFO  [main] folionix: started\n");
    EXPECT_EQ(format_log_line(when, Level::Error, "w", "t", "m"),
              "2026-03-01T09:15:02.481Z ERROR [w] t: m\n");
    // A time before 1970 is shown as the epoch itself rather than as a negative or wrapped date.
    EXPECT_EQ(format_timestamp(system_clock::time_point(-seconds(5))), "1970-01-01T00:00:00.000Z");
}

class LoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/folionix-log-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Only text closed by a line break counts as a line: "a\nb" gives just "a", so a half-written
    // last line would be missing from the count.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) {
            out.push_back(text.substr(start, at - start));
        }
        return out;
    }
    static void log_info(Logger& logger, const std::string& message) {
        logger.log({Level::Info, "folionix", message});
    }

    fs::path dir_;
    // Keeps the regular size limit; the size test passes its own small one instead.
    Logger::Options quiet{log_file_size_limit, false};
};

// The buffer holds 512 lines and keeps the oldest. Of 600 lines, 0 to 511 survive and 88 are
// dropped; the note about them comes last, which makes 513 lines in the file.
TEST_F(LoggerTest, HeldLinesBeyondLimitAreCountedInOneNote) {
    Logger logger(LogFilter::parse("info"), quiet);
    for (int i = 0; i < 600; ++i)
        log_info(logger, "line " + std::to_string(i));
    logger.open_log_file(dir_);
    const auto written = lines(read(dir_ / "logs" / "quib.log"));
    ASSERT_EQ(written.size(), 513u);
    EXPECT_TRUE(written[0].ends_with("folionix: line 0"));
    EXPECT_TRUE(written[511].ends_with("folionix: line 511"));
    EXPECT_EQ(written[512], "88 earlier log lines were dropped before the log file was opened");
}

// The timestamp alone takes 24 characters, so 20 lines come to at least 480 bytes and must run
// into the limit of 200. The note itself may go past the limit, hence the allowance for its
// length.
TEST_F(LoggerTest, FileStopsAtSizeLimitWithNote) {
    Logger logger(LogFilter::parse("info"), {200, false});
    logger.open_log_file(dir_);
    for (int i = 0; i < 20; ++i)
        log_info(logger, "filler");
    const std::string text = read(dir_ / "logs" / "quib.log");
    const std::string note =
        "log file reached 200 bytes; later records go to standard error only\n";
    ASSERT_TRUE(text.ends_with(note));
    EXPECT_LE(text.size(), 200 + note.size());
    EXPECT_EQ(text.find(note), text.size() - note.size());  // written once, nothing after it
}

// The message is logged before the folder is opened, so it reaches the file through the held
// lines. After four starts, numbers 0, 1 and 2 hold runs 4, 3 and 2, and run 1 is gone.
TEST_F(LoggerTest, EachStartRotatesToThreeGenerations) {
    for (int run = 1; run <= 4; ++run) {
        Logger logger(LogFilter::parse("info"), quiet);
        log_info(logger, "run " + std::to_string(run));
        logger.open_log_file(dir_);
    }
    const fs::path logs = dir_ / "logs";
    EXPECT_NE(read(log_file_name(logs, 0)).find("run 4"), std::string::npos);
    EXPECT_NE(read(log_file_name(logs, 1)).find("run 3"), std::string::npos);
    EXPECT_NE(read(log_file_name(logs, 2)).find("run 2"), std::string::npos);
    EXPECT_FALSE(fs::exists(logs / "quib.3.log"));
    EXPECT_EQ(log_file_name(logs, 2).filename(), "quib.2.log");
}

// A plain file named "logs" makes it impossible to create the folder, which stands for any failure
// to open the log.
TEST_F(LoggerTest, UnopenableLogFolderKeepsLinesInMemoryOnly) {
    std::ofstream(dir_ / "logs") << "a file where the folder should be";
    Logger logger(LogFilter::parse("info"), quiet);
    logger.open_log_file(dir_);  // must neither crash nor replace the file
    log_info(logger, "still fine");
    EXPECT_EQ(read(dir_ / "logs"), "a file where the folder should be");
}

}  // namespace
}  // namespace folionix::app

namespace folionix::app {
namespace {

// With no logger installed the report goes to standard error; the stack trace follows only when
// the environment asks for one.
TEST(PanicReport, StackTraceOnlyWhenAsked) {
    ::unsetenv(std::string(stack_trace_variable).c_str());
    ::testing::internal::CaptureStderr();
    // Each capture has to be ended by GetCapturedStderr before the next begins, because gtest
    // allows one at a time.
    panic_report("boom");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "folionix: internal error: boom\n");

    // Set but empty, and set to "0", both count as not asking for a trace.
    for (const char* off : {"", "0"}) {
        ::setenv(std::string(stack_trace_variable).c_str(), off, 1);
        ::testing::internal::CaptureStderr();
        panic_report("boom");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "folionix: internal error: boom\n");
    }

    ::setenv(std::string(stack_trace_variable).c_str(), "1", 1);
    ::testing::internal::CaptureStderr();
    panic_report("boom");
    const std::string report = ::testing::internal::GetCapturedStderr();
    ::unsetenv(std::string(stack_trace_variable).c_str());
    EXPECT_TRUE(report.starts_with("folionix: internal error: boom\n")) << report;
    // The message accounts for one line break, so more than two means that at least two lines of
    // trace follow it.
    EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 2) << report;
}

}  // namespace
}  // namespace folionix::app
