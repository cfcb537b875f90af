/*
 * Compares paths from cheapest to costliest: raw text, then absolute normalised text, then the
 * file system itself.
 */
#include "ui/files/same_path.hpp"

#include <system_error>

namespace folionix::ui::files {

namespace {

std::filesystem::path absolute_normal(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path made = std::filesystem::absolute(path, ec);
    // Falls back to normalising the path as given.
    if (ec) made = path;
    return made.lexically_normal();
}

}  // namespace

std::string normal_path(const std::filesystem::path& path) {
    return path.empty() ? std::string() : absolute_normal(path).string();
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.native() == b.native()) return true;
    // An empty path equals only another empty one.
    if (a.empty() || b.empty()) return false;
    if (absolute_normal(a) == absolute_normal(b)) return true;
    std::error_code ec;
    // An error, as when neither file exists, counts as different.
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

}  // namespace folionix::ui::files
