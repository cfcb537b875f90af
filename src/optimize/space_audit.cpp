/*
 * Splits the size of a file among categories such as images, fonts and comments. Object numbers
 * are claimed for a category in the context's map, and the first claim stands, so the order of
 * calls in audit_space decides who gets an object that several parts share. audit_reachable claims
 * whatever a value leads to, while audit_resources sorts the entries of a resource dictionary and
 * descends into forms. At the end each claimed object is written out to measure it, and space_rows
 * turns the sums into rows, with the unclaimed rest as overhead.
 */
#include "optimize/space_audit.hpp"

#include <algorithm>
#include <unordered_set>

#include "cos/bulk_reading.hpp"
#include "optimize/object_store.hpp"
#include "pages/page.hpp"

namespace folionix::optimize {

namespace {

// Indexed by the value of SpaceCategory, so the order here must follow the enumerators.
constexpr std::array<std::string_view, SPACE_CATEGORY_COUNT> LABELS = {
    "Images",
    "Content Streams",
    "Fonts",
    "X Object Forms",
    "Structure Info",
    "Bookmarks",
    "Thumbnails",
    "Comments",
    "Forms",
    "Named Destinations",
    "Color Spaces",
    "Shadings",
    "Patterns (graphics objects)",
    "Extended Graphics States",
    "Embedded Files",
    "Document Overhead"};

bool is_page_node(const cos::Object& object) {
    const cos::Dictionary* dict = dictionary_of(object);
    const cos::Object* type = dict != nullptr ? dict->get("Type") : nullptr;
    return type != nullptr && (type->is_name("Page") || type->is_name("Pages"));
}

void mark_if_present(AuditContext& context, const cos::Dictionary& dict, std::string_view key,
                     SpaceCategory category) {
    if (const cos::Object* value = dict.get(key))
        audit_reachable(context, *value, category);
}

// Annotations count as forms when they are widgets held in objects of their own.
void audit_annotations(AuditContext& context, const std::vector<pages::Page>& pages) {
    for (const pages::Page& page : pages) {
        for (const cos::Object& element : page_annots(context.document, page.dict)) {
            SpaceCategory category = SpaceCategory::Comments;
            // A direct annotation has no number to claim and stays under comments; what it refers
            // to is claimed as such.
            if (auto id = element.as_reference()) {
                const cos::SharedObject object = context.document.get_object(id->number);
                const cos::Dictionary* dict = dictionary_of(*object);
                const cos::Object* subtype = dict != nullptr ? dict->get("Subtype") : nullptr;
                if (subtype != nullptr && subtype->is_name("Widget"))
                    category = SpaceCategory::Forms;
            }
            audit_reachable(context, element, category);
        }
    }
}

// Claims the resources of annotation appearances, so that their fonts and images land in their own
// categories before audit_annotations claims the rest of the annotation.
void audit_appearance_resources(AuditContext& context, const std::vector<pages::Page>& pages) {
    const cos::Document& document = context.document;
    for (const pages::Page& page : pages) {
        for (const cos::Object& element : page_annots(document, page.dict)) {
            const cos::Object annotation = resolve_owned(document, element);
            const cos::Dictionary* dict = dictionary_of(annotation);
            if (dict == nullptr || dict->get("AP") == nullptr)
                continue;
            const cos::Object appearances = resolve_owned(document, *dict->get("AP"));
            const cos::Dictionary* ap = dictionary_of(appearances);
            if (ap == nullptr)
                continue;
            // Holds copies of the stream dictionaries, because the resolved values they come from
            // end with each pass of the loop.
            std::vector<cos::Dictionary> streams;
            for (const auto& entry : *ap) {
                const cos::Object value = resolve_owned(document, entry.value);
                if (const cos::Stream* stream = value.as_stream()) {
                    streams.push_back(stream->dict);
                } else if (const cos::Dictionary* states = value.as_dict()) {
                    // An appearance entry is either a stream or a dictionary with one stream per
                    // state, such as the on and off looks of a check box.
                    for (const auto& state : *states) {
                        const cos::Object state_value = resolve_owned(document, state.value);
                        if (const cos::Stream* stream = state_value.as_stream()) {
                            streams.push_back(stream->dict);
                        }
                    }
                }
            }
            for (const cos::Dictionary& stream : streams) {
                // Starts at depth 1, because the appearance stream is itself a form and takes up
                // one level.
                audit_resources(context, resolved_dict(document, stream.get("Resources")), 1);
            }
        }
    }
}

}  // namespace

std::string_view category_label(SpaceCategory category) {
    return LABELS[static_cast<std::size_t>(category)];
}

// Gives an empty dictionary for a null pointer, and for a value that has no dictionary. Callers
// can therefore pass the result of get straight in and look up keys in what comes back without
// testing at each step.
cos::Dictionary resolved_dict(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr)
        return {};
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    return dict != nullptr ? *dict : cos::Dictionary{};
}

// The elements come back as the array holds them, references unresolved, since callers need the
// object numbers. No /Annots, or one that is not an array, gives an empty list.
std::vector<cos::Object> page_annots(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Object* annots = page.get("Annots");
    if (annots == nullptr)
        return {};
    const cos::Object resolved = resolve_owned(document, *annots);
    const cos::Array* array = resolved.as_array();
    return array != nullptr ? *array : std::vector<cos::Object>{};
}

// Follows references from the value and claims each unclaimed object it meets. A stack of its own
// replaces recursion, so deep nesting does not use up the call stack. Direct values are searched
// but not claimed, since their bytes belong to the object that holds them.
void audit_reachable(AuditContext& context, const cos::Object& value, SpaceCategory category) {
    std::vector<cos::Object> stack{value.clone()};
    // The map alone would not do: page nodes are never entered in it, and without this set they
    // would be loaded again for each reference to them.
    std::unordered_set<std::uint32_t> visited;
    while (!stack.empty()) {
        cos::Object object = std::move(stack.back());
        stack.pop_back();
        if (cos::Array* array = object.as_array()) {
            for (cos::Object& element : *array)
                stack.push_back(std::move(element));
        } else if (cos::Dictionary* dict = object.as_dict()) {
            for (auto& entry : dict->entries()) {
                // These keys lead upwards, from a field or annotation to its parent or page.
                // Following them would claim objects that belong to other branches.
                if (entry.key != "Parent" && entry.key != "P")
                    stack.push_back(std::move(entry.value));
            }
        } else if (cos::Stream* stream = object.as_stream()) {
            for (auto& entry : stream->dict.entries()) {
                if (entry.key != "Parent")
                    stack.push_back(std::move(entry.value));
            }
        } else if (auto id = object.as_reference()) {
            if (!visited.insert(id->number).second)
                continue;
            // The search stops at an object claimed earlier, so what lies below it is not followed
            // from here either.
            if (context.categories.contains(id->number))
                continue;
            const cos::SharedObject loaded = context.document.get_object(id->number);
            // Page nodes are neither claimed nor entered. Otherwise a bookmark or structure
            // element pointing at a page would take the page's content and resources with it.
            // Their own bytes end up in the overhead.
            if (is_page_node(*loaded))
                continue;
            // Claimed before its content is pushed, so a cycle back to this object ends at the
            // test above.
            context.categories.emplace(id->number, category);
            stack.push_back(loaded->clone());
        }
    }
}

// Goes through the XObjects first and then the other resource kinds. An object that an image
// shares, such as its colour space, therefore counts with the image when it has not been claimed
// before.
void audit_resources(AuditContext& context, const cos::Dictionary& resources, std::uint32_t depth) {
    const cos::Dictionary xobjects = resolved_dict(context.document, resources.get("XObject"));
    for (const auto& entry : xobjects) {
        auto id = entry.value.as_reference();
        if (!id)
            continue;
        const cos::SharedObject object = context.document.get_object(id->number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr) {
            audit_reachable(context, entry.value, SpaceCategory::XObjectForms);
            continue;
        }
        const cos::Object* subtype = stream->dict.get("Subtype");
        if (subtype != nullptr && subtype->is_name("Image")) {
            audit_reachable(context, entry.value, SpaceCategory::Images);
        } else if (depth >= MAX_AUDITED_FORM_DEPTH) {
            // At the depth limit the form is no longer sorted: everything unclaimed that it
            // reaches, fonts and images included, counts as forms.
            audit_reachable(context, entry.value, SpaceCategory::XObjectForms);
        } else if (!context.categories.contains(id->number)) {
            // Entered first, so that a form drawing itself stops here.
            context.categories.emplace(id->number, SpaceCategory::XObjectForms);
            // The form's resources are sorted before the rest of its dictionary is claimed. The
            // other way round, its fonts and images would all count as forms.
            audit_resources(context, resolved_dict(context.document, stream->dict.get("Resources")),
                            depth + 1);
            // Passes the dictionary and not the reference, because the form's number is already
            // claimed and audit_reachable would stop at it.
            audit_reachable(context, cos::Object(stream->dict), SpaceCategory::XObjectForms);
        }
    }
    // Within this dictionary the order settles shared objects: a colour space listed under
    // /ColorSpace and also used by a shading goes to the colour spaces.
    mark_if_present(context, resources, "Font", SpaceCategory::Fonts);
    mark_if_present(context, resources, "ColorSpace", SpaceCategory::ColorSpaces);
    mark_if_present(context, resources, "Shading", SpaceCategory::Shadings);
    mark_if_present(context, resources, "Pattern", SpaceCategory::Patterns);
    mark_if_present(context, resources, "ExtGState", SpaceCategory::ExtGStates);
}

std::vector<SpaceRow> space_rows(const std::array<std::uint64_t, SPACE_CATEGORY_COUNT>& measured,
                                 std::uint64_t file_length) {
    // The summing loop below runs up to this index, so the overhead must stay the last category.
    // Its own element of measured is not read.
    constexpr std::size_t overhead = static_cast<std::size_t>(SpaceCategory::DocumentOverhead);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < overhead; ++i)
        sum += measured[i];
    // Measured objects can add up to more than the file, since they are written out one by one.
    // For a file of 1000 with a sum of 800 the overhead is 200, or 20 percent; with a sum of 1200
    // the total becomes 1200 and the overhead 0. The 1 avoids a division by zero, and the sum in
    // the list keeps total - sum from wrapping.
    const std::uint64_t total = std::max<std::uint64_t>({file_length, sum, 1});
    std::vector<SpaceRow> rows;
    rows.reserve(SPACE_CATEGORY_COUNT);
    for (std::size_t i = 0; i < SPACE_CATEGORY_COUNT; ++i) {
        SpaceRow row;
        row.category = static_cast<SpaceCategory>(i);
        row.bytes = i == overhead ? total - sum : measured[i];
        row.percent = static_cast<double>(row.bytes) * 100.0 / static_cast<double>(total);
        rows.push_back(row);
    }
    return rows;
}

// The order of the steps is the order of precedence. Resources of pages, form fields and
// appearances are sorted first, because the broader searches from annotations, the form and the
// outlines would otherwise claim their fonts and images.
std::vector<SpaceRow> audit_space(const cos::Document& document, std::uint64_t file_length) {
    AuditContext context{document, {}};
    cos::Dictionary catalog;
    if (auto root = document.trailer.get_reference("Root")) {
        const cos::SharedObject object = document.get_object(root->number);
        if (const cos::Dictionary* dict = dictionary_of(*object))
            catalog = *dict;
    }
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (const pages::Page& page : pages) {
        audit_resources(context, resolved_dict(document, page.dict.get("Resources")), 0);
    }
    const cos::Dictionary acroform = resolved_dict(document, catalog.get("AcroForm"));
    audit_resources(context, resolved_dict(document, acroform.get("DR")), 0);
    audit_appearance_resources(context, pages);
    if (catalog.contains_key("StructTreeRoot")) {
        // Annotations first, so that the structure tree's references to them do not take them.
        audit_annotations(context, pages);
        audit_reachable(context, *catalog.get("StructTreeRoot"), SpaceCategory::StructureInfo);
    }
    // Widgets reached through the form's fields are claimed here; in a document without a
    // structure tree this happens before the page loop sees the annotations.
    mark_if_present(context, catalog, "AcroForm", SpaceCategory::Forms);
    for (const pages::Page& page : pages) {
        std::vector<pages::Page> one{page};
        audit_annotations(context, one);
        mark_if_present(context, page.dict, "Contents", SpaceCategory::ContentStreams);
        mark_if_present(context, page.dict, "Thumb", SpaceCategory::Thumbnails);
    }
    mark_if_present(context, catalog, "Outlines", SpaceCategory::Bookmarks);
    const cos::Dictionary names = resolved_dict(document, catalog.get("Names"));
    // Destinations may sit in the name tree or directly in the catalog. The catalog's entry is
    // used when /Names has none.
    if (names.contains_key("Dests")) {
        mark_if_present(context, names, "Dests", SpaceCategory::NamedDestinations);
    } else {
        mark_if_present(context, catalog, "Dests", SpaceCategory::NamedDestinations);
    }
    mark_if_present(context, names, "EmbeddedFiles", SpaceCategory::EmbeddedFiles);

    std::array<std::uint64_t, SPACE_CATEGORY_COUNT> measured{};
    cos::Bytes scratch;
    // Runs over the document's objects and not over the map, so a claimed number that is not in
    // this list adds nothing. Objects without a claim are left out and show up as overhead.
    for (const std::uint32_t number : cos::object_numbers(document)) {
        auto found = context.categories.find(number);
        if (found == context.categories.end())
            continue;
        // One buffer is emptied and used again for each object, so its size is that of the current
        // object alone.
        scratch.clear();
        document.get_object(number)->write_to(scratch);
        measured[static_cast<std::size_t>(found->second)] += scratch.size() + OBJECT_OVERHEAD;
    }
    return space_rows(measured, file_length);
}

}  // namespace folionix::optimize
