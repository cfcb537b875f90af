/*
 * Brings a user's PDF, text or picture to PDF bytes, choosing the route from the name and the
 * contents together. A PDF's buffer is handed straight on, while the other kinds are built into a
 * new document that goes through open_other_pdf under the save options. Errors from building
 * become engine errors that keep their display text. Combining takes the same route after one
 * exception of its own.
 */
#include "engine/output/file_to_pdf.hpp"

#include "create/blank_document.hpp"
#include "create/input_kind.hpp"
#include "create/new_pages.hpp"
#include "create/text_pdf.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/other_pdf.hpp"

namespace folionix::engine {

namespace {

Result<cos::SharedBuffer> written(create::Result<cos::Document> made, const Clock& clock) {
    if (!made) return std::unexpected(Error::message(made.error().display()));
    return open_other_pdf(*made, document_save_options(clock, 0));
}

// Folds only A to Z, so the locale plays no part: the tail of "A.PDF" is read as ".pdf" and
// matches. The length check comes first because the subtraction would wrap round for a name under
// four characters.
bool ends_with_pdf_name(std::string_view name) {
    constexpr std::string_view kPdf = ".pdf";
    if (name.size() < kPdf.size()) return false;
    const std::string_view tail = name.substr(name.size() - kPdf.size());
    for (std::size_t i = 0; i < kPdf.size(); ++i) {
        const char c = tail[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kPdf[i]) return false;
    }
    return true;
}

}  // namespace

// `bytes` must not be null, as it is dereferenced to detect the kind.
Result<FilePdf> file_to_pdf(std::string_view name, cos::SharedBuffer bytes, const Clock& clock) {
    const auto kind = create::detect_input_kind(name, bytes->bytes());
    if (!kind) return std::unexpected(Error::unsupported_file_type(std::string(name)));
    switch (*kind) {
        case create::InputKind::Pdf:
            return FilePdf{false, std::move(bytes)};
        case create::InputKind::Text: {
            auto pdf = user_text_pdf(create::title_from_name(name),
                                     create::decode_text_file(bytes->bytes()), clock);
            if (!pdf) return std::unexpected(std::move(pdf.error()));
            return FilePdf{true, std::move(*pdf)};
        }
        case create::InputKind::Image: {
            // The span passed below points at this local, which outlives the call. With no
            // resolution set here or in the call, the picture's own stated one decides.
            const ImageInput input{std::string(name), cos::shared_vector(bytes)};
            auto pdf = pdf_from_images(std::span(&input, 1), std::nullopt, clock);
            if (!pdf) return std::unexpected(std::move(pdf.error()));
            return FilePdf{true, std::move(*pdf)};
        }
    }
    // Each case returns, so only a kind without a case gets here.
    return std::unexpected(Error::unsupported_file_type(std::string(name)));
}

Result<cos::SharedBuffer> combine_input_pdf(std::string_view name, cos::SharedBuffer bytes,
                                            const Clock& clock) {
    // Detection goes first, so the name counts only when the kind is unknown: such bytes named
    // "a.pdf" go back unchanged, and under a name without that ending they are refused by
    // file_to_pdf.
    if (!create::detect_input_kind(name, bytes->bytes()) && ends_with_pdf_name(name))
        return bytes;
    auto pdf = file_to_pdf(name, std::move(bytes), clock);
    if (!pdf) return std::unexpected(std::move(pdf.error()));
    // A member is not moved implicitly on return, hence the explicit move.
    return std::move(pdf->bytes);
}

Result<cos::SharedBuffer> user_text_pdf(std::string_view title, std::string_view text,
                                        const Clock& clock) {
    return written(create::text_file_to_pdf(title, text, create::kLetterWidth,
                                            create::kLetterHeight, create::kTextSize),
                   clock);
}

Result<cos::SharedBuffer> blank_pdf(double width, double height, std::uint32_t count,
                                    const Clock& clock) {
    return written(create::blank_document(width, height, count), clock);
}

}  // namespace folionix::engine
