#include "ui/files/named_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "i18n/unicode_text.hpp"

namespace folionix::ui::files {
namespace {

std::string display_name(const std::filesystem::path& path) {
    const std::filesystem::path last = path.filename();
    const std::string name = last.string();
    if (name.empty() || name == "." || name == "..") {
        return "file.pdf";
    }
    return i18n::encode_utf8(i18n::decode_utf8(name));
}

}  // namespace

NamedFile read_named_file(const std::filesystem::path& path) {
    NamedFile out{display_name(path), std::vector<std::uint8_t>{}};
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        out.contents = std::unexpected(std::strerror(EISDIR));
        return out;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.contents = std::unexpected(std::strerror(errno != 0 ? errno : ENOENT));
        return out;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.contents = std::unexpected(std::strerror(EIO));
        return out;
    }
    out.contents = std::move(bytes);
    return out;
}

}  // namespace folionix::ui::files
