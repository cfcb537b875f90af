/*
 * Collects the names a content stream still uses and deletes the other entries from its resource
 * dictionary. scan_operations flattens the content, and the forms that borrow its resources, into
 * one list of operations. The pruning functions gather the names in that list, edit a copy of the
 * Properties or XObject dictionary, and put the copy back. The scan comes before any write, so a
 * failed scan leaves the resources as they were.
 */
#include "redact/property_pruning.hpp"

#include <set>
#include <string>

#include "content/parse.hpp"
#include "cos/object_id_set.hpp"
#include "cos/stream_data.hpp"
#include "redact/references.hpp"

namespace folionix::redact {

namespace {

constexpr std::size_t kMaxOperations = 2'000'000;
constexpr std::size_t kMaxVisited = 2'000'000;
// Applies to each form's decode separately, not to the sum over all forms.
constexpr std::uint64_t kFormDecodeLimit = 1ull << 30;

std::optional<std::string_view> invoked_name(const content::Operation& op) {
    if (op.op != "Do" || op.operands.empty())
        return std::nullopt;
    return op.operands.front().as_name();
}

// The property list is the second operand, after the tag. "/OC /MC0 BDC" gives MC0, while a
// dictionary written inline as the second operand gives nothing, because it uses no entry of
// Properties.
std::optional<std::string_view> named_property_list(const content::Operation& op) {
    if ((op.op != "BDC" && op.op != "DP") || op.operands.size() < 2)
        return std::nullopt;
    return op.operands[1].as_name();
}

}  // namespace

// A stream also counts as resources of its own here, matching entry_dictionary, which accepts a
// stream's dictionary.
bool lacks_own_resources(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject resolved = value.as_reference()
                                           ? document.get_object(value.as_reference()->number)
                                           : document.resolve(value);
    return resolved->as_dict() == nullptr && resolved->as_stream() == nullptr;
}

std::expected<std::vector<content::Operation>, cos::Error> scan_operations(
    const cos::Document& document, const cos::Dictionary& resources,
    std::span<const cos::Bytes> parts) {
    cos::Bytes joined;
    for (const cos::Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
        // The separator keeps the last token of one part from fusing with the first of the next:
        // "q" followed by "Q" would otherwise read as "qQ".
        joined.push_back(' ');
    }
    content::ParsedContent parsed = content::parse(joined);
    if (parsed.skipped > 0 || parsed.operations.size() > kMaxOperations)
        return std::unexpected(
            cos::Error::syntax("redaction could not fully inspect property resources", 0));
    std::vector<content::Operation> operations = std::move(parsed.operations);
    // One lookup table serves the whole walk, since each form appended below draws with these same
    // resources.
    const cos::Dictionary xobjects = entry_dictionary(document, resources, "XObject");
    // Holds every referenced XObject looked at, images and forms with their own resources
    // included, because the id goes in before the type is known.
    cos::ObjectIdSet visited;
    const auto too_much = [] {
        return cos::Error::syntax("redaction could not fully inspect inherited form resources", 0);
    };
    // Appended forms are walked in turn, so the index, not an iterator, moves on.
    for (std::size_t i = 0; i < operations.size() && !xobjects.empty(); ++i) {
        const std::optional<std::string_view> name = invoked_name(operations[i]);
        const cos::Object* value = name ? xobjects.get(*name) : nullptr;
        const std::optional<cos::ObjectId> id = value ? value->as_reference() : std::nullopt;
        // A repeated id ends here, so a form that draws itself, or two forms that draw each other,
        // cannot keep the loop running.
        if (!id || !visited.insert(*id).second)
            continue;
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Stream* form = object->as_stream();
        if (form == nullptr || form->dict.empty() || form->dict.get_name("Subtype") != "Form")
            continue;
        const cos::Object* own = form->dict.get("Resources");
        // Names in a form with its own resources are looked up there, so they say nothing about
        // which entries of this dictionary are in use.
        if (own != nullptr && !lacks_own_resources(document, *own))
            continue;
        auto data = form->decode(kFormDecodeLimit);
        if (!data)
            return std::unexpected(data.error());
        content::ParsedContent inner = content::parse(*data);
        // Tested before appending, so the list never grows past the limit: with 1,999,990
        // operations gathered, a form of 10 still fits and one of 11 is refused.
        if (visited.size() > kMaxVisited || inner.skipped > 0 ||
            operations.size() + inner.operations.size() > kMaxOperations)
            return std::unexpected(too_much());
        operations.insert(operations.end(), std::make_move_iterator(inner.operations.begin()),
                          std::make_move_iterator(inner.operations.end()));
    }
    return operations;
}

namespace {

// The property-list names the operations use.
std::set<std::string, std::less<>> named_property_lists(
    std::span<const content::Operation> operations) {
    // The names are copied into strings, so the set outlives the operations; std::less<> lets it
    // be searched with a string_view.
    std::set<std::string, std::less<>> named;
    for (const content::Operation& op : operations) {
        if (const std::optional<std::string_view> name = named_property_list(op))
            named.emplace(*name);
    }
    return named;
}

void store_properties(cos::Dictionary& resources, cos::Dictionary properties) {
    // An emptied dictionary takes its key with it, so no empty Properties stays behind.
    if (properties.empty())
        resources.remove("Properties");
    else
        resources.set("Properties", std::move(properties));
}

}  // namespace

std::expected<std::vector<cos::Object>, cos::Error> prune_properties(
    const cos::Document& document, cos::Dictionary& resources, std::span<const cos::Bytes> parts) {
    cos::Dictionary properties = entry_dictionary(document, resources, "Properties");
    if (properties.empty())
        return std::vector<cos::Object>{};
    const auto operations = scan_operations(document, resources, parts);
    if (!operations)
        return std::unexpected(operations.error());
    const std::set<std::string, std::less<>> named = named_property_lists(*operations);
    // The keys are copied first because the loop below removes entries from the dictionary being
    // listed.
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : properties)
        keys.emplace_back(entry.key);
    std::vector<cos::Object> removed;
    for (const std::string& key : keys) {
        // With MC0 and MC1 in Properties and content that names only MC1, the value of MC0 is
        // moved to the result and MC1 stays.
        if (named.contains(key))
            continue;
        if (std::optional<cos::Object> value = properties.remove(key))
            removed.push_back(std::move(*value));
    }
    // Runs even when nothing was removed, so a Properties held by reference becomes direct in
    // either case.
    store_properties(resources, std::move(properties));
    return removed;
}

std::expected<void, cos::Error> prune_xobjects(const cos::Document& document,
                                               cos::Dictionary& resources,
                                               const cos::Bytes& content) {
    const auto operations = scan_operations(document, resources, std::span(&content, 1));
    if (!operations)
        return std::unexpected(operations.error());
    // Names invoked by forms without their own resources count too. If the content draws Fm0 and
    // Fm0 draws Im1 from these resources, both stay and an uninvoked Im2 goes.
    std::set<std::string, std::less<>> invoked;
    for (const content::Operation& op : *operations) {
        if (const std::optional<std::string_view> name = invoked_name(op))
            invoked.emplace(*name);
    }
    cos::Dictionary xobjects = entry_dictionary(document, resources, "XObject");
    std::vector<std::string> unused;
    for (const cos::DictEntry& entry : xobjects) {
        if (!invoked.contains(entry.key))
            unused.push_back(entry.key);
    }
    for (const std::string& name : unused)
        xobjects.remove(name);
    resources.set("XObject", std::move(xobjects));
    return {};
}

std::expected<bool, cos::Error> prune_named_properties(
    const cos::Document& document, cos::Dictionary& resources,
    std::span<const std::string> candidates, std::span<const std::vector<cos::Bytes>> contents) {
    if (candidates.empty())
        return false;
    // The union over all contents decides: a candidate survives if a single one of them still
    // names it. All are scanned before anything is removed.
    std::set<std::string, std::less<>> named;
    for (const std::vector<cos::Bytes>& parts : contents) {
        const auto operations = scan_operations(document, resources, parts);
        if (!operations)
            return std::unexpected(operations.error());
        named.merge(named_property_lists(*operations));
    }
    cos::Dictionary properties = entry_dictionary(document, resources, "Properties");
    bool removed = false;
    for (const std::string& name : candidates) {
        // Entries outside the candidates stay even when nothing names them. A candidate listed
        // twice is harmless, as the second removal finds nothing.
        if (!named.contains(name) && properties.remove(name))
            removed = true;
    }
    if (removed)
        store_properties(resources, std::move(properties));
    return removed;
}

}  // namespace folionix::redact
