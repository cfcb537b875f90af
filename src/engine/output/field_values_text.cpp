#include "engine/output/field_values_text.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "base/white_space.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::engine {
namespace {

// Field flag bit: the value is typed unseen and must never be written out.
constexpr std::uint32_t kFlagPassword = 0x2000;

// User space to the upright displayed page; none when the display matrix cannot be inverted.
std::optional<geom::Matrix> user_to_display(const geom::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
    return geom::Matrix{m.d / det,
                        -m.b / det,
                        -m.c / det,
                        m.a / det,
                        (m.c * m.f - m.d * m.e) / det,
                        (m.b * m.e - m.a * m.f) / det};
}

// What a field shows: a text field its text, a combo box the display text of its choice.
std::string shown_value(const forms::Field& field) {
    if (field.value.empty()) return {};
    if (field.kind == forms::FieldKind::Combo) {
        for (const forms::ChoiceOption& option : field.options)
            if (option.export_value == field.value[0]) return option.shown();
    }
    return field.value[0];
}

float centre(float a, float b) { return (a + b) / 2; }

// Where a value goes among the page's characters.
struct Insertion {
    enum class Kind { AfterChar, BeforeChar, OwnLine };
    Kind kind = Kind::OwnLine;
    std::size_t at = 0;  // the character it follows (AfterChar) or precedes
    std::string text;
};

std::optional<Insertion> place(const render::PageText& text, const FieldText& field) {
    const render::Box& f = field.rect;
    const float fy = centre(f.y0, f.y1);
    std::optional<std::size_t> left, right, below;
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        // Blanks show nothing and a value joins words, not the blanks drawn around a field.
        if (base::trim_white_space(text.chars[i].text).empty()) continue;
        const render::Box& c = text.chars[i].rect;
        const float cx = centre(c.x0, c.x1), cy = centre(c.y0, c.y1);
        // The appearance already shows something of its own: it is read with the page.
        if (cx >= f.x0 && cx <= f.x1 && cy >= f.y0 && cy <= f.y1) return std::nullopt;
        const bool same_line = (cy >= f.y0 && cy <= f.y1) || (fy >= c.y0 && fy <= c.y1);
        if (same_line && cx < f.x0) {
            if (!left || c.x1 > text.chars[*left].rect.x1) left = i;
        } else if (same_line && cx > f.x1) {
            if (!right || c.x0 < text.chars[*right].rect.x0) right = i;
        } else if (!same_line && cy > fy && !below) {
            below = i;
        }
    }
    if (left) return Insertion{Insertion::Kind::AfterChar, *left, field.text};
    if (right) return Insertion{Insertion::Kind::BeforeChar, *right, field.text};
    return Insertion{Insertion::Kind::OwnLine, below.value_or(text.chars.size()), field.text};
}

}  // namespace

std::vector<std::vector<FieldText>> field_texts_by_page(const cos::Document& document,
                                                        std::uint64_t page_count) {
    std::vector<std::vector<FieldText>> out(page_count);
    const forms::FieldList list = forms::fields(document);
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    for (const forms::Field& field : list.fields) {
        if (field.kind != forms::FieldKind::Text && field.kind != forms::FieldKind::Combo)
            continue;
        if ((field.flags & kFlagPassword) != 0) continue;
        const std::string value = shown_value(field);
        if (value.empty()) continue;
        for (const forms::Widget& widget : field.widgets) {
            if (widget.hidden || !widget.page || *widget.page >= page_count ||
                *widget.page >= page_list.size())
                continue;
            const cos::Dictionary& page = page_list[*widget.page].dict;
            const auto to_display = user_to_display(pages::page_display_matrix(page, document));
            if (!to_display) continue;
            const double height = pages::page_display_size(page, document).height;
            const geom::Rect shown = to_display->transform_rect(
                geom::Rect{widget.rect[0], widget.rect[1], widget.rect[2], widget.rect[3]});
            if (!(shown.x1 > shown.x0 && shown.y1 > shown.y0)) continue;
            out[*widget.page].push_back(FieldText{
                render::Box{static_cast<float>(shown.x0), static_cast<float>(height - shown.y1),
                            static_cast<float>(shown.x1), static_cast<float>(height - shown.y0)},
                value});
        }
    }
    return out;
}

std::string text_with_field_values(const render::PageText& text,
                                   std::span<const FieldText> fields) {
    const std::size_t n = text.chars.size();
    std::multimap<std::size_t, Insertion> before, after;
    std::vector<std::string> at_end;
    for (const FieldText& field : fields) {
        auto insertion = place(text, field);
        if (!insertion) continue;
        if (insertion->kind == Insertion::Kind::AfterChar)
            after.emplace(insertion->at, std::move(*insertion));
        else if (insertion->at >= n)
            at_end.push_back(std::move(insertion->text));
        else
            before.emplace(insertion->at, std::move(*insertion));
    }
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            const bool new_line = i < text.lines.size() && text.lines[i] != text.lines[i - 1];
            if (new_line)
                out += '\n';
            else if (i < text.space_before.size() && text.space_before[i])
                out += ' ';
        }
        const auto [first, last] = before.equal_range(i);
        for (auto it = first; it != last; ++it) {
            if (it->second.kind == Insertion::Kind::OwnLine) {
                if (!out.empty() && out.back() != '\n') out += '\n';
                out += it->second.text + '\n';
            } else {
                out += it->second.text + ' ';
            }
        }
        out += text.chars[i].text;
        const auto [from, to] = after.equal_range(i);
        for (auto it = from; it != to; ++it) out += ' ' + it->second.text;
    }
    for (const std::string& value : at_end) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += value;
    }
    return out;
}

}  // namespace folionix::engine
