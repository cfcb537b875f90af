/*
 * Finds a page by its index and reads small values out of its dictionaries, resolving references
 * through the document. Only an index past the last page is an error; an absent or wrongly typed
 * array or resource dictionary comes back empty.
 */
#include "edit/text/page_lookup.hpp"

#include "pages/page.hpp"

namespace folionix::edit {

Result<PageRef> page_at(const cos::Document& document, std::size_t index) {
    std::vector<pages::Page> pages = pages::catalog_pages(document);
    // Indices are 0-based, so with 3 pages 0 to 2 pass and 3 is refused, as is any index when
    // there are no pages.
    if (index >= pages.size())
        return std::unexpected(Error::page_missing(index));
    return PageRef{pages[index].id, std::move(pages[index].dict)};
}

std::vector<double> read_number_array(const cos::Document& document, const cos::Object* object) {
    std::vector<double> out;
    if (!object)
        return out;
    const cos::SharedObject resolved = document.resolve(*object);
    if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& element : *array) {
            // A skipped element leaves no gap: [1 /X 3] gives {1, 3}, so positions may differ from
            // the array's.
            if (auto n = element.as_number())
                out.push_back(*n);
        }
    }
    return out;
}

TextResources text_resources(const cos::Document& document, const cos::Dictionary& page) {
    TextResources out;
    const cos::Object* resources_value = page.get("Resources");
    if (!resources_value)
        return out;
    const std::optional<cos::Dictionary> resources = document.resolve_dict(*resources_value);
    if (!resources)
        return out;
    if (const cos::Object* fonts = resources->get("Font")) {
        if (auto dict = document.resolve_dict(*fonts))
            out.fonts = std::move(*dict);
    }
    if (const cos::Object* properties = resources->get("Properties")) {
        if (auto dict = document.resolve_dict(*properties))
            out.properties = std::move(*dict);
    }
    return out;
}

}  // namespace folionix::edit
