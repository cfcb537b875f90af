#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annot/edit/new_comment.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// The look of an existing comment, as a model for later comments of its tool and as the
// starting point of style edits.
struct CommentStyle {
    std::optional<Rgb3> colour;
    std::optional<double> border_width;
    // BS S, the border style's name ("S" solid, "D" dashed, "B", "I", "U"); "S" when BS names
    // none. Present exactly when the border width is.
    std::optional<std::string> border_style;
    std::optional<Rgb3> interior_colour;
    std::optional<double> font_size;
    std::string subtype;
    std::string author;
    std::string subject;
    std::optional<std::string> modified;
    std::optional<std::vector<std::uint8_t>> line_endings;
    double opacity = 1;
    bool restylable = false;
    bool locked = false;
    bool fillable = false;
    std::uint8_t note_icon = 255;
};

// The sample of the comment at (page, position); none when it can't be found or read.
std::optional<CommentStyle> comment_style(const cos::Document& document, std::uint64_t page,
                                          std::uint64_t position);

// The icon of a sticky note; Note (1) when its Name is missing or no icon.
std::uint8_t note_icon_of(const cos::Dictionary& annotation);

// Whether any page carries a Fill & Sign item that is neither hidden nor NoView.
bool has_fill_sign_items(const cos::Document& document);

}  // namespace folionix::annot
