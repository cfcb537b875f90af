#include "engine/exchange/field_data.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {

Result<cos::Bytes> Engine::export_form_data(std::uint64_t id, exchange::DataFormat format,
                                            bool comments, bool fields) const {
    const OpenDocument* doc = find(id);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    // A copy shares the file bytes, so reading from it never disturbs the open document.
    std::optional<cos::Document> copy;
    if (doc->document) {
        copy = doc->document->clone();
    } else {
        auto reopened =
            open_pdf_bytes_named(doc->name, doc->file_bytes, view_of(doc->renderer_password));
        if (!reopened) return std::unexpected(Error::write_failed(reopened.error().to_string()));
        copy = std::move(*reopened);
    }
    auto bytes = exchange::export_form_data(*copy, format, comments, fields, doc->name);
    // The exchange's own errors (limits, unreadable objects) are shown as they are.
    if (!bytes && bytes.error().kind() != Error::Kind::Message &&
        bytes.error().kind() != Error::Kind::WriteFailed &&
        bytes.error().kind() != Error::Kind::FormData)
        return std::unexpected(Error::write_failed(bytes.error().to_string()));
    return bytes;
}

}  // namespace folionix::engine
