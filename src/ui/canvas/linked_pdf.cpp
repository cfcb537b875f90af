#include "ui/canvas/linked_pdf.hpp"

#include <cctype>

#include "base/white_space.hpp"
#include "engine/links/file_link.hpp"

namespace folionix::ui::canvas {

namespace {

// Written as a path that does not depend on the linking document's place: rooted ("/" or "\"),
// from a home folder ("~"), or with a Windows drive letter.
bool names_place_of_its_own(std::string_view spec) {
    if (spec.empty()) return false;
    if (spec.front() == '/' || spec.front() == '\\' || spec.front() == '~') return true;
    return spec.size() >= 2 && std::isalpha(static_cast<unsigned char>(spec[0])) && spec[1] == ':';
}

// True when `path` lies inside `folder` (both made lexically normal).
bool inside_folder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path p = path.lexically_normal();
    const std::filesystem::path f = folder.lexically_normal();
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi) {
        if (fi->empty()) continue;  // the trailing separator of a folder
        if (pi == p.end() || *pi != *fi) return false;
        ++pi;
    }
    return pi != p.end();
}

}  // namespace

std::expected<LinkedPdfDecision, engine::FileLinkError> decide_linked_pdf(
    const std::optional<std::filesystem::path>& document_path, std::string_view file_spec) {
    auto resolved = engine::check_file_link(document_path, file_spec);
    if (!resolved) return std::unexpected(resolved.error());
    LinkedPdfDecision decision{*resolved, true};
    const std::string_view spec = base::trim_white_space(file_spec);
    if (names_place_of_its_own(spec) || !document_path) return decision;
    decision.confirm = !inside_folder(decision.path, document_path->parent_path());
    return decision;
}

}  // namespace folionix::ui::canvas
