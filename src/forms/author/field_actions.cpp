#include "forms/author/field_actions.hpp"

#include <array>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/utf8.hpp"
#include "cos/text_string.hpp"
#include "forms/button_action.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {
namespace {

constexpr std::array<std::string_view, 6> kTriggerKeys{"U", "D", "E", "X", "Fo", "Bl"};

std::string_view trigger_key(ActionTrigger trigger) {
    return kTriggerKeys[static_cast<std::size_t>(trigger)];
}

std::string utf8_or_replaced(std::string_view bytes) {
    std::string text;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const base::Utf8Step step = base::next_utf8(bytes, pos);
        base::append_utf8(text, step.code_point);
        pos += step.length;
    }
    return text;
}

cos::Dictionary entries_of(const cos::Document& document, const cos::Object* value) {
    if (!value) {
        return {};
    }
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    return dict ? *dict : cos::Dictionary{};
}

cos::Dictionary object_entries(const cos::Document& document, cos::ObjectId id) {
    const cos::SharedObject loaded = document.get_object(id.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    return dict ? *dict : cos::Dictionary{};
}

std::string decoded_string(const cos::Object& resolved) {
    const cos::String* string = resolved.as_string();
    return string ? cos::decode_text_string(string->bytes) : std::string();
}

// A String is one name; an Array gives its strings (references loaded), other elements dropped.
std::vector<std::string> name_list(const cos::Document& document, const cos::Object* value) {
    std::vector<std::string> names;
    if (!value) {
        return names;
    }
    const cos::SharedObject resolved = document.resolve(*value);
    if (resolved->as_string()) {
        names.push_back(decoded_string(*resolved));
    } else if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& element : *array) {
            const cos::SharedObject item = document.resolve(element);
            if (item->as_string()) {
                names.push_back(decoded_string(*item));
            }
        }
    }
    return names;
}

std::optional<FieldAction> read_action(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject resolved = document.resolve(value);
    const cos::Dictionary* action = dictionary_of(*resolved);
    const cos::Object* s = action ? action->get("S") : nullptr;
    const auto type = s ? s->as_name() : std::nullopt;
    if (!type) {
        return std::nullopt;
    }
    if (*type == "URI") {
        const cos::Object* uri = action->get("URI");
        return FieldAction{UriFieldAction{uri ? decoded_string(*document.resolve(*uri)) : ""}};
    }
    if (*type == "Hide") {
        const cos::Object* h = action->get("H");
        const bool hide = h && h->as_bool() ? *h->as_bool() : true;
        return FieldAction{ShowHideFieldAction{name_list(document, action->get("T")), hide}};
    }
    if (*type == "GoTo") {
        // A destination that is no page of this document can't be edited as a page number; it
        // stays as it is through edits of the list.
        if (const auto page = go_to_page_index(document, *action)) {
            return FieldAction{GoToPageFieldAction{*page}};
        }
        return FieldAction{OtherFieldAction{"GoTo"}};
    }
    if (*type == "Named") {
        const cos::Object* n = action->get("N");
        const auto name = n ? n->as_name() : std::nullopt;
        return FieldAction{NamedFieldAction{name ? utf8_or_replaced(*name) : ""}};
    }
    if (*type == "ResetForm") {
        return FieldAction{ResetFormFieldAction{name_list(document, action->get("Fields"))}};
    }
    if (*type == "JavaScript") {
        return FieldAction{JavaScriptFieldAction{action_script(document, value).value_or("")}};
    }
    if (*type == "SubmitForm") {
        std::string url;
        if (const cos::Object* f = action->get("F")) {
            const cos::SharedObject target = document.resolve(*f);
            if (target->as_string()) {
                url = decoded_string(*target);
            } else if (const cos::Dictionary* spec = dictionary_of(*target)) {
                const cos::Object* inner = spec->get("F");
                if (inner) {
                    url = decoded_string(*document.resolve(*inner));
                }
            }
        }
        return FieldAction{SubmitFormFieldAction{std::move(url)}};
    }
    return FieldAction{OtherFieldAction{utf8_or_replaced(*type)}};
}

// The action object a trigger starts in the widget: A (else AA U) for mouse-up, AA otherwise.
const cos::Object* trigger_object(const cos::Dictionary& widget, const cos::Dictionary& aa,
                                  ActionTrigger trigger) {
    if (trigger == ActionTrigger::MouseUp) {
        if (const cos::Object* a = widget.get("A")) {
            return a;
        }
    }
    return aa.get(trigger_key(trigger));
}

std::vector<FieldActionEntry> widget_actions(const cos::Document& document,
                                             const cos::Dictionary& widget) {
    std::vector<FieldActionEntry> entries;
    const cos::Dictionary aa = entries_of(document, widget.get("AA"));
    for (std::size_t i = 0; i < kTriggerKeys.size(); ++i) {
        const auto trigger = static_cast<ActionTrigger>(i);
        const cos::Object* object = trigger_object(widget, aa, trigger);
        if (!object) {
            continue;
        }
        if (auto action = read_action(document, *object)) {
            entries.push_back(FieldActionEntry{trigger, std::move(*action)});
        }
    }
    return entries;
}

cos::Array text_strings(const std::vector<std::string>& texts) {
    cos::Array array;
    for (const std::string& text : texts) {
        array.push_back(cos::text_string(text));
    }
    return array;
}

cos::Dictionary action_dictionary(const FieldAction& entry,
                                  const std::vector<cos::ObjectId>& pages) {
    cos::Dictionary dict{{"Type", cos::Object::name("Action")}};
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, JavaScriptFieldAction>) {
                dict.set("S", cos::Object::name("JavaScript"));
                dict.set("JS", cos::text_string(a.script));
            } else if constexpr (std::is_same_v<A, UriFieldAction>) {
                dict.set("S", cos::Object::name("URI"));
                dict.set("URI", cos::Object::string(a.uri));
            } else if constexpr (std::is_same_v<A, ResetFormFieldAction>) {
                dict.set("S", cos::Object::name("ResetForm"));
                if (!a.fields.empty()) {
                    dict.set("Fields", text_strings(a.fields));
                }
            } else if constexpr (std::is_same_v<A, NamedFieldAction>) {
                dict.set("S", cos::Object::name("Named"));
                dict.set("N", cos::Object::name(a.name));
            } else if constexpr (std::is_same_v<A, GoToPageFieldAction>) {
                dict.set("S", cos::Object::name("GoTo"));
                dict.set("D", cos::Array{cos::Object(pages[a.page]), cos::Object::name("Fit")});
            } else if constexpr (std::is_same_v<A, ShowHideFieldAction>) {
                dict.set("S", cos::Object::name("Hide"));
                dict.set("T", text_strings(a.fields));
                dict.set("H", a.hide);
            } else if constexpr (std::is_same_v<A, SubmitFormFieldAction>) {
                dict.set("S", cos::Object::name("SubmitForm"));
                dict.set("F", cos::Dictionary{{"FS", cos::Object::name("URL")},
                                              {"F", cos::Object::string(a.url)}});
                dict.set("Flags", 4);
            }
        },
        entry.action);
    return dict;
}

const FieldActionEntry* first_entry(const std::vector<FieldActionEntry>& list,
                                    ActionTrigger trigger) {
    for (const FieldActionEntry& entry : list) {
        if (entry.trigger == trigger) {
            return &entry;
        }
    }
    return nullptr;
}

std::string joined(const std::vector<std::string>& names) {
    return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

std::string FieldAction::describe() const {
    return std::visit(
        [](const auto& a) -> std::string {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, JavaScriptFieldAction>) {
                return "Run a JavaScript";
            } else if constexpr (std::is_same_v<A, UriFieldAction>) {
                return fmt::format("Open a web link: {}", a.uri);
            } else if constexpr (std::is_same_v<A, ResetFormFieldAction>) {
                return a.fields.empty() ? std::string("Reset a form")
                                        : fmt::format("Reset a form: {}", joined(a.fields));
            } else if constexpr (std::is_same_v<A, NamedFieldAction>) {
                return fmt::format("Execute a menu item: {}", a.name);
            } else if constexpr (std::is_same_v<A, GoToPageFieldAction>) {
                return fmt::format("Go to a page view: page {}", a.page + 1);
            } else if constexpr (std::is_same_v<A, ShowHideFieldAction>) {
                return fmt::format("{} a field: {}", a.hide ? "Hide" : "Show", joined(a.fields));
            } else if constexpr (std::is_same_v<A, SubmitFormFieldAction>) {
                return fmt::format("Submit a form: {}", a.url);
            } else {
                return a.type;
            }
        },
        action);
}

cos::Object new_javascript_action(cos::Document& document, std::string_view script) {
    cos::Dictionary dict{{"S", cos::Object::name("JavaScript")}, {"JS", cos::text_string(script)}};
    return cos::Object(add_object(document, std::move(dict)));
}

Result<std::vector<FieldActionEntry>> field_actions(const cos::Document& document,
                                                    std::string_view full_name) {
    const FieldList list = fields(document);
    for (const Field& field : list.fields) {
        if (field.name != full_name) {
            continue;
        }
        if (field.widgets.empty()) {
            return std::vector<FieldActionEntry>{};
        }
        return widget_actions(document, object_entries(document, field.widgets.front().id));
    }
    return std::unexpected(FormError::no_such_field(std::string(full_name)));
}

Result<void> set_field_actions(cos::Document& document, std::string_view full_name,
                               const std::vector<FieldActionEntry>& actions) {
    const FieldList list = fields(document);
    const Field* field = nullptr;
    for (const Field& candidate : list.fields) {
        if (candidate.name == full_name) {
            field = &candidate;
            break;
        }
    }
    if (!field) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    const std::vector<cos::ObjectId> pages = page_refs(document);
    for (const Widget& widget : field->widgets) {
        const cos::Dictionary current = object_entries(document, widget.id);
        const std::vector<FieldActionEntry> present = widget_actions(document, current);
        cos::Dictionary aa = entries_of(document, current.get("AA"));
        std::optional<cos::Object> a;
        if (const cos::Object* kept = current.get("A")) {
            a = *kept;
        }
        for (std::size_t i = 0; i < kTriggerKeys.size(); ++i) {
            const auto trigger = static_cast<ActionTrigger>(i);
            const FieldActionEntry* wanted = first_entry(actions, trigger);
            if (!wanted) {
                if (trigger == ActionTrigger::MouseUp) {
                    a.reset();
                }
                aa.remove(trigger_key(trigger));
                continue;
            }
            const FieldActionEntry* before = first_entry(present, trigger);
            if (std::holds_alternative<OtherFieldAction>(wanted->action.action) ||
                (before && before->action == wanted->action)) {
                continue;
            }
            if (const auto* go = std::get_if<GoToPageFieldAction>(&wanted->action.action);
                go && go->page >= pages.size()) {
                return std::unexpected(
                    FormError::message(fmt::format("the document has no page {}", go->page + 1)));
            }
            const cos::ObjectId stored =
                add_object(document, action_dictionary(wanted->action, pages));
            if (trigger == ActionTrigger::MouseUp) {
                a = cos::Object(stored);
                aa.remove("U");
            } else {
                dict_set(aa, trigger_key(trigger), cos::Object(stored));
            }
        }
        cos::Object object = document.get_object(widget.id.number)->clone();
        cos::Dictionary* dict = object.as_dict()     ? object.as_dict()
                                : object.as_stream() ? &object.as_stream()->dict
                                                     : nullptr;
        if (!dict) {
            return std::unexpected(FormError(cos::Error::not_dictionary(widget.id)));
        }
        if (a) {
            dict_set(*dict, "A", std::move(*a));
        } else {
            dict->remove("A");
        }
        if (aa.empty()) {
            dict->remove("AA");
        } else {
            dict_set(*dict, "AA", std::move(aa));
        }
        set_object(document, widget.id, std::move(object));
    }
    return {};
}

}  // namespace folionix::forms
