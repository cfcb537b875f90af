/*
 * Turns each page's positioned runs, tables and pictures into one list of blocks in reading order,
 * which a writer walks from front to back. Per page, detected tables claim their runs, the runs
 * left over are grouped into paragraphs, and tables and pictures are then placed among them.
 * Paragraphs cut by a page break are joined once every page has its blocks, and breaks go in after
 * that. Text and picture blocks point into the pages passed in, so those pages must outlive the
 * blocks. The remaining functions are helpers for sizes, typefaces, colours and text.
 */
#include "engine/office/office_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/xml_escape.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "engine/office/paragraphs.hpp"
#include "engine/office/table_detection.hpp"
#include "engine/office/written_words.hpp"
#include "fonts/text_width.hpp"

namespace folionix::engine::office {
namespace {

// A block with the place it is ordered by. The y axis points up, so a larger `top` is higher on
// the page; `right` matters just for the column overlap test in merged_in_reading_order.
struct Placed {
    double top;
    double left;
    Block block;
    double right = 0;
};

bool by_position(const Placed& a, const Placed& b);

// Tables and pictures among paragraphs that keep the text extraction's reading order: each goes
// before the first paragraph of its column that starts below its top, so a picture in the
// right column is not read in the middle of the left one.
std::vector<Placed> merged_in_reading_order(std::vector<Placed> text, std::vector<Placed> others) {
    // Going from the top down keeps the inserted items in order among themselves: one placed
    // earlier is not below the next, so the next goes after it when both land before the same
    // paragraph.
    std::stable_sort(others.begin(), others.end(), by_position);
    for (Placed& item : others) {
        std::size_t at = text.size();
        std::optional<std::size_t> below;
        // With paragraphs L700, L500, R700, R400 (column and top), a picture in the right column
        // with top 600 passes L500, noting it in `below`, and stops at R400, the first lower one
        // that overlaps it sideways.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!(text[i].top < item.top)) continue;
            if (!below) below = i;
            if (text[i].left < item.right && item.left < text[i].right) {
                at = i;
                break;
            }
        }
        // No lower paragraph shares the item's column: it goes before the first lower one of
        // another column, or to the end when nothing starts below it.
        if (at == text.size() && below) at = *below;
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    }
    return text;
}

// IEEE totalOrder on doubles, as an integer key that sorts the same way.
std::int64_t total_order_key(double value) {
    std::int64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    // The bits of negative doubles grow as the value falls, so all but the sign bit are flipped.
    // That puts -0.0 (key -1) just before 0.0 (key 0) and gives NaN a fixed place, where a plain
    // `<` on NaN would break the ordering that sorting relies on.
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

// Higher first, then further left. The tops are compared exactly, so a hair's difference in height
// outweighs left and right.
bool by_position(const Placed& a, const Placed& b) {
    const auto at = total_order_key(a.top), bt = total_order_key(b.top);
    if (at != bt) return at > bt;
    return total_order_key(a.left) < total_order_key(b.left);
}

double body_of_runs(const std::vector<const Page*>& pages) {
    std::vector<std::pair<std::int64_t, std::uint64_t>> weights;
    for (const Page* page : pages)
        for (const TextRun& run : page->runs) {
            const std::int64_t key = round_away(run.font_size * 2);
            // The list stays in order of first appearance, which the tie rule below depends on; an
            // unordered map would make ties arbitrary.
            auto found = std::find_if(weights.begin(), weights.end(),
                                      [&](const auto& w) { return w.first == key; });
            if (found == weights.end())
                weights.emplace_back(key, run.text.size());
            else
                found->second += run.text.size();
        }
    if (weights.empty()) return 11;
    std::size_t best = 0;
    for (std::size_t i = 1; i < weights.size(); ++i)
        if (weights[i].second >= weights[best].second) best = i;  // a later key wins a tie
    return static_cast<double>(weights[best].first) * 0.5;
}

void append_page(std::vector<Block>& out, const Page& page, double body, const WrittenWords* written) {
    PageTables tables = detect_tables(page.runs);
    std::vector<Placed> items;
    std::vector<const TextRun*> free_runs;
    for (std::size_t i = 0; i < page.runs.size(); ++i)
        if (!tables.consumed[i]) free_runs.push_back(&page.runs[i]);
    // One free run without a line number puts the whole page in order of position. The empty check
    // matters because all_of is true for an empty range.
    const bool ordered = !free_runs.empty() && std::all_of(free_runs.begin(), free_runs.end(),
                                                           [](const TextRun* r) { return r->line != 0; });
    if (!ordered)
        std::stable_sort(free_runs.begin(), free_runs.end(), [](const TextRun* a, const TextRun* b) {
            const auto at = total_order_key(a->y1), bt = total_order_key(b->y1);
            if (at != bt) return at > bt;
            return total_order_key(a->x0) < total_order_key(b->x0);
        });
    for (Paragraph& paragraph : page_paragraphs(free_runs, body, written)) {
        // Refers to the page's run and not to the span, so it stays valid when the spans are moved
        // into the block below.
        const TextRun& first = *paragraph.spans.front().run;
        double left = first.x0, right = first.x1, top = first.y1;
        for (const Span& span : paragraph.spans) {
            left = std::min(left, span.run->x0);
            right = std::max(right, span.run->x1);
            top = std::max(top, span.run->y1);
        }
        Block block{Block::Kind::Text, &first, std::move(paragraph.spans), nullptr, nullptr,
                    paragraph.heading};
        // In reading order the paragraph's highest edge counts, as its first run need not be its
        // tallest. By position the first run's top is used, the same value the runs were sorted
        // by.
        items.push_back({ordered ? top : first.y1, left, std::move(block), right});
    }
    std::vector<Placed> others;
    for (Table& table : tables.tables) {
        // Read before the table is moved into its shared pointer.
        const double top = table.y1, left = table.x0, right = table.x1;
        others.push_back({top, left, Block{Block::Kind::Table, nullptr, {},
                                           std::make_shared<const Table>(std::move(table)), nullptr, 0},
                          right});
    }
    for (const PageImage& image : page.images)
        others.push_back({image.y1, image.x0, Block{Block::Kind::Image, nullptr, {}, nullptr, &image, 0},
                          image.x1});
    if (ordered) {
        items = merged_in_reading_order(std::move(items), std::move(others));
    } else {
        std::move(others.begin(), others.end(), std::back_inserter(items));
        // Text was put in first, then tables, then pictures, and the stable sort keeps that order
        // for items with the same top and left.
        std::stable_sort(items.begin(), items.end(), by_position);
    }
    for (const Placed& item : items) out.push_back(item.block);
}

// Whether the text block is the page's number at its foot: one short line of figures or of a
// roman numeral, set under every other paragraph of the page.
bool page_number_at_foot(const Block& block, const std::vector<Block>& page) {
    if (block.kind != Block::Kind::Text || block.spans.empty()) return false;
    std::string text;
    double top = -std::numeric_limits<double>::infinity();
    for (const Span& span : block.spans) {
        if (span.run->line != block.spans.front().run->line) return false;
        text += span.run->text;
        top = std::max(top, span.run->y1);
    }
    const std::string_view number = base::trim_white_space(text);
    // Up to four digits, so 1 to 9999 fit; a longer figure is taken as text.
    const bool figures = !number.empty() && number.size() <= 4 &&
                         std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; });
    // The letters must all be of one case: "xiv" and "XIV" pass, "Xiv" does not.
    const bool roman = !number.empty() && number.size() <= 6 &&
                       (number.find_first_not_of("ivxlcdm") == std::string_view::npos ||
                        number.find_first_not_of("IVXLCDM") == std::string_view::npos);
    if (!figures && !roman) return false;
    // Every run of the other paragraphs must have its bottom at or above the number's top. Tables
    // and pictures are not looked at.
    for (const Block& other : page)
        if (&other != &block && other.kind == Block::Kind::Text)
            for (const Span& span : other.spans)
                if (span.run->y0 < top) return false;
    return true;
}

// The page's last paragraph, over the page's number at its foot; none when the page ends in a
// table or a picture.
std::optional<std::size_t> page_last_paragraph(const std::vector<Block>& page) {
    std::size_t end = page.size();
    // The number is skipped only when something comes before it; as the page's sole block it
    // counts as the last paragraph.
    if (end >= 2 && page_number_at_foot(page[end - 1], page)) --end;
    if (end == 0 || page[end - 1].kind != Block::Kind::Text) return std::nullopt;
    return end - 1;
}

std::string block_text(const Block& block) {
    std::string text;
    for (const Span& span : block.spans) text += span.run->text;
    return text;
}

// The page's first paragraph, after the figures at its top and their captions; none when a
// table comes first.
std::optional<std::size_t> page_first_paragraph(const std::vector<Block>& page) {
    bool figures = false;
    for (std::size_t k = 0; k < page.size(); ++k) {
        if (page[k].kind == Block::Kind::Image) {
            figures = true;
            continue;
        }
        if (page[k].kind != Block::Kind::Text) break;
        // A caption is passed over only after a picture has been seen; without one, a paragraph
        // that opens like a caption is the page's first.
        if (figures && opens_caption(base::trim_white_space(block_text(page[k])))) continue;
        return k;
    }
    return std::nullopt;
}

}  // namespace

std::int64_t round_away(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);  // halves away from zero
    // Casting a double outside the int64 range is undefined, so both ends are caught before the
    // cast; infinities end here too.
    if (rounded >= 9.2233720368547748e18) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

double body_font_size(const std::vector<Page>& pages) {
    std::vector<const Page*> all;
    for (const Page& page : pages) all.push_back(&page);
    return body_of_runs(all);
}

// With a body of 10, size 16 and up gives level 1 and 12.5 and up level 2. A bold run of at least
// 10 is also level 2 if it is shorter than 80 bytes and doesn't end in a full stop. Lengths are in
// bytes, so accented text reaches the limits sooner.
std::uint8_t heading_level(const TextRun& run, double body) {
    const double s = run.font_size;
    const std::size_t length = run.text.size();
    if (length >= 200 || std::isnan(s)) return 0;
    if (s >= 1.6 * body) return 1;
    if (s >= 1.25 * body) return 2;
    if (run.bold && s >= body && length < 80 && (run.text.empty() || run.text.back() != '.'))
        return 2;
    return 0;
}

void join_paragraphs_over_pages(std::vector<std::vector<Block>>& pages, const WrittenWords* written) {
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const std::optional<std::size_t> last = page_last_paragraph(pages[i - 1]);
        const std::optional<std::size_t> first = page_first_paragraph(pages[i]);
        if (!last || !first) continue;
        Block& before = pages[i - 1][*last];
        const Block& after = pages[i][*first];
        if (before.heading != 0 || after.heading != 0 ||
            !goes_on_over_page(before.spans, after.spans))
            continue;
        // `before` now also holds runs of the next page, whose coordinates belong to that page.
        // The erase has to come after this, as `after` refers to the block being removed.
        join_over_page(before.spans, after.spans, written);
        pages[i].erase(pages[i].begin() + static_cast<std::ptrdiff_t>(*first));
    }
}

std::vector<Block> document_blocks(const std::vector<Page>& pages) {
    const double body = body_font_size(pages);
    std::vector<std::vector<Block>> each(pages.size());
    // Built from all pages before the first is laid out, so a word broken on page 1 can be judged
    // by its spelling on a later page.
    const WrittenWords written(pages);
    for (std::size_t i = 0; i < pages.size(); ++i) append_page(each[i], pages[i], body, &written);
    join_paragraphs_over_pages(each, &written);
    std::vector<Block> out;
    for (std::size_t i = 0; i < each.size(); ++i) {
        // A default block is a page break. N pages give N - 1 breaks, also around empty pages, so
        // a writer that counts breaks, as write_html does, knows which page it is on.
        if (i > 0) out.push_back(Block{});
        std::move(each[i].begin(), each[i].end(), std::back_inserter(out));
    }
    return out;
}

std::vector<Block> page_blocks(const Page& page, const WrittenWords* written) {
    std::vector<Block> out;
    append_page(out, page, body_of_runs({&page}), written);
    return out;
}

std::string standard_typeface(std::string_view font_name, std::uint32_t flags) {
    // A subset tag is six characters and a plus: "ABCDEF+Arial" becomes "Arial". A plus elsewhere
    // belongs to the name.
    if (const auto plus = font_name.find('+'); plus == 6) font_name.remove_prefix(7);
    if (font_name.empty()) return {};
    std::string name;
    for (const char c : font_name)
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
    constexpr std::uint32_t kFixedPitch = 1, kSerif = 2;
    // Some producers flag a proportional face fixed pitch (Source Sans Pro): a name that says
    // sans or serif outweighs the flag.
    const bool named_fixed = has("courier") || has("mono") || has("nimbusmon") || has("consol") ||
                             has("cmtt") || has("txtt") || has("typewriter");
    const bool named_proportional = has("sans") || has("serif") || has("roman") || has("arial") ||
                                    has("helvetica") || has("times");
    // Fixed pitch is tested first, so "DejaVu Sans Mono" gives Courier New although it contains
    // "sans".
    if (named_fixed || ((flags & kFixedPitch) != 0 && !named_proportional))
        return "Courier New";
    // Must come before the serif test: "MS Sans Serif" contains both words and should read as
    // Arial, whatever its serif flag says.
    if (has("sans") || has("arial") || has("helvetica") || has("verdana") || has("calibri") ||
        has("gothic") || has("cmss"))
        return "Arial";
    if ((flags & kSerif) != 0 || has("times") || has("roman") || has("serif") || has("georgia") ||
        has("garamond") || has("cambria") || has("minion") || has("palatino") ||
        has("cmr") || has("cmbx") || has("cmti") || has("nimbusrom") || has("utopia"))
        return "Times New Roman";
    return "Arial";
}

std::optional<double> widest_face_width(std::string_view typeface, bool bold, bool italic,
                                        std::string_view text, double size) {
    const int family = typeface == "Arial"             ? 0
                       : typeface == "Times New Roman" ? 1
                       : typeface == "Courier New"     ? 2
                                                       : -1;
    if (family < 0 || !std::isfinite(size)) return std::nullopt;
    // Four styles per family, in the order regular, bold, italic, bold italic: Times New Roman
    // bold italic is 4 + 2 + 1 = 7. The index runs from 0 to 11 and must match the order
    // widest_substitute_width expects.
    return fonts::widest_substitute_width(4 * family + 2 * static_cast<int>(italic) + static_cast<int>(bold),
                                          text, size);
}

// The view points into the run's own text, so it is valid as long as the run is. Just one plain
// '-' is cut, and only from a span marked as a broken word.
std::string_view span_text(const Span& span) {
    std::string_view text = span.run->text;
    if (span.broken_word && text.ends_with('-')) text.remove_suffix(1);
    return text;
}

std::string escape_xml(std::string_view text) {
    return base::escape_xml(text, {.line_breaks_as_references = false, .keep_delete = false});
}

std::string color_hex(const Rgb& color) {
    std::array<int, 3> bytes{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double c = color[i];
        // Components are clamped to 0..1 first: (1, 0.5, 0) gives 255, 128, 0 and so "FF8000". One
        // that isn't finite counts as 0.
        bytes[i] = std::isfinite(c) ? static_cast<int>(round_away(std::clamp(c, 0.0, 1.0) * 255))
                                    : 0;
    }
    // Tested after rounding, so a near black such as 0.001 in each component also gives the empty
    // string.
    if (bytes == std::array<int, 3>{}) return {};
    return fmt::format("{:02X}{:02X}{:02X}", bytes[0], bytes[1], bytes[2]);
}

}  // namespace folionix::engine::office
