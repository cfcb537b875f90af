#include <exception>
#include <string>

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
    // A failure thrown inside a writer is caught here so that an export can never end the program.
    Result<cos::Bytes> bytes = [&]() -> Result<cos::Bytes> {
        try {
            return exchange::export_form_data(*copy, format, comments, fields, doc->name);
        } catch (const std::exception& failure) {
            const std::string what = failure.what();
            return std::unexpected(Error::write_failed(what.empty() ? "unknown error" : what));
        } catch (...) {
            return std::unexpected(Error::write_failed("unknown error"));
        }
    }();
    // The refusal of XDP for a plain form is shown as it is; a writer's failure is a failed write.
    if (!bytes && bytes.error().kind() != Error::Kind::Message &&
        bytes.error().kind() != Error::Kind::WriteFailed)
        return std::unexpected(Error::write_failed(bytes.error().to_string()));
    return bytes;
}

}  // namespace folionix::engine
