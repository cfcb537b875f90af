/*
 * Checks how a signature scan turns requests into a picture or an error message. A request hands
 * the cutting work to a launcher as a job, and the finished result reaches the picture slot and
 * the message only when the scan is polled. Most tests use a fixture whose launcher keeps the
 * jobs, so a test decides when a scan finishes relative to new requests and setting changes. One
 * test uses a real thread instead, and the last one checks which refusals are translated.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "i18n/language.hpp"
#include "platform/thread_name.hpp"
#include "ui/canvas/signature_scan.hpp"

namespace folionix::ui::canvas {
namespace {

using Cut = std::expected<ScanPicture, PhotoError>;

Cut refused(PhotoError::Kind kind, std::string detail = {}) {
    return std::unexpected(PhotoError{kind, std::move(detail)});
}

// Jobs are kept and run by the test, one at a time, so every order is deterministic.
class ScanFixture : public ::testing::Test {
  protected:
    // The 48 bytes are 4 × 4 pixels of 3 bytes each. The callbacks reach members declared after
    // scan_, so they may run only once the whole fixture is built.
    ScanFixture()
        : scan_(std::make_shared<ScanPhoto>(ScanPhoto{std::vector<std::uint8_t>(48, 255), 4, 4}),
                [this](const ScanPhoto&, ScanFrame f, std::uint8_t s, std::uint32_t side) {
                    // The requested side is the only sign of a final scan the cutter gets, so the
                    // final flag is derived from it.
                    calls_.push_back({f, s, side == scan_final_side});
                    return answer_(f, s);
                },
                [this](std::function<void()> job) {
                    // Returning false reports that no thread could be started; the job is then not
                    // kept.
                    if (!threads_) return false;
                    jobs_.push_back(std::move(job));
                    return true;
                }) {}

    void run_next() {
        // The job leaves the queue before it runs, so anything it launches can be added to jobs_
        // safely. The queue must not be empty.
        auto job = std::move(jobs_.front());
        jobs_.erase(jobs_.begin());
        job();
    }

    SignatureScan scan_;
    ScanPictureSlot picture_;
    std::vector<std::function<void()>> jobs_;
    std::vector<SignatureScanRequest> calls_;
    bool threads_ = true;
    std::function<Cut(ScanFrame, std::uint8_t)> answer_ = [](ScanFrame, std::uint8_t) {
        return Cut(ScanPicture{nullptr, std::make_shared<const std::vector<std::uint8_t>>(8), 2, 1});
    };
};

TEST_F(ScanFixture, ManyRequestsDuringAScanLeaveOneFurtherScanWithTheLastValues) {
    scan_.request(picture_, false, {});
    // Sensitivities 51 to 59 are overwritten while the first job waits, so the second recorded
    // call holds 60.
    for (std::uint8_t s = 51; s <= 60; ++s) {
        scan_.sensitivity = s;
        scan_.request(picture_, false, {});
    }
    EXPECT_EQ(jobs_.size(), 1u);
    run_next();
    scan_.poll(picture_, {});
    ASSERT_EQ(jobs_.size(), 1u) << "exactly one further scan";
    run_next();
    scan_.poll(picture_, {});
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].sensitivity, 60);
    EXPECT_FALSE(scan_.running());
    EXPECT_TRUE(picture_);
}

TEST_F(ScanFixture, AFinalRequestDuringAPreviewIsFinalOnlyForCurrentSettings) {
    scan_.request(picture_, false, {});
    scan_.request(picture_, true, {});
    run_next();
    // This poll both delivers the preview and launches the waiting final scan, which the next
    // run_next needs in the queue.
    scan_.poll(picture_, {});
    EXPECT_TRUE(picture_);
    EXPECT_FALSE(scan_.final_result()) << "the preview shows first, not final";
    run_next();
    scan_.poll(picture_, {});
    EXPECT_TRUE(scan_.final_result());
    EXPECT_TRUE(calls_.back().final);

    // The frame moved while the final scan ran: shown, but not final.
    scan_.request(picture_, true, {});
    // The finished scan is compared with the frame as it stands at the poll, not at the request.
    scan_.frame.x = 1;
    run_next();
    scan_.poll(picture_, {});
    EXPECT_TRUE(picture_);
    EXPECT_FALSE(scan_.final_result());
}

TEST_F(ScanFixture, FailuresEmptyThePictureAndSayWhy) {
    scan_.request(picture_, true, {});
    run_next();
    scan_.poll(picture_, {});
    // A picture must be present first, or the later check that the failure emptied it would prove
    // nothing.
    ASSERT_TRUE(picture_);

    answer_ = [](ScanFrame, std::uint8_t) { return refused(PhotoError::Kind::NoSignature); };
    scan_.request(picture_, true, {});
    run_next();
    scan_.poll(picture_, {});
    EXPECT_FALSE(picture_);
    EXPECT_EQ(scan_.message(), "No signature was found in the frame. Move the frame over the "
                               "signature or raise the ink sensitivity.");

    answer_ = [](ScanFrame, std::uint8_t) -> Cut { throw std::runtime_error("bad photo"); };
    scan_.request(picture_, true, {});
    run_next();
    scan_.poll(picture_, {});
    EXPECT_EQ(scan_.message(), "bad photo");
    // An exception with an empty text still has to give the user a message.
    answer_ = [](ScanFrame, std::uint8_t) -> Cut { throw std::runtime_error(""); };
    scan_.request(picture_, true, {});
    run_next();
    scan_.poll(picture_, {});
    EXPECT_EQ(scan_.message(), "unknown error");

    // The worker disappears without sending.
    scan_.request(picture_, true, {});
    // Destroying the job unrun is all the scan gets to notice; the next poll must end the running
    // state.
    jobs_.clear();
    scan_.poll(picture_, {});
    EXPECT_EQ(scan_.message(), "the scan stopped unexpectedly");
    EXPECT_FALSE(scan_.running());

    // No thread at all: the scan runs at once on the calling thread.
    threads_ = false;
    answer_ = [](ScanFrame, std::uint8_t) {
        return refused(PhotoError::Kind::Decode, "the photo is too small");
    };
    scan_.request(picture_, false, {});
    // No poll comes before this check, because the request has already finished the scan.
    EXPECT_EQ(scan_.message(), "Couldn't decode the photo: the photo is too small");
    EXPECT_FALSE(scan_.running());
}

// The worker is a thread of its own, named for the scan, and works at the final size.
TEST(SignatureScanThreads, ARealWorkerDeliversItsResult) {
    SignatureScan scan(std::make_shared<ScanPhoto>(),
                       [](const ScanPhoto&, ScanFrame, std::uint8_t, std::uint32_t side) {
                           // The refusal's detail carries the side and the thread's name out of
                           // the worker, so the message proves both.
                           return refused(PhotoError::Kind::Decode,
                                          std::to_string(side) + " " + platform::current_thread_name());
                       });
    ScanPictureSlot picture;
    scan.request(picture, true, {});
    // Polling is what ends the running state. The 2000 rounds, about two seconds or more, bound
    // the wait if no result comes.
    for (int i = 0; i < 2000 && scan.running(); ++i) {
        scan.poll(picture, {});
        if (scan.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(scan.running());
    EXPECT_EQ(scan.message(), "Couldn't decode the photo: 2400 signature-scan");
}

// An empty frame is said in the interface's language; the photo work's other errors as it
// words them.
TEST_F(ScanFixture, ARefusalIsShownInTheInterfaceLanguage) {
    // The table does translate the decode message, so the English text expected below shows that
    // this error bypasses translation.
    static const i18n::Language test_language{
        "xx", "xx",
        "\tNo signature was found in the frame. Move the frame over the signature or raise the "
        "ink sensitivity.\tKeine Unterschrift im Rahmen.\n"
        "\tCouldn't decode the photo: {}\tFoto unlesbar ({})\n",
        i18n::plural_one_other, false};
    threads_ = false;
    i18n::set_current_language(test_language);
    const struct {
        Cut answer;
        const char* shown;
    } cases[] = {
        {refused(PhotoError::Kind::NoSignature), "Keine Unterschrift im Rahmen."},
        {refused(PhotoError::Kind::Decode, "out of memory"), "Couldn't decode the photo: out of memory"},
        {refused(PhotoError::Kind::UnsupportedFormat), "Choose a PNG or JPEG photo."},
    };
    for (const auto& c : cases) {
        // The reference into cases stays valid because, without threads, each scan ends inside its
        // request.
        answer_ = [&c](ScanFrame, std::uint8_t) { return c.answer; };
        scan_.request(picture_, true, {});
        EXPECT_EQ(scan_.message(), c.shown);
        EXPECT_FALSE(picture_);
    }
    // The language is shared by the whole process, and other tests compare English messages. The
    // loop uses EXPECT, which doesn't leave the test early and skip this.
    i18n::set_current_language(i18n::english());
}

}  // namespace
}  // namespace folionix::ui::canvas
