/*
 * Builds words out of the characters extracted from a page and places them in the page's own
 * coordinates. Characters are first joined in the space of the shown page, where y runs down; each
 * box is then turned into fractions of the shown page and mapped through the rotation to user
 * space, where y runs up. For a whole document this is repeated page by page over one rendering
 * context made from the current bytes.
 */
#include "engine/text/page_words.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/session/open_document.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {

namespace {

// A page side this short would blow fractions up to infinity.
constexpr double kMinSide = 0.001;

// True for empty text as well, so a piece without text ends a word just as a space does.
bool is_white(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

// Empty text is excluded, since all_of would accept it.
bool is_underscores(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '_'; });
}

}  // namespace

// With a quarter turn, across runs along the user space's y and down along its x. On a page from
// (0, 0) to (600, 800) turned by 90, the point 0.25 across and 0.1 down is x = 0.1 * 600 = 60 and
// y = 800 - 0.75 * 800 = 200. A rotation other than 90, 180 or 270 is treated as upright.
std::array<double, 2> displayed_fraction_to_user(const PageInfo& page, double across, double down) {
    const double x0 = page.x0, y1 = page.y1;
    const double w = static_cast<double>(page.x1) - x0, h = y1 - page.y0;
    switch (page.rotation) {
        case 90:
            return {x0 + down * w, y1 - (1 - across) * h};
        case 180:
            return {x0 + (1 - across) * w, y1 - (1 - down) * h};
        case 270:
            return {x0 + (1 - down) * w, y1 - across * h};
        default:
            return {x0 + across * w, y1 - down * h};
    }
}

std::vector<PageWord> shown_page_words(const render::PageText& text) {
    std::vector<PageWord> words;
    std::optional<std::uint32_t> previous_line;
    bool after_space = false;
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        const render::PageChar& c = text.chars[i];
        // The extraction gives spaces as characters of their own: one ends the word.
        if (is_white(c.text)) {
            after_space = true;
            continue;
        }
        const std::uint32_t line = i < text.lines.size() ? text.lines[i] : 0;
        const bool spaced =
            after_space || (i < text.space_before.size() && text.space_before[i] != 0);
        after_space = false;
        const std::array<double, 4> box{c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1};
        // Because each new piece must agree with the word so far, a word is either all underscores
        // or has no piece made only of them: "Name:__x" gives "Name:", "__" and "x". On the first
        // character words is empty, so a word is started.
        const bool joins = !words.empty() && previous_line == line && !spaced &&
                           is_underscores(c.text) == is_underscores(words.back().text);
        previous_line = line;
        if (!joins) {
            words.push_back({c.text, box});
            continue;
        }
        PageWord& word = words.back();
        word.text += c.text;
        // A coordinate that is not a number does not widen the word.
        word.bbox = {std::fmin(word.bbox[0], box[0]), std::fmin(word.bbox[1], box[1]),
                     std::fmax(word.bbox[2], box[2]), std::fmax(word.bbox[3], box[3])};
    }
    return words;
}

std::vector<PageWord> page_words(const render::PageText& text, const PageInfo& page) {
    std::vector<PageWord> words = shown_page_words(text);
    // The lower limit keeps the divisions below finite for a page with a side of zero.
    const double w = std::max<double>(page.width, kMinSide);
    const double h = std::max<double>(page.height, kMinSide);
    for (PageWord& word : words) {
        const std::array<double, 4>& b = word.bbox;
        // b refers to the box that is replaced below, so both corners must be worked out before
        // the assignment.
        const auto a = displayed_fraction_to_user(page, b[0] / w, b[1] / h);
        const auto c = displayed_fraction_to_user(page, b[2] / w, b[3] / h);
        // Flipping y and rotating can swap which corner is smaller, so the order is restored for
        // each axis.
        word.bbox = {std::min(a[0], c[0]), std::min(a[1], c[1]), std::max(a[0], c[0]),
                     std::max(a[1], c[1])};
    }
    return words;
}

std::vector<DocumentWord> document_words(const OpenDocument& document,
                                         std::shared_ptr<render::PageEngine> page_engine) {
    const auto bytes = document.current_bytes();
    if (!bytes || !*bytes) return {};
    render::RenderSettings settings;
    if (document.renderer_password)
        settings.password =
            std::make_shared<const std::string>(document.renderer_password->view());
    render::PdfContext context(std::move(page_engine), *bytes, settings);
    std::vector<DocumentWord> words;
    for (std::uint64_t page = 0; page < document.pages.size(); ++page) {
        const auto text = context.extract_text(page, {});
        // Skipping a page does not shift the numbers of later ones, as page is the index in the
        // document.
        if (!text) continue;
        for (PageWord& word : page_words(*text, document.pages[page]))
            words.push_back({page, std::move(word)});
    }
    return words;
}

}  // namespace folionix::engine
