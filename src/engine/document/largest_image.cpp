// The picture of grouped artwork: the largest image anywhere inside a form, nested forms
// included.
#include "engine/document/largest_image.hpp"

#include <algorithm>
#include <limits>

namespace folionix::engine {
namespace {

// width × height, saturating: a hostile size must not wrap round to a small area.
std::uint64_t image_area(std::int64_t width, std::int64_t height) {
    // A negative width counts as 0, giving an area that consider_image rejects. A height below 0
    // never arrives, as that caller has already returned.
    const std::uint64_t w = static_cast<std::uint64_t>(std::max<std::int64_t>(width, 0));
    const std::uint64_t h = static_cast<std::uint64_t>(height);
    std::uint64_t area = 0;
    if (__builtin_mul_overflow(w, h, &area))
        return std::numeric_limits<std::uint64_t>::max();
    return area;
}

// Offers one image to `best`. The strict comparison keeps the first of equals: after a 200 by 100
// image, one of 100 by 200 has the same area, 20000, and changes nothing. An image with a missing
// or zero side is never taken.
void consider_image(const cos::Dictionary& dict, cos::ObjectId id, LargestImage& best) {
    const std::optional<std::int64_t> width = dict.get_integer("Width");
    const std::int64_t height = dict.get_integer("Height").value_or(0);
    if (!width || height < 0)
        return;
    const std::uint64_t area = image_area(*width, height);
    if (area > 0 && (!best || area > best->area))
        best = FoundImage{area, id};
}

}  // namespace

void largest_image_in_resources(const cos::Document& document, const cos::Dictionary& resources,
                                std::uint32_t depth, cos::ObjectIdSet& visited, LargestImage& best) {
    // The starting resources are depth 0, so forms are searched down to depth 12 and a call at 13
    // returns here.
    if (depth > kMaxArtworkDepth)
        return;
    const cos::Object* entry = resources.get("XObject");
    if (!entry)
        return;
    const std::optional<cos::Dictionary> xobjects = document.resolve_dict(*entry);
    if (!xobjects)
        return;
    for (const auto& [name, value] : *xobjects) {
        const std::optional<cos::ObjectId> id = value.as_reference();
        // The id goes into `visited` before the object is looked at, so forms that draw each other
        // cannot recurse for ever. Direct values are passed over, since the result has to name an
        // object.
        if (!id || !visited.insert(*id).second)
            continue;
        const cos::SharedObject object = document.resolve(value);
        const cos::Stream* stream = object ? object->as_stream() : nullptr;
        if (!stream)
            continue;
        const std::optional<std::string_view> subtype = stream->dict.get_name("Subtype");
        if (subtype == "Form") {
            if (auto inner = object_resources(document, id->number)) {
                largest_image_in_resources(document, *inner, depth + 1, visited, best);
            }
        } else if (subtype == "Image") {
            consider_image(stream->dict, *id, best);
        }
    }
}

LargestImage largest_image_in_artwork(const cos::Document& document, cos::ObjectId form) {
    const std::optional<cos::Dictionary> resources = object_resources(document, form.number);
    if (!resources)
        return std::nullopt;
    // Seeded with the form itself, so resources that lead back to it do not search it a second
    // time.
    cos::ObjectIdSet visited{form};
    LargestImage best;
    largest_image_in_resources(document, *resources, 0, visited, best);
    return best;
}

// Goes from object to stream to /Resources and gives nothing as soon as one is absent; the
// searches above then find no picture in that form.
std::optional<cos::Dictionary> object_resources(const cos::Document& document,
                                                std::uint32_t number) {
    const cos::SharedObject object = document.get_object(number);
    const cos::Stream* stream = object ? object->as_stream() : nullptr;
    const cos::Object* resources = stream ? stream->dict.get("Resources") : nullptr;
    if (!resources)
        return std::nullopt;
    return document.resolve_dict(*resources);
}

}  // namespace folionix::engine
