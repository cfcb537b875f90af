/*
 * Reads a comment's border settings, preferring the BS dictionary over the older Border array, and
 * turns dashes into a content stream operator. The width, style name and dash readers share one
 * lookup of BS, so they agree on which forms of it count.
 */
#include "annot/appearance/border_style.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/format_number.hpp"
#include "annot/number_filters.hpp"

namespace folionix::annot {

const cos::Dictionary* border_style_dict(const cos::Dictionary& annotation) {
    const cos::Object* value = annotation.get("BS");
    if (!value)
        return nullptr;
    if (const cos::Dictionary* dict = value->as_dict())
        return dict;
    if (const cos::Stream* stream = value->as_stream())
        return &stream->dict;
    return nullptr;
}

// A BS without a numeric W falls through to Border, but a negative W is final and gives 0. Border
// [0 0 3] gives 3, while a two-element Border gives the default 1.
double border_width(const cos::Dictionary& annotation) {
    if (const cos::Dictionary* bs = border_style_dict(annotation)) {
        const cos::Object* w = bs->get("W");
        if (const auto width = w ? w->as_number() : std::nullopt)
            return *width > 0 ? *width : 0;  // NaN lands on 0 too
    }
    if (const auto border = dict_get_numbers(annotation, "Border"); border && border->size() >= 3)
        return (*border)[2] > 0 ? (*border)[2] : 0;
    return 1;
}

std::string border_style_name(const cos::Dictionary& annotation) {
    const cos::Dictionary* bs = border_style_dict(annotation);
    const auto name = bs ? bs->get_name("S") : std::nullopt;
    return name ? std::string(*name) : std::string("S");
}

std::string dash_pattern(const cos::Dictionary& annotation) {
    const cos::Dictionary* bs = border_style_dict(annotation);
    if (!bs || bs->get_name("S") != std::optional<std::string_view>("D"))
        return {};
    // The empty check is needed because all_of accepts an empty list. NaN fails the comparison, so
    // one bad entry discards the whole list: [4 2] is written as "[4 2] 0 d", but [-1 2] as "[3] 0
    // d".
    auto dashes = dict_get_numbers(*bs, "D");
    const bool usable =
        dashes && !dashes->empty() && std::ranges::all_of(*dashes, [](double v) { return v >= 0; });
    if (!usable)
        dashes = Numbers{3};
    std::string text = "[";
    for (std::size_t i = 0; i < dashes->size(); ++i) {
        if (i > 0)
            text += ' ';
        text += format_number((*dashes)[i]);
    }
    return text + "] 0 d\n";
}

}  // namespace folionix::annot
