/*
 * Helpers for text runs: they make bytes valid UTF-8, copy the interpreter's text state, compare
 * states and reduce colour operations to RGB. A captured state keeps its colour as operations, so
 * same_state compares those and not the colour they give, while fill_rgb reads such a list for the
 * colour itself. Numbers of the state are compared within a small tolerance, operations exactly.
 */
#include "edit/text/text_run.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"

namespace folionix::edit {

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const base::Utf8Step step = base::next_utf8(bytes, pos);
        if (step.valid)
            out.append(bytes.substr(pos, step.length));
        else
            base::append_utf8(out, base::kReplacementCharacter);
        pos += step.length;
    }
    return out;
}

TextRunState TextRunState::capture(const TextState& state) {
    TextRunState out;
    out.fill_colour_ops = state.fill_colour_ops;
    // With no font selected the resource stays unset, which text_state_ops takes as the sign to
    // write no Tf.
    if (state.font_resource)
        out.font_resource = lossy_utf8(*state.font_resource);
    out.font_size = state.font_size;
    out.char_spacing = state.char_spacing;
    out.word_spacing = state.word_spacing;
    out.horizontal_scale = state.horizontal_scale;
    out.leading = state.leading;
    out.rise = state.rise;
    out.render_mode = state.render_mode;
    return out;
}

// Order and count matter too: "0 g" and "0 0 0 rg" both give black but compare as different.
bool same_colour_ops(const std::vector<content::Operation>& a,
                     const std::vector<content::Operation>& b) {
    return std::ranges::equal(a, b, [](const content::Operation& x, const content::Operation& y) {
        return x.op == y.op && x.operands == y.operands;
    });
}

double TextRun::baseline_scale() const {
    // The length of the x axis of text_matrix times ctm: an x scale of 2 under a CTM scale of 3
    // gives 6. Translations have no part in a length.
    const double width = std::hypot(text_matrix.a * ctm.a + text_matrix.b * ctm.c,
                                    text_matrix.a * ctm.b + text_matrix.b * ctm.d);
    // The floor of 1e-6 keeps the result above zero even when unit_height is zero too.
    return std::isfinite(width) && width > 1e-9 ? width : std::max(1e-6, unit_height);
}

bool TextRun::same_state(const ShownText& record) const {
    const auto close = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    if (block_mark != record.block_mark)
        return false;
    const geom::Matrix& rtm = record.text_matrix;
    // The text matrix's e and f are left out because they change as text moves along; the CTM
    // below must match in its translation as well.
    if (!close(text_matrix.a, rtm.a) || !close(text_matrix.b, rtm.b) ||
        !close(text_matrix.c, rtm.c) || !close(text_matrix.d, rtm.d))
        return false;
    const geom::Matrix& rctm = record.state.ctm;
    if (!close(ctm.a, rctm.a) || !close(ctm.b, rctm.b) || !close(ctm.c, rctm.c) ||
        !close(ctm.d, rctm.d) || !close(ctm.e, rctm.e) || !close(ctm.f, rctm.f))
        return false;
    const TextState& rs = record.state;
    if (!close(state.char_spacing, rs.char_spacing) ||
        !close(state.word_spacing, rs.word_spacing) ||
        !close(state.horizontal_scale, rs.horizontal_scale) || !close(state.rise, rs.rise))
        return false;
    return same_colour_ops(state.fill_colour_ops, rs.fill_colour_ops);
}

Rgb fill_rgb(const std::vector<content::Operation>& ops) {
    // Searched from the end, since the last colour set is the one in force; other operators in the
    // list are passed over.
    const auto found = std::find_if(ops.rbegin(), ops.rend(), [](const content::Operation& op) {
        return op.op == "scn" || op.op == "sc" || op.op == "rg" || op.op == "g" || op.op == "k";
    });
    if (found == ops.rend())
        return {0, 0, 0};
    const auto& operands = found->operands;
    // A missing or non-numeric operand counts as 0.
    const auto number = [&](std::size_t i) {
        return i < operands.size() ? operands[i].as_number().value_or(0) : 0.0;
    };
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    const auto gray = [&] {
        const double v = unit(number(0));
        return Rgb{v, v, v};
    };
    const auto rgb = [&] { return Rgb{unit(number(0)), unit(number(1)), unit(number(2))}; };
    const auto cmyk = [&] {
        const double k = number(3);
        // Black scales what each ink leaves: 0.2 0 0 0.5 gives red 0.8 × 0.5 = 0.4, green and blue
        // 0.5.
        return Rgb{(1 - number(0)) * (1 - k), (1 - number(1)) * (1 - k), (1 - number(2)) * (1 - k)};
    };
    const std::string& op = found->op;
    if (op == "g")
        return gray();
    if (op == "rg")
        return rgb();
    if (op == "k")
        return cmyk();
    // sc and scn do not name their colour space, so the operand count stands in for it; a count
    // other than 1, 3 or 4 gives black.
    switch (operands.size()) {
        case 1:
            return gray();
        case 3:
            return rgb();
        case 4:
            return cmyk();
        default:
            return {0, 0, 0};
    }
}

}  // namespace folionix::edit
