/*
 * Brings the XObject entries of a resource dictionary in line with redacted content. A listed name
 * goes only if no Do in any of the content pieces still paints it, because one name can be drawn
 * several times and only some of the drawings may be gone.
 */
#include "redact/xobject_pruning.hpp"

#include <set>

#include "content/joined_content.hpp"
#include "content/parse.hpp"

namespace folionix::redact {

void drop_uninvoked_xobjects(cos::Dictionary& xobjects, std::span<const std::string> names,
                             std::span<const cos::Bytes> contents) {
    if (names.empty())
        return;
    const content::JoinedContent joined = content::JoinedContent::make(contents);
    std::set<std::string, std::less<>> painted;
    for (const content::Operation& op : content::parse(joined.bytes, joined.ends).operations) {
        if (op.op != "Do" || op.operands.empty())
            continue;
        if (const auto name = op.operands.front().as_name())
            painted.emplace(*name);
    }
    for (const std::string& name : names) {
        if (!painted.contains(name))
            xobjects.remove(name);
    }
}

cos::Dictionary with_xobject_changes(const cos::Document& document, cos::Dictionary resources,
                                     const interp::ContentOutcome& outcome,
                                     std::span<const cos::Bytes> contents) {
    if (outcome.added_xobjects.empty() && outcome.dropped_xobject_names.empty())
        return resources;
    const cos::Object* value = resources.get("XObject");
    // A missing or unresolvable entry starts as an empty dictionary, so added copies still find a
    // place.
    cos::Dictionary xobjects =
        value ? document.resolve_dict(*value).value_or(cos::Dictionary{}) : cos::Dictionary{};
    // Removal comes first: the other way round, a copy added under a dropped name could be taken
    // out again.
    drop_uninvoked_xobjects(xobjects, outcome.dropped_xobject_names, contents);
    for (const auto& [name, id] : outcome.added_xobjects)
        xobjects.set(name, id);
    resources.set("XObject", std::move(xobjects));
    return resources;
}

}  // namespace folionix::redact
