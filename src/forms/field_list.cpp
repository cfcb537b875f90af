#include "forms/field_list.hpp"

#include <algorithm>

#include <limits>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "forms/af/recognise.hpp"
#include "forms/button_action.hpp"
#include "forms/readers.hpp"
#include "forms/value_preview.hpp"
#include "forms/widgets.hpp"

namespace folionix::forms {

namespace {

std::optional<std::string> text_of(const cos::Document& document, const cos::Object* value) {
    if (!value) {
        return std::nullopt;
    }
    cos::SharedObject holder;
    const cos::Object& resolved = resolved_in_place(document, *value, holder);
    if (const cos::String* s = resolved.as_string()) {
        return cos::decode_text_string(s->bytes);
    }
    if (const auto name = resolved.as_name()) {
        return encode_name(*name);
    }
    return std::nullopt;
}

std::optional<std::int64_t> integer_of(const cos::Document& document, const cos::Object* value) {
    return value ? document.resolve(*value)->as_whole_number() : std::nullopt;
}

std::vector<cos::ObjectId> kid_ids(const cos::Document& document, const cos::Dictionary& node) {
    std::vector<cos::ObjectId> ids;
    const cos::Object* kids = node.get("Kids");
    if (!kids) {
        return ids;
    }
    const cos::SharedObject resolved = document.resolve(*kids);
    if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& kid : *array) {
            if (const auto id = kid.as_reference()) {
                ids.push_back(*id);
            }
        }
    }
    return ids;
}

bool is_field_kid(const cos::Document& document, cos::ObjectId id) {
    const cos::SharedObject kid = document.get_object(id.number);
    const cos::Dictionary* dict = dictionary_of(*kid);
    return dict && !dict->empty() && dict->contains_key("T");
}

std::optional<FieldKind> kind_of(const std::optional<std::string>& type, std::uint32_t flags) {
    if (!type) {
        return std::nullopt;
    }
    if (*type == "Tx")
        return FieldKind::Text;
    if (*type == "Sig")
        return FieldKind::Signature;
    if (*type == "Ch")
        return (flags & kFlagCombo) ? FieldKind::Combo : FieldKind::List;
    if (*type == "Btn") {
        if (flags & kFlagPushButton)
            return FieldKind::PushButton;
        if (flags & kFlagRadio)
            return FieldKind::Radio;
        return FieldKind::CheckBox;
    }
    return std::nullopt;
}

void apply_own_entries(const cos::Document& document, const cos::SharedObject& object,
                       const cos::Dictionary& node, InheritedAttributes& attrs) {
    if (const auto partial = text_of(document, node.get("T"))) {
        attrs.name = attrs.name.empty() ? *partial : attrs.name + "." + *partial;
    }
    if (const auto type = node.get_name("FT")) {
        attrs.field_type = std::string(*type);
    }
    if (const auto flags = integer_of(document, node.get("Ff"));
        flags && *flags >= 0 && *flags <= std::numeric_limits<std::uint32_t>::max()) {
        attrs.flags = static_cast<std::uint32_t>(*flags);
    }
    if (const cos::Object* v = node.get("V")) {
        attrs.value = HeldEntry{object, v};
    }
    if (const cos::Object* dv = node.get("DV")) {
        attrs.default_value = HeldEntry{object, dv};
    }
    if (auto da = text_of(document, node.get("DA"))) {
        attrs.da = std::move(*da);
    }
    if (const auto q = integer_of(document, node.get("Q"))) {
        attrs.quadding = *q;
    }
    if (const auto max_len = integer_of(document, node.get("MaxLen"))) {
        if (*max_len >= 0) {
            attrs.max_len = static_cast<std::uint64_t>(*max_len);
        } else {
            attrs.max_len.reset();
        }
    }
}

bool is_blank(std::string_view text) {
    return base::trim_white_space(text).empty();
}

// Reads F, K, V and C into the record: recognised scripts as records, others kept as text.
void read_scripts(const cos::Document& document, const cos::Dictionary& triggers, Field& field) {
    const auto script_of = [&](std::string_view key) -> std::optional<std::string> {
        const cos::Object* action = triggers.get(key);
        return action ? action_script(document, *action) : std::nullopt;
    };
    if (const auto f = script_of("F")) {
        if (auto format = parse_format_script(*f)) {
            field.format = std::move(*format);
        } else if (!is_blank(*f)) {
            field.custom_scripts.emplace_back("format");
            field.format_script = *f;
        }
    }
    if (std::holds_alternative<NoFormat>(field.format)) {
        if (const auto k = script_of("K")) {
            auto format = parse_format_script(*k);
            if (format && std::holds_alternative<MaskFormat>(*format)) {
                field.format = std::move(*format);
            } else if (!format && !is_blank(*k)) {
                field.custom_scripts.emplace_back("keystroke");
                field.keystroke_script = *k;
            }
        }
    }
    if (const auto v = script_of("V")) {
        if (auto range = parse_range_script(*v)) {
            field.validate = range;
        } else if (!is_blank(*v)) {
            field.custom_scripts.emplace_back("validate");
            field.validate_script = *v;
        }
    }
    if (const auto c = script_of("C")) {
        if (auto calculation = parse_calculate_script(*c)) {
            field.calculation = std::move(*calculation);
        } else if (!is_blank(*c)) {
            field.custom_scripts.emplace_back("calculate");
            field.calculate_script = *c;
        }
    }
}

std::optional<cos::Dictionary> triggers_of(const cos::Document& document,
                                           const cos::Dictionary& node,
                                           const std::vector<cos::ObjectId>& widget_ids) {
    if (const cos::Object* aa = node.get("AA")) {
        if (auto dict = document.resolve_dict(*aa)) {
            return dict;
        }
    }
    if (widget_ids.size() != 1) {
        return std::nullopt;
    }
    const cos::SharedObject widget = document.get_object(widget_ids.front().number);
    const cos::Dictionary* widget_dict = dictionary_of(*widget);
    const cos::Object* aa = widget_dict ? widget_dict->get("AA") : nullptr;
    return aa ? document.resolve_dict(*aa) : std::nullopt;
}

// Each page's /Annots as (position, reference) pairs, references only. Read once: both the page
// index and the search for widgets outside the field list need them, and reading every page
// object of a large document twice showed in each new state's field list.
using PageAnnotationIds = std::vector<std::vector<std::pair<std::uint64_t, cos::ObjectId>>>;

PageAnnotationIds page_annotation_ids(const cos::Document& document,
                                      const std::vector<cos::ObjectId>& pages) {
    PageAnnotationIds out(pages.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const cos::SharedObject object = document.get_object(pages[page].number);
        const cos::Dictionary* dict = dictionary_of(*object);
        const cos::Object* annots = dict ? dict->get("Annots") : nullptr;
        if (!annots) {
            continue;
        }
        const cos::SharedObject list = document.resolve(*annots);
        if (const cos::Array* array = list->as_array()) {
            for (std::size_t position = 0; position < array->size(); ++position) {
                if (const auto id = (*array)[position].as_reference()) {
                    out[page].emplace_back(position, *id);
                }
            }
        }
    }
    return out;
}

PageIndex build_page_index(const PageAnnotationIds& annotations) {
    PageIndex index;
    for (std::size_t page = 0; page < annotations.size(); ++page) {
        for (const auto& [position, id] : annotations[page]) {
            index.try_emplace(id, page, position);
        }
    }
    return index;
}

// A widget annotation that belongs to some field: Subtype Widget and one of FT, T and Parent.
bool is_field_widget(const cos::Dictionary& dict) {
    return !dict.empty() && dict.get_name("Subtype") == "Widget" &&
           (dict.contains_key("FT") || dict.contains_key("T") || dict.contains_key("Parent"));
}

}  // namespace

const cos::Object& resolved_in_place(const cos::Document& document, const cos::Object& value,
                                     cos::SharedObject& holder) {
    const std::optional<cos::ObjectId> id = value.as_reference();
    if (!id) return value;
    holder = document.get_object(id->number);
    return *holder;
}

std::vector<std::string> value_texts(const cos::Document& document, const cos::Object* value) {
    std::vector<std::string> texts;
    if (!value) {
        return texts;
    }
    cos::SharedObject holder;
    const cos::Object* resolved = &resolved_in_place(document, *value, holder);
    if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& element : *array) {
            const cos::SharedObject item = document.resolve(element);
            if (item->as_string() || item->as_name()) {
                texts.push_back(*text_of(document, item.get()));
            }
        }
        return texts;
    }
    if (resolved->as_string() || resolved->as_name()) {
        std::string text = *text_of(document, resolved);
        if (!text.empty() && text != "Off") {
            texts.push_back(std::move(text));
        }
        return texts;
    }
    if (const cos::Stream* stream = resolved->as_stream()) {
        if (auto data = stream->decode(cos::kFullDecodeLimit)) {
            texts.push_back(cos::decode_text_string(
                std::string_view(reinterpret_cast<const char*>(data->data()), data->size())));
        }
    }
    return texts;
}

std::vector<ChoiceOption> field_options(const cos::Document& document,
                                        const std::vector<cos::Object>& elements) {
    std::vector<ChoiceOption> options;
    for (const cos::Object& element : elements) {
        const cos::SharedObject resolved = document.resolve(element);
        if (const cos::Array* pair = resolved->as_array()) {
            if (pair->size() < 2) {
                continue;
            }
            auto export_value = text_of(document, &(*pair)[0]);
            auto display = text_of(document, &(*pair)[1]);
            if (export_value && display) {
                options.push_back(ChoiceOption{std::move(*export_value), std::move(*display)});
            }
        } else if (auto text = text_of(document, resolved.get())) {
            options.push_back(ChoiceOption{*text, *text});
        }
    }
    return options;
}

std::optional<cos::ObjectId> field_root(const cos::Document& document, cos::ObjectId widget,
                                        const cos::ObjectIdSet& visited, bool* too_deep) {
    cos::ObjectIdSet climbed{widget};
    cos::ObjectId current = widget;
    for (;;) {
        const cos::SharedObject object = document.get_object(current.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        const cos::Object* parent_entry = dict ? dict->get("Parent") : nullptr;
        const auto parent = parent_entry ? parent_entry->as_reference() : std::nullopt;
        if (!parent) {
            break;
        }
        if (!climbed.insert(*parent).second || visited.contains(*parent)) {
            return std::nullopt;
        }
        if (climbed.size() > kMaxParentClimb) {
            if (too_deep) *too_deep = true;
            return std::nullopt;
        }
        current = *parent;
    }
    return visited.contains(current) ? std::nullopt : std::optional(current);
}

void walk_field_tree(const cos::Document& document, cos::ObjectId node,
                     const InheritedAttributes& inherited, const PageIndex& page_index,
                     cos::ObjectIdSet& visited, FieldList& out, std::size_t depth) {
    if (depth > kMaxFieldDepth) {
        if (!visited.contains(node)) out.too_deep = true;
        return;
    }
    if (!visited.insert(node).second) {
        return;
    }
    const cos::SharedObject object = document.get_object(node.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict) {
        return;
    }
    InheritedAttributes attrs = inherited;
    apply_own_entries(document, object, *dict, attrs);

    const std::vector<cos::ObjectId> kids = kid_ids(document, *dict);
    std::vector<cos::ObjectId> field_kids;
    for (const cos::ObjectId kid : kids) {
        if (is_field_kid(document, kid)) {
            field_kids.push_back(kid);
        }
    }
    if (!field_kids.empty()) {
        for (const cos::ObjectId kid : field_kids) {
            walk_field_tree(document, kid, attrs, page_index, visited, out, depth + 1);
        }
        return;
    }

    const std::vector<cos::ObjectId> widget_ids =
        dict->contains_key("Rect") ? std::vector<cos::ObjectId>{node} : kids;
    const std::uint32_t flags = attrs.flags.value_or(0);
    const auto kind = kind_of(attrs.field_type, flags);
    if (!kind) {
        return;
    }

    Field field;
    if (const auto triggers = triggers_of(document, *dict, widget_ids)) {
        read_scripts(document, *triggers, field);
    }
    if (*kind == FieldKind::PushButton) {
        field.button_action = read_button_action(document, *dict, widget_ids);
    }
    field.widgets =
        read_widgets(document, widget_ids, page_index, *kind,
                     attrs.da ? std::optional<std::string_view>(*attrs.da) : std::nullopt, dict);
    if (const cos::Object* opt = dict->get("Opt")) {
        if (const auto elements = array_elements(*document.resolve(*opt))) {
            field.options = field_options(document, *elements);
        }
    }
    field.name = attrs.name;
    field.value = *kind == FieldKind::Text
                      ? value_preview_texts(document, attrs.value.entry, out.value_bound,
                                            field.value_cut)
                      : value_texts(document, attrs.value.entry);
    field.default_value = value_texts(document, attrs.default_value.entry);
    field.da = attrs.da.value_or(std::string(kFieldFallbackDa));
    field.max_len = attrs.max_len;
    field.quadding = attrs.quadding.value_or(0);
    field.tooltip = text_of(document, dict->get("TU"));
    field.flags = flags;
    field.id = node;
    field.kind = *kind;
    out.fields.push_back(std::move(field));
}

FieldList fields(const cos::Document& document, std::size_t value_bound) {
    FieldList list;
    list.value_bound = value_bound;
    const std::optional<cos::Dictionary> form = acro_form(document);
    const std::vector<cos::ObjectId> pages = page_refs(document);
    const PageAnnotationIds annotations = page_annotation_ids(document, pages);
    const PageIndex page_index = build_page_index(annotations);

    InheritedAttributes root;
    if (form) {
        root.da = text_of(document, form->get("DA"));
        root.quadding = integer_of(document, form->get("Q"));
    }

    cos::ObjectIdSet visited;
    if (form) {
        if (const cos::Object* fields_entry = form->get("Fields")) {
            const cos::SharedObject resolved = document.resolve(*fields_entry);
            if (const cos::Array* array = resolved->as_array()) {
                for (const cos::Object& element : *array) {
                    if (const auto id = element.as_reference()) {
                        walk_field_tree(document, *id, root, page_index, visited, list, 0);
                    }
                }
            }
        }
    }
    const std::size_t from_fields_array = list.fields.size();

    for (const auto& page_annotations : annotations) {
        for (const auto& [position, id] : page_annotations) {
            if (visited.contains(id)) {
                continue;
            }
            const cos::SharedObject annot = document.get_object(id.number);
            const cos::Dictionary* annot_dict = dictionary_of(*annot);
            if (!annot_dict || !is_field_widget(*annot_dict)) {
                continue;
            }
            if (const auto top = field_root(document, id, visited, &list.too_deep)) {
                walk_field_tree(document, *top, root, page_index, visited, list, 0);
            }
        }
    }
    list.missing_from_fields_array = list.fields.size() - from_fields_array;
    assign_tab_order(document, pages, page_index, list.fields);
    return list;
}

std::vector<std::string> field_value_texts(const cos::Document& document, cos::ObjectId field) {
    cos::ObjectId node = field;
    for (std::size_t climb = 0; climb <= kMaxParentClimb; ++climb) {
        const cos::SharedObject object = document.get_object(node.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict) return {};
        if (const cos::Object* v = dict->get("V")) return value_texts(document, v);
        const cos::Object* parent = dict->get("Parent");
        const std::optional<cos::ObjectId> up = parent ? parent->as_reference() : std::nullopt;
        if (!up) return {};
        node = *up;
    }
    return {};
}

bool name_in_field_list(std::string_view name, std::span<const std::string> list) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        return name == entry ||
               (name.size() > entry.size() && name.starts_with(entry) && name[entry.size()] == '.');
    });
}

}  // namespace folionix::forms
