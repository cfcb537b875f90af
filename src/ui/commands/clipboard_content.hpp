#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a new document can be made of from the system clipboard, and how the window reads it.
namespace folionix::ui::commands {

// Pixels as 8-bit straight RGBA, rows top first; sizes as the clipboard reports them.
struct ClipboardImage {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::vector<std::uint8_t> rgba;
};

using ClipboardContent = std::variant<ClipboardImage, std::string>;

// The clipboard as the window reads it. Each reader answers nothing when the clipboard holds no
// content of its kind, or the text of a failure to read it.
struct ClipboardReaders {
    std::function<std::expected<std::optional<ClipboardImage>, std::string>()> image;
    std::function<std::optional<std::string>()> text;
};

// Text counts as content only when it holds something besides white space.
bool has_visible_text(std::string_view text);

// The PNG file of a clipboard image, after the checks on its size and pixel data; the failure
// texts are the user's to read.
std::expected<std::vector<std::uint8_t>, std::string> clipboard_image_png(const ClipboardImage& image);

// The clipboard's image through xclip, the X11 stand-in for the desktop's clipboard: the
// offered types are read first and an image is taken only when "image/png" is among them.
// Answers nothing without an image; a failure text when xclip is missing or fails.
std::expected<std::optional<ClipboardImage>, std::string> read_clipboard_image_with_xclip();

}  // namespace folionix::ui::commands
