/*
 * Runs the optimiser's steps over one document and gathers what they did in a Report. The page
 * list is taken once, before any change, and the same ids serve the later steps, which works
 * because a rewritten page keeps its number. A step sees the document as the one before left it,
 * so the order matters, and the first failure ends the run. The thumbnail and alternate helpers
 * share one pattern: look for the key, change a clone, store it under the old id.
 */
#include "optimize/optimize.hpp"

#include "annot/comment_address.hpp"
#include "cos/bulk_reading.hpp"
#include "optimize/destination_sweep.hpp"
#include "optimize/discards.hpp"
#include "optimize/fragment_merge.hpp"
#include "optimize/image_recompression.hpp"
#include "optimize/link_sweep.hpp"
#include "optimize/name_trees.hpp"
#include "optimize/object_store.hpp"
#include "optimize/resolution_scan.hpp"
#include "optimize/stream_encoding.hpp"
#include "optimize/unused_xobjects.hpp"

namespace folionix::optimize {

namespace {

// Looks at the loaded object without cloning it, so that objects lacking the key are neither
// copied nor rewritten.
bool has_key(const cos::Document& document, std::uint32_t number, std::string_view key) {
    const cos::SharedObject object = document.get_object(number);
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict != nullptr && dict->contains_key(key);
}

cos::Result<void> discard_thumbnails(cos::Document& document,
                                     const std::vector<cos::ObjectId>& pages, Report& report) {
    for (const cos::ObjectId& page : pages) {
        if (!has_key(document, page.number, "Thumb"))
            continue;
        // The change goes into a clone, which then replaces the stored object; the loaded one is
        // shared and must stay as it was.
        cos::Object copy = document.get_object(page.number)->clone();
        cos::Dictionary* dict = dictionary_of(copy);
        if (dict == nullptr)
            return std::unexpected(cos::Error::not_dictionary(page));
        dict->remove("Thumb");
        set_object(document, page, std::move(copy));
        ++report.thumbnails_removed;
    }
    return {};
}

void discard_alternates(cos::Document& document, Report& report) {
    for (const std::uint32_t number : cos::object_numbers(document)) {
        const cos::SharedObject object = document.get_object(number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr || !stream->dict.contains_key("Alternates"))
            continue;
        const cos::Object* subtype = stream->dict.get("Subtype");
        if (subtype == nullptr || !subtype->is_name("Image"))
            continue;
        cos::Object copy = object->clone();
        copy.as_stream()->dict.remove("Alternates");
        // The object's current generation goes with its number, so that existing references to the
        // image still match.
        set_object(document, {number, document.generation_of(number)}, std::move(copy));
        ++report.alternates_removed;
    }
}

cos::Result<void> discard_tags(cos::Document& document, cos::ObjectId catalog,
                               const std::vector<cos::ObjectId>& pages, Report& report) {
    // Without a structure tree nothing is touched: the pages keep any /StructParents and
    // structure_removed stays false.
    if (!has_key(document, catalog.number, "StructTreeRoot"))
        return {};
    if (auto removed = remove_structure_tree(document, catalog); !removed)
        return removed;
    // A page's /StructParents is an index into the structure tree's parent tree, so it has no
    // meaning once the tree is removed.
    for (const cos::ObjectId& page : pages) {
        if (!has_key(document, page.number, "StructParents"))
            continue;
        if (auto removed = remove_struct_parents(document, page); !removed)
            return removed;
    }
    report.structure_removed = true;
    return {};
}

cos::Result<void> discard_print_settings(cos::Document& document, cos::ObjectId catalog,
                                         Report& report) {
    const cos::SharedObject object = document.get_object(catalog.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (dict == nullptr)
        return {};
    auto preferences = viewer_preferences(*dict);
    if (!preferences)
        return {};
    // Starts as a success with zero, which stands when the preferences are neither a dictionary
    // nor a reference.
    cos::Result<std::uint64_t> removed = 0;
    // A direct dictionary is part of the catalog object, so the catalog itself has to be
    // rewritten; one behind a reference is an object of its own and is changed there.
    if (preferences->as_dict() != nullptr) {
        removed = strip_catalog_print_settings(document, catalog);
    } else if (auto ref = preferences->as_reference()) {
        removed = strip_print_settings(document, *ref);
    }
    if (!removed)
        return std::unexpected(removed.error());
    report.print_settings_removed += *removed;
    return {};
}

}  // namespace

Result<Report> optimize(cos::Document& document, const Options& options,
                        const ProgressFn& progress) {
    // A document whose pages cannot be listed fails here, before anything is changed.
    auto listed = annot::page_refs(document);
    if (!listed)
        return std::unexpected(Error::no_page_tree());
    const std::vector<cos::ObjectId> pages = std::move(*listed);
    Report report;

    // Comes before the measuring, so that the scan below sees the pages as merging left them.
    if (options.merge_image_fragments) {
        for (const cos::ObjectId& page : pages) {
            auto merged = fragments::merge_image_fragments(document, page, report, progress);
            if (!merged)
                return std::unexpected(merged.error());
            report.fragments_merged += *merged;
        }
    }

    // Measured after merging and before recompression, which takes its resolutions from this map.
    // A step put in between that changes what the pages draw would make the map stale.
    const images::Resolutions resolutions = images::effective_resolutions(document, pages);
    if (auto done = images::recompress_images(document, resolutions, options.colour_images,
                                              options.grey_images, progress, report);
        !done) {
        return std::unexpected(done.error());
    }

    // The sweep that follows gets the callback too; the discards after it do not, so a run can no
    // longer be cancelled from there on.
    if (!progress(Progress{Progress::Kind::CleaningUp}))
        return std::unexpected(Error::cancelled());
    auto unused = images::remove_unused_xobjects(document, pages, progress);
    if (!unused)
        return std::unexpected(unused.error());
    report.unused_xobjects_removed = *unused;

    if (options.discard_thumbnails) {
        if (auto done = discard_thumbnails(document, pages, report); !done) {
            return std::unexpected(done.error());
        }
    }
    if (options.discard_alternates)
        discard_alternates(document, report);
    // Without a catalog id the tags and print settings are left alone, and the run goes on without
    // an error.
    if (auto catalog = document.root_id()) {
        if (options.discard_tags) {
            if (auto done = discard_tags(document, *catalog, pages, report); !done) {
                return std::unexpected(done.error());
            }
        }
        if (options.discard_print_settings) {
            if (auto done = discard_print_settings(document, *catalog, report); !done) {
                return std::unexpected(done.error());
            }
        }
    }
    if (options.remove_invalid_links) {
        auto counts = prune_invalid_links(document, pages);
        if (!counts)
            return std::unexpected(counts.error());
        report.links_removed = counts->links_removed;
        report.bookmarks_cleared = counts->bookmarks_cleared;
    }
    // Follows the link sweep, so it judges the destinations by the document that sweep has left.
    if (options.remove_unreferenced_destinations) {
        auto removed = prune_unreferenced_destinations(document);
        if (!removed)
            return std::unexpected(removed.error());
        report.destinations_removed = *removed;
    }
    // Comes last, so that it meets the streams in the form the earlier steps gave them.
    if (options.flate_encode_streams)
        report.streams_encoded = encode_streams(document);
    return report;
}

}  // namespace folionix::optimize
