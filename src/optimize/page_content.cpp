/*
 * Gives a page's decoded content and the resource dictionary that goes with it. /Contents may be
 * one stream or an array of streams, and either way one byte budget covers the whole page.
 */
#include "optimize/page_content.hpp"

#include "optimize/object_store.hpp"

namespace folionix::optimize {

PageContentBytes read_page_content(const cos::Document& document, const cos::Object& contents,
                                   std::uint64_t budget) {
    // A value of any other kind, Null included, leaves the bytes empty and cut_short false.
    PageContentBytes out;
    const cos::Object resolved = resolve_owned(document, contents);
    if (const cos::Stream* stream = resolved.as_stream()) {
        out.bytes = a11y::decode_within(*stream, budget, out.cut_short);
    } else if (const cos::Array* array = resolved.as_array()) {
        a11y::ContentBytes reader(document, *array, budget);
        out.bytes = reader.collect();
        // Asked after collect, because the budget is used up while the streams are being
        // collected.
        out.cut_short = reader.exhausted();
    }
    return out;
}

cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents) {
    return read_page_content(document, contents).bytes;
}

std::optional<cos::Dictionary> page_resources(const cos::Document& document, cos::ObjectId page) {
    std::uint32_t current = page.number;
    // The count includes the page itself, so 64 lookups reach at most 63 ancestors. A /Parent
    // chain that loops also ends here.
    for (int examined = 0; examined < MAX_RESOURCE_LOOKUPS; ++examined) {
        const cos::SharedObject object = document.get_object(current);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr)
            return std::nullopt;
        if (const cos::Object* resources = dict->get("Resources")) {
            const cos::Object value = resolve_owned(document, *resources);
            if (const cos::Dictionary* found = dictionary_of(value))
                return *found;
            return std::nullopt;
        }
        auto parent = dict->get_reference("Parent");
        if (!parent)
            return std::nullopt;
        current = parent->number;
    }
    return std::nullopt;
}

}  // namespace folionix::optimize
