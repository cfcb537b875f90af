/*
 * Builds the PDF dictionary of one placed field and records it in the WriteContext. write_widget
 * starts from the entries of widget_base, lets kind_entries add those of the field's widget kind,
 * and only then stores the dictionary as an object. The flags and the MK dictionary are passed
 * through these steps and written last, because several steps add to them. Radio buttons take a
 * side path: the first button of a group creates the parent field, and each button is listed in
 * its group instead of among the context's fields.
 */
#include "xfa/widget_writer.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "xfa/data_binding.hpp"
#include "xfa/field_values.hpp"
#include "xfa/pdf_objects.hpp"

namespace folionix::xfa {
namespace {

// Each flag is one bit, and the code below combines them with +, so a flag may be added only once
// per field. An editable combo box gets 131072 + 262144 = 393216.
constexpr std::int64_t kReadOnly = 1;
constexpr std::int64_t kMultiline = 4096;
constexpr std::int64_t kPassword = 8192;
constexpr std::int64_t kRadio = 32768;
constexpr std::int64_t kNoToggleToOff = 16384;
constexpr std::int64_t kPushbutton = 65536;
constexpr std::int64_t kCombo = 131072;
constexpr std::int64_t kEdit = 262144;
constexpr std::int64_t kMultiSelect = 2097152;
constexpr std::uint64_t kMaxLength = 100'000;

// PDF colour components must lie in 0 to 1, so a value such as 1.2 is written as 1.
cos::Object colour_array(const Rgb& colour) {
    return cos::Array{std::clamp(colour.red, 0.0, 1.0), std::clamp(colour.green, 0.0, 1.0),
                      std::clamp(colour.blue, 0.0, 1.0)};
}

cos::Object text(std::string_view value) {
    return cos::text_string(value);
}

// Both states are empty forms of the field's size. `on` must be the name the caller also writes to
// AS, since a viewer uses AS to pick the state to show; on_state_name never answers "Off", so the
// two keys cannot collide.
cos::Object two_states(cos::Document& document, const std::string& on, const PlacedField& field) {
    cos::Dictionary states;
    states.set(on, empty_form_xobject(document, field.w, field.h));
    states.set("Off", empty_form_xobject(document, field.w, field.h));
    return cos::Dictionary{{"N", std::move(states)}};
}

// The lines are views into `value`, which must outlive them. Line ends may be \n or \r\n, and
// empty lines are dropped: "a\r\n\nb" gives "a" and "b".
std::vector<std::string_view> value_lines(std::string_view value) {
    std::vector<std::string_view> lines;
    while (!value.empty()) {
        const auto end = value.find('\n');
        std::string_view line = value.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        value.remove_prefix(end + 1);
    }
    return lines;
}

// The SOM expression of the group a radio button's expression ends in.
std::string group_som(std::string_view som) {
    // "form.page.group.button" gives "form.page.group"; an expression without a dot is returned
    // whole.
    const auto dot = som.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(som);
    return std::string(som.substr(0, dot));
}

// Other alignments write no Q, which leaves the default in force.
void quadding_entry(cos::Dictionary& dict, const PlacedField& field) {
    if (field.align == HAlign::Center)
        dict.set("Q", 1);
    if (field.align == HAlign::Right)
        dict.set("Q", 2);
}

void write_choice(cos::Dictionary& dict, const PlacedField& field, const ChoiceWidget& choice,
                  std::int64_t& flags) {
    dict.set("FT", cos::Name{"Ch"});
    if (!choice.list_box) {
        // The edit flag has a meaning only together with the combo flag, so a list box ignores
        // `editable`.
        flags += kCombo;
        if (choice.editable)
            flags += kEdit;
    }
    if (choice.multi_select)
        flags += kMultiSelect;
    cos::Array options;
    // An option whose export value equals its display text is written as one string, the others as
    // a pair with the export value first.
    for (const auto& [export_value, display] : choice.items)
        options.push_back(export_value == display ? text(display)
                                                  : cos::Array{text(export_value), text(display)});
    dict.set("Opt", std::move(options));
    quadding_entry(dict, field);
    if (field.value) {
        dict.set("V", field_value_object(choice.multi_select, *field.value));
        std::vector<std::int64_t> picked;
        // Only a multi-select value is split at line breaks; otherwise the value is one piece,
        // even if it contains a break.
        const std::vector<std::string_view> pieces =
            choice.multi_select ? value_lines(*field.value)
                                : std::vector<std::string_view>{*field.value};
        for (const std::string_view piece : pieces)
            for (std::size_t i = 0; i < choice.items.size(); ++i)
                if (choice.items[i].first == piece) {
                    // Pieces are compared with export values, not display texts, and the first of
                    // several equal items wins.
                    picked.push_back(static_cast<std::int64_t>(i));
                    break;
                }
        std::sort(picked.begin(), picked.end());
        picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
        // A value that matches no item, such as one typed into an editable combo box, keeps its V
        // but gets no I.
        if (!picked.empty()) {
            cos::Array indexes;
            for (const std::int64_t i : picked)
                indexes.push_back(i);
            dict.set("I", std::move(indexes));
        }
    }
    if (field.default_value)
        dict.set("DV", field_value_object(choice.multi_select, *field.default_value));
}

// The widget's own entries before its kind's: placement, appearance text, names and border.
cos::Dictionary widget_base(const PlacedField& field, double page_height, std::uint32_t page_number,
                            const std::string& appearance, cos::Dictionary& mk) {
    cos::Dictionary dict{{"Type", cos::Name{"Annot"}},
                         {"Subtype", cos::Name{"Widget"}},
                         {"F", 4},
                         {"P", cos::ObjectId{page_number, 0}}};
    // Layout measures y down from the top of the page, PDF up from the bottom. On a page 792
    // points high, a field at y 100 with height 20 spans 792 - 120 = 672 to 792 - 100 = 692.
    dict.set("Rect", cos::Array{field.x, page_height - (field.y + field.h), field.x + field.w,
                                page_height - field.y});
    // Set for each kind here; radio_entries takes it off again, because there the parent field
    // carries it.
    dict.set("DA", cos::String{appearance});
    if (field.tooltip)
        dict.set("TU", text(*field.tooltip));
    dict.set("FXSom", text(field.som));

    const WidgetBorder& border = field.appearance;
    // `mk` is only filled here. write_widget attaches it after the kind's entries, since a push
    // button still adds its label.
    if (border.color && border.style != WidgetBorder::Style::None)
        mk.set("BC", colour_array(*border.color));
    if (border.background)
        mk.set("BG", colour_array(*border.background));
    // BS is written even for a field without a border, with width 0. Any other style gets a width
    // from 0.1 to 12, so a border of width 0 is written as 0.1.
    dict.set(
        "BS",
        cos::Dictionary{
            {"W",
             border.style == WidgetBorder::Style::None ? 0.0 : std::clamp(border.width, 0.1, 12.0)},
            {"S", cos::Name{border.style == WidgetBorder::Style::Underline ? "U" : "S"}}});
    return dict;
}

// Shared by text, password and date fields; the caller adds what sets the latter two apart.
void text_entries(cos::Dictionary& dict, const PlacedField& field, std::int64_t& flags) {
    dict.set("FT", cos::Name{"Tx"});
    if (field.multi_line)
        flags += kMultiline;
    // The limit is applied before the cast, so that a huge unsigned count cannot turn into a
    // negative MaxLen.
    if (field.max_chars)
        dict.set("MaxLen", static_cast<std::int64_t>(std::min(*field.max_chars, kMaxLength)));
    quadding_entry(dict, field);
    if (field.value)
        dict.set("V", text(*field.value));
    if (field.default_value)
        dict.set("DV", text(*field.default_value));
}

// A date field formats and checks its keystrokes with the picture's date format.
void date_actions(cos::Dictionary& dict, const std::string& format) {
    dict.set("AA",
             cos::Dictionary{{"F", javascript_action("AFDate_FormatEx(\"" + format + "\");")},
                             {"K", javascript_action("AFDate_KeystrokeEx(\"" + format + "\");")}});
}

// A signature field keeps the value and appearance of its signed predecessor, read-only.
void signature_entries(const WriteContext& context, const PlacedField& field,
                       cos::Dictionary& dict, std::int64_t& flags) {
    dict.set("FT", cos::Name{"Sig"});
    // The SOM expression is the key, so a signature is found again only if the field's expression
    // is the same as when it was recorded. Without a match the field stays an empty signature
    // field with its flags unchanged.
    if (const auto kept = context.signatures.find(field.som); kept != context.signatures.end()) {
        dict.set("V", kept->second.value);
        if (kept->second.appearance)
            dict.set("AP", *kept->second.appearance);
        // Assigned, not added: a field that is already read-only holds 1, and 1 + 1 would make 2,
        // a different flag.
        flags = kReadOnly;
    }
}

void check_box_entries(cos::Document& document, const PlacedField& field,
                       const CheckBoxWidget& kind, cos::Dictionary& dict) {
    dict.set("FT", cos::Name{"Btn"});
    const std::string on = on_state_name(kind.on_value);
    // The mere presence of a value means checked; its text is not compared here.
    const cos::Name state{field.value ? on : "Off"};
    // V, AS and the key in AP must carry the same name, or the box would show a state other than
    // its value.
    dict.set("V", state);
    dict.set("AS", state);
    // A default that does not stand for the on state leaves DV out.
    if (field.default_value && check_state_from_value(*field.default_value, on))
        dict.set("DV", cos::Name{on});
    dict.set("AP", two_states(document, on, field));
    cos::Array items;
    for (const std::string& item : field.export_values)
        items.push_back(text(item));
    dict.set("FXItems", std::move(items));
}

// A radio button is a kid of its group's parent field, made with the group's first button.
void radio_entries(WriteContext& context, const PlacedField& field, const RadioWidget& kind,
                   const std::string& appearance, cos::Dictionary& dict) {
    cos::Document& document = context.document;
    // Groups are found by name, so the buttons of one group may arrive in any order and on
    // different pages.
    auto group = context.radio_groups.find(kind.group);
    if (group == context.radio_groups.end()) {
        // V starts as Off and Kids empty, because the other buttons are not yet known. Choices and
        // widget ids are gathered in the context meanwhile.
        const cos::ObjectId parent =
            add_object(document, cos::Dictionary{{"FT", cos::Name{"Btn"}},
                                                {"Ff", kRadio + kNoToggleToOff},
                                                {"T", text(kind.group)},
                                                {"V", cos::Name{"Off"}},
                                                {"DA", cos::String{appearance}},
                                                {"Kids", cos::Array{}},
                                                {"FXSom", text(group_som(field.som))}});
        group = context.radio_groups.emplace(kind.group, RadioGroup{parent, {}}).first;
        // The parent is listed and counted once, on behalf of the group: three buttons add one
        // field.
        context.fields.push_back(parent);
        ++context.field_count;
    }
    dict.set("Parent", group->second.parent);
    // The state name can lose characters ("a/b" becomes "a_b"), so the value as given is kept
    // beside it.
    dict.set("FXOn", text(kind.on_value));
    const std::string on = on_state_name(kind.on_value);
    dict.set("AS", cos::Name{field.value ? on : "Off"});
    // If several buttons of a group have a value, the one written last is recorded as the group's
    // choice.
    if (field.value)
        context.radio_choices.insert_or_assign(kind.group, on);
    dict.set("AP", two_states(document, on, field));
    // The button inherits the DA of its parent, which comes from the group's first button.
    dict.remove("DA");
}

void push_button_entries(const WriteContext& context, const PlacedField& field,
                         const PushButtonWidget& kind, cos::Dictionary& dict, cos::Dictionary& mk,
                         std::int64_t& flags) {
    dict.set("FT", cos::Name{"Btn"});
    mk.set("CA", text(kind.label));
    flags += kPushbutton;
    const ClickAction& action = field.action;
    switch (action.kind) {
        case ClickAction::Kind::None:
            break;
        case ClickAction::Kind::Script:
            // Leaves only a mark on the widget; the script text is not written here.
            dict.set("FXXfaClick", true);
            break;
        case ClickAction::Kind::ResetForm:
            dict.set("A", cos::Dictionary{{"S", cos::Name{"ResetForm"}}});
            break;
        case ClickAction::Kind::Print:
            dict.set("A", cos::Dictionary{{"S", cos::Name{"Named"}}, {"N", cos::Name{"Print"}}});
            break;
        case ClickAction::Kind::Save:
            dict.set("A", cos::Dictionary{{"S", cos::Name{"Named"}}, {"N", cos::Name{"SaveAs"}}});
            break;
        // A context without an accept_uri function refuses every address, so the button then gets
        // no action either.
        case ClickAction::Kind::OpenUrl:
            // An address the link check refuses (javascript:, file:) opens nothing.
            if (context.accept_uri && context.accept_uri(action.text))
                dict.set("A", cos::Dictionary{{"S", cos::Name{"URI"}},
                                              {"URI", cos::String{action.text}}});
            break;
    }
}

// The entries of the field's kind; answers whether it is a radio button.
bool kind_entries(WriteContext& context, const PlacedField& field, const std::string& appearance,
                  cos::Dictionary& dict, cos::Dictionary& mk, std::int64_t& flags) {
    bool radio = false;
    std::visit(
        [&](const auto& kind) {
            using T = std::decay_t<decltype(kind)>;
            // Each branch is compiled for its own type only. A new widget type needs a branch
            // here, otherwise its field is written without an FT.
            if constexpr (std::is_same_v<T, TextWidget>) {
                text_entries(dict, field, flags);
            } else if constexpr (std::is_same_v<T, PasswordWidget>) {
                text_entries(dict, field, flags);
                flags += kPassword;
            } else if constexpr (std::is_same_v<T, DateWidget>) {
                text_entries(dict, field, flags);
                date_actions(dict, kind.format);
            } else if constexpr (std::is_same_v<T, ChoiceWidget>) {
                write_choice(dict, field, kind, flags);
            } else if constexpr (std::is_same_v<T, SignatureWidget>) {
                signature_entries(context, field, dict, flags);
            } else if constexpr (std::is_same_v<T, ImageWidget>) {
                // An image field becomes a push button, told apart from real ones by FXXfaImage.
                dict.set("FT", cos::Name{"Btn"});
                dict.set("FXXfaImage", true);
                flags += kPushbutton;
            } else if constexpr (std::is_same_v<T, CheckBoxWidget>) {
                check_box_entries(context.document, field, kind, dict);
            } else if constexpr (std::is_same_v<T, RadioWidget>) {
                radio = true;
                radio_entries(context, field, kind, appearance, dict);
            } else if constexpr (std::is_same_v<T, PushButtonWidget>) {
                push_button_entries(context, field, kind, dict, mk, flags);
            }
        },
        field.widget);
    return radio;
}

}  // namespace

std::string on_state_name(std::string_view on_value) {
    const std::string_view trimmed = base::trim_white_space(on_value);
    std::string name;
    // Walks whole UTF-8 characters, so a multi-byte letter is either copied complete or replaced
    // by a single "_".
    for (std::size_t at = 0; at < trimmed.size();) {
        const base::Utf8Step step = base::next_utf8(trimmed, at);
        const char32_t c = step.code_point;
        // The c < 128 test must come before the cast: U+0128 cut down to one byte is 0x28, which
        // would pass for "(".
        const bool delimiter =
            c < 128 &&
            std::string_view("()<>[]{}/%#").find(static_cast<char>(c)) != std::string_view::npos;
        const bool replaced =
            base::is_white_space(c) || c < 32 || (c >= 0x7F && c <= 0x9F) || delimiter;
        if (replaced)
            name += '_';
        else
            name.append(trimmed.substr(at, step.length));
        at += step.length;
    }
    // "Off" is the name of the unchecked state, so an on state may not use it; a name may not be
    // empty either.
    if (name.empty() || name == "Off")
        return "Yes";
    return name;
}

std::string default_appearance(const FontStyle& font) {
    return fmt::format("/{} {} Tf {} rg",
                       standard_font(font.typeface, font.bold, font.italic).resource,
                       format_number(font.size),
                       format_triple(font.colour.red, font.colour.green, font.colour.blue));
}

cos::ObjectId write_widget(WriteContext& context, const PlacedField& field, double page_height,
                           std::uint32_t page_number) {
    cos::Document& document = context.document;
    const std::string appearance = default_appearance(field.font);
    cos::Dictionary mk;
    // The order matters: the base entries come first because a kind may replace or remove them,
    // and MK and Ff come after the kind because it adds to both.
    cos::Dictionary dict = widget_base(field, page_height, page_number, appearance, mk);
    std::int64_t flags = field.read_only ? kReadOnly : 0;
    const bool radio = kind_entries(context, field, appearance, dict, mk, flags);
    if (mk.size() > 0)
        dict.set("MK", std::move(mk));
    if (flags != 0)
        dict.set("Ff", flags);
    // A radio button has no name of its own; T stands on the parent.
    if (!radio)
        dict.set("T", text(field.name));
    const cos::ObjectId id = add_object(document, std::move(dict));
    if (radio) {
        // at() cannot fail here: radio_entries has created the group under this name during
        // kind_entries.
        context.radio_groups.at(std::get<RadioWidget>(field.widget).group).widgets.push_back(id);
    } else {
        context.fields.push_back(id);
        ++context.field_count;
    }
    return id;
}

}  // namespace folionix::xfa
