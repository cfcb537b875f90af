/*
 * Turns one page of a source document into a form XObject stored in a target document. The page's
 * content streams are decoded and joined, its resources are remapped into the target, and the
 * visible area and rotation become the form's BBox and Matrix. Work that reads the source alone
 * comes first, then the resources and optional content are brought over, and the form stream that
 * refers to them is added last.
 */
#include "organize/page_form.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "organize/import_context.hpp"
#include "organize/object_lookups.hpp"
#include "organize/object_store.hpp"
#include "organize/optional_content.hpp"
#include "organize/page_box_edit.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace {

// Bounds the decoded size of one stream at 2^30 bytes; it is passed for each stream separately,
// not for their sum.
constexpr std::uint64_t kFormContentDecodeLimit = 1ull << 30;

// The page's content streams decoded, each followed by a line feed.
Result<cos::Bytes> form_content(const cos::Document& source, const cos::Dictionary& page,
                                std::uint64_t position) {
    cos::Bytes content;
    const cos::Object* contents_value = page.get("Contents");
    if (!contents_value)
        return content;
    const cos::SharedObject contents = source.resolve(*contents_value);
    // Contents may be one stream or an array of them; both become a list so that one loop serves
    // both.
    std::vector<cos::Object> parts;
    if (const cos::Array* array = contents->as_array()) {
        parts = *array;
    } else {
        parts.push_back(*contents);
    }
    for (const cos::Object& part : parts) {
        const cos::SharedObject stream_object = source.resolve(part);
        const cos::Stream* stream = stream_object->as_stream();
        if (!stream)
            continue;
        auto data = stream->decode(kFormContentDecodeLimit);
        if (!data) {
            return std::unexpected(Error::invalid(
                fmt::format("page {} content: {}", position == UINT64_MAX ? position : position + 1,
                            data.error().to_string())));
        }
        content.insert(content.end(), data->begin(), data->end());
        // The line feed keeps the last token of one stream from running into the first of the
        // next, as "q" and "Q" would otherwise join into "qQ".
        content.push_back('\n');
    }
    return content;
}

// Maps the box so that it is turned clockwise by the rotation and its lower-left corner lands on
// the origin. For a box 0 0 612 792 turned by 90, a point x, y goes to y, 612 - x: the corner 612,
// 0 reaches 0, 0 and the corner 0, 792 reaches 792, 612.
cos::Array form_matrix(const boxes::Rect& box, std::uint32_t rotation) {
    switch (rotation) {
        case 90:
            return {0.0, -1.0, 1.0, 0.0, -box.y0, box.x1};
        case 180:
            return {-1.0, 0.0, 0.0, -1.0, box.x1, box.y1};
        case 270:
            return {0.0, 1.0, -1.0, 0.0, box.y1, -box.x0};
        default:
            return {1.0, 0.0, 0.0, 1.0, -box.x0, -box.y0};
    }
}

// The page's shown area: its crop box when that reads as a rectangle, else its media box, either
// its own or inherited from the page tree; a page with neither is US Letter.
boxes::Rect page_area(const cos::Document& source, const PageEntry& entry) {
    // The values found through the page entry are gathered in one dictionary, so that dict_rect
    // can read inherited boxes like the page's own.
    cos::Dictionary page_boxes;
    for (const std::string_view key : {"CropBox", "MediaBox"}) {
        if (const cos::Object* value = entry.find(key))
            page_boxes.set(key, value->clone());
    }
    auto box = dict_rect(source, page_boxes, "CropBox");
    if (!box)
        box = dict_rect(source, page_boxes, "MediaBox");
    if (!box)
        return boxes::Rect{0, 0, 612, 792};
    return boxes::Rect{(*box)[0], (*box)[1], (*box)[2], (*box)[3]};
}

}  // namespace

Result<PageForm> page_as_form_xobject(cos::Document& target,
                                      std::shared_ptr<const cos::Document> source,
                                      std::uint64_t position) {
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(*source));
    if (position >= pages.size())
        return std::unexpected(Error::page_out_of_range(position));
    const PageEntry& entry = pages[position];
    const cos::SharedObject page_object = source->get_object(entry.id.number);
    const cos::Dictionary* found = dictionary_of(*page_object);
    const cos::Dictionary page = found ? *found : cos::Dictionary{};

    const boxes::Rect area = page_area(*source, entry);
    const cos::Object* rotate = entry.find("Rotate");
    const std::uint32_t rotation = rotate ? rotation_degrees(*source, *rotate) : 0;

    // Decoded before anything is added to the target, so a stream that fails to decode leaves the
    // target unchanged.
    const cos::Bytes content = FOLIONIX_TRY(form_content(*source, page, position));
    import::ImportContext context(source);
    // A page without resources still gets an empty dictionary, so the form has a Resources entry
    // in every case.
    cos::Object resources = cos::Dictionary{};
    if (const cos::Object* value = entry.find("Resources"))
        resources = FOLIONIX_TRY(import::remap_object(context, target, *value));
    // Must follow the remapping, since the context is handed to it first and its optional content
    // groups are read here.
    FOLIONIX_TRY_VOID(merge_optional_content(target, *source, context.optional_content_groups));

    // BBox stays in the page's unturned coordinates because PDF applies Matrix to the form's
    // space, clipping box included.
    cos::Dictionary dict{
        {"Type", cos::Object::name("XObject")},
        {"Subtype", cos::Object::name("Form")},
        {"BBox", cos::Array{area.x0, area.y0, area.x1, area.y1}},
        {"Matrix", form_matrix(area, rotation)},
        {"Resources", std::move(resources)},
    };
    const std::uint32_t number =
        add_object(target, cos::Stream::new_flate(std::move(dict), content));
    // A quarter turn swaps the sides: a 612 by 792 area turned by 90 is drawn 792 wide and 612
    // high.
    const bool turned = rotation == 90 || rotation == 270;
    const double width = area.x1 - area.x0;
    const double height = area.y1 - area.y0;
    return PageForm{cos::ObjectId{number, 0}, turned ? height : width, turned ? width : height};
}

}  // namespace folionix::organize
