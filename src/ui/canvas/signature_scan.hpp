#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/camera/signature_cut.hpp"
#include "signature_image/picture.hpp"

// Cutting a handwritten signature out of a photo, on a background thread: at most one scan runs
// and at most one request waits for it; every outcome becomes a picture or a message, and the
// editor learns whether what it shows is the final-quality scan of its current settings.
namespace folionix::ui::canvas {

// Longest side of the cropped frame for a quick preview and for the final scan.
inline constexpr std::uint32_t scan_preview_side = 900;
inline constexpr std::uint32_t scan_final_side = 2400;

using ScanFrame = engine::PixelRect;

struct SignatureScanRequest {
    ScanFrame frame;
    std::uint8_t sensitivity = 50;
    bool final = false;
    bool operator==(const SignatureScanRequest&) const = default;
};

// The photographed sheet: 8-bit RGB, rows top first.
using ScanPhoto = engine::SignaturePhoto;

// The cut-out signature picture, and why a scan gave none.
using ScanPicture = signature_image::Picture;
using engine::PhotoError;
struct ScanErrorText {
    std::string text;  // a fault inside the scan, shown untranslated
};
using ScanResult = std::variant<ScanPicture, PhotoError, ScanErrorText>;

// The photo work: cuts the ink inside the frame out, working at `longest_side`.
using ScanWork = std::function<std::expected<ScanPicture, PhotoError>(
    const ScanPhoto&, ScanFrame, std::uint8_t sensitivity, std::uint32_t longest_side)>;
// Starts a thread for the job; false when none could be started. Tests replace it.
using ThreadStarter = std::function<bool(std::function<void()>)>;

// The picture slot of the editor: empty or the extracted signature.
using ScanPictureSlot = std::shared_ptr<const ScanPicture>;

class SignatureScan {
public:
    SignatureScan(std::shared_ptr<const ScanPhoto> photo, ScanWork work,
                  ThreadStarter start_thread = {});

    ScanFrame frame;
    std::uint8_t sensitivity = 50;

    // Asks for a scan of the current frame and sensitivity.
    void request(ScanPictureSlot& picture, bool final, const std::function<void()>& repaint);
    // Takes a finished result without waiting; once per frame.
    void poll(ScanPictureSlot& picture, const std::function<void()>& repaint);
    // Runs the photo work on the calling thread; a fault inside it becomes an error text.
    ScanResult run_scan(const SignatureScanRequest& request) const;
    void apply_result(ScanPictureSlot& picture, const SignatureScanRequest& answered,
                      ScanResult result);

    const std::shared_ptr<const ScanPhoto>& photo() const { return photo_; }
    bool running() const { return static_cast<bool>(channel_); }
    const std::optional<SignatureScanRequest>& pending() const { return pending_; }
    const std::optional<std::string>& message() const { return message_; }
    // The picture shown is the final-quality scan of the current frame and sensitivity.
    bool final_result() const { return final_result_; }

private:
    struct Channel;
    bool spawn_worker(const SignatureScanRequest& request, const std::function<void()>& repaint);

    std::shared_ptr<const ScanPhoto> photo_;
    ScanWork work_;
    ThreadStarter start_thread_;
    SignatureScanRequest in_flight_;
    std::shared_ptr<Channel> channel_;
    std::optional<SignatureScanRequest> pending_;
    std::optional<std::string> message_;
    bool final_result_ = false;
};

}  // namespace folionix::ui::canvas
