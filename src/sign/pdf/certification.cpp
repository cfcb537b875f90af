/*
 * Reads the permission level of a certifying signature, either from a signature dictionary or by
 * following the catalog to it. Entries may be references, so each step resolves its object and
 * holds it while its dictionary is in use.
 */
#include "sign/pdf/certification.hpp"

#include <algorithm>

#include "sign/pdf/dict_readers.hpp"

namespace folionix::sign::pdf {

namespace {

// The returned pointer leads into the object held by keep, so keep has to live as long as the
// pointer is used and can't be shared between steps.
const cos::Dictionary* resolved_dictionary(const cos::Document& document, const cos::Object* entry,
                                           cos::SharedObject& keep) {
    if (entry == nullptr) return nullptr;
    keep = document.resolve(*entry);
    return dictionary_of(*keep);
}

std::uint8_t transform_level(const cos::Document& document, const cos::Dictionary& reference) {
    cos::SharedObject params_keep;
    const cos::Dictionary* params =
        resolved_dictionary(document, reference.get("TransformParams"), params_keep);
    const cos::Object* p = params != nullptr ? params->get("P") : nullptr;
    if (p == nullptr) return 2;
    const cos::SharedObject value = document.resolve(*p);
    const auto level = value->as_whole_number();
    if (!level) return 2;
    // Clamped before narrowing: 0 becomes 1 and 7 becomes 3, while a bare cast would turn 256 into
    // 0.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(*level, 1, 3));
}

}  // namespace

std::optional<std::uint8_t> certification_level(const cos::Document& document,
                                                const cos::Dictionary& signature) {
    const cos::Object* entry = signature.get("Reference");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject list = document.resolve(*entry);
    const cos::Array* items = list->as_array();
    if (items == nullptr) return std::nullopt;
    // The first dictionary decides, even when its level is only the default; later ones aren't
    // consulted.
    for (const cos::Object& item : *items) {
        const cos::SharedObject resolved = document.resolve(item);
        if (const cos::Dictionary* reference = dictionary_of(*resolved))
            return transform_level(document, *reference);
    }
    return std::nullopt;
}

std::optional<std::uint8_t> document_certification_level(const cos::Document& document) {
    // One holder per step, as each dictionary is still read while the next is being resolved.
    cos::SharedObject root_keep, perms_keep, signature_keep;
    const cos::Dictionary* root =
        resolved_dictionary(document, document.trailer.get("Root"), root_keep);
    if (root == nullptr) return std::nullopt;
    const cos::Dictionary* perms = resolved_dictionary(document, root->get("Perms"), perms_keep);
    if (perms == nullptr) return std::nullopt;
    const cos::Dictionary* signature =
        resolved_dictionary(document, perms->get("DocMDP"), signature_keep);
    if (signature == nullptr) return std::nullopt;
    return certification_level(document, *signature);
}

}  // namespace folionix::sign::pdf
