/*
 * Builds up a fresh document: stores objects, hangs pages on the page tree and names the document
 * in its trailer. Both the page and the info code store their objects through add_object and then
 * point to them by number with generation 0. The document itself holds all the state, so the
 * trailer's Root and the catalog's Pages must be in place before the first page is added.
 */
#include "create/new_pages.hpp"

#include <utility>

#include "cos/text_string.hpp"

namespace folionix::create {

namespace {

constexpr std::string_view kNoPageTree = "the new document has no page tree";

// The pointer leads into the object passed in, so the caller must keep that object alive while
// using it.
const cos::Dictionary* own_dictionary(const cos::Object& object) {
    if (const auto* dict = object.as_dict()) return dict;
    if (const auto* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

std::optional<cos::ObjectId> page_tree_of(const cos::Document& document) {
    const auto root = document.trailer.get_reference("Root");
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = catalog ? own_dictionary(*catalog) : nullptr;
    return dict ? dict->get_reference("Pages") : std::nullopt;
}

}  // namespace

std::uint32_t add_object(cos::Document& document, cos::Object object) {
    const std::uint32_t number = document.next_free_number();
    // replace_object compacts stream data and raises the next-number hint past the number.
    document.replace_object(number, 0, std::move(object));
    return number;
}

Result<cos::ObjectId> add_page(cos::Document& document, double width, double height,
                               cos::Dictionary resources,
                               std::optional<std::vector<std::uint8_t>> content) {
    const std::optional<cos::ObjectId> tree = page_tree_of(document);
    // Checked before anything is stored, so a failure leaves no stray objects behind.
    if (!tree) return std::unexpected(CreateError::plain(kNoPageTree));

    cos::Dictionary page{{"Type", cos::Object::name("Page")},
                         {"Parent", cos::Object(*tree)},
                         {"MediaBox", cos::Object(cos::Array{cos::Object(0), cos::Object(0),
                                                             cos::Object(width),
                                                             cos::Object(height)})},
                         {"Resources", cos::Object(std::move(resources))}};
    // An empty vector still makes a content stream; only a missing one leaves the page without
    // Contents.
    if (content) {
        const std::uint32_t stream_number =
            add_object(document, cos::Object(cos::Stream::new_flate({}, *content)));
        page.set("Contents", cos::Object(cos::ObjectId{stream_number, 0}));
    }
    const cos::ObjectId page_id{add_object(document, cos::Object(std::move(page))), 0};

    const cos::SharedObject tree_object = document.get_object(tree->number);
    const cos::Dictionary* tree_dict = tree_object ? own_dictionary(*tree_object) : nullptr;
    // Works on a copy, which replaces the stored tree in one step once Kids and Count agree.
    cos::Dictionary changed = tree_dict ? *tree_dict : cos::Dictionary{};
    cos::Array kids;
    if (const cos::Object* old = changed.get("Kids"); old && old->as_array()) {
        kids = *old->as_array();
    }
    kids.push_back(cos::Object(page_id));
    // Kids are counted as pages, which holds while the tree is flat, as this function builds it.
    // Count must be set before kids is moved from on the next line.
    changed.set("Count", cos::Object(static_cast<std::int64_t>(kids.size())));
    changed.set("Kids", cos::Object(std::move(kids)));
    // The tree keeps its number and generation, so the Parent of earlier pages and the catalog's
    // Pages stay valid.
    document.replace_object(tree->number, tree->generation, cos::Object(std::move(changed)));
    return page_id;
}

void set_title_and_producer(cos::Document& document, std::string_view title) {
    cos::Dictionary info{{"Title", cos::Object(cos::text_string(title))},
                         {"Producer", cos::Object(cos::text_string("Quib Pro"))}};
    // A second call stores another dictionary and repoints Info to it.
    const std::uint32_t number = add_object(document, cos::Object(std::move(info)));
    document.trailer.set("Info", cos::Object(cos::ObjectId{number, 0}));
}

std::string_view title_from_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // "report.final.pdf" gives "report.final"; ".pdf" gives an empty title.
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace folionix::create
