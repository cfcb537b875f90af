/*
 * Turns a picked path into a display name and its bytes; a failed read becomes error text in the
 * result, so the name survives either way.
 */
#include "ui/files/named_file.hpp"

#include "i18n/unicode_text.hpp"
#include "jobs/whole_file.hpp"

namespace folionix::ui::files {
std::string picked_file_name(const std::filesystem::path& path) {
    const std::filesystem::path last = path.filename();
    const std::string name = last.string();
    // A path ending in a separator has an empty last component.
    if (name.empty() || name == "." || name == "..") {
        return "file.pdf";
    }
    return i18n::encode_utf8(i18n::decode_utf8(name));
}

NamedFile read_named_file(const std::filesystem::path& path) {
    NamedFile out{picked_file_name(path), std::vector<std::uint8_t>{}};
    auto bytes = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
    if (bytes)
        out.contents = std::move(*bytes);
    else
        out.contents = std::unexpected(bytes.error().to_string());
    return out;
}

}  // namespace folionix::ui::files
