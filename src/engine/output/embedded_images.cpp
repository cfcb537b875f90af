#include "engine/output/embedded_images.hpp"

#include <optional>

#include "engine/session/open_document.hpp"

namespace folionix::engine {

std::expected<create::PageImageExport, std::string> export_all_images(
    const DocumentSnapshot& snapshot, const std::vector<std::uint64_t>& pages,
    std::uint32_t min_side) {
    std::optional<std::string> password;
    if (snapshot.password) password = std::string(snapshot.password->view());
    // A copy of its own: the extraction's caches then never touch the open document's.
    auto opened = cos::Document::open(snapshot.bytes, cos::PasswordCredentials{std::move(password)},
                                      kEmbeddedImagesDecodeLimit);
    if (!opened) return std::unexpected(opened.error().to_string());
    return create::export_page_images(*opened, pages, min_side);
}

}  // namespace folionix::engine
