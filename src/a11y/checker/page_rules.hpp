#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "a11y/checker/content_scan.hpp"
#include "a11y/checker/rules.hpp"
#include "a11y/message.hpp"
#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
#include "pages/page.hpp"

namespace folionix::a11y {

using AreaRect = std::array<double, 4>;  // left, bottom, right, top

// A Rect entry of four numbers with some width and height, normalised.
std::optional<AreaRect> rect_entry(const cos::Document& document, const cos::Dictionary& dict);
// A text-string entry, decoded and trimmed; none when missing, of another kind or blank.
std::optional<std::string> text_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key);

}  // namespace folionix::a11y

namespace folionix::a11y::checker {

struct PageAnnotation {
    cos::ObjectId id;
    cos::Dictionary dict;
};

}  // namespace folionix::a11y::checker

namespace folionix::a11y {

// The annotations of one Annots array, one at a time: items written directly into the array,
// objects that are no dictionary and popups are passed over.
class AnnotIter {
public:
    AnnotIter(const cos::Document& document, cos::Array items)
        : document_(document), items_(std::move(items)) {}

    std::optional<checker::PageAnnotation> next();

private:
    const cos::Document& document_;
    cos::Array items_;
    std::size_t at_ = 0;
};

}  // namespace folionix::a11y

namespace folionix::a11y::checker {

// The page's annotations by reference, in Annots order, popups left out.
std::vector<PageAnnotation> page_annotations(const cos::Document& document,
                                             const cos::Dictionary& page);

// Whether a font maps its character codes to Unicode, as far as its dictionary tells.
bool font_maps_to_unicode(const cos::Document& document, const cos::Dictionary& font);
// The field's partial names, root first, joined with dots.
std::string field_full_name(const cos::Document& document, cos::ObjectId field);

// The findings of rules 8 to 12, 17 and 18 over the selected pages; empty for other rules.
std::vector<Message> page_rule_findings(const cos::Document& document, RuleId rule,
                                        const std::vector<pages::Page>& page_list,
                                        const std::vector<std::uint64_t>& selected,
                                        const ContentSummary& summary, bool has_structure_tree);

}  // namespace folionix::a11y::checker
