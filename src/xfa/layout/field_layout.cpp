/*
 * Turns one template field and its rectangle into page items: a border and caption first, then
 * either drawn content or an interactive widget. place_field runs the steps in order, each working
 * on the box the step before left. field_as_content goes first for the kinds that can be drawn and
 * answers true when nothing more is to be placed. Otherwise the value comes from the data, or from
 * the template when the data has none, place_widget fills a PlacedField by kind, and record_item
 * adds it to the run. Drawing errors are passed up at once, while unusable picture data only
 * leaves a note.
 */
#include <algorithm>

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/white_space.hpp"
#include "xfa/data_binding.hpp"
#include "xfa/field_values.hpp"
#include "xfa/item_names.hpp"
#include "xfa/layout/field_widget.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/layout/layout_helpers.hpp"
#include "xfa/template_queries.hpp"

namespace folionix::xfa {
using namespace layout_rules;
namespace {

// Counts the characters left once white space is removed: 33,554,432 bytes make 11,184,811 groups
// of three, the last one partly filled, at four characters each.
constexpr std::size_t kMaxPictureDataChars = 44'739'244;  // base64 of 32 MiB

bool known_picture(const std::vector<std::uint8_t>& bytes) {
    // The size test comes first, so std::equal can't read past the end of short data. The cast
    // matters where char is signed: '\xFF' would be -1 there and never equal the byte 255.
    const auto starts = [&](std::string_view magic) {
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin(),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    };
    return starts("\xFF\xD8") || starts("\x89PNG\r\n\x1A\n") || starts("GIF87a") ||
           starts("GIF89a");
}

// The caption's part of the field's box, `r` points along its side; `box` keeps the rest.
Rect take_caption_box(CaptionPlacement placement, double r, Rect& box) {
    // Starts as a copy so that the direction which isn't split keeps its full length. With a box
    // 200 wide at x 10 and r 60, Left gives the caption 10 to 70 and leaves the field 70 to 210.
    Rect caption_box = box;
    switch (placement) {
        case CaptionPlacement::Left:
        case CaptionPlacement::Inline:
            caption_box.w = std::min(r, box.w);
            box.x += r;
            box.w -= r;
            break;
        case CaptionPlacement::Right:
            caption_box.w = std::min(r, box.w);
            // Needs box.w before the next line shrinks it. With the same box the caption starts at
            // 10 + 200 - 60 = 150 and the field keeps 10 to 150.
            caption_box.x = box.x + box.w - caption_box.w;
            box.w -= r;
            break;
        case CaptionPlacement::Top:
            caption_box.h = std::min(r, box.h);
            box.y += r;
            box.h = std::max(box.h - r, 0.0);
            break;
        case CaptionPlacement::Bottom:
            caption_box.h = std::min(r, box.h);
            // As for Right, this must read the full height before box.h is reduced.
            caption_box.y = box.y + box.h - caption_box.h;
            box.h = std::max(box.h - r, 0.0);
            break;
    }
    return caption_box;
}

// The template's own value in export form, when it is not blank.
std::optional<std::string> template_value_of(const Field& field) {
    if (const std::string text(base::trim_white_space(content_text(field.value))); !text.empty()) {
        // The result is tested again, since the value choice_value returns may be blank although
        // the template's text is not.
        const std::string value = choice_value(field, text);
        if (!blank(value))
            return value;
    }
    return std::nullopt;
}

// A check button's square: its size, at the box's left and where the field aligns it.
void place_square(PlacedField& placed, const Field& field, const Rect& box,
                  const LayoutContext& style) {
    const double size = field.ui_size && *field.ui_size > 0 ? *field.ui_size : 10;
    // The square shrinks to fit the shorter side: a size of 10 in a box 200 by 8 gives 8. Sides
    // under 1 count as 1, which keeps the result above zero.
    const double s = std::min({size, std::max(box.w, 1.0), std::max(box.h, 1.0)});
    placed.x = box.x + field.ui_margin.left;
    // `box` is what the caption left, without the widget margins, so they are added here. Middle
    // ignores the top and bottom ones: a square of 10 in a height of 20 sits 5 down.
    switch (style.v_align.value_or(VAlign::Top)) {
        case VAlign::Top:
            placed.y = box.y + field.ui_margin.top;
            break;
        case VAlign::Middle:
            placed.y = box.y + (box.h - s) / 2;
            break;
        case VAlign::Bottom:
            placed.y = box.y + box.h - s - field.ui_margin.bottom;
            break;
    }
    placed.w = placed.h = s;
    placed.appearance = widget_border(field.ui_border, true);
}

// A group's member becomes a radio button named after the group, and its selected flag alone
// decides whether it is on. `current` is read only for a check box outside a group.
void place_check_button(PlacedField& placed, const Field& field, const GroupMember* group,
                        const std::optional<std::string>& current) {
    if (group != nullptr) {
        placed.widget = RadioWidget{group->group_name, group->on_value, field.round};
        placed.export_values = {group->on_value};
        if (group->selected)
            placed.value = group->on_value;
        // Replaces the tooltip place_field took from the field, also when the member has none.
        placed.tooltip = group->tooltip;
        return;
    }
    const std::string on = check_on_value(field, "1");
    // The first item is the on value and the second the off value; with fewer than two items, off
    // is an empty string.
    const std::string off = field.items.size() >= 2 ? field.items[1] : std::string();
    placed.export_values = {on, off};
    // A box that is off gets no value at all, not the off value.
    if (current && check_state_from_value(*current, on))
        placed.value = on;
    placed.widget = CheckBoxWidget{on, field.round};
}

ChoiceWidget choice_widget(const Field& field) {
    ChoiceWidget choice;
    // Pairs each saved value with its display text. The saved list may be shorter: items A, B, C
    // with saved values 1, 2 give (1, A), (2, B), (C, C).
    for (std::size_t i = 0; i < field.items.size(); ++i)
        choice.items.emplace_back(
            i < field.save_items.size() ? field.save_items[i] : field.items[i], field.items[i]);
    choice.list_box = field.list_open;
    choice.multi_select = field.multi_select;
    choice.editable = field.text_entry;
    return choice;
}

// The values a field may show: the bound data's, else the template's.
struct FieldValues {
    std::optional<std::string> bound;
    std::optional<std::string> template_value;
};

// The widget of the field's kind with its value and border; false for a kind that places none.
bool place_widget(PlacedField& placed, const Field& field, const Rect& box,
                  const LayoutContext& style, const GroupMember* group, const FieldValues& values) {
    const std::optional<std::string>& bound = values.bound;
    // Blank data never reaches `bound`, so an empty entry in the data also falls back to the
    // template's value.
    const std::optional<std::string> current = bound ? bound : values.template_value;
    switch (field.ui) {
        case UiKind::TextEdit:
        case UiKind::NumericEdit:
        case UiKind::PasswordEdit:
            if (field.ui == UiKind::PasswordEdit)
                placed.widget = PasswordWidget{};
            else
                placed.widget = TextWidget{};
            placed.appearance = widget_border(field.ui_border, false);
            placed.value = current;
            break;
        case UiKind::Signature:
            placed.widget = SignatureWidget{};
            placed.appearance = widget_border(field.ui_border, false);
            break;
        case UiKind::ImageEdit:
            placed.widget = ImageWidget{};
            break;
        case UiKind::ChoiceList:
            placed.widget = choice_widget(field);
            placed.appearance = widget_border(field.ui_border, false);
            // Only the data's value needs mapping here, as template_value_of has already put the
            // template's through choice_value.
            placed.value =
                bound ? std::optional(choice_value(field, *bound)) : values.template_value;
            break;
        case UiKind::DateTimeEdit: {
            // A field without a picture clause passes an empty one and gets the default
            // yyyy-mm-dd.
            DateWidget date{date_format_of(field.picture.value_or(""))};
            if (bound)
                placed.value = display_value(date.format, *bound);
            else
                placed.value = values.template_value;
            // Moved only at this point because display_value above still reads date.format.
            placed.widget = std::move(date);
            placed.appearance = widget_border(field.ui_border, false);
            break;
        }
        case UiKind::CheckButton:
            // Overwrites the position and size place_field set, so the widget covers the square
            // and not the whole box.
            place_square(placed, field, box, style);
            place_check_button(placed, field, group, current);
            break;
        case UiKind::Button: {
            std::string label;
            if (field.caption)
                label = std::string(base::trim_white_space(content_text(field.caption->value)));
            placed.widget = PushButtonWidget{std::move(label)};
            // Uses the field's own border, not that of its ui part, because place_field doesn't
            // draw it for a button.
            placed.appearance = widget_border(field.common.border, false);
            placed.action = click_action(field.events);
            break;
        }
        // place_field has finished with both kinds before this call: field_as_content draws a
        // barcode, and Other returns early.
        case UiKind::Barcode:
        case UiKind::Other:
            return false;
    }
    return true;
}
}  // namespace

// Answers true when the field is complete as drawn content, and false when place_field must go on
// to a widget. An image field can have its picture drawn here and still answer false, so the
// widget then joins the picture.
Result<bool> Layout::field_as_content(const Field& field, const Rect& ui_box,
                                      const LayoutContext& style, const std::string& som) {
    const auto field_data = [&]() -> const DataElement* {
        if (data_ == nullptr)
            return nullptr;
        return data_element_at(*data_, template_ref_to_data_path(form_.root, som));
    };
    if (field.ui == UiKind::ImageEdit) {
        const std::string name = field.common.name.value_or("an image field");
        std::shared_ptr<const std::vector<std::uint8_t>> picture;
        // Blank text counts as no picture in the data, so the template's image is used without a
        // note.
        if (const DataElement* node = field_data(); node && !blank(node->text)) {
            std::string chars;
            // Base64 text is often broken into lines. Dropping the white space first keeps it out
            // of the size limit, which is checked before anything is decoded.
            for (const char c : node->text)
                if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
                    chars += c;
            if (chars.size() > kMaxPictureDataChars) {
                note(fmt::format("{}: the picture in the data is larger than 32 MB and is left out",
                                 name));
            } else if (auto bytes = base::base64_decode(chars); !bytes) {
                note(fmt::format(
                    "{}: the data holds no readable picture (not base64) and is left out", name));
            } else if (!known_picture(*bytes)) {
                note(fmt::format(
                    "{}: the picture in the data is not a JPEG, PNG or GIF and is left out", name));
            } else {
                picture = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
            }
        }
        // A picture that was rejected above leaves `picture` null, so the template's own image, if
        // there is one, is shown in its place.
        if (picture) {
            if (auto placed = place_picture(std::move(picture), {}, ui_box); !placed)
                return std::unexpected(placed.error());
        } else if (const auto* image = std::get_if<ImageContent>(&field.value)) {
            // place_picture takes shared ownership of the bytes, so the template's are copied for
            // it.
            auto bytes = std::make_shared<const std::vector<std::uint8_t>>(image->data);
            if (auto placed = place_picture(std::move(bytes), image->content_type, ui_box); !placed)
                return std::unexpected(placed.error());
        }
        // A non-interactive image field shows its picture and takes no widget, as any other
        // non-interactive field.
        if (field.access != Access::NonInteractive)
            return false;
    }
    if (field.ui == UiKind::Barcode) {
        note("barcode fields show their value as text, not as bars");
        std::string value;
        if (const DataElement* node = field_data(); node && !blank(node->text))
            value = node->text;
        if (value.empty())
            value = content_text(field.value);
        if (!blank(value)) {
            LayoutContext centred = style;
            centred.h_align = HAlign::Center;
            if (auto drawn = draw_text_box(value, ui_box, centred); !drawn)
                return std::unexpected(drawn.error());
        }
        // True even when there was nothing to draw, so a barcode never becomes a widget.
        return true;
    }
    // Buttons are left out and still become widgets. The answer of draw_text_box is used only for
    // its error: the field takes no widget whether text was drawn or not.
    if (field.access == Access::NonInteractive && field.ui != UiKind::Button) {
        if (auto drawn = draw_text_box(field.value, ui_box, style); !drawn)
            return std::unexpected(drawn.error());
        return true;
    }
    // Without pages there is no content area to measure against, so 792 points are used.
    const double area_h = state == AreaState::Unpaginated ? 792 : content.h;
    // Only a field without a height of its own is treated this way. The 0.01 absorbs rounding:
    // with an area of 700, a box of 700.005 stays a widget and one of 700.5 is drawn as text.
    if (field.ui == UiKind::TextEdit && field.multi_line && !field.common.h &&
        ui_box.h > area_h + 0.01) {
        std::string text;
        if (data_ != nullptr)
            if (const auto bound =
                    data_value_at(*data_, template_ref_to_data_path(form_.root, som));
                bound && !blank(*bound))
                text = *bound;
        if (text.empty() && !blank(content_text(field.value)))
            text = content_text(field.value);
        // With no text to spread over pages the field stays a widget.
        if (text.empty())
            return false;
        note(
            fmt::format("{}: its text is longer than a page; it is shown across pages and can't "
                        "be edited here",
                        field.common.name.value_or("a text field")));
        // By characters: the last byte of a letter such as "à" (A0) is no space of its own.
        const std::string_view kept = base::trim_white_space(text);
        // Cuts only the end and keeps leading white space: in "  ab  " the kept part starts at 2
        // and is 2 long, so the text is resized to 4. `kept` points into `text` and must not be
        // used after this.
        text.resize(
            kept.empty() ? 0 : static_cast<std::size_t>(kept.data() - text.data()) + kept.size());
        ParaStyle para = para_style(style);
        // The text runs on over several pages, so it starts at the top of the box whatever
        // alignment the style has.
        para.v_align = VAlign::Top;
        // Leaves 2 points free on every side, which takes 4 off both the width and the height.
        const Rect box{ui_box.x + 2, ui_box.y + 2, std::max(ui_box.w - 4, 0.0),
                       std::max(ui_box.h - 4, 0.0)};
        const EmbedResolver resolve = [this](std::string_view id) { return resolve_embed(id); };
        TextLayout laid = layout_text(split_lines(text), {box.x, box.y, box.w, box.h}, para,
                                      font_style(style), resolve);
        if (auto emitted = emit_text_lines(std::move(laid.runs)); !emitted)
            return std::unexpected(emitted.error());
        return true;
    }
    return false;
}

Result<void> Layout::place_field(const Field& field, const Rect& rect, const LayoutContext& context,
                                 const GroupMember* group, std::uint64_t index) {
    // A button's border goes to its widget in place_widget; drawing it here as well would show it
    // twice.
    if (field.ui != UiKind::Button && field.common.border) {
        if (auto drawn = draw_border(*field.common.border, rect); !drawn)
            return drawn;
    }
    const LayoutContext style = inherit_text_style(context, field.common);
    Rect box = inset(rect, field.common.margin);

    // The caption is measured and styled from `context`, not from the field's own `style`. A
    // negative extent counts as 0.
    if (const auto extent = caption_extent(field, box.w, context)) {
        const Rect caption_box =
            take_caption_box(extent->placement, std::max(extent->extent, 0.0), box);
        // A caption that isn't visible still takes its room, because the box has already been cut.
        if (field.caption->presence == Presence::Visible) {
            if (auto drawn = draw_text_box(field.caption->value, caption_box,
                                           caption_style(*field.caption, context));
                !drawn)
                return std::unexpected(drawn.error());
        }
    }

    const std::string own_name = field.common.name.value_or("field");
    // Inside form[0], the field total with index 2 gets form[0].total[2]; with no outer path it is
    // total[2]. The data lookups below start from this path.
    const std::string som = context.som_path.empty()
                                ? fmt::format("{}[{}]", own_name, index)
                                : fmt::format("{}.{}[{}]", context.som_path, own_name, index);
    // Comes after the border and caption, so those still show for an unknown kind.
    if (field.ui == UiKind::Other) {
        note("a field of an unknown kind is left blank");
        return {};
    }
    // These margins apply to drawn content. A widget is given `box` instead, and place_square adds
    // the margins itself.
    const Rect ui_box = inset(box, field.ui_margin);
    if (field.ui == UiKind::ImageEdit || field.ui == UiKind::Barcode ||
        field.access == Access::NonInteractive || field.ui == UiKind::TextEdit) {
        auto drawn = field_as_content(field, ui_box, style, som);
        if (!drawn)
            return std::unexpected(drawn.error());
        if (*drawn)
            return {};
    }

    PlacedField placed;
    // The name is made unique within the run, while som keeps the path that leads to the data.
    placed.name = unique_field_name(own_name);
    placed.som = som;
    FieldValues values;
    if (data_ != nullptr)
        if (const auto text = data_value_at(*data_, template_ref_to_data_path(form_.root, som))) {
            // The trimmed view points into `text`, which ends with this block, so it is copied.
            // Data that is only white space leaves `bound` unset.
            const std::string_view trimmed = base::trim_white_space(*text);
            if (!trimmed.empty())
                values.bound = std::string(trimmed);
        }
    values.template_value = template_value_of(field);
    // The default stays the template's value even when the data supplies the one shown.
    placed.default_value = values.template_value;
    if (field.tooltip && !blank(*field.tooltip))
        placed.tooltip = std::string(base::trim_white_space(*field.tooltip));
    placed.max_chars = field.max_chars;
    placed.multi_line = field.multi_line;
    placed.read_only = field.access == Access::ReadOnly || field.access == Access::Protected;

    // A button's text is its caption, so font and alignment come from the caption's style.
    LayoutContext font_source = style;
    if (field.ui == UiKind::Button && field.caption)
        font_source = caption_style(*field.caption, context);
    placed.font = font_style(font_source);
    placed.align = font_source.h_align;
    placed.x = box.x, placed.y = box.y, placed.w = box.w, placed.h = box.h;

    if (!place_widget(placed, field, box, style, group, values))
        return {};
    // Tested after place_widget, because a check button's square is known only then. A widget with
    // a side under 1 point is dropped without a note and isn't counted.
    if (placed.w < 1 || placed.h < 1)
        return {};
    ++field_count;
    return record_item(std::move(placed));
}

}  // namespace folionix::xfa
