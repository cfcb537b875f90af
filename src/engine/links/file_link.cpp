/*
 * Turns the file name in a link into an absolute path and loads the PDF found there.
 * check_file_link tests the text and resolves it against the document's own path; read_linked_pdf
 * tests the file's name, type and size and returns its bytes. The second doesn't call the first,
 * so a caller starting from a link's text runs them in that order. They share no state, and
 * refusals come back as FileLinkError values.
 */
#include "engine/links/file_link.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/white_space.hpp"
#include "engine/links/link_safety.hpp"

namespace folionix::engine {
namespace {

bool is_ascii_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Decodes whole code points, since a hidden character may span several bytes. The macro advances i
// itself, and a malformed sequence is tested as U+FFFD. The size is narrowed to 32 bits, so the
// length limit in check_file_link comes first.
bool has_hidden_char(std::string_view s) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto size = static_cast<std::int32_t>(s.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 cp = 0;
        U8_NEXT_OR_FFFD(bytes, i, size, cp);
        if (is_hidden_char(static_cast<char32_t>(cp)))
            return true;
    }
    return false;
}

// A URL of any scheme but file:, which the resolver understands.
bool looks_like_url(std::string_view spec) {
    // Setting bit 0x20 lowers an ASCII letter, so "FILE:" matches too.
    if (spec.size() >= 5 && (spec[0] | 0x20) == 'f' && (spec[1] | 0x20) == 'i' &&
        (spec[2] | 0x20) == 'l' && (spec[3] | 0x20) == 'e' && spec[4] == ':') {
        return false;
    }
    const auto colon = spec.find(':');
    if (colon == std::string_view::npos || colon < 2 || !is_ascii_alpha(spec.front())) {
        return false;
    }
    for (char c : spec.substr(0, colon)) {
        if (!is_scheme_char(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The last dot must be exactly four characters from the end: "report.PDF" has 10 characters and
// its dot at 6, so it passes. A bare ".pdf" is refused for having no stem.
bool has_pdf_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (name == ".." || name.size() <= 4)
        return false;
    const auto dot = name.rfind('.');
    if (dot != name.size() - 4)
        return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "pdf";
}

// Copied into a string because a later strerror call may overwrite its buffer.
std::string system_error_text(int error) {
    return std::strerror(error);
}

}  // namespace

std::expected<std::filesystem::path, FileLinkError> check_file_link(
    const std::optional<std::filesystem::path>& document_path, std::string_view spec) {
    using Kind = FileLinkError::Kind;
    if (base::trim_white_space(spec).empty())
        return std::unexpected(FileLinkError(Kind::Empty));
    if (spec.size() > MAX_FILE_SPEC_BYTES)
        return std::unexpected(FileLinkError(Kind::TooLong));
    if (has_hidden_char(spec))
        return std::unexpected(FileLinkError(Kind::HiddenCharacters));
    if (looks_like_url(spec)) {
        return std::unexpected(FileLinkError::not_local(NotLocalReason::NotAFilePath));
    }
    auto resolved = resolve_file_link(spec, document_path);
    if (!resolved)
        return std::unexpected(FileLinkError::not_local(resolved.error()));
    // A relative path would be opened against the process's working directory, not the document's
    // folder.
    if (!resolved->is_absolute())
        return std::unexpected(FileLinkError(Kind::NeedsSourcePath));
    return *resolved;
}

std::expected<cos::Bytes, FileLinkError> read_linked_pdf(const std::filesystem::path& path,
                                                         std::uint64_t max_bytes) {
    using Kind = FileLinkError::Kind;
    if (!has_pdf_extension(path))
        return std::unexpected(FileLinkError(Kind::NotPdf));
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::unexpected(FileLinkError::unreadable(system_error_text(errno)));
    }
    if (!S_ISREG(info.st_mode))
        return std::unexpected(FileLinkError(Kind::NotRegularFile));
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
        return std::unexpected(FileLinkError(Kind::TooLarge));
    }
    // Non-blocking, so that a FIFO swapped in after the check can't stall the open; the check is
    // repeated on what was actually opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(FileLinkError::unreadable(system_error_text(errno)));
    // Closes the descriptor on each return below, and also if growing the buffer throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &info) != 0) {
        return std::unexpected(FileLinkError::unreadable(system_error_text(errno)));
    }
    if (!S_ISREG(info.st_mode))
        return std::unexpected(FileLinkError(Kind::NotRegularFile));
    cos::Bytes bytes;
    // The size is only a hint, as the file may still change; the loop below counts what really
    // arrives.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(info.st_size, max_bytes)));
    std::uint8_t chunk[65536];
    while (true) {
        const auto n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(FileLinkError::unreadable(system_error_text(errno)));
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Checked after each chunk, so a file that grows while being read is stopped at most one
        // chunk over the limit. Exactly max_bytes is accepted.
        if (bytes.size() > max_bytes)
            return std::unexpected(FileLinkError(Kind::TooLarge));
    }
    return bytes;
}

}  // namespace folionix::engine
