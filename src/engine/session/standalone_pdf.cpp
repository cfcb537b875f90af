/*
 * Writes a document out in full and hands back the bytes only once they have opened again as a
 * document.
 */
#include "engine/session/standalone_pdf.hpp"

namespace folionix::engine {

Result<cos::SharedBuffer> written_standalone(const cos::Document& document,
                                             const cos::SaveOptions& options) {
    auto bytes = document.write_full(options);
    if (!bytes)
        return std::unexpected(Error::write_failed(bytes.error().to_string()));
    cos::SharedBuffer shared = cos::make_buffer(std::move(*bytes));
    // Opened with default credentials; the reading itself is dropped, and a failure discards the
    // written bytes too.
    auto reread = cos::Document::open(shared, cos::Credentials{});
    if (!reread)
        return std::unexpected(Error::reopen_failed(reread.error().to_string()));
    return shared;
}

}  // namespace folionix::engine
