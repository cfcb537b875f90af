// Entries of text boxes, typewriter text, callouts and redaction marks.
#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "annot/comment_builders.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/kind_entries.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "annot/format_number.hpp"
#include "annot/rich_text.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

// Indexed by the mark's font number. check_kind_options accepts 0 to 2, so the two must change
// together.
constexpr std::array<std::string_view, 3> kRedactionFonts = {"Helv", "TiRo", "Cour"};

// Zero, negative and non-finite sizes become 12; the rest are held between 1 and 400, so 0.5 gives
// 1 and 900 gives 400.
double free_text_size(double size) {
    if (!std::isfinite(size) || size <= 0)
        return 12;
    return std::clamp(size, 1.0, 400.0);
}

// Unlike free_text_size, this keeps 0 as a value of its own instead of replacing it with a
// default; only the upper limit of 400 is shared.
double redaction_size(double size) {
    return size > 0 ? std::min(size, 400.0) : 0.0;  // NaN fails the test and gives 0
}

std::string colour_operands(const Rgb3& rgb) {
    return fmt::format("{} {} {}", format_number(std::clamp(rgb[0], 0.0, 1.0)),
                       format_number(std::clamp(rgb[1], 0.0, 1.0)),
                       format_number(std::clamp(rgb[2], 0.0, 1.0)));
}

}  // namespace

void write_free_text_entries(cos::Dictionary& dict, const NewComment& request,
                             const KindPlace& place) {
    double size = 12;
    bool rotates = false;
    if (const auto* callout = std::get_if<tool::Callout>(&request.tool)) {
        size = callout->font_size;
        const Box box = normalised(callout->corners);
        // The leader runs from the tip over the knee to this point, which callout_anchor derives
        // from the text box and the knee. CL stores the three points in that order.
        const Point anchor = callout_anchor(box, callout->knee);
        dict_set(dict, "IT", cos::Object::name("FreeTextCallout"));
        dict_set(dict, "CL",
                 real_array({callout->tip.x, callout->tip.y, callout->knee.x, callout->knee.y,
                             anchor.x, anchor.y}));
        dict_set(dict, "LE", cos::Object::name(line_ending_name(callout->ending).value_or("None")));
        // RD holds how far the text box lies inside the comment's rectangle, as left, bottom,
        // right and top. A box of [100 100 200 150] in a rectangle of [60 80 201 151] gives [40 20
        // 1 1].
        const Box& rect = place.rect;
        dict_set(
            dict, "RD",
            real_array({box[0] - rect[0], box[1] - rect[1], rect[2] - box[2], rect[3] - box[3]}));
    } else if (const auto* typewriter = std::get_if<tool::Typewriter>(&request.tool)) {
        size = typewriter->font_size;
        rotates = true;
        dict_set(dict, "IT", cos::Object::name("FreeTextTypeWriter"));
    } else if (const auto* box = std::get_if<tool::TextBox>(&request.tool)) {
        size = box->font_size;
        rotates = true;
    }
    // The requested colour becomes the text colour here. C takes the fill instead, unlike in the
    // other kinds, where C carries the requested colour.
    dict_set_string(dict, "DA",
                    cos::String{fmt::format("{} rg /Helv {} Tf", colour_operands(request.colour),
                                            format_number(free_text_size(size))),
                                false});
    dict_set(dict, "Q", 0);
    if (request.fill)
        dict_set(dict, "C", rgb_array(*request.fill));
    set_solid_border(dict, request.border_width);
    // Gets nothing but the dictionary, so DA and the other entries it may draw on have to be in
    // place by now.
    write_rich_text(dict);
    // Only quarter turns are recorded; an unrotated page gets no entry, and neither does a
    // callout.
    if (rotates && (place.rotation == 90 || place.rotation == 180 || place.rotation == 270))
        dict_set(dict, "FXTextRotate", static_cast<std::int64_t>(place.rotation));
    if (std::holds_alternative<tool::Typewriter>(request.tool))
        dict_set(dict, "FXFillSign", true);
}

void write_redaction_entries(cos::Dictionary& dict, const NewComment& request) {
    // std::get throws for another tool, so the caller must have checked that the request is a
    // redaction.
    const auto& mark = std::get<tool::Redaction>(request.tool);
    dict_set(dict, "C", rgb_array(request.colour));
    // Without a requested fill the marked area is black.
    dict_set(dict, "IC", rgb_array(request.fill.value_or(Rgb3{0, 0, 0})));
    std::vector<double> numbers;
    for (const Quad& quad : mark.quads)
        numbers.insert(numbers.end(), quad.begin(), quad.end());
    dict_set(dict, "QuadPoints", real_array(numbers));
    // Font, alignment and repeat concern only the overlay text, so a mark without it ends here.
    if (mark.overlay_text.empty())
        return;
    dict_set(dict, "OverlayText", cos::text_string(mark.overlay_text));
    // The font index was checked before anything was written.
    dict_set_string(dict, "DA",
                    cos::String{fmt::format("{} rg /{} {} Tf", colour_operands(mark.text_colour),
                                            kRedactionFonts[mark.font],
                                            format_number(redaction_size(mark.font_size))),
                                false});
    // An alignment above 2 is stored as 2.
    dict_set(dict, "Q", static_cast<std::int64_t>(std::min<std::uint8_t>(mark.align, 2)));
    if (mark.repeat)
        dict_set(dict, "Repeat", true);
}

}  // namespace folionix::annot
