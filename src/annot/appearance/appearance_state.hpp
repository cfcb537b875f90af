#pragma once

// The working state of one appearance build, shared by the drawing of each kind of comment.

#include <optional>
#include <string>
#include <string_view>

#include "annot/appearance/build_appearance.hpp"
#include "annot/appearance/colour.hpp"
#include "annot/appearance/path_budget.hpp"
#include "annot/curve_text.hpp"
#include "cos/object.hpp"

namespace folionix::annot::appearance {

struct State {
    State(const cos::Dictionary& dict, std::string_view kind) : annotation(dict), subtype(kind) {}

    const cos::Dictionary& annotation;
    std::string_view subtype;
    // Rect with x0 <= x1 and y0 <= y1, all finite; page coordinates.
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    ColourEntry colour;
    double opacity = 1;  // 0..1
    double border = 1;   // never negative
    bool cloudy = false;
    cos::Dictionary resources;
    std::string content;
    PathBudget budget;

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    FormBox rect() const { return {x0, y0, x1, y1}; }
    // The Form of the content so far with the rect as its box (content in page coordinates).
    cos::Stream finish_in_rect() { return finish(rect()); }
    cos::Stream finish(const FormBox& box) {
        return appearance_stream(box, content, std::move(resources));
    }
};

using Drawn = std::optional<cos::Stream>;

Drawn draw_text_markup(State& state);
Drawn draw_redaction(State& state);
Drawn draw_box_shape(State& state);
Drawn draw_line(State& state);
Drawn draw_polygon(State& state);
Drawn draw_ink(State& state);
Drawn draw_free_text(State& state);
Drawn draw_note(State& state);
Drawn draw_attachment(State& state);
Drawn draw_caret(State& state);
Drawn draw_stamp(State& state);

// The rotation matrix that maps a box turned by a quarter turn (angle 90, 180 or 270) back onto
// the rect.
cos::Array quarter_turn_matrix(int angle, const State& state);

// The text of a string entry, decoded as a PDF text string; none for any other kind.
std::optional<std::string> string_entry(const cos::Dictionary& dict, std::string_view key);

// The colour, or the fallback when the comment has none.
Rgb colour_or(const State& state, Rgb fallback);

}  // namespace folionix::annot::appearance
