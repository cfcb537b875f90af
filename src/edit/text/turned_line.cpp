#include "edit/text/turned_line.hpp"

#include <cmath>

#include "edit/text/source_font_text.hpp"

namespace folionix::edit {

ShowStart replaced_show_start(const TextRun& run, std::string_view op) {
    if (op == "'" || op == "\"")
        return {run.line_matrix, run.line_matrix};
    return {run.text_matrix, run.line_matrix};
}

geom::Matrix moved_line(const geom::Matrix& line, double step_x, double step_y) {
    geom::Matrix out = line;
    out.e += step_x * line.a + step_y * line.c;
    out.f += step_x * line.b + step_y * line.d;
    return out;
}

double shown_advance(const fonts::PdfFont& font, const TextRunState& state, double char_spacing,
                     const cos::Array& shown) {
    double advance = 0;  // before horizontal scaling
    for (const cos::Object& item : shown) {
        if (const cos::String* string = item.as_string()) {
            for (const fonts::ShownCode& code : font.split_codes(string->bytes)) {
                advance += font.glyph_width(code.code) * state.font_size + char_spacing;
                // Word spacing goes with the one-byte code 32 only.
                if (code.length == 1 && code.code == 32)
                    advance += state.word_spacing;
            }
        } else if (const auto number = item.as_number()) {
            advance -= *number / 1000 * state.font_size;
        }
    }
    return advance * state.horizontal_scale;
}

content::Operation text_matrix_at(const geom::Matrix& start, double offset, bool upright) {
    const double turn = upright ? -1 : 1;
    return content::Operation::make(
        "Tm", {content_number(start.a), content_number(start.b), content_number(turn * start.c),
               content_number(turn * start.d), content_number(start.e + offset * start.a),
               content_number(start.f + offset * start.b)});
}

std::vector<content::Operation> line_matrix_back(const ShowStart& start, double offset,
                                                 const TextRunState& state) {
    std::vector<content::Operation> ops{text_matrix_at(start.line, 0, false)};
    // Where the show started along the line matrix's baseline; a start off that baseline (rare)
    // is not kept for text that goes on without a move.
    const geom::Matrix& l = start.line;
    const double det = l.a * l.d - l.b * l.c;
    const double dx = start.text.e - l.e, dy = start.text.f - l.f;
    const double along = std::abs(det) > 1e-12 ? (dx * l.d - dy * l.c) / det : 0;
    const double unit = state.font_size * state.horizontal_scale;
    const double pen = along + offset;
    // An offset alone in TJ moves the pen and leaves the line matrix.
    if (std::abs(unit) > 1e-9 && std::abs(pen) > 1e-6)
        ops.push_back(content::Operation::make(
            "TJ", {cos::Object(cos::Array{content_number(-pen * 1000 / unit)})}));
    return ops;
}

}  // namespace folionix::edit
