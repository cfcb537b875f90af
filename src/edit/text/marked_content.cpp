/*
 * Follows marked-content sequences through a text walk and evens out the spacing of text shown
 * letter by letter. Opening a sequence pushes a block mark and a span that remembers how many
 * records were shown so far. Closing it pops both and, where the span has replacement text, folds
 * the records shown since into one. Marks and spans are stacks kept in the walk, so an inner
 * sequence is folded before the one around it. The letter measuring takes a list of records by
 * itself and compares their block marks, so a chain does not run from one block into the next.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/text_walk.hpp"

namespace folionix::edit::walk {
namespace {

// Another tag, such as Span or H7, starts no block: its sequence keeps the mark of the one around
// it.
bool is_block_tag(std::string_view tag) {
    if (tag == "P" || tag == "H" || tag == "LI" || tag == "TD" || tag == "TH")
        return true;
    return tag.size() == 2 && tag[0] == 'H' && tag[1] >= '1' && tag[1] <= '6';
}

// The property list of a BDC: inline, or named in the resources' Properties.
std::optional<cos::Dictionary> property_list(const TextWalk& walk, const content::Operation& op) {
    // An operator with a tag alone, as BMC has, carries no list.
    if (op.operands.size() < 2)
        return std::nullopt;
    const cos::Object& list = op.operands[1];
    if (auto name = list.as_name()) {
        if (const cos::Object* value = walk.properties ? walk.properties->get(*name) : nullptr)
            return walk.document.resolve_dict(*value);
    } else if (const cos::Dictionary* inline_dict = list.as_dict()) {
        return *inline_dict;
    } else if (const cos::Stream* stream = list.as_stream()) {
        return stream->dict;
    }
    return std::nullopt;
}

// What the page's structure tree says of a block-tagged sequence: the mark of the block
// element it belongs to (a browser's lines of one paragraph, each tagged on its own), or none
// where its elements are no block at all and the tag says nothing; not found where the tree
// doesn't hold it.
std::optional<std::optional<std::size_t>> structure_mark(
    const TextWalk& walk, const std::optional<cos::Dictionary>& list) {
    const cos::Object* id = list && walk.state.structure_blocks ? list->get("MCID") : nullptr;
    const std::optional<std::int64_t> mcid = id ? id->as_integer() : std::nullopt;
    if (!mcid)
        return std::nullopt;
    const auto found = walk.state.structure_blocks->find(*mcid);
    if (found == walk.state.structure_blocks->end())
        return std::nullopt;
    return found->second;
}

// Without a result here the records stay as they were shown when the sequence closes. A
// replacement longer than kMaxActualTextBytes is ignored rather than cut short.
std::optional<std::string> actual_text_of(const TextWalk& walk,
                                          const std::optional<cos::Dictionary>& dict) {
    if (!walk.properties || !dict)
        return std::nullopt;
    const cos::Object* actual = dict->get("ActualText");
    const cos::String* string = actual ? actual->as_string() : nullptr;
    if (!string || string->bytes.size() > kMaxActualTextBytes)
        return std::nullopt;
    return cos::decode_text_string(string->bytes);
}

// Grows the box side by side; a NaN coordinate in the other box leaves that side as it was.
void widen(Box& box, const Box& other) {
    for (int i = 0; i < 2; ++i) {
        if (!std::isnan(other[i]))
            box[i] = std::min(box[i], other[i]);
        if (!std::isnan(other[i + 2]))
            box[i + 2] = std::max(box[i + 2], other[i + 2]);
    }
}

// Folds the records from span.first_record to the end into one that carries the replacement text.
// The caller makes sure that at least one such record exists. The merged record keeps the first
// one's font, matrices and state, so these speak for the whole span.
void merge_span(std::vector<ShownText>& records, const ActualTextSpan& span, std::string text,
                std::size_t emc_index) {
    ShownText base = std::move(records[span.first_record]);
    for (std::size_t i = span.first_record + 1; i < records.size(); ++i) {
        ShownText& next = records[i];
        // The sum stops at the largest value instead of wrapping round to a small count.
        const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - base.code_count;
        base.code_count += std::min(room, next.code_count);
        base.extra_ops.push_back(next.op_index);
        base.extra_ops.insert(base.extra_ops.end(), next.extra_ops.begin(), next.extra_ops.end());
        widen(base.bounds, next.bounds);
        widen(base.line_extent, next.line_extent);
        base.glyph_boxes.insert(base.glyph_boxes.end(), next.glyph_boxes.begin(),
                                next.glyph_boxes.end());
    }
    records.resize(span.first_record);
    // The BDC and EMC join the operations of the record, so whoever handles the record by its
    // operations meets the marks that hold the replacement as well.
    base.extra_ops.push_back(span.bdc_index);
    base.extra_ops.push_back(emc_index);
    base.rtl_actual_text = has_rtl_letter(text);
    base.from_actual_text = true;
    base.text = std::move(text);
    // The ends are taken from the united box, on the first record's baseline height, since the
    // last record shown need not be the rightmost.
    base.origin[0] = base.bounds[0];
    base.end_point[0] = base.bounds[2];
    base.end_point[1] = base.origin[1];
    // The replacement's characters share the span's width (a ligature's letters); right-to-left
    // text has no such order of places.
    base.char_origins.clear();
    if (!base.rtl_actual_text) {
        std::size_t count = 0;
        // Counts characters, not bytes; a step of at least one byte keeps the loop moving when a
        // decoded length is zero.
        for (std::size_t pos = 0; pos < base.text.size(); ++count)
            pos += std::max<std::size_t>(base::next_utf8(base.text, pos).length, 1);
        for (std::size_t i = 0; i < count; ++i) {
            // Three characters over a span from x = 100 to 112 start at 100, 104 and 108.
            const double f = static_cast<double>(i) / static_cast<double>(count);
            base.char_origins.push_back({base.origin[0] + f * (base.end_point[0] - base.origin[0]),
                                         base.origin[1]});
        }
    }
    base.text_end = base.end_point;
    const geom::Matrix& tm = base.text_matrix;
    const geom::Matrix& ctm = base.state.ctm;
    // Horizontal page distance for one unit along the text line. Dividing the width by it gives
    // the advance in text space: a box 30 wide at a scale of 2 has an advance of 15. The floor of
    // 1e-6 avoids a division by zero for text turned upright.
    const double a = tm.a * ctm.a + tm.b * ctm.c;
    base.advance = (base.bounds[2] - base.bounds[0]) / std::max(std::abs(a), 1e-6);
    records.push_back(std::move(base));
}

struct Direction {
    double x = 1;
    double y = 0;
};

// The text-space x axis carried through both matrices and brought to length one. A collapsed or
// non-finite matrix falls back to the page's x axis, so callers get a usable direction.
Direction baseline_direction(const ShownText& record) {
    const geom::Matrix& tm = record.text_matrix;
    const geom::Matrix& ctm = record.state.ctm;
    const double x = tm.a * ctm.a + tm.b * ctm.c;
    const double y = tm.a * ctm.b + tm.b * ctm.d;
    const double length = std::hypot(x, y);
    if (std::isfinite(length) && length > 1e-9)
        return {x / length, y / length};
    return {};
}

// Distance along the baseline from the end of one record to the start of the next; it is negative
// where they overlap.
double along_gap(const ShownText& from, const ShownText& to) {
    const Direction df = baseline_direction(from);
    const Direction dt = baseline_direction(to);
    return (to.origin[0] * dt.x + to.origin[1] * dt.y) -
           (from.end_point[0] * df.x + from.end_point[1] * df.y);
}

// Two neighbours belong to one chain when each shows a single code in the same style and block, on
// the same line and close together. The numeric tests are written as a negated "within range", so
// a NaN breaks the chain instead of passing.
bool continues_chain(const ShownText& k, const ShownText& next) {
    if (k.code_count != 1 || next.code_count != 1)
        return false;
    if (k.font_resource != next.font_resource || k.block_mark != next.block_mark)
        return false;
    if (!(std::abs(k.page_font_size - next.page_font_size) <= 0.01))
        return false;
    if (k.state.char_spacing != next.state.char_spacing ||
        k.state.horizontal_scale != next.state.horizontal_scale)
        return false;
    const Direction dk = baseline_direction(k);
    const Direction dn = baseline_direction(next);
    if (!(std::abs(dk.x - dn.x) < 0.001 && std::abs(dk.y - dn.y) < 0.001))
        return false;
    // The limits grow with the font size. At size 10 the gap must lie between -10 and 15 and the
    // baselines less than 3 apart; sizes below 1 are treated as 1.
    const double s = std::max(k.page_font_size, 1.0);
    const double g = along_gap(k, next);
    if (!(g > -s && g < 1.5 * s))
        return false;
    // Position at right angles to the baseline, which tells a neighbour on the same line from one
    // above or below it, for turned text too.
    const double across_k = k.origin[1] * dk.x - k.origin[0] * dk.y;
    const double across_n = next.origin[1] * dn.x - next.origin[0] * dn.y;
    return std::abs(across_k - across_n) < 0.3 * s;
}

bool has_visible_text(std::string_view text) {
    return !base::trim_white_space(text).empty();
}

// Gives one common gap to the records after the first, up to and including last. Gaps beside a
// blank record are left out of the sample, yet the blank record still receives the result.
void measure_chain(std::vector<ShownText>& records, std::size_t first, std::size_t last) {
    std::vector<double> gaps;
    for (std::size_t i = first; i < last; ++i) {
        if (has_visible_text(records[i].text) && has_visible_text(records[i + 1].text))
            gaps.push_back(along_gap(records[i], records[i + 1]));
    }
    const ShownText& head = records[first];
    const double t =
        typical_gap(gaps, std::abs(head.state.horizontal_scale) * head.page_font_size * 0.5);
    for (std::size_t i = first + 1; i <= last; ++i)
        records[i].gap_before = t;
}

// A form visit's marks above every index of a content: a content never holds 2^40 operations,
// and the visits of one walk stay far below 2^24.
std::size_t block_mark_key(std::size_t form_visit, std::size_t index) {
    constexpr std::size_t kIndexBits = 40;
    if (form_visit == 0)
        return index;
    // Visit 1 with index 5 gives 2^40 + 5, and visit 2 gives 2^41 + 5, so equal indices in two
    // visits stay different marks.
    return (form_visit << kIndexBits) | (index & ((std::size_t{1} << kIndexBits) - 1));
}

}  // namespace

void open_marked_content(TextWalk& walk, const content::Operation& op, std::size_t index) {
    auto& marks = walk.state.open_marks;
    if (marks.size() >= kMaxOpenMarks)
        return;
    // Starts from the enclosing sequence's mark, so text nested in a paragraph stays part of it.
    std::optional<std::size_t> mark = marks.empty() ? std::nullopt : marks.back();
    const std::optional<cos::Dictionary> list = property_list(walk, op);
    if (!op.operands.empty()) {
        if (auto tag = op.operands.front().as_name(); tag && is_block_tag(*tag)) {
            const auto structure = structure_mark(walk, list);
            // Three outcomes: the tree names a block and its mark is used; the tree knows the
            // sequence but as no block, and the enclosing mark stays; the tree lacks it, and the
            // sequence becomes a block of its own, keyed by this operation.
            mark = structure ? structure->has_value() ? *structure : mark
                             : block_mark_key(walk.state.form_visit, index);
        }
    }
    marks.push_back(mark);
    // The present record count is the index the next shown text will get, so the span covers what
    // follows and nothing before it.
    walk.spans.push_back(ActualTextSpan{walk.records.size(), index, actual_text_of(walk, list)});
}

void close_marked_content(TextWalk& walk, std::size_t index) {
    if (!walk.state.open_marks.empty())
        walk.state.open_marks.pop_back();
    if (walk.spans.empty())
        return;
    ActualTextSpan span = std::move(walk.spans.back());
    walk.spans.pop_back();
    // A sequence that showed nothing has no record to carry its replacement and is dropped.
    // Folding leaves one record at first_record, so the start index of an enclosing span stays
    // valid.
    if (span.text && span.first_record < walk.records.size())
        merge_span(walk.records, span, std::move(*span.text), index);
}

// Splits the records into the longest chains of fitting neighbours and measures those with two or
// more. Only adjacent records are compared, and a record on its own keeps its gap_before.
void measure_letter_chains(std::vector<ShownText>& records) {
    std::size_t start = 0;
    while (start < records.size()) {
        std::size_t end = start;
        while (end + 1 < records.size() && continues_chain(records[end], records[end + 1]))
            ++end;
        if (end > start)
            measure_chain(records, start, end);
        start = end + 1;
    }
}

}  // namespace folionix::edit::walk
