/*
 * Collects signature fields by walking the form's field tree from the trailer's Root through
 * AcroForm and Fields. The walk uses an explicit stack instead of recursion, so deep nesting
 * cannot exhaust the call stack. Each stack entry carries the name and type gathered from its
 * ancestors, and a node combines these with its own entries before passing them on to its
 * children. Repeated references are skipped and the number of nodes is capped, which ends the walk
 * even on a cyclic tree.
 */
#include "sign/pdf/signature_fields.hpp"

#include <unordered_set>
#include <utility>

#include "sign/pdf/dict_readers.hpp"

namespace folionix::sign::pdf {
namespace {

// A field tree larger than this is not walked further.
constexpr std::size_t kMaxNodes = 200'000;

// A node still to be visited, as a reference or a direct object, with what it takes from its
// ancestors. An empty parent_name means that no ancestor had a partial name.
struct Pending {
    std::string parent_name;
    std::optional<std::string> inherited_type;
    cos::Object node;
};

// The dictionary of a loaded node (a stream's dictionary counts), read in place: fields of
// other kinds may hold values of megabytes, which a copy per node would copy again.
const cos::Dictionary* dictionary_in(const cos::Object& object) {
    if (const cos::Dictionary* dictionary = object.as_dict()) return dictionary;
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

// The same, copied.
std::optional<cos::Dictionary> dictionary_copy(const cos::Object& object) {
    if (const cos::Dictionary* dictionary = object.as_dict()) {
        return *dictionary;
    }
    if (const cos::Stream* stream = object.as_stream()) {
        return stream->dict;
    }
    return std::nullopt;
}

// The value of the first entry with the key: a reference loaded, a direct value copied.
cos::SharedObject entry_value(const cos::Document& document, const cos::Dictionary& dictionary,
                              std::string_view key) {
    const cos::Object* entry = dictionary.get(key);
    return entry ? document.resolve(*entry) : nullptr;
}

}  // namespace

std::vector<SignatureField> signature_fields(const cos::Document& document) {
    std::vector<SignatureField> found;
    const auto root = document.trailer.get_reference("Root");
    if (!root) {
        return found;
    }
    // The lookup goes by object number alone; the generation in the reference is not compared.
    const cos::SharedObject catalog_object = document.get_object(root->number);
    const auto catalog = catalog_object ? dictionary_copy(*catalog_object) : std::nullopt;
    const cos::SharedObject form_object =
        catalog ? entry_value(document, *catalog, "AcroForm") : nullptr;
    const auto form = form_object ? dictionary_copy(*form_object) : std::nullopt;
    const cos::SharedObject fields = form ? entry_value(document, *form, "Fields") : nullptr;
    if (!fields || !fields->as_array()) {
        return found;
    }
    std::vector<Pending> stack;
    // Pushed in reverse because the stack pops the last entry first; the fields then come out in
    // file order.
    for (auto it = fields->as_array()->rbegin(); it != fields->as_array()->rend(); ++it) {
        stack.push_back({{}, std::nullopt, *it});
    }
    std::unordered_set<cos::ObjectId> visited;
    std::size_t nodes = 0;
    // Every popped node counts towards the limit, including those skipped below as repeated or not
    // a dictionary.
    while (!stack.empty() && nodes++ < kMaxNodes) {
        Pending pending = std::move(stack.back());
        stack.pop_back();
        const std::optional<cos::ObjectId> id = pending.node.as_reference();
        // Direct nodes have no id to record, but a cycle has to pass through a reference and is
        // caught here. A field listed under two parents keeps the name from the path reached
        // first.
        if (id && !visited.insert(*id).second) {
            continue;
        }
        const cos::SharedObject loaded = id ? document.get_object(id->number) : nullptr;
        // The pointer refers into loaded or pending.node, so both must stay untouched until the
        // end of this pass. If a reference loads nothing, pending.node is still the bare
        // reference, which has no dictionary, and the node is skipped.
        const cos::Dictionary* dictionary = dictionary_in(loaded ? *loaded : pending.node);
        if (!dictionary) {
            continue;
        }
        const std::optional<std::string> partial = dict_text(document, *dictionary, "T");
        // Parent "a" and partial name "b" give "a.b"; a node without /T passes its parent's name
        // on unchanged.
        std::string full_name = pending.parent_name;
        if (partial) {
            full_name = full_name.empty() ? *partial : full_name + "." + *partial;
        }
        std::optional<std::string> type = pending.inherited_type;
        if (const auto own = dictionary->get_name("FT")) {
            type = std::string(*own);
        }
        std::vector<cos::Object> children;
        std::vector<SignatureWidget> widgets;
        const cos::SharedObject kids = entry_value(document, *dictionary, "Kids");
        if (kids && kids->as_array()) {
            for (const cos::Object& kid : *kids->as_array()) {
                const cos::SharedObject resolved = document.resolve(kid);
                const cos::Dictionary* kid_dictionary = resolved ? dictionary_in(*resolved) : nullptr;
                // /T tells a child field from a widget: a kid without it is taken as this field's
                // own widget, whatever its /Subtype.
                if (kid_dictionary && kid_dictionary->contains_key("T")) {
                    children.push_back(kid);
                } else if (kid_dictionary) {
                    widgets.push_back({kid.as_reference(), *kid_dictionary});
                }
            }
        }
        // The children are queued before the type test below, so signature fields under an untyped
        // or differently typed parent are still found.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back({full_name, type, *it});
        }
        if (type != "Sig" || !partial) {
            continue;
        }
        if (dictionary->get_name("Subtype") == "Widget") {
            // A field merged with its widget goes ahead of any widgets from /Kids.
            widgets.insert(widgets.begin(), SignatureWidget{id, *dictionary});
        }
        const cos::SharedObject value = entry_value(document, *dictionary, "V");
        const bool is_signed = value && (value->as_dict() || value->as_stream());
        found.push_back({std::move(full_name), *dictionary, std::move(widgets), id, is_signed});
    }
    return found;
}

}  // namespace folionix::sign::pdf
