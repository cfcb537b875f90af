#include "forms/button_action.hpp"

#include <unordered_set>

#include "annot/links/layer_states.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "forms/af/script_calls.hpp"
#include "forms/af/text_classes.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// The S names this reader knows are 3 to 11 bytes long ("URI" to "SetOCGState").
constexpr std::size_t kMinActionType = 3;
constexpr std::size_t kMaxActionType = 11;

std::optional<std::string> direct_text(const cos::Object& object) {
    if (const cos::String* s = object.as_string()) {
        return cos::decode_text_string(s->bytes);
    }
    if (const auto name = object.as_name()) {
        return encode_name(*name);
    }
    return std::nullopt;
}

std::string bytes_as_text(std::string_view bytes) {
    std::string out;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const base::Utf8Step step = base::next_utf8(bytes, pos);
        base::append_utf8(out, step.code_point);
        pos += step.length;
    }
    return out;
}

std::vector<std::string> reset_names(const cos::Document& document, const cos::Array& fields) {
    std::vector<std::string> names;
    for (const cos::Object& element : fields) {
        if (auto text = direct_text(element)) {
            names.push_back(std::move(*text));
            continue;
        }
        const auto id = element.as_reference();
        if (!id) {
            continue;
        }
        const cos::SharedObject field = document.get_object(id->number);
        const cos::Dictionary* dict = dictionary_of(*field);
        const cos::Object* t = dict ? dict->get("T") : nullptr;
        if (t) {
            if (auto text = direct_text(*document.resolve(*t))) {
                names.push_back(std::move(*text));
            }
        }
    }
    return names;
}

std::optional<ButtonAction> go_to_page(const cos::Document& document,
                                       const cos::Dictionary& action) {
    const auto page = go_to_page_index(document, action);
    return page ? std::optional<ButtonAction>(GoToPageAction{*page}) : std::nullopt;
}

ButtonAction show_hide(const cos::Document& document, const cos::Dictionary& action) {
    ShowHideAction result;
    if (const cos::Object* t = action.get("T")) {
        const cos::SharedObject resolved = document.resolve(*t);
        if (const cos::Array* targets = resolved->as_array()) {
            for (const cos::Object& target : *targets) {
                if (auto name = target_field_name(document, target)) {
                    result.fields.push_back(std::move(*name));
                }
            }
        } else if (auto name = target_field_name(document, *t)) {
            result.fields.push_back(std::move(*name));
        }
    }
    if (const cos::Object* h = action.get("H")) {
        result.hide = document.resolve(*h)->as_bool().value_or(true);
    }
    return result;
}

static_assert(static_cast<int>(OcgOp::On) == static_cast<int>(annot::LayerOp::On) &&
              static_cast<int>(OcgOp::Off) == static_cast<int>(annot::LayerOp::Off) &&
              static_cast<int>(OcgOp::Toggle) == static_cast<int>(annot::LayerOp::Toggle));

ButtonAction set_ocg_state(const cos::Document& document, const cos::Dictionary& action) {
    const annot::LayerStates states = annot::read_layer_states(document, action);
    SetOcgStateAction result;
    for (const auto& [op, id] : states.changes) result.changes.emplace_back(static_cast<OcgOp>(op), id);
    result.preserve_rb = states.preserve_radio;
    return result;
}

// The script with white space around it and trailing ";" removed, as far as they alternate.
std::string_view script_body(std::string_view trimmed) {
    std::string_view body = trimmed;
    for (;;) {
        const std::string_view before = body;
        body = base::trim_white_space(body);
        while (body.ends_with(';')) {
            body.remove_suffix(1);
        }
        if (body == before) {
            return body;
        }
    }
}

std::string without_white_space(std::string_view text) {
    std::string out;
    for (char32_t c : code_points(text)) {
        if (!base::is_white_space(c)) {
            base::append_utf8(out, c);
        }
    }
    while (out.ends_with(';')) {
        out.pop_back();
    }
    return out;
}

}  // namespace

std::optional<std::uint64_t> go_to_page_index(const cos::Document& document,
                                              const cos::Dictionary& action) {
    const cos::Object* d = action.get("D");
    if (!d) {
        return std::nullopt;
    }
    const cos::SharedObject destination = document.resolve(*d);
    const cos::Array* array = destination->as_array();
    const auto target = array && !array->empty() ? array->front().as_reference() : std::nullopt;
    if (!target) {
        return std::nullopt;
    }
    const std::vector<cos::ObjectId> pages = page_refs(document);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i] == *target) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<cos::Object> activation_action(const cos::Document& document,
                                             const cos::Dictionary& dict) {
    if (const cos::Object* a = dict.get("A")) {
        return a->clone();
    }
    const cos::Object* aa = dict.get("AA");
    if (!aa) {
        return std::nullopt;
    }
    const auto triggers = document.resolve_dict(*aa);
    const cos::Object* up = triggers ? triggers->get("U") : nullptr;
    return up ? std::optional(up->clone()) : std::nullopt;
}

std::optional<cos::Array> array_elements(const cos::Object& resolved) {
    if (const cos::Array* array = resolved.as_array()) {
        return *array;
    }
    return std::nullopt;
}

std::optional<std::int64_t> object_integer(const cos::Document& document,
                                           const cos::Object& object) {
    return document.resolve(object)->as_whole_number();
}

std::optional<std::string> object_text(const cos::Document& document, const cos::Object& object) {
    return direct_text(*document.resolve(object));
}

std::optional<std::string> submit_target_url(const cos::Document& document,
                                             const cos::Object& resolved_f) {
    if (const cos::Dictionary* file = dictionary_of(resolved_f)) {
        const cos::Object* f = file->get("F");
        return f ? direct_text(*document.resolve(*f)) : std::nullopt;
    }
    return direct_text(resolved_f);
}

std::optional<std::string> target_field_name(const cos::Document& document,
                                             const cos::Object& target) {
    const auto start = target.as_reference();
    if (!start) {
        return direct_text(target);
    }
    std::vector<std::string> parts;
    std::unordered_set<cos::ObjectId> seen;
    std::optional<cos::ObjectId> next = start;
    while (next) {
        if (seen.size() >= kMaxHideTargetDepth || !seen.insert(*next).second) {
            break;
        }
        const cos::SharedObject object = document.get_object(next->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict) {
            parts.clear();
            break;
        }
        if (const cos::Object* t = dict->get("T")) {
            if (auto text = direct_text(*document.resolve(*t))) {
                parts.push_back(std::move(*text));
            }
        }
        const cos::Object* parent = dict->get("Parent");
        next = parent ? parent->as_reference() : std::nullopt;
    }
    if (parts.empty()) {
        return direct_text(*document.get_object(start->number));
    }
    std::string name;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (it != parts.rbegin()) {
            name += '.';
        }
        name += *it;
    }
    return name;
}

ButtonAction parse_button_script(std::string_view script) {
    const std::string_view trimmed = base::trim_white_space(script);
    const std::string_view body = script_body(trimmed);

    if (is_single_call(body, "this.print") || is_single_call(body, "print")) {
        return NamedAction{"Print"};
    }
    auto reset = exact_call(body, "this.resetForm");
    if (!reset) {
        reset = exact_call(body, "resetForm");
    }
    if (reset) {
        ResetFormAction action;
        if (const ScriptValue* names = argument(*reset, 0)) {
            if (names->kind == ScriptValue::Kind::Array) {
                action.fields = text_list(names->items);
            } else if (names->kind == ScriptValue::Kind::Text) {
                action.fields = {names->text};
            }
        }
        return action;
    }
    if (const auto alert = exact_call(body, "app.alert")) {
        if (const ScriptValue* message = argument(*alert, 0)) {
            if (auto text = message->as_text()) {
                return AlertAction{std::move(*text)};
            }
        }
    }
    if (const auto launch = exact_call(body, "app.launchURL")) {
        if (const ScriptValue* uri = argument(*launch, 0)) {
            if (auto text = uri->as_text()) {
                return UriAction{std::move(*text)};
            }
        }
    }
    const std::string bare = without_white_space(trimmed);
    if (bare == "event.target.buttonImportIcon()") {
        return ImportIconAction{};
    }
    if (bare == "pageNum++" || bare == "this.pageNum++") {
        return NamedAction{"NextPage"};
    }
    if (bare == "pageNum--" || bare == "this.pageNum--") {
        return NamedAction{"PrevPage"};
    }
    if (bare == "this.pageNum=0") {
        return NamedAction{"FirstPage"};
    }
    return JavaScriptAction{std::string(trimmed)};
}

std::optional<ButtonAction> read_button_action(const cos::Document& document,
                                               const cos::Dictionary& field,
                                               const std::vector<cos::ObjectId>& widgets) {
    if (const cos::Object* marker = field.get("FXXfaImage")) {
        if (document.resolve(*marker)->as_bool() == true) {
            return ImportIconAction{};
        }
    }
    std::optional<cos::Object> action_ref = activation_action(document, field);
    for (std::size_t i = 0; !action_ref && i < widgets.size(); ++i) {
        const cos::SharedObject widget = document.get_object(widgets[i].number);
        if (const cos::Dictionary* dict = dictionary_of(*widget)) {
            action_ref = activation_action(document, *dict);
        }
    }
    if (!action_ref) {
        return std::nullopt;
    }
    const cos::SharedObject action_object = document.resolve(*action_ref);
    const cos::Dictionary* action = dictionary_of(*action_object);
    const auto type = action ? action->get_name("S") : std::nullopt;
    if (!type || type->size() < kMinActionType || type->size() > kMaxActionType) {
        return std::nullopt;
    }
    if (*type == "URI") {
        const cos::Object* uri = action->get("URI");
        auto text = uri ? object_text(document, *uri) : std::nullopt;
        return text ? std::optional<ButtonAction>(UriAction{std::move(*text)}) : std::nullopt;
    }
    if (*type == "Hide") {
        return show_hide(document, *action);
    }
    if (*type == "GoTo") {
        return go_to_page(document, *action);
    }
    if (*type == "Named") {
        const auto name = action->get_name("N");
        return name ? std::optional<ButtonAction>(NamedAction{bytes_as_text(*name)}) : std::nullopt;
    }
    if (*type == "ResetForm") {
        ResetFormAction reset;
        if (const cos::Object* fields = action->get("Fields")) {
            if (const auto list = array_elements(*document.resolve(*fields))) {
                reset.fields = reset_names(document, *list);
            }
        }
        if (const cos::Object* flags = action->get("Flags")) {
            const auto value = object_integer(document, *flags);
            reset.exclude = value && (*value & 1) != 0;
        }
        return reset;
    }
    if (*type == "SubmitForm") {
        const cos::Object* f = action->get("F");
        const auto url = f ? submit_target_url(document, *document.resolve(*f)) : std::nullopt;
        return SubmitFormAction{url.value_or("")};
    }
    if (*type == "JavaScript") {
        const auto script = action_script(document, *action_object);
        return script ? std::optional(parse_button_script(*script)) : std::nullopt;
    }
    if (*type == "SetOCGState") {
        return set_ocg_state(document, *action);
    }
    return std::nullopt;
}

}  // namespace folionix::forms
