#include "engine/output/print_ready.hpp"

#include "engine/session/engine.hpp"
#include "print/impose.hpp"

namespace folionix::engine {

Result<cos::Bytes> print_ready_pdf(const Engine& engine, std::uint64_t document_id,
                                   const print::Layout& layout) {
    const OpenDocument* open = engine.find(document_id);
    if (!open)
        return std::unexpected(Error::no_such_document());
    if (layout.as_image)
        return std::unexpected(Error::message("printing pages as pictures is not available"));
    DocumentSnapshot snapshot = open->snapshot();
    if (!snapshot.document)
        return std::unexpected(Error::message("the document can't be read for printing"));
    auto imposed = print::impose(*snapshot.document, layout);
    if (!imposed)
        return std::unexpected(Error::message(imposed.error().to_string()));
    return std::move(*imposed);
}

}  // namespace folionix::engine
