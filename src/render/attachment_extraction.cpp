/*
 * Finds an attachment again from its recorded origin and returns its bytes. The origin leads to a
 * file specification, either through the catalog's embedded-file name tree or through an
 * annotation of a page, and both ways end in the same reader, which picks the stream and decodes
 * it if needed. A step that fails gives its reason as text, and an exception thrown on the way
 * becomes such a text too.
 */
#include "render/attachment_extraction.hpp"

#include <fmt/format.h>

#include "pages/page.hpp"
#include "render/inspect_context.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_values.hpp"
#include "render/page_job.hpp"

namespace folionix::render::inspect {

namespace {

using Found = std::expected<cos::Object, std::string>;

std::string wrong_kind(std::string_view expected, const cos::Object& found) {
    return fmt::format("object has wrong type; expected type {} but found type {}", expected,
                       kind_name(found.kind()));
}

Found embedded_file_spec(const cos::Document& document, const InspectContext& context,
                         const AttachmentOrigin::EmbeddedFile& origin) {
    const auto& catalog = context.catalog();
    const auto names = catalog ? entry_dict(document, *catalog, "Names") : std::nullopt;
    if (!names)
        return std::unexpected(std::string("no /Names"));
    const cos::Object* files = names->get("EmbeddedFiles");
    // Tested before the tree is listed, so that a missing or unusable root gets its own message
    // instead of "attachment not found".
    if (!files || !resolve_dict(document, *files))
        return std::unexpected(std::string("no /EmbeddedFiles"));
    std::uint64_t seen = 0;
    for (auto& [key, value] : name_tree_entries(document, *files)) {
        // The count starts at zero and rises only on a matching key, since && skips seen++
        // otherwise. For occurrence 1 among the keys a, b, a, the first a compares 0, b changes
        // nothing, and the second a compares 1 and is taken.
        if (key == origin.key && seen++ == origin.occurrence)
            return std::move(value);
    }
    return std::unexpected(std::string("attachment not found"));
}

Found annotation_file_spec(const cos::Document& document, const InspectContext& context,
                           const AttachmentOrigin::Annotation& origin) {
    if (origin.page >= context.pages().size())
        return std::unexpected(std::string("page not found"));
    const cos::Object* annots_entry = context.pages()[origin.page].dict.get("Annots");
    if (annots_entry == nullptr)
        return std::unexpected(std::string("missing required dictionary key \"Annots\""));
    // Kept in a variable because array points into the resolved object; the same holds for file
    // and stream in embedded_file_bytes.
    const cos::SharedObject annots = resolve_or_self(document, *annots_entry);
    const cos::Array* array = annots->as_array();
    if (array == nullptr)
        return std::unexpected(wrong_kind("Array", *annots));
    // The index counts every element of the array, whatever its kind, so an origin must be
    // recorded by the same count.
    if (origin.annotation >= array->size())
        return std::unexpected(std::string("annotation not found"));
    const auto annot = resolve_dict(document, (*array)[origin.annotation]);
    const cos::Object* spec = annot ? annot->get("FS") : nullptr;
    if (spec == nullptr)
        return std::unexpected(std::string("annotation has no file"));
    // Returned as a copy, because spec points into annot, which ends with this function. It may
    // still be a reference; embedded_file_bytes resolves it.
    return *spec;
}

}  // namespace

std::expected<cos::Bytes, std::string> embedded_file_bytes(const cos::Document& document,
                                                           const cos::Object& file_spec) {
    const auto spec = resolve_dict(document, file_spec);
    if (!spec)
        return std::unexpected(std::string("bad file specification"));
    const auto embedded = entry_dict(document, *spec, "EF");
    if (!embedded)
        return std::unexpected(std::string("the file is not embedded (external reference)"));
    const cos::Object* chosen = embedded->get("UF");
    // Only a missing UF falls back to F. A UF that is present but is no stream ends in the
    // wrong-type error below.
    if (chosen == nullptr)
        chosen = embedded->get("F");
    if (chosen == nullptr)
        return std::unexpected(std::string("no embedded stream"));
    const cos::SharedObject file = resolve_or_self(document, *chosen);
    const cos::Stream* stream = file->as_stream();
    if (stream == nullptr)
        return std::unexpected(wrong_kind("Stream", *file));
    if (stream->dict.get("Filter") == nullptr)
        return cos::Bytes(stream->raw_data().begin(), stream->raw_data().end());
    // A small stream can expand enormously, so the limit of 2^30 bytes goes into the decoder
    // instead of being checked on the finished result.
    auto decoded = stream->decode(kMaxAttachmentBytes);
    if (!decoded)
        return std::unexpected(decoded.error().to_string());
    return std::move(*decoded);
}

std::expected<cos::Bytes, std::string> extract_attachment(const cos::Document& document,
                                                          const AttachmentInfo& attachment) {
    try {
        const std::vector<pages::Page> pages = pages::catalog_pages(document);
        const InspectContext context(document, pages);
        const Found spec = std::visit(
            [&](const auto& origin) -> Found {
                // The else branch takes whatever is not an EmbeddedFile, so a new kind of origin
                // needs a branch of its own here.
                if constexpr (std::is_same_v<std::decay_t<decltype(origin)>,
                                             AttachmentOrigin::EmbeddedFile>)
                    return embedded_file_spec(document, context, origin);
                else
                    return annotation_file_spec(document, context, origin);
            },
            attachment.origin.from);
        if (!spec)
            return std::unexpected(spec.error());
        return embedded_file_bytes(document, *spec);
    } catch (...) {
        // The exception is current only while this handler runs, so its message is made here.
        return std::unexpected(fmt::format("reading the attachment crashed: {}",
                                           panic_message(std::current_exception())));
    }
}

}  // namespace folionix::render::inspect
