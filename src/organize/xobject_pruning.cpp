/*
 * Removes from XObject dictionaries the names that no scanned content draws. The work has two
 * phases: XObjectUseScan walks the pages and the forms they draw, noting the drawn names per
 * dictionary and the dictionaries that must stay whole, and then prune_location edits the
 * document. Pruning has to wait for the last page, because several pages may share one dictionary.
 * Whatever the scan cannot follow exactly, such as Type 3 glyphs, patterns or undecodable streams,
 * marks dictionaries as kept, and a scan that exceeds its limits leaves the document unchanged.
 */
#include "organize/xobject_pruning.hpp"

#include <map>
#include <tuple>
#include <vector>

#include "base/try.hpp"
#include "content/parse.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace {

// Limit passed for each single stream: 1 GiB of decoded content.
constexpr std::uint64_t kContentDecodeLimit = 1ull << 30;

// Pairs a copy of a dictionary with the place it is stored. Depth 0 means that the object itself
// is the dictionary, 1 that it is a direct entry of the object, and 2 that it lies in the object's
// direct Resources.
struct Located {
    cos::Dictionary dict;
    DictLocation location;
};

// The XObject dictionary of a resource dictionary, with its location.
std::optional<Located> xobject_dictionary(const cos::Document& document,
                                          const cos::Dictionary& resources, DictLocation location) {
    const cos::Object* value = resources.get("XObject");
    if (!value)
        return std::nullopt;
    // A referenced dictionary is keyed by its own id, whatever led to it, so pages sharing it add
    // their names to the same set.
    if (auto id = value->as_reference()) {
        auto dict = document.resolve_dict(*value);
        if (!dict)
            return std::nullopt;
        return Located{std::move(*dict), DictLocation{0, *id}};
    }
    // A direct dictionary lies one level below its resources. With direct Resources in page object
    // 5, these are at depth 1 and their XObject entry at depth 2, both under object 5.
    if (const cos::Dictionary* dict = value->as_dict()) {
        return Located{*dict, DictLocation{location.depth + 1, location.object}};
    }
    return std::nullopt;
}

// The resources a value names: a reference to a dictionary is located by its id, a direct
// dictionary by the object holding it.
std::optional<Located> located_resources(const cos::Document& document, const cos::Object& value,
                                         cos::ObjectId holder) {
    if (auto id = value.as_reference()) {
        auto dict = document.resolve_dict(value);
        if (!dict)
            return std::nullopt;
        return Located{std::move(*dict), DictLocation{0, *id}};
    }
    if (const cos::Dictionary* dict = value.as_dict()) {
        return Located{*dict, DictLocation{1, holder}};
    }
    return std::nullopt;
}

// Collects what pruning needs over the whole document, so one instance has to see every page
// before its results are used. Once `given_up` is set, the sets may be incomplete and nothing may
// be pruned from them.
class XObjectUseScan {
  public:
    explicit XObjectUseScan(const cos::Document& document) : document_(document) {}

    // Names drawn with Do, by dictionary. A dictionary from which nothing is drawn gets no entry
    // here and is therefore not pruned.
    std::map<DictLocation, std::set<std::string>> used_names;
    // Locations exempt from pruning, even when `used_names` lists them too. Some entries may not
    // be dictionaries at all, which does no harm since the set is used for lookups.
    std::set<DictLocation> keep_whole;
    bool given_up = false;

    void scan_content(cos::ByteView bytes, const cos::Dictionary& resources, DictLocation location,
                      std::uint8_t depth) {
        // Fonts, patterns and graphics states come before the test for XObjects: resources without
        // an XObject entry can still lead to dictionaries used elsewhere.
        scan_type3_fonts(resources, location);
        keep_painting_resources(resources);
        auto xobjects = xobject_dictionary(document_, resources, location);
        if (!xobjects)
            return;
        // Forms may draw each other in a circle. The depth limit ends the recursion, and as the
        // names used further down stay unknown, the dictionary is kept whole.
        if (depth >= MAX_FORM_SCAN_DEPTH) {
            keep_whole.insert(xobjects->location);
            return;
        }
        const content::ParsedContent parsed = content::parse(bytes);
        for (const content::Operation& operation : parsed.operations) {
            if (operation.op != "Do" || operation.operands.empty())
                continue;
            auto name = operation.operands.front().as_name();
            if (!name)
                continue;
            // The name is recorded before the form is looked at, so images and names that do not
            // resolve count as used as well.
            used_names[xobjects->location].insert(std::string(*name));
            scan_drawn_form(xobjects->dict, *name, resources, location, depth);
        }
    }

    // Glyph procedures are content too, but they are not parsed here; everything their resources
    // can reach is kept instead.
    void scan_type3_fonts(const cos::Dictionary& resources, DictLocation location) {
        if (given_up)
            return;
        const cos::Object* font_value = resources.get("Font");
        if (!font_value)
            return;
        auto fonts = document_.resolve_dict(*font_value);
        if (!fonts)
            return;
        // Each font is resolved in turn, so an oversized font dictionary ends the scan rather than
        // being partly examined.
        if (fonts->size() > MAX_FONT_ENTRIES) {
            given_up = true;
            return;
        }
        for (const cos::DictEntry& entry : *fonts) {
            if (given_up)
                return;
            auto font = document_.resolve_dict(entry.value);
            if (!font)
                continue;
            const cos::Object* subtype = font->get("Subtype");
            if (!subtype || !subtype->is_name("Type3"))
                continue;
            if (const cos::Object* font_resources = font->get("Resources")) {
                // A font with resources of its own gives the same result on each page, so it is
                // walked once per id. A direct font has no id and is walked each time.
                if (auto id = entry.value.as_reference()) {
                    if (!type3_fonts_done_.insert(*id).second)
                        continue;
                }
                keep_reachable(*font_resources);
                continue;
            }
            // The glyph procedures draw with the page's own resources: keep all of them.
            keep_xobjects_whole(resources, location);
            for (const cos::DictEntry& resource : resources) {
                if (given_up)
                    return;
                keep_reachable(resource.value);
            }
        }
    }

    // Patterns and soft masks of graphics states paint with resources of their own, which may
    // share the page's XObject dictionary; what they reach is kept, as for Type 3 fonts.
    void keep_painting_resources(const cos::Dictionary& resources) {
        for (std::string_view category : {"Pattern", "ExtGState"}) {
            if (given_up)
                return;
            if (const cos::Object* value = resources.get(category))
                keep_reachable(*value);
        }
    }

    // Annotation appearances are drawn with the page but not from its content.
    void keep_annotation_appearances(const cos::Dictionary& page) {
        const cos::Object* annots_value = page.get("Annots");
        if (!annots_value)
            return;
        const cos::SharedObject annots = document_.resolve(*annots_value);
        const cos::Array* array = annots->as_array();
        if (!array)
            return;
        for (const cos::Object& element : *array) {
            // Stopping early is fine here, since `given_up` already rules out pruning.
            if (given_up)
                return;
            const cos::SharedObject annot = document_.resolve(element);
            const cos::Dictionary* dict = dictionary_of(*annot);
            if (const cos::Object* appearance = dict ? dict->get("AP") : nullptr)
                keep_reachable(*appearance);
        }
    }

    void keep_xobjects_whole(const cos::Dictionary& resources, DictLocation location) {
        if (auto xobjects = xobject_dictionary(document_, resources, location)) {
            keep_whole.insert(xobjects->location);
        }
    }

  private:
    void scan_drawn_form(const cos::Dictionary& xobjects, std::string_view name,
                         const cos::Dictionary& resources, DictLocation location,
                         std::uint8_t depth) {
        const cos::Object* value = xobjects.get(name);
        if (!value || !value->as_reference())
            return;
        const cos::ObjectId form_id = *value->as_reference();
        const cos::SharedObject form_object = document_.get_object(form_id.number);
        const cos::Stream* form = form_object->as_stream();
        if (!form)
            return;
        const cos::Object* subtype = form->dict.get("Subtype");
        if (!subtype || !subtype->is_name("Form"))
            return;
        // A form without Resources draws with those of the content that invoked it, so its names
        // are credited to the caller's dictionary.
        Located form_resources{resources, location};
        if (const cos::Object* own = form->dict.get("Resources")) {
            auto located = located_resources(document_, *own, form_id);
            if (!located)
                return;
            form_resources = std::move(*located);
        }
        // One form drawn many times under the same resources and depth scans the same way each
        // time: scanning it once bounds the work on files that draw it thousands of times.
        if (!forms_scanned_.insert({form_id, form_resources.location, depth}).second)
            return;
        auto data = form->decode(kContentDecodeLimit);
        // The names this form draws cannot be known, so its XObject dictionary stays whole, and
        // its fonts and painting resources are treated as in a normal scan.
        if (!data) {
            scan_type3_fonts(form_resources.dict, form_resources.location);
            keep_painting_resources(form_resources.dict);
            keep_xobjects_whole(form_resources.dict, form_resources.location);
            return;
        }
        scan_content(*data, form_resources.dict, form_resources.location,
                     static_cast<std::uint8_t>(depth + 1));
    }

    // Follows references with an explicit stack instead of recursion, so long chains of objects
    // cannot exhaust the call stack. Circular references end because walk_object pushes each id at
    // most once.
    void keep_reachable(const cos::Object& value) {
        std::vector<cos::ObjectId> stack;
        walk_object(value, stack);
        while (!given_up && !stack.empty()) {
            const cos::ObjectId id = stack.back();
            stack.pop_back();
            // The object returned by get_object lives until the call ends, which is as long as
            // walk_object holds pointers into it.
            walk_object(*document_.get_object(id.number), stack);
        }
    }

    // Visits the direct values nested in one object and pushes the references it meets for the
    // caller to follow. Each call costs 1 plus the number of entries in each container: a
    // dictionary of 2 entries, one of them an array of 3, costs 1 + 2 + 3 = 6.
    void walk_object(const cos::Object& value, std::vector<cos::ObjectId>& stack) {
        if (given_up)
            return;
        if (budget_ == 0) {
            given_up = true;
            return;
        }
        --budget_;
        std::vector<const cos::Object*> pending{&value};
        while (!pending.empty()) {
            const cos::Object* current = pending.back();
            pending.pop_back();
            std::uint64_t cost = 0;
            const cos::Array* array = current->as_array();
            const cos::Dictionary* dict = dictionary_of(*current);
            if (array)
                cost = array->size();
            if (dict)
                cost = dict->size();
            // The cost is checked before the entries are queued, so a huge array is refused
            // without being copied into `pending`.
            if (budget_ < cost) {
                given_up = true;
                return;
            }
            budget_ -= cost;
            if (array) {
                for (const cos::Object& element : *array)
                    pending.push_back(&element);
            } else if (dict) {
                for (const cos::DictEntry& entry : *dict)
                    pending.push_back(&entry.value);
            } else if (auto id = current->as_reference()) {
                // What the id refers to is not known yet: it may be an XObject dictionary, hold
                // one directly, or hold one in its Resources. Marking the three depths covers each
                // case.
                for (std::uint32_t depth : {0u, 1u, 2u})
                    keep_whole.insert(DictLocation{depth, *id});
                if (reachable_.insert(*id).second)
                    stack.push_back(*id);
            }
        }
    }

    // Held by reference, so the document must outlive the scan.
    const cos::Document& document_;
    cos::ObjectIdSet reachable_;
    cos::ObjectIdSet type3_fonts_done_;
    std::set<std::tuple<cos::ObjectId, DictLocation, std::uint8_t>> forms_scanned_;
    // Shared by all walks of this scan, not renewed per page.
    std::uint64_t budget_ = XOBJECT_WALK_BUDGET;
};

// The page's content streams decoded and joined with a line feed after each; none when a
// stream cannot be decoded.
std::optional<cos::Bytes> page_content(const cos::Document& document, const cos::Object& contents) {
    const cos::SharedObject resolved = document.resolve(contents);
    if (const cos::Stream* stream = resolved->as_stream()) {
        auto data = stream->decode(kContentDecodeLimit);
        // An empty optional means unknown content, which makes the caller keep the dictionary;
        // empty bytes mean that nothing is drawn.
        if (!data)
            return std::nullopt;
        return std::move(*data);
    }
    cos::Bytes joined;
    const cos::Array* array = resolved->as_array();
    if (!array)
        return joined;
    for (const cos::Object& element : *array) {
        const cos::SharedObject part = document.resolve(element);
        const cos::Stream* stream = part->as_stream();
        if (!stream)
            continue;
        auto data = stream->decode(kContentDecodeLimit);
        if (!data)
            return std::nullopt;
        joined.insert(joined.end(), data->begin(), data->end());
        // Without the separator, a stream ending in /Im1 followed by one starting with Do would
        // read as the single name /Im1Do.
        joined.push_back('\n');
    }
    return joined;
}

// Prunes the XObject dictionary held directly in `holder`; whether any name went.
bool prune_direct_entry(cos::Dictionary& holder, const std::set<std::string>& names) {
    cos::Object* value = holder.get_mut("XObject");
    if (!value || !value->as_dict())
        return false;
    // Works on a copy, which is stored back just when an entry was dropped, so an unaffected
    // object is not rewritten.
    cos::Dictionary pruned = *value->as_dict();
    if (remove_unlisted_entries(pruned, names) == 0)
        return false;
    holder.set("XObject", std::move(pruned));
    return true;
}

// Edits a clone and stores it with set_object. The branches mirror the depths assigned during the
// scan: for page object 5 with direct Resources holding Im1 and Im2, of which Im1 is drawn, the
// location is depth 2 of object 5, and Im2 is removed.
Result<void> prune_location(cos::Document& document, DictLocation location,
                            const std::set<std::string>& names) {
    const cos::ObjectId id = location.object;
    cos::Object object = document.get_object(id.number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return {};
    if (location.depth == 0) {
        remove_unlisted_entries(*dict, names);
        set_object(document, id.number, id.generation, std::move(object));
    } else if (location.depth == 1) {
        if (prune_direct_entry(*dict, names)) {
            set_object(document, id.number, id.generation, std::move(object));
        }
    } else if (location.depth == 2) {
        const cos::Object* resources = dict->get("Resources");
        // Direct Resources are required, since depth 2 names a dictionary inside this very object.
        if (!resources || !resources->as_dict())
            return {};
        cos::Dictionary pruned = *resources->as_dict();
        if (prune_direct_entry(pruned, names)) {
            FOLIONIX_TRY_VOID(set_resources_entry(document, id, std::move(pruned)));
        }
    }
    return {};
}

}  // namespace

// Returns how many entries went: with Im1 and Im2 in the dictionary and Im2 in `names`, the result
// is 1. An empty `names` clears the dictionary.
std::size_t remove_unlisted_entries(cos::Dictionary& dict, const std::set<std::string>& names) {
    auto& entries = dict.entries();
    const std::size_t before = entries.size();
    std::erase_if(entries, [&](const cos::DictEntry& entry) { return !names.contains(entry.key); });
    return before - entries.size();
}

// Replaces the whole Resources entry, so the caller passes the complete dictionary and not just
// the changed part. An object that is not a dictionary gives an error and stays untouched.
Result<void> set_resources_entry(cos::Document& document, cos::ObjectId id,
                                 cos::Dictionary resources) {
    cos::Object object = document.get_object(id.number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(id));
    dict->set("Resources", std::move(resources));
    set_object(document, id.number, id.generation, std::move(object));
    return {};
}

Result<void> prune_unused_xobjects(cos::Document& document) {
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    XObjectUseScan scan(document);
    for (const PageEntry& page : pages) {
        const cos::SharedObject page_object = document.get_object(page.id.number);
        const cos::Dictionary* page_dict = dictionary_of(*page_object);
        // Done before the checks below, because a page without resources or contents can still
        // have annotations whose appearances need their XObjects.
        if (page_dict)
            scan.keep_annotation_appearances(*page_dict);
        const cos::Object* resources_value = page.find("Resources");
        if (!resources_value)
            continue;
        auto resources = located_resources(document, *resources_value, page.id);
        if (!resources)
            continue;
        const cos::Object* contents = page_dict ? page_dict->get("Contents") : nullptr;
        if (!contents)
            continue;
        auto bytes = page_content(document, *contents);
        // One undecodable stream leaves the page's drawn names unknown, so its dictionary is kept
        // whole, even if other pages sharing it were read completely.
        if (!bytes) {
            scan.scan_type3_fonts(resources->dict, resources->location);
            scan.keep_painting_resources(resources->dict);
            scan.keep_xobjects_whole(resources->dict, resources->location);
            continue;
        }
        if (bytes->empty())
            continue;
        scan.scan_content(*bytes, resources->dict, resources->location, 0);
    }
    // Giving up counts as success with nothing changed: the file merely stays larger.
    if (scan.given_up)
        return {};
    for (const auto& [location, names] : scan.used_names) {
        // Keeping wins over the list of used names, as something outside the parsed content may
        // draw from this dictionary.
        if (scan.keep_whole.contains(location))
            continue;
        FOLIONIX_TRY_VOID(prune_location(document, location, names));
    }
    return {};
}

}  // namespace folionix::organize
