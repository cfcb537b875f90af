/*
 * Turns the number of a failed rule into a ready EditOp, or into an explanatory text when there is
 * none. It only builds the edit and changes nothing itself; the document is read for the current
 * view settings and the stored title. Rules 4 and 5 start from the current view, so the settings
 * they do not touch are carried along.
 */
#include "engine/commands/accessibility_fix.hpp"

#include <fmt/format.h>

#include "a11y/checker/rules.hpp"
#include "base/white_space.hpp"
#include "organize/info_entries.hpp"
#include "organize/view_settings.hpp"

namespace folionix::engine {

namespace {

constexpr std::uint8_t kStructureTabOrder = 2;

ViewSettings current_view(const cos::Document* document) {
    return document ? organize::read_view_settings(*document) : ViewSettings{};
}

// Only the two spellings .pdf and .PDF are cut; Form.Pdf stays whole.
std::string file_stem(std::string_view name) {
    if (name.ends_with(".pdf"))
        name.remove_suffix(4);
    if (name.ends_with(".PDF"))
        name.remove_suffix(4);
    return std::string(name);
}

}  // namespace

std::variant<EditOp, std::string> accessibility_fix(std::uint8_t rule,
                                                    const cos::Document* document,
                                                    std::uint64_t page_count,
                                                    std::string_view file_name,
                                                    std::optional<std::string_view> text) {
    // A text of nothing but white space counts as not given.
    const std::string given = text ? std::string(base::trim_white_space(*text)) : std::string();
    switch (rule) {
        case 4: {
            if (given.empty())
                return std::string("give the document language (for example en-US)");
            ViewSettings view = current_view(document);
            view.language = given;
            return EditOp{EditOp::ChangeInitialView{Boxed<ViewSettings>(std::move(view))}};
        }
        case 5: {
            std::string title = given;
            if (title.empty() && document) {
                // The trimmed form only decides whether the stored title is blank; the title
                // itself is taken over untrimmed.
                const std::string stored = organize::info_string(*document, "Title").value_or("");
                if (!base::trim_white_space(stored).empty())
                    title = stored;
            }
            if (title.empty())
                title = file_stem(file_name);
            ViewSettings view = current_view(document);
            // Asks viewers to show the title in place of the file name, so the title set in the
            // same batch becomes visible.
            view.display_doc_title = true;
            EditOp::Batch batch{"Set document title", {}};
            batch.operations.push_back(EditOp{EditOp::SetMetadata{"Title", std::move(title)}});
            batch.operations.push_back(
                EditOp{EditOp::ChangeInitialView{Boxed<ViewSettings>(std::move(view))}});
            return EditOp{std::move(batch)};
        }
        case 10: {
            // Pages count from 0; a page count of 0 gives an edit with an empty list.
            PageList pages;
            for (std::uint64_t page = 0; page < page_count; ++page)
                pages.push_back(page);
            return EditOp{EditOp::SetTabOrder{std::move(pages), kStructureTabOrder}};
        }
        default:
            break;
    }
    return fmt::format("\"{}\" has no automatic fix", a11y::checker::rule_name(rule));
}

}  // namespace folionix::engine
