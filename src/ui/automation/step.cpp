/*
 * Runs the automation work of one frame. Held-back replies are settled first, against the
 * delivered frame count and the pictures that have arrived, and then new requests are handled. A
 * request is answered at once or joins the pending list, where a later step finishes it or gives
 * it up. The link carries this state from step to step: pending replies, wanted and taken
 * screenshots, and the next screenshot number. Screenshot replies are cropped, converted to
 * straight alpha and encoded here too.
 */
#include "ui/automation/step.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/base64.hpp"
#include "ui/automation/dispatch.hpp"
#include "ui/automation/params.hpp"

namespace folionix::ui::control {
namespace {

// An empty sink means that nobody waits for the reply, and it is dropped.
void send(const ReplySink& sink, Reply reply) {
    if (sink) {
        sink(std::move(reply));
    }
}

// Halves away from zero, then into 0..limit.
std::int64_t pixel_edge(float points, float pixels_per_point, std::uint32_t limit) {
    const float scaled = points * pixels_per_point;
    if (std::isnan(scaled)) {
        return 0;
    }
    // Clamped as a double before the conversion, since converting an infinite or huge value to an
    // integer is undefined. 10.25 points at 2 pixels a point are 20.5 and become 21; -3 points
    // become 0.
    const double rounded = std::round(static_cast<double>(scaled));
    return static_cast<std::int64_t>(std::clamp(rounded, 0.0, static_cast<double>(limit)));
}

// Divides the alpha back out, with 0.5 added so that the cast rounds. A channel of 64 at alpha 128
// gives 127.5 + 0.5 = 128; one of 200 at alpha 100 would exceed 255 and is capped. Alpha must not
// be 0.
std::uint8_t straight_channel(std::uint8_t c, std::uint8_t a) {
    const float v = static_cast<float>(c) * (255.0f / static_cast<float>(a)) + 0.5f;
    return static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, v)));
}

}  // namespace

std::string timeout_error(std::string_view what) {
    return fmt::format(
        "{} did not happen within {:.0f} s: the window is not being drawn (it may be hidden, "
        "minimized or covered); bring it to the front and retry",
        what, reply_time_limit_seconds);
}

Reply screenshot_reply(const RgbaImage& image, const std::optional<Region>& region,
                       float pixels_per_point) {
    std::int64_t x0 = 0, y0 = 0, x1 = image.width, y1 = image.height;
    if (region) {
        x0 = pixel_edge(region->x0, pixels_per_point, image.width);
        y0 = pixel_edge(region->y0, pixels_per_point, image.height);
        x1 = pixel_edge(region->x1, pixels_per_point, image.width);
        y1 = pixel_edge(region->y1, pixels_per_point, image.height);
    }
    // Edges are clamped to the picture, so a region wholly beyond it collapses to no width or
    // height and ends here, as does a reversed one.
    if (x1 <= x0 || y1 <= y0) {
        return std::unexpected(std::string("the region is outside the window"));
    }
    RgbaImage crop;
    crop.width = static_cast<std::uint32_t>(x1 - x0);
    crop.height = static_cast<std::uint32_t>(y1 - y0);
    crop.pixels.reserve(std::size_t{crop.width} * crop.height * 4);
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* row = image.pixels.data() + (y * image.width + x0) * 4;
        for (std::int64_t x = 0; x < x1 - x0; ++x) {
            const std::uint8_t* p = row + x * 4;
            const std::uint8_t a = p[3];
            // Opaque pixels need no change, and alpha 0 would mean a division by zero.
            if (a == 0 || a == 255) {
                crop.pixels.insert(crop.pixels.end(), p, p + 4);
            } else {
                for (int c = 0; c < 3; ++c) {
                    crop.pixels.push_back(straight_channel(p[c], a));
                }
                crop.pixels.push_back(a);
            }
        }
    }
    auto png = encode_png(crop);
    if (!png) {
        return std::unexpected(std::move(png.error()));
    }
    Json reply = Json::object();
    reply["png_base64"] = base::base64_encode(*png);
    reply["width"] = crop.width;
    reply["height"] = crop.height;
    reply["pixels_per_point"] = float_json(pixels_per_point);
    return reply;
}

void run_step(Link& link, Host& host, double now) {
    const std::uint64_t delivered = link.shared->frame_count();
    // Empties the link's list; a picture that no pending reply asks for by its number is discarded
    // at the end of this step.
    std::vector<Screenshot> pictures = std::exchange(link.screenshots_taken, {});

    std::vector<PendingReply> kept;
    for (PendingReply& pending : link.pending) {
        const bool expired = now - pending.started > reply_time_limit_seconds;
        if (auto* input = std::get_if<PendingInput>(&pending.kind)) {
            // Tested before the time limit, so input delivered late still gets its real reply.
            if (delivered >= input->target) {
                send(pending.reply, std::move(input->value));
            } else if (expired) {
                send(pending.reply, std::unexpected(timeout_error("handling the input")));
            } else {
                kept.push_back(std::move(pending));
            }
            continue;
        }
        auto& shot = std::get<PendingScreenshot>(pending.kind);
        const auto picture =
            std::find_if(pictures.begin(), pictures.end(),
                         [&](const Screenshot& s) { return s.number == shot.number; });
        if (picture != pictures.end()) {
            send(pending.reply,
                 screenshot_reply(picture->image, shot.region, host.window().pixels_per_point));
        } else if (expired) {
            send(pending.reply, std::unexpected(timeout_error("the screenshot")));
        } else {
            kept.push_back(std::move(pending));
        }
    }
    link.pending = std::move(kept);

    for (Request& request : link.requests->take_all()) {
        Outcome outcome = handle(request.method, request.params, host, *link.shared);
        if (auto* now_reply = std::get_if<ReplyNow>(&outcome)) {
            send(request.reply, std::move(now_reply->reply));
        } else if (auto* after = std::get_if<AfterInput>(&outcome)) {
            // With 40 frames counted and 2 to wait for, the target is 42. New entries join after
            // the loop above, so they are first looked at in the next step.
            const std::uint64_t target = link.shared->frame_count() + after->frames;
            link.pending.push_back(
                {std::move(request.reply), now, PendingInput{std::move(after->value), target}});
        } else {
            const auto& shot = std::get<TakeScreenshot>(outcome);
            // The number ties the wanted picture to its reply, so several screenshots can be under
            // way without being mixed up.
            const std::uint64_t number = link.next_screenshot++;
            link.screenshots_wanted.push_back(number);
            link.pending.push_back(
                {std::move(request.reply), now, PendingScreenshot{number, shot.region}});
        }
    }
    // Held replies, and their time limits, are looked at only when this function runs, so another
    // frame is asked for while any remain.
    if (!link.pending.empty()) {
        host.request_repaint();
    }
}

}  // namespace folionix::ui::control
