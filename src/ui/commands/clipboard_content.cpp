#include "ui/commands/clipboard_content.hpp"

#include <algorithm>
#include <limits>

#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "ui/commands/child_output.hpp"

namespace folionix::ui::commands {

namespace {

// More than any screen's picture needs; a clipboard owner offering more is refused.
constexpr std::size_t max_clipboard_png_size = 256u << 20;

bool is_clipboard_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool has_visible_text(std::string_view text) {
    // Non-ASCII white space (such as U+00A0) counts as content: it is rare on a clipboard and a
    // page showing it is harmless.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return !is_clipboard_space(static_cast<unsigned char>(c)); });
}

std::expected<std::vector<std::uint8_t>, std::string> clipboard_image_png(const ClipboardImage& image) {
    constexpr std::uint64_t max32 = std::numeric_limits<std::uint32_t>::max();
    if (image.width > max32 || image.height > max32)
        return std::unexpected("number too large to fit in target type");
    // Both sides fit in 32 bits, so the product cannot overflow 128 bits.
    const unsigned __int128 wanted =
        static_cast<unsigned __int128>(image.width) * image.height * 4;
    if (image.width == 0 || image.height == 0 || image.rgba.size() != wanted)
        return std::unexpected("the clipboard image is empty or malformed");
    auto png = codec::write_png(static_cast<std::uint32_t>(image.width),
                                static_cast<std::uint32_t>(image.height), image.rgba);
    if (!png) return std::unexpected(std::move(png).error());
    return std::move(*png);
}

std::expected<std::optional<ClipboardImage>, std::string> read_clipboard_image_with_xclip() {
    auto targets = child_output({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"},
                                1u << 20);
    if (!targets) {
        if (targets.error() == ChildFailure::NotFound)
            return std::unexpected("reading images from the clipboard needs xclip, which isn't installed");
        // An empty clipboard makes xclip fail: no image then.
        return std::nullopt;
    }
    const std::string offered(targets->begin(), targets->end());
    bool has_png = false;
    std::size_t start = 0;
    while (start <= offered.size()) {
        std::size_t end = offered.find('\n', start);
        if (end == std::string::npos) end = offered.size();
        std::string_view line(offered.data() + start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line == "image/png") has_png = true;
        start = end + 1;
    }
    if (!has_png) return std::nullopt;
    auto png = child_output({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"},
                            max_clipboard_png_size);
    if (!png) return std::unexpected(std::string(child_failure_text(png.error())));
    auto decoded = codec::decode_png(*png);
    if (!decoded) return std::unexpected("the clipboard image is empty or malformed");
    return ClipboardImage{decoded->width, decoded->height, std::move(decoded->pixels)};
}

}  // namespace folionix::ui::commands
