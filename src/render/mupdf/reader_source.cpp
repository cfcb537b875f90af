/*
 * Opens the bytes with MuPDF and rebuilds the whole file as a document of the program's own,
 * trailer and version first, then object by object. A failure to open the file, convert the
 * trailer or read the cross-reference table fails the load, while an object that yields nothing is
 * just left out.
 */
#include "render/mupdf/reader_source.hpp"

#include <utility>

#include "render/mupdf/mupdf_document.hpp"
#include "render/mupdf/reader_conversion.hpp"

namespace folionix::render::inspect {

std::expected<ReaderSource, std::string> ReaderSource::load(
    const cos::SharedBuffer& bytes, const std::optional<std::string>& password) {
    auto opened = mupdf::open_document(bytes, password.value_or(std::string()));
    if (!opened)
        return std::unexpected(opened.error().message.empty() ? std::string("the file could not be read")
                                                               : opened.error().message);
    mupdf::MupdfDocument::Lease lease = (*opened)->lease();
    fz_context* ctx = lease.ctx();
    pdf_document* doc = lease.doc();
    cos::Document document;
    std::optional<std::string> failure;
    fz_try(ctx) {
        if (auto trailer = convert_value(ctx, pdf_trailer(ctx, doc), 0); !trailer) {
            failure = std::move(trailer.error());
        } else {
            document.trailer = trailer->as_dict() ? *trailer->as_dict() : cos::Dictionary{};
            const int version = pdf_version(ctx, doc);
            // MuPDF gives the version as one number: 17 becomes "1.7" and 20 becomes "2.0".
            document.version = std::to_string(version / 10) + "." + std::to_string(version % 10);
            const int count = pdf_xref_len(ctx, doc);
            // Object 0 is the head of the free list and never a real object, and pdf_xref_len is
            // one past the highest number.
            for (int number = 1; number < count; ++number) {
                if (auto object = load_object_callback(ctx, doc, number))
                    document.replace_object(static_cast<std::uint32_t>(number), object->first,
                                            std::move(object->second));
            }
        }
    }
    fz_catch(ctx) {
        failure = error_text(ctx);
    }
    if (failure)
        return std::unexpected(std::move(*failure));
    return ReaderSource(std::move(document));
}

}  // namespace folionix::render::inspect
