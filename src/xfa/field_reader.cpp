/*
 * Turns one template field element into a Field, taking each setting from a child element or an
 * attribute and falling back to a default when it is missing or not recognised. read_field drives
 * the work: it first finds the widget inside the ui element, since the widget's name decides the
 * field's kind and later steps depend on that kind. The helpers before it handle choice lists, the
 * validation message and scripts. Nothing here reports failure; a choice list that is cut short
 * only adds a line to the notes.
 */
#include "xfa/template_readers.hpp"

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "xfa/template_properties.hpp"
#include "xfa/template_values.hpp"
#include "xfa/value_content.hpp"

namespace folionix::xfa {
namespace {

// Choice-list notes stop here, so a template of many long lists does not bury the others.
constexpr std::size_t kMaxItemNotes = 100;

// The match is exact and case-sensitive, so "textedit" gives Other, just like any name outside the
// table.
UiKind ui_kind(std::string_view name) {
    static constexpr std::pair<std::string_view, UiKind> kinds[] = {
        {"textEdit", UiKind::TextEdit},         {"numericEdit", UiKind::NumericEdit},
        {"dateTimeEdit", UiKind::DateTimeEdit}, {"checkButton", UiKind::CheckButton},
        {"choiceList", UiKind::ChoiceList},     {"button", UiKind::Button},
        {"signature", UiKind::Signature},       {"imageEdit", UiKind::ImageEdit},
        {"barcode", UiKind::Barcode},           {"passwordEdit", UiKind::PasswordEdit},
    };
    for (const auto& [n, kind] : kinds)
        if (n == name) return kind;
    return UiKind::Other;
}

bool is_true(const std::string* value) {
    return value != nullptr && (*value == "true" || *value == "1");
}

// Either sign is enough: save="1" or presence="hidden". Any other save value, "true" included,
// does not count.
bool is_save_list(const Element& items) {
    const std::string* save = items.attr("save");
    const std::string* presence = items.attr("presence");
    return (save != nullptr && *save == "1") || (presence != nullptr && *presence == "hidden");
}

void read_item_lists(const Element& element, Field& field, Notes& notes) {
    const std::vector<Element> lists = element.children("items");
    if (lists.empty()) return;
    // The shown list is the first one not marked as a save list. If every list is marked, the
    // first is shown anyway, so two lists with save="1" give display 0 and save 1.
    std::optional<std::size_t> display;
    for (std::size_t i = 0; i < lists.size() && !display; ++i)
        if (!is_save_list(lists[i])) display = i;
    if (!display) display = 0;
    std::optional<std::size_t> save;
    // Skipping the display index matters when the fallback picked a marked list; without it the
    // same list would serve both roles.
    for (std::size_t i = 0; i < lists.size() && !save; ++i)
        if (i != *display && is_save_list(lists[i])) save = i;
    bool overflow = false;
    // Both calls share one flag, so a field gets a single note even when both of its lists are too
    // long.
    field.items = item_texts(lists[*display], overflow);
    if (save) field.save_items = item_texts(lists[*save], overflow);
    // The size tested is that of the whole notes vector, so notes from other readers count towards
    // the limit too.
    if (overflow && notes.size() < kMaxItemNotes) {
        const std::string* name = element.attr("name");
        const std::string list =
            name == nullptr ? std::string("a choice list") : fmt::format("the choice list {}", *name);
        notes.push_back(fmt::format("{} has more than {} items; the rest are left out", list, kMaxItems));
    }
    // Pads a short save list with the display texts, so that every display index has a save value:
    // items A, B, C with save values 1, 2 give 1, 2, C. An empty save list stays empty.
    if (!field.save_items.empty())
        for (std::size_t i = field.save_items.size(); i < field.items.size(); ++i)
            field.save_items.push_back(field.items[i]);
}

// Prefers the message text named "scriptTest" over the others, and otherwise takes the plain
// lookup's text. No validate or message element means no message.
std::optional<std::string> validate_message(const Element& element) {
    const auto validate = element.child("validate");
    const auto message = validate ? validate->child("message") : std::nullopt;
    if (!message) return std::nullopt;
    std::optional<Element> chosen;
    for (const Element& text : message->children("text")) {
        const std::string* name = text.attr("name");
        if (name != nullptr && *name == "scriptTest") {
            chosen = text;
            break;
        }
    }
    if (!chosen) chosen = message->child("text");
    return trimmed_text(chosen);
}

// Needs both the named child and a script inside it; if either is missing there is no script. The
// activity is passed on to read_script.
std::optional<Script> script_of(const Element& element, std::string_view child,
                                std::string_view activity) {
    const auto holder = element.child(child);
    const auto script = holder ? holder->child("script") : std::nullopt;
    if (!script) return std::nullopt;
    return read_script(*script, activity);
}

}  // namespace

std::vector<std::string> item_texts(const Element& items, bool& overflow) {
    std::vector<std::string> out;
    for (const Element& child : items.children()) {
        // The test comes before the push, so a list of exactly kMaxItems does not overflow. The
        // flag is only ever set here, never cleared; the caller must start it at false and may
        // reuse it over several lists.
        if (out.size() == kMaxItems) {
            overflow = true;
            break;
        }
        out.push_back(element_text(child));
    }
    return out;
}

Field read_field(const Element& element, Notes& notes) {
    Field field;
    const auto ui = element.child("ui");
    std::optional<Element> widget;
    if (ui)
        for (const Element& child : ui->children())
            if (child.name() != "extras" && child.name() != "picture") {
                // The first child other than extras and picture is the widget; later ones are
                // ignored.
                widget = child;
                break;
            }
    if (widget) field.ui = ui_kind(widget->name());

    const auto value = element.child("value");
    if (const auto text = value ? value->child("text") : std::nullopt)
        if (const std::string* max = text->attr("maxChars"))
            if (const auto n = parse_unsigned(base::trim_white_space(*max)); n && *n > 0)
                field.max_chars = n;
    field.events = read_events(element);
    // A numeric value type is enough on its own: a textEdit whose value holds a decimal is numeric
    // too.
    field.numeric = field.ui == UiKind::NumericEdit ||
                    (value && (value->child("float") || value->child("decimal") ||
                               value->child("integer")));
    read_item_lists(element, field, notes);
    if (field.ui == UiKind::ChoiceList) {
        const std::string* open = widget->attr("open");
        // A missing open attribute counts as "onEntry", which sets neither flag. "always" keeps
        // the list open, and "multiSelect" does that and also allows several choices.
        const std::string_view o = open == nullptr ? "onEntry" : std::string_view(*open);
        field.list_open = o == "multiSelect" || o == "always";
        field.multi_select = o == "multiSelect";
        field.text_entry = is_true(widget->attr("textEntry"));
    }
    field.validate_message = validate_message(element);
    field.common = read_common(element);
    if (widget) {
        field.ui_border = read_border(widget->child("border"));
        field.ui_margin = read_margin(widget->child("margin"));
        // A size must be above zero to count, while the caption reserve further down may be
        // exactly zero.
        if (const auto size = measurement_attr(*widget, "size"); size && *size > 0)
            field.ui_size = size;
        const std::string* shape = widget->attr("shape");
        field.round = shape != nullptr && *shape == "round";
        field.multi_line = is_true(widget->attr("multiLine"));
    }
    if (const auto caption = element.child("caption")) {
        Caption c;
        const std::string* placement = caption->attr("placement");
        const std::string_view p = placement == nullptr ? "" : std::string_view(*placement);
        c.placement = p == "right"    ? CaptionPlacement::Right
                      : p == "top"    ? CaptionPlacement::Top
                      : p == "bottom" ? CaptionPlacement::Bottom
                      : p == "inline" ? CaptionPlacement::Inline
                                      : CaptionPlacement::Left;
        if (const auto reserve = measurement_attr(*caption, "reserve"); reserve && *reserve >= 0)
            c.reserve = reserve;
        c.presence = parse_presence(caption->attr("presence"));
        c.value = read_value_content(caption->child("value"), notes);
        c.font = read_font(caption->child("font"));
        c.para = read_para(caption->child("para"));
        field.caption = std::move(c);
    }
    field.value = read_value_content(value, notes);
    field.tooltip = read_tooltip(element);
    const std::string* access = element.attr("access");
    const std::string_view a = access == nullptr ? "" : std::string_view(*access);
    field.access = a == "readOnly"         ? Access::ReadOnly
                   : a == "protected"      ? Access::Protected
                   : a == "nonInteractive" ? Access::NonInteractive
                                           : Access::Open;
    // Read from ui and not from the widget, so the picture is found even when ui has no widget
    // child.
    if (ui) field.picture = trimmed_text(ui->child("picture"));
    field.calculate = script_of(element, "calculate", "calculate");
    field.validate = script_of(element, "validate", "validate");
    return field;
}

}  // namespace folionix::xfa
