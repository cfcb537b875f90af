/*
 * Cuts a TJ array wherever a large negative adjustment lies between two strings, so that the text
 * on either side is shown by operations of its own. The page is interpreted into records, and each
 * record's font, state and matrices decide whether its TJ can be cut. Pieces keep their places
 * because the advance of everything before them is summed into their Tm. A record that fails a
 * check keeps its operation, and the page is written back once, after all records.
 */
#include "edit/text/prepare_page_text.hpp"

#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/writing_mode.hpp"

namespace folionix::edit {
namespace {

// An empty string paints nothing, so it doesn't count as text on either side of a gap.
bool holds_bytes(const cos::Object& element) {
    const cos::String* string = element.as_string();
    return string && !string->bytes.empty();
}

bool array_shows_bytes(const cos::Array& array) {
    return std::ranges::any_of(array, holds_bytes);
}

content::Operation tj_of(cos::Array array) {
    return content::Operation::make("TJ", {cos::Object(std::move(array))});
}

content::Operation tm_of(const geom::Matrix& m) {
    return content::Operation::make("Tm", {m.a, m.b, m.c, m.d, m.e, m.f});
}

// The pieces of a TJ array cut at each qualifying gap: text pieces and one-number gap pieces.
std::optional<std::vector<cos::Array>> cut_at_gaps(const cos::Array& array) {
    std::vector<cos::Array> pieces;
    cos::Array current;
    bool cut = false;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const cos::Object& element = array[i];
        const auto n = element.as_number();
        // [(A) -4000 (B)] becomes [(A)], [-4000] and [(B)]. A gap before the first text or after
        // the last stays inside its piece, and so does the second of two gaps in a row, since
        // current is empty after the first cut.
        const bool splits = n && *n < kSplitAdjustment && array_shows_bytes(current) &&
                            std::any_of(array.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                        array.end(), holds_bytes);
        if (!splits) {
            current.push_back(element);
            continue;
        }
        pieces.push_back(std::move(current));
        pieces.push_back(cos::Array{element});
        current = {};
        cut = true;
    }
    if (!cut)
        return std::nullopt;
    if (!current.empty())
        pieces.push_back(std::move(current));
    return pieces;
}

// The sum is in text space, before the text matrix applies. A number moves against its sign: -4000
// at size 10 and scale 1 adds 40. Word spacing goes only to code 32 read from a single byte, as
// PDF defines it.
double piece_advance(const cos::Array& piece, const fonts::PdfFont& font, const TextState& s) {
    double tx = 0;
    for (const cos::Object& element : piece) {
        if (auto n = element.as_number()) {
            tx += (-*n / 1000) * s.font_size * s.horizontal_scale;
        } else if (const cos::String* string = element.as_string()) {
            for (const fonts::ShownCode& code : font.split_codes(string->bytes)) {
                const double tw = code.length == 1 && code.code == 32 ? s.word_spacing : 0;
                tx += (font.glyph_width(code.code) * s.font_size + s.char_spacing + tw) *
                      s.horizontal_scale;
            }
        }
    }
    return tx;
}

std::optional<std::vector<content::Operation>> split_record(
    const cos::Document& document, const ShownText& record, const cos::Dictionary& fonts,
    const std::vector<content::Operation>& operations) {
    const TextState& s = record.state;
    if (record.from_actual_text || !record.all_mapped || record.state.render_mode > 3 ||
        record.indic || !s.font)
        return std::nullopt;
    if (has_rtl_letter(record.text))
        return std::nullopt;
    // Written as negations so that NaN is refused too; the product of both divides the closing
    // adjustment below.
    if (!(s.font_size > 0) || !(s.horizontal_scale > 0))
        return std::nullopt;
    const cos::Object* font_value = fonts.get(record.font_resource);
    if (!font_value)
        return std::nullopt;
    const auto font_dict = document.resolve_dict(*font_value);
    if (!font_dict)
        return std::nullopt;
    // An unknown direction is refused like a vertical one, because the advances are summed along a
    // horizontal baseline.
    const auto vertical = font_is_vertical(document, *font_dict);
    if (!vertical || *vertical)
        return std::nullopt;
    if (record.op_index >= operations.size())
        return std::nullopt;
    const content::Operation& op = operations[record.op_index];
    if (op.op != "TJ" || op.operands.empty() || !op.operands.front().as_array())
        return std::nullopt;
    auto pieces = cut_at_gaps(*op.operands.front().as_array());
    if (!pieces)
        return std::nullopt;

    const geom::Matrix& m = record.text_matrix;
    std::vector<content::Operation> out;
    double tx = 0;
    for (cos::Array& piece : *pieces) {
        // Measured before the piece is moved into its operation. A gap piece emits nothing, but
        // its advance still shifts the pieces after it.
        const double advance = piece_advance(piece, *s.font, s);
        if (array_shows_bytes(piece)) {
            out.push_back(tm_of(geom::Matrix{m.a, m.b, m.c, m.d, m.e + m.a * tx, m.f + m.b * tx}));
            out.push_back(tj_of(std::move(piece)));
        }
        tx += advance;
    }
    // Tm sets the text and line matrices alike, so the line matrix is restored first, and a TJ
    // holding one number then moves the text matrix alone to the old end. x and y are that end in
    // the line matrix's coordinates; this TJ can't leave the baseline, so y must be about 0. An
    // end 100 units along at size 10 and scale 1 needs -10000.
    const geom::Matrix& l = record.line_matrix;
    const double det = l.a * l.d - l.c * l.b;
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return std::nullopt;
    const double ex = m.e + m.a * tx;
    const double ey = m.f + m.b * tx;
    const double x = ((ex - l.e) * l.d - (ey - l.f) * l.c) / det;
    const double y = ((ey - l.f) * l.a - (ex - l.e) * l.b) / det;
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(y) > 1e-6)
        return std::nullopt;
    out.push_back(tm_of(l));
    out.push_back(tj_of(cos::Array{x * -1000 / (s.font_size * s.horizontal_scale)}));
    return out;
}

}  // namespace

Result<bool> prepare_page_text(cos::Document& document, std::size_t page_index) {
    auto page = read_page_text(document, page_index);
    if (!page)
        return std::unexpected(page.error());
    const TextResources resources = text_resources(document, page->page.dict);
    FontCache cache;
    InterpreterState state;
    const std::vector<ShownText> records = interpret_text_ops(
        document, page->operations, resources.fonts, cache, state, nullptr, &resources.properties);
    // Keyed by index into the operations as read, so one replacement doesn't shift the place of
    // another.
    OperationReplacements replacements;
    for (const ShownText& record : records) {
        if (auto split = split_record(document, record, resources.fonts, page->operations))
            replacements.insert_or_assign(record.op_index, std::move(*split));
    }
    if (replacements.empty())
        return false;
    FOLIONIX_TRY_VOID(write_back_replacements(document, *page, std::move(replacements)));
    return true;
}

}  // namespace folionix::edit
