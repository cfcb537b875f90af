/*
 * Tracks the PDF text state and rewrites text-showing operations so that covered glyphs disappear
 * while the remaining ones stay where they were. State operators update TextState and TextMatrices
 * first, and show_text then reads both to place each glyph, test it and advance the text matrix.
 * Operations must therefore be fed in stream order, including those that show nothing under a
 * mark, because later positions build on earlier ones. Fonts are read once per resource name and
 * shared through the context's cache. A rewritten operation becomes a TJ whose numbers stand in
 * for the removed glyphs' advances.
 */
#include "redact/interp/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/operands_matrix.hpp"
#include "fonts/vertical_metrics.hpp"
#include "redact/interp/clip.hpp"

namespace folionix::redact::interp {

namespace {

std::optional<double> number_of(const cos::Object& o) {
    if (o.kind() == cos::Kind::Integer || o.kind() == cos::Kind::Real)
        return o.as_number();
    return std::nullopt;
}

// A missing or non-numeric first operand yields the fallback, so a malformed operator resets its
// parameter instead of keeping the old value.
double first_number_or(const content::Operation& op, double fallback) {
    return !op.operands.empty() ? number_of(op.operands.front()).value_or(fallback) : fallback;
}

geom::Matrix translation(double tx, double ty) { return geom::Matrix{1, 0, 0, 1, tx, ty}; }

// The offset is applied in the line's own coordinates, before the line matrix. With a line matrix
// that scales by 2 and starts at y 700, an offset of -14 puts the next line at 672. Both matrices
// end up equal, which drops any advance made by glyphs on the previous line.
void move_line(TextMatrices& text, double tx, double ty) {
    text.tlm = geom::Matrix::concat(translation(tx, ty), text.tlm);
    text.tm = text.tlm;
}

std::int64_t render_mode_of(const content::Operation& op) {
    if (op.operands.empty())
        return 0;
    const cos::Object& o = op.operands.front();
    if (o.kind() == cos::Kind::Integer)
        return *o.as_integer();
    if (o.kind() == cos::Kind::Real) {
        const double r = *o.as_real();
        if (std::isnan(r))
            return 0;
        // Converting a double outside the int64 range is undefined behaviour, so large values are
        // clamped just below the limit of about 9.22e18. Others are cut towards zero: 2.7 becomes
        // 2.
        if (r >= 9.2e18)
            return std::numeric_limits<std::int64_t>::max();
        if (r <= -9.2e18)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(r);
    }
    return 0;
}

// Only composite fonts can be vertical here. An embedded CMap stream is judged by its WMode entry,
// a predefined one by its name, so Identity-V counts and Identity-H does not.
bool vertical_font(const cos::Document& document, const cos::Dictionary& font) {
    const cos::Object* subtype = font.get("Subtype");
    if (subtype == nullptr || !subtype->is_name("Type0"))
        return false;
    const cos::Object* encoding = font.get("Encoding");
    if (encoding == nullptr)
        return false;
    const cos::SharedObject resolved = document.resolve(*encoding);
    if (const cos::Stream* cmap = resolved->as_stream())
        return cmap->dict.get_integer("WMode") == 1;
    const auto name = resolved->as_name();
    return name && name->size() >= 2 && name->ends_with("-V");
}

void select_font(std::string_view name, TextState& state, const cos::Document& document,
                 const cos::Dictionary& fonts, PassContext& context) {
    const cos::Object* value = fonts.get(name);
    const std::optional<cos::Dictionary> dict =
        value != nullptr ? document.resolve_dict(*value) : std::nullopt;
    // Set before the cache lookup because the cache holds only the font; a hit returns early and
    // would otherwise leave the flag of the previously selected font.
    state.vertical = dict && vertical_font(document, *dict);
    if (const auto cached = context.font_cache.find(name); cached != context.font_cache.end()) {
        state.font = cached->second;
        return;
    }
    fonts::PdfFont read =
        dict ? fonts::PdfFont::from_dictionary(document, *dict) : fonts::PdfFont::default_font();
    // A glyph's box reaches as high and as low as the readers that extract the text draw it:
    // from the font program's own metrics where it has them, as MuPDF does.
    if (dict) {
        if (const auto metrics = fonts::font_vertical_metrics(document, *dict)) {
            read.ascent = metrics->ascent;
            read.descent = metrics->descent;
        }
    }
    // The font is const and shared, so the cache and every copy of the text state can hold the
    // same object without one changing it for another.
    auto font = std::make_shared<const fonts::PdfFont>(std::move(read));
    context.font_cache.emplace(std::string(name), font);
    state.font = std::move(font);
}

bool inside(const Area& m, double x, double y) {
    return m.x0 <= x && x <= m.x1 && m.y0 <= y && y <= m.y1;
}

// A glyph under a mark or, with a page box, hidden: drawn invisibly or wholly beside the page.
bool covered_glyph(const PassContext& context, std::int64_t render_mode, const geom::Matrix& trm,
                   const fonts::PdfFont& font, double w0) {
    const std::vector<Area>& marks = context.marks;
    // Setting bit 4 folds mode 7 onto mode 3, so exactly these two match: neither fills nor
    // strokes. With a page box this function looks for hidden glyphs and never consults the marks.
    if (context.page_box && (render_mode | 4) == 7)
        return true;
    if (!context.page_box && marks.empty())
        return false;
    const geom::Point corners[4] = {{0, font.descent}, {w0, font.descent}, {0, font.ascent}, {w0, font.ascent}};
    // The bounds start inverted so that the first corner replaces them. Transforming all four
    // corners gives an upright box around rotated or skewed glyphs too. If every coordinate on an
    // axis is NaN, the bounds stay inverted and that extent is negative, which the size tests
    // below treat as flat.
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    for (const geom::Point& c : corners) {
        const geom::Point p = trm.transform_point(c);
        if (!std::isnan(p.x)) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
        }
        if (!std::isnan(p.y)) {
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    const double w = x1 - x0, h = y1 - y0;
    if (context.page_box) {
        const Area& page = *context.page_box;
        if (w < 0.01 && h < 0.01)
            return false;
        // The comparison is strict: a box that merely touches the page edge shares no area with
        // the page and counts as hidden.
        return !(std::min(x1, page.x1) > std::max(x0, page.x0) &&
                 std::min(y1, page.y1) > std::max(y0, page.y0));
    }
    // Shares of a nearly flat box say little, so the glyph's origin decides, with the mark's edges
    // included.
    if (w < 0.01 || h < 0.01) {
        const geom::Point origin = trm.transform_point({0, 0});
        return std::any_of(marks.begin(), marks.end(),
                           [&](const Area& m) { return inside(m, origin.x, origin.y); });
    }
    // A glyph goes when the mark holds more than a fifth of its width (at most one unit) and more
    // than a fifth of its height. A font box reaches well above and below the ink, so on tightly
    // set lines (12 points on 12) the boxes of neighbouring lines overlap by about a seventh of
    // their height: a mark drawn over one line reaches that far into the next one, whose letters
    // lie wholly outside it and must stay. A glyph whose centre is under the mark always goes.
    return std::any_of(marks.begin(), marks.end(), [&](const Area& m) {
        // A NaN bound is replaced by the glyph's own edge, so a mark is unlimited on that side.
        const double over_x = std::min(x1, std::isnan(m.x1) ? x1 : m.x1) -
                              std::max(x0, std::isnan(m.x0) ? x0 : m.x0);
        const double over_y = std::min(y1, std::isnan(m.y1) ? y1 : m.y1) -
                              std::max(y0, std::isnan(m.y0) ? y0 : m.y0);
        // A glyph 10 wide and 12 high needs more than 1 unit of overlap across and more than 2.4
        // upwards; one only 3 wide needs more than 0.6 across.
        return over_x > std::min(0.2 * w, 1.0) && over_y > 0.2 * h;
    });
}

// The shown elements of Tj, TJ, ' and ".
std::vector<const cos::Object*> shown_elements(const content::Operation& op) {
    // The pointers refer into the operation's operands, so the operation must outlive the list.
    // The last operand is taken for the other operators because the double-quote form puts two
    // spacings before its string.
    std::vector<const cos::Object*> elements;
    if (op.op == "TJ") {
        if (!op.operands.empty()) {
            if (const cos::Array* array = op.operands.front().as_array()) {
                for (const cos::Object& e : *array)
                    elements.push_back(&e);
            }
        }
    } else if (!op.operands.empty()) {
        elements.push_back(&op.operands.back());
    }
    return elements;
}

// Adds a kerning number, merged with a number just before it.
void add_number(cos::Array& out, double x) {
    // Two neighbouring removed glyphs worth -500 and -250 leave a single -750.
    if (!out.empty()) {
        if (const auto last = number_of(out.back())) {
            out.back() = content_number(*last + x);
            return;
        }
    }
    out.push_back(content_number(x));
}

}  // namespace

// A recognised operator returns true even when its operands are unusable, since the result says
// whose operator it is, not whether anything changed.
bool apply_text_state(const content::Operation& op, TextState& state, TextMatrices& text,
                      const cos::Document& document, const cos::Dictionary& fonts,
                      PassContext& context) {
    const std::string& o = op.op;
    if (o == "BT") {
        text = TextMatrices{};
    } else if (o == "ET") {
    } else if (o == "Tc") {
        state.char_spacing = first_number_or(op, 0);
    } else if (o == "Tw") {
        state.word_spacing = first_number_or(op, 0);
    } else if (o == "TL") {
        state.leading = first_number_or(op, 0);
    } else if (o == "Ts") {
        state.rise = first_number_or(op, 0);
    } else if (o == "Tz") {
        // The operand is a percentage: 50 is stored as 0.5.
        state.scaling = !op.operands.empty() && number_of(op.operands.front())
                            ? *number_of(op.operands.front()) / 100
                            : 1;
    } else if (o == "Tr") {
        state.render_mode = render_mode_of(op);
    } else if (o == "Td" || o == "TD") {
        if (op.operands.size() >= 2) {
            const auto tx = number_of(op.operands[op.operands.size() - 2]);
            const auto ty = number_of(op.operands.back());
            if (tx && ty) {
                // The operand's sign is flipped because T* moves by minus the leading: after "0
                // -14 TD" the leading is 14, and a following T* goes down another 14.
                if (o == "TD")
                    state.leading = -*ty;
                move_line(text, *tx, *ty);
            }
        }
    } else if (o == "T*") {
        move_line(text, 0, -state.leading);
    } else if (o == "Tm") {
        if (const auto m = content::matrix_from_operands(op.operands)) {
            // Tm replaces both matrices rather than compounding with them.
            text.tm = *m;
            text.tlm = *m;
        }
    } else if (o == "Tf") {
        if (op.operands.empty())
            return true;
        if (op.operands.size() >= 2) {
            // Size and font are handled separately, so a bad size still lets the font change, and
            // a bad name still lets the size change.
            if (const auto size = number_of(op.operands[1]))
                state.size = *size;
        }
        if (const auto name = op.operands.front().as_name())
            select_font(*name, state, document, fonts, context);
    } else {
        return false;
    }
    return true;
}

// State and matrices advance whether or not anything is covered, and in count-only mode too,
// because the following operations start from them.
ShowResult show_text(const content::Operation& op, TextState& state, TextMatrices& text,
                     const geom::Matrix& ctm, const PassContext& context) {
    ShowResult result;
    if (op.op == "'") {
        move_line(text, 0, -state.leading);
    } else if (op.op == "\"") {
        if (!op.operands.empty()) {
            if (const auto tw = number_of(op.operands[0]))
                state.word_spacing = *tw;
        }
        if (op.operands.size() >= 2) {
            if (const auto tc = number_of(op.operands[1]))
                state.char_spacing = *tc;
        }
        // The line move comes before any glyph is placed, so the string is tested on its new line.
        move_line(text, 0, -state.leading);
    }
    if (!state.font)
        state.font = std::make_shared<const fonts::PdfFont>(fonts::PdfFont::default_font());
    const fonts::PdfFont& font = *state.font;
    const double th = state.scaling, tfs = state.size;
    cos::Array rewritten;
    std::string run;
    const auto flush = [&] {
        if (!run.empty())
            rewritten.push_back(cos::String{std::move(run), false});
        // A moved-from string has an unspecified value; clearing it makes it reusable for the next
        // run.
        run.clear();
    };
    for (const cos::Object* element : shown_elements(op)) {
        if (const cos::String* s = element->as_string()) {
            if (!s->bytes.empty())
                result.shown_text = true;
            std::uint64_t offset = 0;
            for (const fonts::ShownCode& code : font.split_codes(s->bytes)) {
                const double w0 = font.glyph_width(code.code);
                // Glyph space goes through size, scaling and rise, then the text matrix, then the
                // CTM. At size 12, scaling 0.5 and rise 3, the glyph point (0.5, 1) first becomes
                // (3, 15).
                const geom::Matrix trm = geom::Matrix::concat(
                    geom::Matrix::concat(geom::Matrix{tfs * th, 0, 0, tfs, 0, state.rise}, text.tm), ctm);
                const bool covered = covered_glyph(context, state.render_mode, trm, font, w0);
                double advance = w0 * tfs + state.char_spacing;
                // Word spacing applies to the one-byte code 32 only; a two-byte code with the same
                // value gets none.
                if (code.length == 1 && code.code == 32)
                    advance += state.word_spacing;
                if (covered) {
                    ++result.covered;
                    // The kept bytes before this glyph must be written first, or the number would
                    // shift them as well.
                    flush();
                    if (tfs != 0) {
                        // This inverts the TJ rule below. A width of 0.5 at size 12 without
                        // spacing advances 6, giving -500, and -(-500) / 1000 * 12 is 6 again.
                        // Horizontal scaling is left out because TJ applies it itself.
                        const double n = advance * -1000.0 / tfs;
                        if (n != 0)
                            add_number(rewritten, n);
                    }
                } else {
                    run.append(s->bytes, offset, code.length);
                }
                offset += code.length;
                text.tm = geom::Matrix::concat(translation(advance * th, 0), text.tm);
            }
            // Ending the run with its string keeps it ahead of any number that follows in the
            // array.
            flush();
        } else if (const auto n = number_of(*element)) {
            text.tm = geom::Matrix::concat(translation(-*n / 1000 * tfs * th, 0), text.tm);
            if (*n != 0)
                add_number(rewritten, *n);
        }
    }
    if (result.covered == 0 || context.count_only)
        return result;
    std::vector<content::Operation> ops;
    if (op.op == "'") {
        ops.push_back(content::Operation::make("T*", {}));
    } else if (op.op == "\"") {
        // The double-quote operator also sets both spacings for later text, so its replacement
        // must set them explicitly, then move the line, before TJ shows what is left.
        ops.push_back(content::Operation::make("Tw", {content_number(state.word_spacing)}));
        ops.push_back(content::Operation::make("Tc", {content_number(state.char_spacing)}));
        ops.push_back(content::Operation::make("T*", {}));
    }
    // Written even if only numbers remain, so that text shown next still starts at the right
    // place.
    ops.push_back(content::Operation::make("TJ", {cos::Object(std::move(rewritten))}));
    result.replacement = std::move(ops);
    return result;
}

}  // namespace folionix::redact::interp
