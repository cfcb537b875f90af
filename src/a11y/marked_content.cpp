/*
 * Reads MCIDs from both sides that use them: the K entry of a structure element, and the BDC
 * operators in a page's content. Matching the two numbers tells which painted content belongs to
 * which element.
 */
#include "a11y/marked_content.hpp"

#include "a11y/structure.hpp"

namespace folionix::a11y {

std::optional<std::int64_t> number_value(const cos::Object& object) {
    return object.as_whole_number();
}

// A bare number must be an Integer, while an MCR's MCID goes through number_value, so 3.0 is
// accepted there as 3. Dictionaries of another Type, kid elements among them, add nothing.
void collect_mcids(const cos::Object& kid, std::vector<std::int64_t>& out) {
    if (std::optional<std::int64_t> direct = kid.as_integer()) {
        out.push_back(*direct);
        return;
    }
    const cos::Dictionary* dict = kid.as_dict();
    if (dict == nullptr || dict->get_name("Type") != "MCR") return;
    if (const cos::Object* mcid = dict->get("MCID")) {
        if (std::optional<std::int64_t> value = number_value(*mcid)) out.push_back(*value);
    }
}

std::vector<std::int64_t> element_mcids(const cos::Dictionary& element) {
    std::vector<std::int64_t> mcids;
    const cos::Object* k = element.get("K");
    if (k == nullptr) return mcids;
    if (const cos::Array* kids = k->as_array()) {
        for (const cos::Object& kid : *kids) collect_mcids(kid, mcids);
    } else {
        collect_mcids(*k, mcids);
    }
    return mcids;
}

std::optional<std::int64_t> operation_mcid(const cos::Document& document,
                                           const cos::Dictionary& properties,
                                           std::span<const cos::Object> operands) {
    if (operands.size() < 2) return std::nullopt;
    const cos::Object& list = operands[1];
    const cos::Dictionary* dict = list.as_dict();
    // Declared outside the branch because `dict` may point into this object and is still read
    // after the branch ends.
    cos::SharedObject resolved;
    if (dict == nullptr) {
        const std::optional<std::string_view> name = list.as_name();
        if (!name) return std::nullopt;
        const cos::Object* entry = properties.get(*name);
        if (entry == nullptr) return std::nullopt;
        resolved = document.resolve(*entry);
        dict = dict_of(*resolved);
        if (dict == nullptr) return std::nullopt;
    }
    const cos::Object* mcid = dict->get("MCID");
    return mcid != nullptr ? number_value(*mcid) : std::nullopt;
}

cos::Dictionary page_properties(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Dictionary resources = child_dictionary(document, page, "Resources");
    return child_dictionary(document, resources, "Properties");
}

}  // namespace folionix::a11y
