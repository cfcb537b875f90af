/*
 * Finds the pictures reachable from the chosen pages and exports each one once. For each page, a
 * walk through the XObject entries, going down into forms, gathers picture ids; the export loop
 * then drops repeats, loads the streams, filters by size and sorts the outcomes into exported and
 * failed. Two sets do separate work: one per page stops the walk from entering a form twice, and
 * one for the whole call stops a second export.
 */
#include "create/page_images.hpp"

#include <algorithm>
#include <cstdint>

#include "create/image_dictionary.hpp"
#include "create/image_export.hpp"
#include "pages/page.hpp"

namespace folionix::create {
namespace {

// The dictionary an entry holds, fetched when it is a reference.
std::optional<cos::Dictionary> entry_dictionary(const cos::Document& document,
                                                const cos::Object* entry) {
    if (entry == nullptr)
        return std::nullopt;
    if (const auto id = entry->as_reference())
        return dictionary_of(document.get_object(id->number));
    if (const cos::Dictionary* dict = entry->as_dict())
        return *dict;
    if (const cos::Stream* stream = entry->as_stream())
        return stream->dict;
    return std::nullopt;
}

}  // namespace

std::optional<cos::Dictionary> dictionary_of(const cos::SharedObject& object) {
    if (!object)
        return std::nullopt;
    if (const cos::Dictionary* dict = object->as_dict())
        return *dict;
    if (const cos::Stream* stream = object->as_stream())
        return stream->dict;
    return std::nullopt;
}

void collect_image_ids(const cos::Document& document, const cos::Dictionary& resources,
                       std::uint32_t depth, cos::ObjectIdSet& visited,
                       std::vector<cos::ObjectId>& out) {
    // A page's own resources are depth 0, so forms at depth 12 are still read and those at 13 are
    // not.
    if (depth > kMaxFormDepth)
        return;
    const std::optional<cos::Dictionary> xobjects =
        entry_dictionary(document, resources.get("XObject"));
    if (!xobjects)
        return;
    for (const auto& [name, value] : *xobjects) {
        const std::optional<cos::ObjectId> id = value.as_reference();
        // Streams in a PDF are always indirect objects, so an entry that is no reference can't be
        // a picture or a form.
        if (!id)
            continue;
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Stream* stream = object ? object->as_stream() : nullptr;
        const cos::Object* subtype = stream ? stream->dict.get("Subtype") : nullptr;
        if (subtype == nullptr)
            continue;
        if (subtype->is_name("Image")) {
            // Not checked for repeats: a picture named twice lands in the list twice, and callers
            // must drop the duplicates themselves.
            out.push_back(*id);
        } else if (subtype->is_name("Form") && visited.insert(*id).second) {
            const cos::Object* inner = stream->dict.get("Resources");
            if (!inner)
                continue;
            if (auto dict = dictionary_of(document.resolve(*inner)))
                collect_image_ids(document, *dict, depth + 1, visited, out);
        }
    }
}

PageImageExport export_page_images(const cos::Document& document,
                                   const std::vector<std::uint64_t>& pages,
                                   std::uint32_t min_side) {
    const std::vector<pages::Page> list = pages::catalog_pages(document);
    PageImageExport result;
    cos::ObjectIdSet seen;
    for (const std::uint64_t index : pages) {
        if (index >= list.size())
            continue;
        const std::optional<cos::Dictionary> resources =
            entry_dictionary(document, list[index].dict.get("Resources"));
        if (!resources)
            continue;
        std::vector<cos::ObjectId> ids;
        // Fresh for each page, so a form shared by two pages is walked again on the second.
        cos::ObjectIdSet visited;
        collect_image_ids(document, *resources, 0, visited, ids);
        for (const cos::ObjectId id : ids) {
            // Marked before the export, so a failed picture is not tried again on a later page.
            if (!seen.insert(id).second)
                continue;
            const cos::SharedObject object =
                document.load_object(id.number).value_or(cos::SharedObject());
            const cos::Stream* stream = object ? object->as_stream() : nullptr;
            if (stream == nullptr)
                continue;
            const std::int64_t width = image_side(stream->dict, "Width");
            const std::int64_t height = image_side(stream->dict, "Height");
            // The shorter side decides: with a minimum of 100, a picture of 640 × 80 is skipped.
            // The tests for zero or less still matter when min_side is 0.
            if (width <= 0 || height <= 0 || std::min(width, height) < std::int64_t{min_side})
                continue;
            auto file = export_image_stream(document, *stream);
            if (!file) {
                // A failed export is recorded and the loop goes on, so one bad picture does not
                // cost the others.
                result.failed.push_back({index, id, std::move(file.error())});
                continue;
            }
            // Sides beyond 32 bits are held at UINT32_MAX rather than wrapping to a small number.
            result.exported.push_back(
                {std::move(file->bytes), std::move(file->extension), index, id,
                 static_cast<std::uint32_t>(std::min<std::int64_t>(width, UINT32_MAX)),
                 static_cast<std::uint32_t>(std::min<std::int64_t>(height, UINT32_MAX))});
        }
    }
    return result;
}

}  // namespace folionix::create
