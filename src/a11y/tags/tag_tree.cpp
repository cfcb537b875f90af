#include "a11y/tags/tag_tree.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "a11y/marked_content.hpp"
#include "a11y/structure.hpp"
#include "a11y/tags/page_text.hpp"
#include "base/utf8.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"

namespace folionix::a11y::tags {

namespace {

using PageIndex = std::unordered_map<cos::ObjectId, std::uint64_t>;

struct PageList {
    std::vector<pages::Page> pages;
    PageIndex index;

    explicit PageList(const cos::Document& document) : pages(pages::catalog_pages(document)) {
        for (std::uint64_t i = 0; i < pages.size(); ++i)
            index.emplace(pages[i].id, i);
    }

    std::optional<std::uint64_t> find(const std::optional<cos::ObjectId>& page) const {
        if (!page)
            return std::nullopt;
        const auto found = index.find(*page);
        if (found == index.end())
            return std::nullopt;
        return found->second;
    }
};

std::optional<std::string> text_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr)
        return std::nullopt;
    cos::SharedObject loaded;
    if (const std::optional<cos::ObjectId> id = entry->as_reference()) {
        loaded = document.get_object(id->number);
        entry = loaded.get();
    }
    const cos::String* string = entry->as_string();
    if (string == nullptr)
        return std::nullopt;
    return cos::decode_text_string(string->bytes);
}

// The marked-content references a K value holds directly, with the page in force for each.
void collect_content_refs(const cos::Document& document, const cos::Object& value,
                          std::optional<cos::ObjectId> page,
                          std::vector<std::pair<std::optional<cos::ObjectId>, std::int64_t>>& out) {
    if (std::optional<std::int64_t> mcid = value.as_integer()) {
        out.emplace_back(page, *mcid);
        return;
    }
    // Direct arrays cannot nest without end, so one inside K is read like K itself.
    if (const cos::Array* items = value.as_array()) {
        for (const cos::Object& item : *items)
            collect_content_refs(document, item, page, out);
        return;
    }
    cos::SharedObject loaded;
    const cos::Dictionary* dict = value.as_dict();
    if (const std::optional<cos::ObjectId> id = value.as_reference()) {
        loaded = document.get_object(id->number);
        dict = dict_of(*loaded);
    }
    if (dict == nullptr || dict->get_name("Type") != "MCR")
        return;
    const cos::Object* mcid = dict->get("MCID");
    const std::optional<std::int64_t> number = mcid ? number_value(*mcid) : std::nullopt;
    if (!number)
        return;
    const std::optional<cos::ObjectId> own = dict->get_reference("Pg");
    out.emplace_back(own ? own : page, *number);
}

}  // namespace

std::optional<TagNode> read_tag_node(const cos::Document& document, const StructureElement& element,
                                     const PageIndex& pages) {
    const cos::Object* type = element.dict.get("S");
    const std::optional<std::string_view> name = type ? type->as_name() : std::nullopt;
    if (!name)
        return std::nullopt;
    std::optional<std::uint64_t> page;
    if (element.page)
        if (const auto found = pages.find(*element.page); found != pages.end())
            page = found->second;
    return TagNode{page,
                   base::to_valid_utf8(*name),
                   text_entry(document, element.dict, "T"),
                   text_entry(document, element.dict, "ActualText"),
                   text_entry(document, element.dict, "Alt"),
                   text_entry(document, element.dict, "Lang"),
                   element.id,
                   element.depth,
                   element.parent};
}

std::vector<TagNode> read_tag_tree(const cos::Document& document) {
    std::vector<TagNode> nodes;
    const std::vector<StructureElement> elements = structure_elements(document);
    if (elements.empty())
        return nodes;
    const PageList pages(document);
    for (const StructureElement& element : elements)
        if (std::optional<TagNode> node = read_tag_node(document, element, pages.index))
            nodes.push_back(std::move(*node));
    return nodes;
}

std::expected<std::vector<TagContent>, TagChangeError> tag_contents(const cos::Document& document,
                                                                    cos::ObjectId id) {
    const std::vector<StructureElement> elements = structure_elements(document);
    const auto element = std::ranges::find(elements, id, &StructureElement::id);
    const std::optional<cos::Dictionary> found =
        element != elements.end() ? std::optional(element->dict) : std::nullopt;
    const std::optional<cos::ObjectId> found_page =
        element != elements.end() ? element->page : std::nullopt;
    if (!found)
        return std::unexpected(TagChangeError::not_reachable(id));
    std::vector<TagContent> contents;
    const cos::Object* k = found->get("K");
    if (k == nullptr)
        return contents;
    std::vector<std::pair<std::optional<cos::ObjectId>, std::int64_t>> refs;
    if (const std::optional<cos::ObjectId> kids = k->as_reference()) {
        // K stored as an array object of its own.
        const cos::SharedObject value = document.get_object(kids->number);
        collect_content_refs(document, *value, found_page, refs);
    } else {
        collect_content_refs(document, *k, found_page, refs);
    }
    const PageList pages(document);
    std::map<std::uint64_t, McidTexts> texts;  // each page scanned once
    for (const auto& [page_id, mcid] : refs) {
        TagContent piece{pages.find(page_id), {}, mcid};
        if (piece.page) {
            auto [at, fresh] = texts.try_emplace(*piece.page);
            if (fresh)
                at->second = scan_page_content(document, pages.pages[*piece.page].dict);
            if (const auto text = at->second.find(mcid); text != at->second.end())
                piece.text = text->second;
        }
        contents.push_back(std::move(piece));
    }
    return contents;
}

}  // namespace folionix::a11y::tags
