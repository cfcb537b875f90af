// Opens arbitrary bytes as a PDF and runs the accessibility readers over it: the checker with
// every rule and its HTML report, the figures, the tagged headings, the Tags panel's tree and
// the contents of its first tags, a walk of the whole structure tree with the pages of its
// elements, artifact and decorative marking of the first elements, and automatic tagging of a
// copy, whose written result must open again. Nothing may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "a11y/checker/check_document.hpp"
#include "a11y/figures.hpp"
#include "a11y/report/html_report.hpp"
#include "a11y/structure.hpp"
#include "a11y/tags/artifact.hpp"
#include "a11y/tags/auto_tag.hpp"
#include "a11y/tags/headings.hpp"
#include "a11y/tags/tag_tree.hpp"
#include "a11y/tree/structure_tree_walk.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"

using namespace folionix;

namespace {

// A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
constexpr std::uint64_t kDecodeLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                   cos::PasswordCredentials{}, kDecodeLimit);
    if (!doc) return 0;
    a11y::checker::Options options;
    for (a11y::checker::RuleId rule = 0; rule < a11y::checker::kRuleCount; ++rule) {
        options.rules.insert(rule);
    }
    const a11y::checker::Report report = a11y::checker::check_document(*doc, options);
    if (report.size() != a11y::checker::kRuleCount) std::abort();
    (void)a11y::report::write_html(report, "fuzz.pdf", "2026-01-01", "en",
                                   [](std::string_view s) { return std::string(s); });
    (void)a11y::alt::figures(*doc);
    (void)a11y::tags::tagged_headings(*doc);
    if (const auto root = a11y::struct_tree_root(*doc)) {
        static constexpr std::string_view kRoots[] = {"IDTree", "ParentTree", "K"};
        (void)a11y::walk_structure_tree(*doc, *root, {kRoots, true}, [&](const a11y::WalkedElement& e) {
            for (const cos::Object& kid : e.kids) {
                std::optional<cos::ObjectId> at = e.page;
                (void)a11y::kid_mcid(*doc, kid, at, e.page.value_or(cos::ObjectId{1, 0}), std::nullopt);
            }
            return true;
        });
    }

    // The Tags panel's rows, and the contents of the first tags.
    std::size_t shown = 0;
    for (const a11y::tags::TagNode& node : a11y::tags::read_tag_tree(*doc)) {
        if (++shown > 4) break;
        (void)a11y::tags::tag_contents(*doc, node.id);
    }

    // Taking the first elements out of the reading order, each on a copy of its own.
    std::size_t taken = 0;
    for (const a11y::StructureElement& element : a11y::structure_elements(*doc)) {
        if (++taken > 4) break;
        cos::Document artifact = doc->clone();
        (void)a11y::tags::mark_content_as_artifact(artifact, element.id);
        cos::Document decorative = doc->clone();
        (void)a11y::alt::mark_figure_decorative(decorative, element.id);
    }

    cos::Document copy = doc->clone();
    if (a11y::tags::auto_tag_text(copy)) {
        // What tagging wrote must open again (a document opened under the small decode limit
        // is read-only and does not write).
        if (auto written = copy.write_full(cos::SaveOptions{})) {
            if (!cos::Document::open(cos::make_buffer(std::move(*written)), cos::PasswordCredentials{},
                                     kDecodeLimit)) {
                std::abort();
            }
        }
    }
    return 0;
}
