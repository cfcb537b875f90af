/*
 * Decides whether one PDF can join the combination and gathers its page sizes, warnings and lock
 * state. check_input asks two independent readers, the combine check and the structure inspection,
 * and merges their answers. A wrong password or a failure of both ends the check early; otherwise
 * the result is an InputCheck, whose problem text is set when the file can't be combined as it
 * stands.
 */
#include "ui/combine/input_check.hpp"

#include <memory>
#include <vector>

#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "render/mupdf/inspect_structure.hpp"

namespace folionix::ui::combine {

namespace {

constexpr std::size_t kMaxInspectionWarnings = 5;

}  // namespace

InputCheck unreadable_security(std::string_view error) {
    InputCheck check;
    check.problem = i18n::fill_placeholders(i18n::tr("Can't be read: {e}"), {{"e", error}});
    // An empty list is stored instead of a null pointer, so page_sizes can be dereferenced on this
    // path as on the others.
    check.page_sizes = std::make_shared<const std::vector<std::pair<float, float>>>();
    return check;
}

CheckOutcome check_input(const cos::SharedBuffer& pdf, const std::optional<std::string>& password) {
    using Kind = engine::CombineCheckError::Kind;
    const auto combinable = engine::check_combinable(pdf, password);
    // A wrong password returns before the inspection, so the caller can tell it apart from a file
    // that needs a password and got none.
    if (!combinable && combinable.error().kind() == Kind::WrongPassword)
        return WrongPassword{};
    // The gate every opened document passes: its pages as the page renderer reads them, the
    // structure's warnings and whether the file is encrypted.
    const auto structure = render::inspect::inspect_structure(pdf, password);
    // Giving up takes both readers failing and a cause other than a password or permission. A
    // locked file whose structure can't be read goes on, to be reported with its lock state.
    if (!structure && !combinable && combinable.error().kind() == Kind::Other)
        return CheckFailed{combinable.error().message()};

    InputCheck check;
    bool encrypted = false;
    std::vector<std::string> inspection_warnings;
    if (structure) {
        std::vector<std::pair<float, float>> sizes;
        sizes.reserve(structure->pages.size());
        for (const render::inspect::PageEntry& page : structure->pages)
            sizes.emplace_back(page.width, page.height);
        check.page_count = sizes.size();
        check.page_sizes = std::make_shared<const std::vector<std::pair<float, float>>>(std::move(sizes));
        inspection_warnings = structure->warnings;
        encrypted = structure->encrypted;
    } else {
        // The file is kept without sizes, and the page count comes from a separate counter, with 0
        // when that fails too. So page_count may be above 0 while page_sizes is empty.
        check.page_sizes = std::make_shared<const std::vector<std::pair<float, float>>>();
        check.page_count = engine::count_pages(pdf, password).value_or(0);
    }

    if (!combinable) {
        switch (combinable.error().kind()) {
            case Kind::PasswordRequired:
                check.problem = std::string(i18n::tr("Password-protected"));
                check.status = LockState::NeedsOpenPassword;
                break;
            case Kind::NotPermitted:
                check.problem = std::string(
                    password ? i18n::tr("Opened, but its security settings don't allow combining. "
                                        "Enter the permissions password.")
                             : i18n::tr("Its security settings don't allow copying pages"));
                check.status = LockState::NeedsPermissionsPassword;
                break;
            // The inspection succeeded here, or the function would have returned above, so the
            // pages are kept and only the problem text is taken from the helper.
            default:
                check.problem = unreadable_security(combinable.error().message()).problem;
                check.status = LockState::Open;
                break;
        }
    }
    // The note speaks of the combined file, so it is left out when a problem keeps this file from
    // being combined. A given password takes precedence over the plain encrypted note.
    if (!check.problem && (password || encrypted)) {
        check.warnings.emplace_back(
            password ? i18n::tr("Unlocked: the combined file won't be password-protected")
                     : i18n::tr("Protected: the combined file won't keep its security settings"));
    }
    // The limit counts structure warnings alone: with the security note and 8 warnings found, the
    // note and the first 5 are added.
    for (std::size_t i = 0; i < inspection_warnings.size() && i < kMaxInspectionWarnings; ++i)
        check.warnings.push_back(std::move(inspection_warnings[i]));
    return check;
}

}  // namespace folionix::ui::combine
