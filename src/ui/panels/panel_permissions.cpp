/*
 * Answers whether a panel may change, modify or annotate a document: each query first needs a
 * loaded document, then asks permits about the permission bits it cares about.
 */
#include "ui/panels/panel_permissions.hpp"

#include <cstdint>

namespace folionix::ui::panels {

namespace {

constexpr std::uint32_t kModifyBit = 8;
constexpr std::uint32_t kAssembleBit = 1024;
constexpr std::uint32_t kAnnotateBit = 32;

// Whether the document's security lets any of `bits` through.
bool permits(const engine::OpenDocument& doc, std::uint32_t bits) {
    const crypt::SecurityHandler* handler = doc.security_handler();
    if (handler == nullptr)
        return true;
    const crypt::Permissions permissions = handler->permissions();
    // One matching bit is enough: a document granting only 1024 passes panel_editable, which asks
    // for 8 | 1024, but fails panel_may_modify.
    return permissions.owner || (static_cast<std::uint32_t>(permissions.bits) & bits) != 0;
}

}  // namespace

bool panel_editable(const engine::OpenDocument& doc) {
    return doc.loaded() && !doc.not_editable_reason && permits(doc, kModifyBit | kAssembleBit);
}

bool panel_may_modify(const engine::OpenDocument& doc) {
    return doc.loaded() && !doc.not_editable_reason && permits(doc, kModifyBit);
}

bool panel_may_annotate(const engine::OpenDocument& doc) {
    return doc.loaded() && permits(doc, kAnnotateBit);
}

}  // namespace folionix::ui::panels
