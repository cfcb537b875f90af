#pragma once

#include <array>
#include <cstdint>

namespace folionix::engine {

// The tool a new comment was made with and up to two option bytes of that tool (the markup
// style, the two line endings, the symbol, the cloud flag). Tools are numbered 0 sticky note,
// 1 text markup, 2 rectangle, 3 oval, 4 line, 5 drawing, 6 text box, 7 typewriter text,
// 8 symbol, 9 signature, 10 stamp, 11 signature box, 12 picture stamp, 13 redaction mark,
// 14 polygon, 15 connected lines, 16 callout, 17 inserted text, 18 file attachment.
struct CommentTool {
    std::uint8_t tool = 0;
    std::array<std::uint8_t, 2> options{};

    bool operator==(const CommentTool&) const = default;
};

inline constexpr std::uint8_t kFileAttachmentTool = 18;
inline constexpr std::uint8_t kPictureStampTool = 12;

}  // namespace folionix::engine
