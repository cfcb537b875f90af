/*
 * Turns two kinds of PDF action dictionaries, a jump into another file and a change of layer
 * states, into plain structures. For a jump the file is read first and then the destination, and
 * either one being unusable drops the whole result. The layer reader has no such failure: it skips
 * what it can't use and returns the changes it found, perhaps none. Both readers bound the sizes
 * they accept, and neither opens the other file.
 */
#include "render/inspect_actions.hpp"

#include "cos/text_string.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_values.hpp"

namespace folionix::render::inspect {

namespace {

// A String within the file-name bounds, decoded; none otherwise.
std::optional<std::string> file_name_text(const cos::Document& document, const cos::Object& value) {
    // The size bound holds twice: on the stored bytes, so that an oversized string is not decoded
    // at all, and on the decoded text, whose length may differ.
    const std::optional<std::string> bytes = string_value(resolver_of(document), value);
    if (!bytes || bytes->size() > kMaxRemoteFileBytes)
        return std::nullopt;
    std::string text = decode_text(*bytes);
    if (text.size() > kMaxRemoteFileBytes)
        return std::nullopt;
    return text;
}

// The action's F is either a plain string or a file specification dictionary, in which UF is
// preferred to F. A URL specification gives none, like the same FS on the action itself.
std::optional<std::string> remote_file(const cos::Document& document,
                                       const cos::Dictionary& action) {
    const cos::Object* entry = action.get("F");
    if (entry == nullptr)
        return std::nullopt;
    const cos::SharedObject file = resolve_or_self(document, *entry);
    if (file->as_string())
        return file_name_text(document, *file);
    const cos::Dictionary* spec = file->as_dict();
    if (spec == nullptr || dict_name(document, *spec, "FS") == "URL")
        return std::nullopt;
    // An unusable UF falls back to F; an empty one does not.
    if (const cos::Object* unicode = spec->get("UF"))
        if (auto text = file_name_text(document, *unicode))
            return text;
    const cos::Object* plain = spec->get("F");
    return plain ? file_name_text(document, *plain) : std::nullopt;
}

// The destination in the other file; an outer none when the action's D is unusable.
std::optional<decltype(RemoteGoTo::destination)> remote_destination(const InspectContext& context,
                                                                    const cos::Dictionary& action) {
    // A missing D is no failure: it gives an inner None, and the action still opens the file. Only
    // a D that is present but unreadable gives the outer none.
    const cos::Document& document = context.document();
    const cos::Object* entry = action.get("D");
    if (entry == nullptr)
        return RemoteGoTo::None{};
    const cos::SharedObject value = resolve_or_self(document, *entry);
    const auto named = [](std::string text) -> std::optional<decltype(RemoteGoTo::destination)> {
        if (text.empty() || text.size() > kMaxRemoteDestBytes)
            return std::nullopt;
        return RemoteGoTo::Named{std::move(text)};
    };
    // Names and strings are converted by different functions but share the last check in `named`,
    // which refuses an empty text and one that has grown past the bound.
    if (const auto name = value->as_name()) {
        if (name->size() > kMaxRemoteDestBytes)
            return std::nullopt;
        return named(utf8_text(*name));
    }
    if (const cos::String* string = value->as_string()) {
        if (string->bytes.size() > kMaxRemoteDestBytes)
            return std::nullopt;
        return named(decode_text(string->bytes));
    }
    const cos::Array* array = value->as_array();
    if (array == nullptr || array->empty())
        return std::nullopt;
    // The page must be a number from 0 up. A reference to a page object is no use here, as the
    // pages known to this document are not those of the other file.
    const auto page = resolve_or_self(document, (*array)[0])->as_integer();
    if (!page || *page < 0)
        return std::nullopt;
    std::optional<std::string_view> type_name;
    // Declared outside the branch so that the object the name is read from lives until
    // parse_destination has used it.
    cos::SharedObject type;
    if (array->size() > 1) {
        type = resolve_or_self(document, (*array)[1]);
        type_name = type->as_name();
    }
    // Numbers missing from the array stay empty, so a count of 4 can be passed below whatever its
    // length: [2 /FitR 10 20 30] leaves the fourth empty and gives page 2 with an unspecified
    // view.
    std::array<std::optional<float>, 4> numbers;
    for (std::size_t i = 0; i < 4 && i + 2 < array->size(); ++i)
        numbers[i] = number_of(*resolve_or_self(document, (*array)[i + 2]));
    return RemoteGoTo::Page{*page, parse_destination(type_name, numbers, 4)};
}

}  // namespace

std::optional<RemoteGoTo> read_remote_goto(const InspectContext& context,
                                           const cos::Dictionary& action) {
    const cos::Document& document = context.document();
    if (dict_name(document, action, "FS") == "URL")
        return std::nullopt;
    // An empty name counts as no file. This is also where an empty UF ends, since remote_file
    // returns it without trying F.
    auto file = remote_file(document, action);
    if (!file || file->empty())
        return std::nullopt;
    auto destination = remote_destination(context, action);
    if (!destination)
        return std::nullopt;
    RemoteGoTo remote;
    remote.file = std::move(*file);
    remote.destination = std::move(*destination);
    if (const cos::Object* window = action.get("NewWindow"))
        remote.new_window = resolve_or_self(document, *window)->as_bool();
    return remote;
}

LinkTarget::SetOcgState read_set_ocg_state(const InspectContext& context,
                                           const cos::Dictionary& action) {
    const cos::Document& document = context.document();
    LinkTarget::SetOcgState state;
    if (const cos::Object* entry = action.get("State")) {
        const cos::SharedObject value = resolve_or_self(document, *entry);
        if (const cos::Array* array = value->as_array()) {
            // The mode the names read so far set for the references after them, if any.
            bool has_mode = false;
            OcgMode mode = OcgMode::On;
            // The limit counts mode names as well as references.
            const std::size_t end = std::min(array->size(), kMaxOcgStateElements);
            for (std::size_t i = 0; i < end; ++i) {
                // Elements are not resolved, because the reference itself is the layer's id. [/ON
                // 5 0 R /OFF 6 0 R 7 0 R] gives On for 5 and Off for 6 and 7.
                const cos::Object& element = (*array)[i];
                if (const auto name = element.as_name()) {
                    // An unknown name clears has_mode, so the references after it are skipped
                    // until a known mode comes, rather than falling under the previous one.
                    has_mode = *name == "ON" || *name == "OFF" || *name == "Toggle";
                    if (*name == "ON")
                        mode = OcgMode::On;
                    else if (*name == "OFF")
                        mode = OcgMode::Off;
                    else if (*name == "Toggle")
                        mode = OcgMode::Toggle;
                } else if (const auto id = element.as_reference(); id && has_mode) {
                    state.changes.push_back({mode, ObjectId{id->number, id->generation}});
                }
            }
        }
    }
    // Without the entry the state keeps its default; an entry that is no boolean counts as true.
    if (const cos::Object* preserve = action.get("PreserveRB"))
        state.preserve_radio_groups =
            resolve_or_self(document, *preserve)->as_bool().value_or(true);
    return state;
}

}  // namespace folionix::render::inspect
