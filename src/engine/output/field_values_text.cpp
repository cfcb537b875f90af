#include "engine/output/field_values_text.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "base/ligatures.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "engine/output/form_rows.hpp"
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

// The shown text of a choice's value: its option's display text, or the value itself where no
// option exports it (a combo box's own edit).
std::string choice_text(const forms::Field& field, const std::string& value) {
    for (const forms::ChoiceOption& option : field.options)
        if (option.export_value == value) return option.shown();
    return value;
}

// What a widget shows of its field's value: a text field its text, a choice the shown text of
// what is chosen (a list box's several choices parted by commas), a check box or a radio
// button whether the field's value is this widget's own on state.
std::string shown_value(const forms::Field& field, const forms::Widget& widget) {
    switch (field.kind) {
        case forms::FieldKind::Text:
            return field.value.empty() ? std::string() : field.value[0];
        case forms::FieldKind::Combo:
            return field.value.empty() ? std::string() : choice_text(field, field.value[0]);
        case forms::FieldKind::List: {
            std::string out;
            for (const std::string& value : field.value) {
                if (!out.empty()) out += ", ";
                out += choice_text(field, value);
            }
            return out;
        }
        case forms::FieldKind::CheckBox:
        case forms::FieldKind::Radio: {
            const bool on = widget.on_state && std::ranges::find(field.value, *widget.on_state) !=
                                                   field.value.end();
            if (field.kind == forms::FieldKind::Radio)
                return std::string(on ? kRadioOn : kRadioOff);
            return std::string(on ? kChecked : kUnchecked);
        }
        case forms::FieldKind::PushButton:
        case forms::FieldKind::Signature:
            break;
    }
    return {};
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

// A value entered into the page's text: where its widget sits, the line it joins and whether a
// word space comes before it.
struct Entered {
    render::Box rect;
    std::string text;
    std::uint32_t line = 0;
    bool space_before = false;
};

// The height given to a value's characters when its box is taller than that, in points.
constexpr float kValueLineHeight = 12;

// The value's characters, one per code point across the widget's box, so that a reader of the
// characters' boxes finds them where the field sits. White space becomes the word space before
// the next character, a line break a line of its own.
void append_value(render::PageText& out, const Entered& value, std::uint32_t& free_line) {
    std::vector<std::string> pieces;
    for (std::size_t pos = 0; pos < value.text.size();) {
        const std::size_t length = base::next_utf8(value.text, pos).length;
        pieces.push_back(value.text.substr(pos, length));
        pos += length;
    }
    const render::Box& r = value.rect;
    const float height = std::min(r.y1 - r.y0, kValueLineHeight);
    const float count = static_cast<float>(std::max<std::size_t>(pieces.size(), 1));
    const float width = std::min((r.x1 - r.x0) / count, height * 0.6f);
    const float top = centre(r.y0, r.y1) - height / 2;
    float x = r.x0;
    std::uint32_t line = value.line;
    bool space = value.space_before;
    for (const std::string& piece : pieces) {
        if (piece == "\n" || piece == "\r") {
            line = free_line++;
            space = false;
            continue;
        }
        const float left = x;
        x += width;
        if (base::trim_white_space(piece).empty()) {
            space = true;
            continue;
        }
        const render::Box box{left, top, x, top + height};
        out.chars.push_back(render::PageChar{
            piece, box,
            render::Quad{render::Point{box.x0, box.y0}, render::Point{box.x1, box.y0},
                         render::Point{box.x0, box.y1}, render::Point{box.x1, box.y1}},
            render::Point{1, 0}});
        out.lines.push_back(line);
        out.space_before.push_back(space ? 1 : 0);
        space = false;
    }
}

}  // namespace

std::vector<std::vector<FieldText>> field_texts_by_page(const cos::Document& document,
                                                        const forms::FieldList& list,
                                                        std::uint64_t page_count) {
    std::vector<std::vector<FieldText>> out(page_count);
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    for (const forms::Field& field : list.fields) {
        if (field.kind == forms::FieldKind::Text && (field.flags & kFlagPassword) != 0) continue;
        for (const forms::Widget& widget : field.widgets) {
            if (widget.hidden || !widget.page || *widget.page >= page_count ||
                *widget.page >= page_list.size())
                continue;
            // A widget that shows no value still holds what its appearance draws (a list's
            // items), which is read where the widget sits.
            const std::string value = shown_value(field, widget);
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

std::vector<std::vector<FieldText>> field_texts_by_page(const cos::Document& document,
                                                        std::uint64_t page_count) {
    return field_texts_by_page(document, forms::fields(document), page_count);
}

render::PageText page_text_with_field_values(const render::PageText& text,
                                             std::span<const FieldText> fields) {
    const std::size_t n =
        std::min({text.chars.size(), text.lines.size(), text.space_before.size()});
    std::uint32_t free_line = 0;
    for (std::size_t i = 0; i < n; ++i) free_line = std::max(free_line, text.lines[i] + 1);
    std::multimap<std::size_t, Entered> before, after;
    std::vector<Entered> at_end;
    for (const FieldText& field : fields) {
        if (field.text.empty()) continue;
        auto insertion = place(text, field);
        if (!insertion) continue;
        Entered entered{field.rect, std::move(insertion->text)};
        if (insertion->kind == Insertion::Kind::OwnLine) {
            entered.line = free_line++;
            if (insertion->at >= n) at_end.push_back(std::move(entered));
            else before.emplace(insertion->at, std::move(entered));
        } else if (insertion->kind == Insertion::Kind::AfterChar) {
            entered.line = text.lines[insertion->at];
            entered.space_before = true;
            after.emplace(insertion->at, std::move(entered));
        } else {
            entered.line = text.lines[insertion->at];
            before.emplace(insertion->at, std::move(entered));
        }
    }
    render::PageText out;
    for (std::size_t i = 0; i < n; ++i) {
        bool space = text.space_before[i] != 0;
        const auto [first, last] = before.equal_range(i);
        for (auto it = first; it != last; ++it) {
            // A value set before a character on its line takes that character's space, and a
            // word space parts the two.
            if (it->second.line == text.lines[i]) {
                it->second.space_before = space;
                space = true;
            }
            append_value(out, it->second, free_line);
        }
        out.chars.push_back(text.chars[i]);
        out.lines.push_back(text.lines[i]);
        out.space_before.push_back(space ? 1 : 0);
        const auto [from, to] = after.equal_range(i);
        for (auto it = from; it != to; ++it) append_value(out, it->second, free_line);
    }
    for (const Entered& value : at_end) append_value(out, value, free_line);
    return form_rows_in_order(out, fields);
}

std::string text_with_field_values(const render::PageText& text,
                                   std::span<const FieldText> fields) {
    const render::PageText entered = page_text_with_field_values(text, fields);
    std::string out;
    for (std::size_t i = 0; i < entered.chars.size(); ++i) {
        if (i > 0 && entered.lines[i] != entered.lines[i - 1])
            out += '\n';
        else if (i > 0 && entered.space_before[i])
            out += ' ';
        // A ligature is spelled out: a search of the text for "difficult" must find "diﬃcult".
        const std::string_view letters = base::ligature_letters(entered.chars[i].text);
        out += letters.empty() ? std::string_view(entered.chars[i].text) : letters;
    }
    return out;
}

}  // namespace folionix::engine
