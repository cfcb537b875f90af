#include "redact/sanitize/hidden_content.hpp"

#include <algorithm>
#include <vector>

#include "base/try.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"
#include "redact/interp/interpret.hpp"
#include "redact/object_dict.hpp"
#include "redact/page_contents.hpp"
#include "redact/page_resources.hpp"
#include "redact/page_structure.hpp"
#include "redact/property_pruning.hpp"
#include "redact/references.hpp"
#include "redact/shared_forms.hpp"
#include "redact/sanitize/scan.hpp"
#include "redact/xobject_pruning.hpp"

namespace folionix::redact::sanitize {

namespace {

// Stores the page's rewritten content and the resources that go with it. The page's resources
// become its own first, so the change reaches no page that shared them.
Result<void> write_cleaned_page(cos::Document& document, const pages::Page& page, std::size_t index,
                                std::vector<cos::Object> parts, const std::vector<cos::Bytes>& new_data,
                                const cos::Dictionary& resources,
                                const interp::ContentOutcome& outcome) {
    const std::uint64_t listed[] = {index};
    if (auto made = make_page_resources_private(document, listed); !made)
        return std::unexpected(RedactError(made.error()));
    cos::Dictionary check = page.dict;
    check.set("Contents", cos::Array(parts));
    FOLIONIX_TRY(read_page_contents(document, check, index));
    cos::Dictionary new_resources = with_xobject_changes(document, resources, outcome, new_data);
    // A property list of removed content would keep its group, and its texts, reachable.
    if (auto pruned = prune_properties(document, new_resources, new_data); !pruned)
        return std::unexpected(RedactError(pruned.error()));
    cos::Object object = document.get_object(page.id.number)->clone();
    cos::Dictionary* dict = dictionary_in(object);
    if (dict == nullptr)
        return std::unexpected(RedactError(cos::Error::not_dictionary(page.id)));
    dict->set("Contents", cos::Array(std::move(parts)));
    dict->set("Resources", std::move(new_resources));
    document.replace_object(page.id.number, page.id.generation, std::move(object));
    return {};
}

// Hidden text and hidden layers removed from every page, each rewritten stream stored anew; the
// off groups that visible content still depends on come back.
}  // namespace

Result<HiddenPassResult> remove_hidden_content(cos::Document& document, HiddenPass pass) {
    const bool hidden_text = pass.hidden_text;
    const bool layers = pass.hidden_layers;
    HiddenPassResult result;
    std::set<cos::ObjectId>& kept = result.kept_groups;
    std::vector<RewrittenStream> cleaned_forms;
    std::set<cos::ObjectId> off;
    if (!hidden_text && !layers)
        return result;
    if (layers) {
        const std::vector<cos::ObjectId> groups = hidden_layers(document);
        off.insert(groups.begin(), groups.end());
    }
    const std::size_t count = pages::catalog_pages(document).size();
    for (std::size_t i = 0; i < count; ++i) {
        const pages::Page page = pages::catalog_pages(document).at(i);
        auto read = read_page_contents(document, page.dict, i);
        if (!read && !pass.apply)
            continue;  // counting passes over what it cannot read
        const PageContents contents = FOLIONIX_TRY(std::move(read));
        interp::ContentCounters counters;
        interp::PassContext context;
        context.report = &counters;
        context.count_only = !pass.apply;
        if (hidden_text) {
            const geom::Rect crop = pages::crop_box(page.dict, document);
            context.page_box = Area{std::min(crop.x0, crop.x1), std::min(crop.y0, crop.y1),
                                    std::max(crop.x0, crop.x1), std::max(crop.y0, crop.y1)};
        }
        context.remove_hidden_content = layers;
        context.off_groups = off;
        const cos::Dictionary resources = entry_dictionary(document, page.dict, "Resources");
        const interp::ContentOutcome outcome = interp::redact_content(
            document, context, contents.data, resources, geom::Matrix{});
        if (outcome.skipped > 0)
            return std::unexpected(RedactError::unreadable_content(i + 1));
        // A form copy whose resources could not be inspected was not made: going on would report
        // the page cleaned while that form still draws what was to go.
        if (outcome.error)
            return std::unexpected(RedactError(*outcome.error));
        // Without marks, a form too deep or unreadable to look into is what the search could
        // not clear: it counts as hidden content found.
        result.count += outcome.items_under_marks + context.hidden_content_count;
        kept.insert(context.kept_off_groups.begin(), context.kept_off_groups.end());
        if (!pass.apply)
            continue;
        std::vector<cos::Object> parts = contents.parts;
        std::vector<cos::Bytes> new_data = contents.data;
        bool replaced = false;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            if (!outcome.streams[p])
                continue;
            new_data[p] = *outcome.streams[p];
            cos::Dictionary copy = document.resolve_dict(parts[p]).value_or(cos::Dictionary{});
            copy.remove("Length");
            parts[p] = document.add_object(cos::Stream::new_flate(std::move(copy), *outcome.streams[p]));
            replaced = true;
        }
        // A form cleaned into a copy changes the page's resources even when its own content
        // stays as it was.
        if (!replaced && outcome.added_xobjects.empty() && outcome.dropped_xobject_names.empty())
            continue;
        FOLIONIX_TRY_VOID(
            write_cleaned_page(document, page, i, std::move(parts), new_data, resources, outcome));
        for (const interp::RewrittenForm& form : outcome.rewritten_forms)
            cleaned_forms.push_back(form.stream);
        // Tags of the removed text would still give it to a reader of the structure.
        FOLIONIX_TRY(clean_page_structure(document, page.id, i, resources, contents.data, outcome));
    }
    if (auto updated = update_shared_forms(document, cleaned_forms); !updated)
        return std::unexpected(RedactError(updated.error()));
    return result;
}


}  // namespace folionix::redact::sanitize
