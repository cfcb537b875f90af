/*
 * Creates form fields on a page and links them into the three places a PDF needs: the AcroForm's
 * Fields, the page's Annots and, for radio buttons, the group's Kids. create_field checks page,
 * size and name first, then stores the widget, links it and has its appearance built. Most kinds
 * are one object that is both field and widget; a radio button is a kid of a group field, which is
 * created when there is none to join. The small helpers work on a copy of an object and store it
 * again under its number, so an edit takes effect only at set_object.
 */
#include "forms/author/create_field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "forms/appearance/widget_appearance.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/quoted.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// Least width and height of a field in page units; exactly 4 is accepted.
constexpr double kMinFieldSide = 4;
// Each Ff value is a single distinct bit, so flags can be combined by adding them.
constexpr std::int64_t kFlagMultiline = 4096;
constexpr std::int64_t kFlagEdit = 262144;
constexpr std::int64_t kFlagMultiSelectList = 2097152;
constexpr std::int64_t kFlagNoToggle = 16384;

// Makes a changeable copy of an object's dictionary, or NotDictionary.
Result<cos::Object> loaded_dictionary(const cos::Document& document, cos::ObjectId id) {
    // The loaded object is shared, so callers edit this clone and must pass it to set_object for
    // the change to last.
    cos::Object object = document.get_object(id.number)->clone();
    if (!object.as_dict() && !object.as_stream()) {
        return std::unexpected(FormError(cos::Error::not_dictionary(id)));
    }
    return object;
}

// Needs an object that is a dictionary or a stream, as loaded_dictionary guarantees; anything else
// would dereference null. The reference lives only as long as the object.
cos::Dictionary& dictionary_in(cos::Object& object) {
    return object.as_dict() ? *object.as_dict() : object.as_stream()->dict;
}

// Writes one entry of a stored object and leaves its other entries alone. An object without a
// dictionary gives an error and is not stored again.
Result<void> set_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                       cos::Object value) {
    auto object = loaded_dictionary(document, id);
    if (!object) {
        return std::unexpected(object.error());
    }
    dict_set(dictionary_in(*object), key, std::move(value));
    set_object(document, id, std::move(*object));
    return {};
}

// The elements of an array entry, following a reference; none when it is no array.
cos::Array array_entry(const cos::Document& document, const cos::Dictionary& dict,
                       std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (!entry) {
        return {};
    }
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Array* array = resolved->as_array();
    // Returned by value because the resolved object is held only within this function, and callers
    // append to the result.
    return array ? *array : cos::Array{};
}

// Per coordinate the smaller and larger corner; a NaN gives way to the other value.
std::array<double, 4> normalised(const std::array<double, 4>& r) {
    // Corners {100, 50, 20, 80} become {20, 50, 100, 80}. With one NaN in a pair, low and high
    // both give the other value, so that side is 0 long and create_field rejects it; two NaNs stay
    // NaN and fail its finite check.
    const auto low = [](double a, double b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
    };
    const auto high = [](double a, double b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
    };
    return {low(r[0], r[2]), low(r[1], r[3]), high(r[0], r[2]), high(r[1], r[3])};
}

// Indexed by the variant's alternative, so the labels must stay in the order of NewFieldKind's
// alternatives and grow with them. The label is also the stem of generated names, such as "Check
// Box1".
std::string_view name_label(const NewFieldKind& kind) {
    static constexpr std::array<std::string_view, 9> kLabels{"Text",   "Date",     "Check Box",
                                                             "Group",  "Dropdown", "List Box",
                                                             "Button", "Image",    "Signature"};
    return kLabels[kind.index()];
}

// Each option is a single string rather than a pair, so the exported value and the shown text are
// the same.
cos::Object text_options(const std::vector<std::string>& options) {
    cos::Array texts;
    for (const std::string& option : options) {
        texts.emplace_back(cos::text_string(option));
    }
    return texts;
}

// The entries shared by all kinds: F 4 makes the widget print, and MK and BS give a grey one-unit
// solid border on white. add_kind_entries relies on MK being here.
cos::Dictionary new_widget_dictionary(cos::ObjectId page, const std::array<double, 4>& rect) {
    return cos::Dictionary{
        {"Type", cos::Object::name("Annot")},
        {"Subtype", cos::Object::name("Widget")},
        {"Rect", cos::Array{rect[0], rect[1], rect[2], rect[3]}},
        {"P", page},
        {"F", std::int64_t{4}},
        {"MK",
         cos::Dictionary{{"BC", rgb_array({0.55, 0.55, 0.55})}, {"BG", rgb_array({1, 1, 1})}}},
        {"BS", cos::Dictionary{{"W", std::int64_t{1}}, {"S", cos::Object::name("S")}}}};
}

// The kind's own entries after BS; none fails (radio export values).
Result<void> add_kind_entries(cos::Dictionary& dict, const NewFieldKind& kind) {
    const auto name = [](std::string_view n) { return cos::Object::name(n); };
    const auto literal = [](std::string_view s) { return cos::Object::string(s); };
    // Size 0 in DA lets the text size itself to the field; the two choice kinds below use a fixed
    // 12 instead.
    if (const auto* text = std::get_if<NewTextField>(&kind)) {
        dict.set("FT", name("Tx"));
        dict.set("DA", literal("/Helv 0 Tf 0 g"));
        if (text->multiline) {
            dict.set("Ff", kFlagMultiline);
        }
    } else if (std::holds_alternative<NewDateField>(kind)) {
        dict.set("FT", name("Tx"));
        dict.set("DA", literal("/Helv 0 Tf 0 g"));
        // A date field is an ordinary text field to the file; only these format and keystroke
        // scripts make it a date.
        dict.set("AA",
                 cos::Dictionary{{"F", javascript_action("AFDate_FormatEx(\"mm/dd/yyyy\");")},
                                 {"K", javascript_action("AFDate_KeystrokeEx(\"mm/dd/yyyy\");")}});
    } else if (std::holds_alternative<NewCheckBox>(kind)) {
        dict.set("FT", name("Btn"));
        dict.set("V", name("Off"));
        dict.set("AS", name("Off"));
        dict.set("DA", literal("/ZaDb 0 Tf 0 g"));
    } else if (const auto* radio = std::get_if<NewRadioButton>(&kind)) {
        // No FT, Ff, V or DA here: a radio widget inherits them from its group. It starts in the
        // Off state, matching a new group's V.
        dict.set("AS", name("Off"));
        // The export value names the button's on state, so "Off" would make on and off the same
        // state, and a blank one would leave the on state without a usable name.
        if (base::trim_white_space(radio->export_value).empty() || radio->export_value == "Off") {
            return std::unexpected(
                FormError::message("a radio button needs an export value other than Off"));
        }
    } else if (const auto* combo = std::get_if<NewComboBox>(&kind)) {
        dict.set("FT", name("Ch"));
        dict.set("DA", literal("/Helv 12 Tf 0 g"));
        dict.set("Ff", std::int64_t{kFlagCombo} + (combo->editable ? kFlagEdit : 0));
        dict.set("Opt", text_options(combo->options));
    } else if (const auto* list = std::get_if<NewListBox>(&kind)) {
        dict.set("FT", name("Ch"));
        dict.set("DA", literal("/Helv 12 Tf 0 g"));
        dict.set("Ff", list->multi_select ? kFlagMultiSelectList : std::int64_t{0});
        dict.set("Opt", text_options(list->options));
    } else if (const auto* button = std::get_if<NewPushButton>(&kind)) {
        dict.set("FT", name("Btn"));
        dict.set("Ff", std::int64_t{kFlagPushButton});
        dict.set("DA", literal("/Helv 0 Tf 0 g"));
        // Safe to dereference only because new_widget_dictionary has set a direct MK. The copy
        // keeps the border colour BC and replaces the background.
        cos::Dictionary mk = *dict.get("MK")->as_dict();
        mk.set("BG", rgb_array({0.86, 0.86, 0.86}));
        mk.set("CA", cos::text_string(button->caption));
        dict.set("MK", std::move(mk));
    } else if (std::holds_alternative<NewImageButton>(kind)) {
        dict.set("FT", name("Btn"));
        dict.set("Ff", std::int64_t{kFlagPushButton});
        dict.set("DA", literal("/Helv 0 Tf 0 g"));
        cos::Dictionary mk = *dict.get("MK")->as_dict();
        // Without BC and BG neither border nor background is painted around the image. TP 1 shows
        // the icon without a caption.
        mk.remove("BC");
        mk.remove("BG");
        mk.set("TP", std::int64_t{1});
        dict.set("MK", std::move(mk));
        // A click asks the viewer to let the user choose a picture for this button.
        dict.set("A", javascript_action("event.target.buttonImportIcon();"));
    } else {
        // The one alternative left is the signature field, which has no V until it is signed.
        dict.set("FT", name("Sig"));
    }
    return {};
}

}  // namespace

cos::Object javascript_action(std::string_view script) {
    return cos::Dictionary{{"S", cos::Object::name("JavaScript")},
                           {"JS", cos::Object::string(script)}};
}

cos::Object rgb_array(const std::array<double, 3>& colour) {
    return cos::Array{colour[0], colour[1], colour[2]};
}

// Gives label and number joined, or nothing when that name is in use. "Text1" is taken by a field
// "Text1" and also by "Text1.a", whose parent already bears the name, but not by "Text10".
std::optional<std::string> unique_field_name(const std::vector<Field>& fields,
                                             std::string_view label, std::uint64_t n) {
    std::string candidate = fmt::format("{}{}", label, n);
    const bool taken = std::any_of(fields.begin(), fields.end(), [&](const Field& field) {
        return field.name == candidate ||
               (field.name.size() > candidate.size() && field.name.starts_with(candidate) &&
                field.name[candidate.size()] == '.');
    });
    return taken ? std::nullopt : std::optional<std::string>(std::move(candidate));
}

// Adds the widget to the end of the page's Annots, creating the array when the page has none.
Result<void> append_page_annot(cos::Document& document, cos::ObjectId page, std::uint32_t widget) {
    const cos::ObjectId reference{widget, 0};
    cos::Array annots;
    {
        const cos::SharedObject loaded = document.get_object(page.number);
        const cos::Dictionary* dict = dictionary_of(*loaded);
        const cos::Object* entry = dict ? dict->get("Annots") : nullptr;
        if (entry) {
            // An Annots array stored as its own object is extended there and the page is left
            // untouched. When the reference leads to something other than an array, the page gets
            // a new direct array below.
            if (const std::optional<cos::ObjectId> array_id = entry->as_reference()) {
                const cos::SharedObject target = document.get_object(array_id->number);
                if (const cos::Array* indirect = target->as_array()) {
                    cos::Array extended = *indirect;
                    extended.emplace_back(reference);
                    set_object(document, *array_id, std::move(extended));
                    return {};
                }
            } else if (const cos::Array* direct = entry->as_array()) {
                annots = *direct;
            }
        }
    }
    annots.emplace_back(reference);
    return set_entry(document, page, "Annots", std::move(annots));
}

// A Fields array held by reference is read through it and written back as a direct array in the
// form. A form object without a dictionary is replaced by a new one holding just Fields.
void append_form_field(cos::Document& document, cos::ObjectId acro_form, std::uint32_t field) {
    cos::Object loaded = document.get_object(acro_form.number)->clone();
    cos::Dictionary form;
    if (const cos::Dictionary* dict = dictionary_of(loaded)) {
        form = *dict;
    }
    cos::Array fields_array = array_entry(document, form, "Fields");
    fields_array.emplace_back(cos::ObjectId{field, 0});
    dict_set(form, "Fields", std::move(fields_array));
    // A form stored as a stream keeps its stream data; only its dictionary is exchanged.
    if (cos::Stream* stream = loaded.as_stream()) {
        stream->dict = std::move(form);
        set_object(document, acro_form, std::move(loaded));
    } else {
        set_object(document, acro_form, std::move(form));
    }
}

// Sets only the parent's side of the link; set_parent sets the kid's side, and both are needed for
// the field tree to be consistent.
Result<void> append_kid(cos::Document& document, cos::ObjectId parent, std::uint32_t kid) {
    auto object = loaded_dictionary(document, parent);
    if (!object) {
        return std::unexpected(object.error());
    }
    cos::Dictionary& dict = dictionary_in(*object);
    cos::Array kids = array_entry(document, dict, "Kids");
    kids.emplace_back(cos::ObjectId{kid, 0});
    dict_set(dict, "Kids", std::move(kids));
    set_object(document, parent, std::move(*object));
    return {};
}

Result<void> set_field_name(cos::Document& document, std::uint32_t number, std::string_view name) {
    return set_entry(document, cos::ObjectId{number, 0}, "T", cos::text_string(name));
}

Result<void> set_parent(cos::Document& document, std::uint32_t kid, cos::ObjectId parent) {
    return set_entry(document, cos::ObjectId{kid, 0}, "Parent", parent);
}

// Replaces the widget's whole AP, so states from an earlier appearance do not survive.
Result<void> set_widget_appearance(cos::Document& document, std::uint32_t number,
                                   cos::Dictionary appearance) {
    return set_entry(document, cos::ObjectId{number, 0}, "AP", std::move(appearance));
}

// Returns the full name of the field that holds the new widget. The page, size and name checks all
// come before ensure_acroform, so a request they refuse adds no object.
Result<std::string> create_field(cos::Document& document, std::uint64_t page_index,
                                 std::array<double, 4> corners, const NewFieldKind& kind,
                                 const std::optional<std::string>& given_name) {
    const std::vector<cos::ObjectId> pages = page_refs(document);
    if (page_index >= pages.size()) {
        // Pages are reported from 1. For the largest index, adding 1 would wrap to 0, so that
        // number is written out as text.
        return std::unexpected(FormError::message(fmt::format(
            "page {} does not exist", page_index == std::numeric_limits<std::uint64_t>::max()
                                          ? std::string("18446744073709551616")
                                          : fmt::format("{}", page_index + 1))));
    }
    const cos::ObjectId page = pages[page_index];
    const std::array<double, 4> rect = normalised(corners);
    const bool finite =
        std::all_of(rect.begin(), rect.end(), [](double v) { return std::isfinite(v); });
    // The finite check must be there as well: comparisons with NaN are false, and an infinite side
    // would pass the size test.
    if (!finite || rect[2] - rect[0] < kMinFieldSide || rect[3] - rect[1] < kMinFieldSide) {
        return std::unexpected(FormError::message("the field is too small"));
    }
    const std::vector<Field> listed = fields(document).fields;
    const auto* radio = std::get_if<NewRadioButton>(&kind);

    std::string chosen;
    bool named = false;
    // A given name takes precedence over the radio group's. One that is blank after trimming
    // counts as not given, and a name is generated.
    if (given_name) {
        chosen = std::string(base::trim_white_space(*given_name));
        named = !chosen.empty();
    } else if (radio && radio->group) {
        chosen = std::string(base::trim_white_space(*radio->group));
        named = !chosen.empty();
    }
    // A period separates the levels of a full field name, so "a.b" as one name would read as a
    // field b under a.
    if (named && chosen.find('.') != std::string::npos) {
        return std::unexpected(FormError::message("field names can't contain a period"));
    }
    if (!named) {
        chosen = std::string(name_label(kind));
        // Takes the lowest free number: with Text1 and Text2 present the field becomes Text3. The
        // loop ends if n wraps to 0.
        for (std::uint64_t n = 1; n != 0; ++n) {
            if (std::optional<std::string> free = unique_field_name(listed, name_label(kind), n)) {
                chosen = std::move(*free);
                break;
            }
        }
    }

    // Points into listed, which must therefore stay alive and unmodified until the last use of
    // group.
    const Field* group = nullptr;
    if (radio && radio->group) {
        const auto found = std::find_if(listed.begin(), listed.end(), [&](const Field& f) {
            return f.kind == FieldKind::Radio && f.name == *radio->group;
        });
        group = found == listed.end() ? nullptr : &*found;
    }
    // Joining an existing radio group is the one case where the name may already be in use, since
    // the button becomes another widget of that field.
    if (!group && std::any_of(listed.begin(), listed.end(),
                              [&](const Field& f) { return f.name == chosen; })) {
        return std::unexpected(
            FormError::message(fmt::format("a field named {} already exists", quoted(chosen))));
    }

    auto form_id = ensure_acroform(document);
    if (!form_id) {
        return std::unexpected(form_id.error());
    }
    cos::Dictionary widget = new_widget_dictionary(page, rect);
    if (auto added = add_kind_entries(widget, kind); !added) {
        return std::unexpected(added.error());
    }
    // Stored before it is linked, because the links below need its object number.
    const cos::ObjectId widget_id = add_object(document, std::move(widget));
    std::string result_name = chosen;

    // Here widget and field are the same object, so the name goes on the widget and the widget
    // itself goes into Fields.
    if (!radio) {
        if (auto set = set_field_name(document, widget_id.number, chosen); !set) {
            return std::unexpected(set.error());
        }
        append_form_field(document, *form_id, widget_id.number);
    } else {
        cos::ObjectId group_id;
        if (group) {
            group_id = group->id;
            result_name = group->name;
        } else {
            // Holds what its buttons inherit. Kids starts empty and is filled by append_kid, the
            // same way as for an existing group.
            group_id = add_object(document,
                                  cos::Dictionary{{"FT", cos::Object::name("Btn")},
                                                  {"Ff", std::int64_t{kFlagRadio} + kFlagNoToggle},
                                                  {"T", cos::text_string(chosen)},
                                                  {"V", cos::Object::name("Off")},
                                                  {"DA", cos::Object::string("/ZaDb 0 Tf 0 g")},
                                                  {"Kids", cos::Array{}}});
            // Only a new group is listed in Fields; an existing one is already part of the form,
            // and its buttons are reached through Kids.
            append_form_field(document, *form_id, group_id.number);
        }
        if (auto set = set_parent(document, widget_id.number, group_id); !set) {
            return std::unexpected(set.error());
        }
        if (auto appended = append_kid(document, group_id, widget_id.number); !appended) {
            return std::unexpected(appended.error());
        }
        // The field list was read before this widget existed, so the record is filled in by hand
        // from the values just stored.
        Widget record;
        record.page = page_index;
        record.id = widget_id;
        record.rect = rect;
        record.on_state = radio->export_value;
        record.appearance_state = "Off";
        // Drawn here with the export value as the on state, so that the widget's AP names that
        // state before the appearance of the whole group is built.
        cos::Dictionary ap =
            build_check_appearance(document, record, FieldKind::Radio, radio->export_value);
        if (auto set = set_widget_appearance(document, widget_id.number, std::move(ap)); !set) {
            return std::unexpected(set.error());
        }
    }
    if (auto appended = append_page_annot(document, page, widget_id.number); !appended) {
        return std::unexpected(appended.error());
    }
    // Comes last because it is given the field's name rather than its object, so the field must
    // already be linked into the form.
    if (auto built = build_widget_appearance(document, result_name, std::nullopt); !built) {
        return std::unexpected(built.error());
    }
    // For a button that joined a group this is the group's name, even when another name was given.
    return result_name;
}

}  // namespace folionix::forms
