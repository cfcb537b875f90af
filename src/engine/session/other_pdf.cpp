/*
 * Turns a document in memory into file bytes and hands them out after reading them back. The page
 * count taken before writing is compared with the count from a fresh parse, and the renderer
 * check, when given, sees the same bytes last. The first stage to report a failure returns its
 * error in place of the bytes.
 */
#include "engine/session/other_pdf.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/session/open_document.hpp"
#include "organize/page_tree.hpp"
#include "pages/page.hpp"

namespace folionix::engine {

Result<cos::SharedBuffer> open_other_pdf(const cos::Document& document,
                                         const cos::SaveOptions& options,
                                         const ReadableCheck& renderer) {
    auto built_pages = organize::page_count(document);
    if (!built_pages)
        return std::unexpected(
            Error::wrapped(Error::Kind::Organize, built_pages.error().to_string()));
    cos::SharedBuffer bytes;
    try {
        auto written = document.write_full(options);
        if (!written)
            return std::unexpected(Error::write_failed(written.error().to_string()));
        bytes = cos::make_buffer(std::move(*written));
    } catch (const std::exception& e) {
        return std::unexpected(Error::write_failed(e.what()));
    }
    // Read without a password, so a written file that asked for one would end as reopen_failed.
    auto reread = parse_document(bytes, std::nullopt);
    if (!reread)
        return std::unexpected(Error::reopen_failed(reread.error().to_string()));
    const std::uint64_t found = pages::catalog_pages(*reread).size();
    // With 5 pages built and 4 found, the error says the written file holds 4 pages instead of 5.
    if (found != *built_pages)
        return std::unexpected(Error::reopen_failed(
            fmt::format("the written file holds {} pages instead of {}", found, *built_pages)));
    if (renderer) {
        if (auto readable = confirm_readable(renderer, bytes, std::nullopt, found); !readable)
            return std::unexpected(std::move(readable).error());
    }
    return bytes;
}

}  // namespace folionix::engine
