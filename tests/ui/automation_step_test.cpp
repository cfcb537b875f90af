/*
 * Drives run_step by hand with a fake host and chosen clock times, so no window is needed. A
 * Driver pushes requests into the Link; run_step answers some at once, and turns others into input
 * batches or numbered screenshot requests whose replies are held back. The test then plays the
 * toolkit, delivering frames through the shared input queue or adding pictures to the link. A held
 * reply arrives only in a later run_step, so each test alternates the two.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

#include "automation_fake_host.hpp"
#include "ui/automation/step.hpp"

namespace folionix::ui::control {
namespace {

using testing::FakeHost;

// The replies a driver received, in arrival order, by request name.
struct Driver {
    std::vector<std::pair<std::string, Reply>> received;

    // The reply callback keeps a pointer to this Driver, so the Driver must still exist when a
    // held request is answered.
    void send(Link& link, std::string name, std::string method, Json params = Json()) {
        link.requests->push({std::move(method), std::move(params),
                             [this, name](Reply r) { received.emplace_back(name, std::move(r)); }});
    }
};

// What the toolkit side does before each frame: takes one batch and counts the frame.
void deliver_frame(InputQueue& shared) {
    std::lock_guard lock(shared.mutex);
    if (!shared.input.empty())
        shared.input.pop_front();
    // The count rises even when no input was queued; such an empty frame is what finally releases
    // a held reply.
    ++shared.delivered;
}

// Unpacks base64 by hand and lets libpng turn the result into RGBA pixels. The text may hold only
// base64 characters and closing padding, with no line breaks.
RgbaImage decode(const std::string& base64_png) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : base64_png) {
        if (c == '=')
            break;
        bits = (bits << 6) | static_cast<std::uint32_t>(alphabet.find(c));
        count += 6;
        // Each character adds 6 bits, and a byte leaves as soon as 8 are there. After two
        // characters count is 12, so bits >> 4 gives the first byte and 4 bits remain; four
        // characters give three bytes.
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    png_image image;
    // libpng wants the struct zeroed and its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // The format is chosen after the header is read and before PNG_IMAGE_SIZE, which computes the
    // buffer size from width, height and format.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr));
    return out;
}

TEST(AutomationStep, InputRepliesWaitForTheirFramesAndReplyOrderFollowsReadiness) {
    FakeHost host;
    Link link;
    Driver driver;
    driver.send(link, "click", "ui.click", Json::parse(R"({"x": 1, "y": 2})"));
    driver.send(link, "state", "ui.state");
    // The click is held for its frames, so the later state request is answered first.
    run_step(link, host, 0.0);
    ASSERT_EQ(driver.received.size(), 1u);
    EXPECT_EQ(driver.received[0].first, "state");
    EXPECT_EQ(host.repaints, 1);

    // two batches, then one more frame that has seen the last of them
    for (int frame = 0; frame < 2; ++frame) {
        deliver_frame(*link.shared);
        run_step(link, host, 0.1);
        EXPECT_EQ(driver.received.size(), 1u);
    }
    // The queue is empty by now; this third frame only raises the count, showing that a frame ran
    // after the last batch was taken.
    deliver_frame(*link.shared);
    run_step(link, host, 0.2);
    ASSERT_EQ(driver.received.size(), 2u);
    EXPECT_EQ(driver.received[1].second.value().dump(), R"({"clicked":[1.0,2.0]})");
    EXPECT_TRUE(link.pending.empty());
}

TEST(AutomationStep, HeldRepliesGiveUpAfterFiveSeconds) {
    FakeHost host;
    Link link;
    Driver driver;
    driver.send(link, "move", "ui.move", Json::parse(R"({"x": 1, "y": 2})"));
    driver.send(link, "shot", "ui.screenshot");
    run_step(link, host, 10.0);
    // Exactly 5 s after the requests were first seen at 10.0 they still wait; only a time beyond
    // the limit, 15.01, ends them.
    run_step(link, host, 15.0);
    EXPECT_TRUE(driver.received.empty());
    run_step(link, host, 15.01);
    ASSERT_EQ(driver.received.size(), 2u);
    EXPECT_EQ(driver.received[0].second.error(),
              "handling the input did not happen within 5 s: the window is not being drawn (it "
              "may be hidden, minimized or covered); bring it to the front and retry");
    EXPECT_EQ(driver.received[1].second.error(),
              "the screenshot did not happen within 5 s: the window is not being drawn (it may "
              "be hidden, minimized or covered); bring it to the front and retry");
    // the pointer move stays queued for when frames resume
    EXPECT_EQ(link.shared->input.size(), 1u);
}

TEST(AutomationStep, ScreenshotsAreAnsweredByTheirOwnNumber) {
    FakeHost host;
    // Regions are given in points and pictures in pixels, so the 10 x 10 region becomes 15 x 15
    // pixels, and x = 500 becomes 750, far outside the 30-pixel picture.
    host.metrics.pixels_per_point = 1.5f;
    Link link;
    Driver driver;
    driver.send(link, "whole", "ui.screenshot");
    driver.send(link, "part", "ui.screenshot", Json::parse(R"({"region": [0, 0, 10, 10]})"));
    driver.send(link, "outside", "ui.screenshot", Json::parse(R"({"region": [500, 0, 600, 10]})"));
    run_step(link, host, 0);
    // Numbers start at 1 and follow the order of the requests.
    ASSERT_EQ(link.screenshots_wanted, (std::vector<std::uint64_t>{1, 2, 3}));

    // a 30 x 20 picture, one half-transparent pixel at the top left
    RgbaImage picture{30, 20, std::vector<std::uint8_t>(30 * 20 * 4, 255)};
    std::memcpy(picture.pixels.data(), "\x40\x20\x00\x80", 4);
    // Number 1 is left out on purpose: its request came first but must go on waiting while 2 and 3
    // are answered.
    link.screenshots_taken.push_back({2, picture});
    link.screenshots_taken.push_back({3, picture});
    run_step(link, host, 0.1);
    ASSERT_EQ(driver.received.size(), 2u);
    EXPECT_EQ(driver.received[0].first, "part");
    const Json part = driver.received[0].second.value();
    EXPECT_EQ(part["width"], 15);
    EXPECT_EQ(part["height"], 15);
    EXPECT_EQ(part["pixels_per_point"], 1.5);
    const RgbaImage decoded = decode(part["png_base64"]);
    ASSERT_EQ(decoded.width, 15u);
    // The picture has its colours multiplied by alpha, while PNG stores them straight: 64 * 255 /
    // 128 = 127.5, rounded to 128.
    EXPECT_EQ(decoded.pixels[0], 128);  // 64 made straight at alpha 128
    EXPECT_EQ(decoded.pixels[3], 128);
    EXPECT_EQ(driver.received[1].second.error(), "the region is outside the window");

    link.screenshots_taken.push_back({1, picture});
    run_step(link, host, 0.2);
    ASSERT_EQ(driver.received.size(), 3u);
    // Without a region the whole picture is returned.
    EXPECT_EQ(driver.received[2].second.value()["width"], 30);
}

TEST(AutomationStep, RegionEdgesRoundHalvesAwayFromZeroAndClamp) {
    RgbaImage picture{10, 10, std::vector<std::uint8_t>(400, 255)};
    // On x, 0.25 rounds to 0 and 2.5 to 3, where rounding halves to even would give 2. On y, -5
    // and 100 are clamped to 0 and 10.
    const auto reply = screenshot_reply(picture, Region{0.25f, -5, 2.5f, 100}, 1.0f);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["width"], 3);  // 0 .. 3
    EXPECT_EQ((*reply)["height"], 10);
    // Both x edges clamp to the right border, which leaves no pixels, and that is an error instead
    // of an empty picture.
    EXPECT_EQ(screenshot_reply(picture, Region{20, 0, 30, 5}, 1.0f).error(),
              "the region is outside the window");
}

}  // namespace
}  // namespace folionix::ui::control
