/*
 * Produces the findings for the rules on page content, annotations, tab order, fonts and form
 * fields. page_rule_findings picks a helper by rule id: the annotation, tab order and field
 * helpers go through the selected page indices and call page_annotations, which drains an
 * AnnotIter, while the content and font helpers read a ContentSummary gathered beforehand.
 * Findings about one page carry its index, and those about an annotation or field also its
 * rectangle. rect_entry and text_entry read loosely typed dictionary entries and give nothing for
 * whatever doesn't fit, instead of failing.
 */
#include "a11y/checker/page_rules.hpp"

#include <cmath>

#include <fmt/format.h>

#include "a11y/structure.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"

namespace folionix::a11y {

// Opposite corners may come in either order: [100 700 50 650] gives {50, 650, 100, 700}. One bad
// item rejects the whole rectangle.
std::optional<AreaRect> rect_entry(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* entry = dict.get("Rect");
    if (entry == nullptr) return std::nullopt;
    // This pointer has to stay in scope while items is used, because items points into the object
    // it holds.
    const cos::SharedObject value = document.resolve(*entry);
    const cos::Array* items = value->as_array();
    if (items == nullptr || items->size() != 4) return std::nullopt;
    std::array<double, 4> n{};
    for (std::size_t i = 0; i < 4; ++i) {
        // Each item is resolved by itself, since a number in the array may be an indirect
        // reference.
        const std::optional<double> number = document.resolve((*items)[i])->as_number();
        if (!number || !std::isfinite(*number)) return std::nullopt;
        n[i] = *number;
    }
    if (n[0] == n[2] || n[1] == n[3]) return std::nullopt;
    return AreaRect{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]),
                    std::max(n[1], n[3])};
}

std::optional<std::string> text_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject value = document.resolve(*entry);
    const cos::String* text = value->as_string();
    if (text == nullptr) return std::nullopt;
    const std::string decoded = cos::decode_text_string(text->bytes);
    const std::string_view trimmed = base::trim_white_space(decoded);
    // Blank text counts as absent, so a tooltip made of spaces is still reported as a missing
    // description.
    if (trimmed.empty()) return std::nullopt;
    // trimmed is a view into the local decoded string, so the result needs its own copy.
    return std::string(trimmed);
}

std::optional<checker::PageAnnotation> AnnotIter::next() {
    while (at_ < items_.size()) {
        // at_ moves on before any test, so the skips below can't loop on the same item.
        const std::optional<cos::ObjectId> id = items_[at_++].as_reference();
        if (!id) continue;
        const cos::SharedObject object = document_.get_object(id->number);
        const cos::Dictionary* dict = dict_of(*object);
        if (dict == nullptr || dict->get_name("Subtype") == "Popup") continue;
        // The dictionary is copied out, so the result doesn't depend on how long object is held.
        return checker::PageAnnotation{*id, *dict};
    }
    return std::nullopt;
}

}  // namespace folionix::a11y

namespace folionix::a11y::checker {

namespace {

// Limits how many fields field_full_name visits, which ends the climb when Parent links form a
// circle.
constexpr std::size_t kMaxFieldClimb = 64;

// Indices count from 0 and messages from 1, so index 0 reads as "1".
std::string page_number(std::uint64_t index) { return fmt::format("{}", index + 1); }

// Splits the annotations among rules 9, 12 and 17 so that no two of them report the same one.
// PrinterMark belongs to none of the three.
enum class AnnotClass { Widget, Multimedia, PrinterMark, Other };

// An annotation with a missing or unlisted Subtype becomes Other and is judged by rule 9.
AnnotClass classify(const cos::Dictionary& annot) {
    const std::optional<std::string_view> subtype = annot.get_name("Subtype");
    if (subtype == "Widget") return AnnotClass::Widget;
    if (subtype == "Screen" || subtype == "3D" || subtype == "RichMedia" || subtype == "Movie" ||
        subtype == "Sound") {
        return AnnotClass::Multimedia;
    }
    if (subtype == "PrinterMark") return AnnotClass::PrinterMark;
    return AnnotClass::Other;
}

// Has to agree with the ids that page_rule_findings sends to untagged_annotations: an id added
// there but not here would choose no annotation and so give no findings.
bool rule_chooses(RuleId rule, AnnotClass kind) {
    switch (rule) {
        case 9: return kind == AnnotClass::Other;
        case 12: return kind == AnnotClass::Multimedia;
        case 17: return kind == AnnotClass::Widget;
        default: return false;
    }
}

// Without a structure tree nothing can be tagged, so one message for the document replaces the
// list of pages. With a tree, index 2 with a count of 5 gives "Page 3: 5 untagged content items".
std::vector<Message> untagged_content(const ContentSummary& summary, bool has_structure_tree) {
    if (!summary.untagged_paint.empty() && !has_structure_tree) {
        return single_finding("The document isn't tagged, so none of its content is");
    }
    std::vector<Message> out;
    for (const auto& [page, count] : summary.untagged_paint) {
        Message m = Message::plain(count == 1 ? "Page {p}: {n} untagged content item"
                                              : "Page {p}: {n} untagged content items",
                                   {{"{p}", page_number(page)}, {"{n}", fmt::format("{}", count)}});
        m.page = page;
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<Message> untagged_annotations(const cos::Document& document, RuleId rule,
                                          const std::vector<pages::Page>& page_list,
                                          const std::vector<std::uint64_t>& selected,
                                          bool has_structure_tree) {
    std::vector<Message> out;
    for (std::uint64_t index : selected) {
        // A selected index past the end of the page list is passed over without a finding, as in
        // the other loops over selected.
        if (index >= page_list.size()) continue;
        for (const PageAnnotation& annot : page_annotations(document, page_list[index].dict)) {
            const AnnotClass kind = classify(annot.dict);
            if (!rule_chooses(rule, kind)) continue;
            // StructParent links an annotation to the structure tree. Without a tree the key leads
            // nowhere, so the annotation is reported even if it has one. Only the key's presence
            // is tested, not the element it leads to.
            if (has_structure_tree && annot.dict.contains_key("StructParent")) continue;
            Message m;
            if (kind == AnnotClass::Widget) {
                m = Message::plain("Form field on page {p} isn't tagged", {{"{p}", page_number(index)}});
            } else {
                const std::optional<std::string_view> subtype = annot.dict.get_name("Subtype");
                m = Message::plain("{} annotation on page {p} isn't tagged",
                                   {{"{p}", page_number(index)},
                                    {"{}", subtype ? base::to_valid_utf8(*subtype) : "Unknown"}});
            }
            m.page = index;
            // When Rect is unusable the area stays empty, and the finding is still reported with
            // its page.
            m.area = rect_entry(document, annot.dict);
            out.push_back(std::move(m));
        }
    }
    return out;
}

std::vector<Message> tab_order(const cos::Document& document,
                               const std::vector<pages::Page>& page_list,
                               const std::vector<std::uint64_t>& selected) {
    std::vector<Message> out;
    for (std::uint64_t index : selected) {
        if (index >= page_list.size()) continue;
        const cos::Dictionary& page = page_list[index].dict;
        // Without annotations there is nothing to tab through, so the Tabs entry doesn't matter. A
        // page that has only popups is skipped too.
        if (page_annotations(document, page).empty()) continue;
        const cos::Object* tabs = page.get("Tabs");
        // In PDF the name S means structure order. A missing entry, or another value such as R for
        // row order, gives a finding.
        if (tabs != nullptr && tabs->is_name("S")) continue;
        Message m = Message::plain("Page {p} doesn't tab in structure order", {{"{p}", page_number(index)}});
        m.page = index;
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<Message> character_encoding(const cos::Document& document, const ContentSummary& summary) {
    std::vector<Message> out;
    cos::ObjectIdSet judged;
    for (const auto& [page, fonts] : summary.page_fonts) {
        for (const cos::ObjectId& id : fonts) {
            // A font shared by several pages is judged once, so its finding names the first page
            // on which this loop meets it.
            if (!judged.insert(id).second) continue;
            const cos::SharedObject object = document.get_object(id.number);
            const cos::Dictionary* font = dict_of(*object);
            if (font == nullptr || font_maps_to_unicode(document, *font)) continue;
            Message m;
            if (const std::optional<std::string_view> name = font->get_name("BaseFont")) {
                m = Message::plain("Font {} on page {p} doesn't map its characters to Unicode",
                                   {{"{}", base::to_valid_utf8(*name)}, {"{p}", page_number(page)}});
            } else {
                m = Message::plain("Font (unnamed) on page {p} doesn't map its characters to Unicode",
                                   {{"{p}", page_number(page)}});
            }
            m.page = page;
            out.push_back(std::move(m));
        }
    }
    return out;
}

// Judges fields rather than widgets: a radio group with three button widgets under one parent
// gives at most one finding, placed at the first widget met.
std::vector<Message> field_descriptions(const cos::Document& document,
                                        const std::vector<pages::Page>& page_list,
                                        const std::vector<std::uint64_t>& selected) {
    std::vector<Message> out;
    cos::ObjectIdSet judged;
    for (std::uint64_t index : selected) {
        if (index >= page_list.size()) continue;
        for (const PageAnnotation& widget : page_annotations(document, page_list[index].dict)) {
            if (widget.dict.get_name("Subtype") != "Widget") continue;
            std::optional<cos::ObjectId> field;
            // A widget with its own partial name T is also the field. Otherwise it is one
            // appearance of the field above it, so the Parent is judged; with neither, the widget
            // is skipped.
            if (widget.dict.contains_key("T")) {
                field = widget.id;
            } else {
                field = widget.dict.get_reference("Parent");
            }
            if (!field || !judged.insert(*field).second) continue;
            const cos::SharedObject object = document.get_object(field->number);
            const cos::Dictionary* entries = dict_of(*object);
            // TU is looked for in the field's own dictionary, not in its ancestors. A field that
            // can't be read as a dictionary is reported as well.
            if (entries != nullptr && text_entry(document, *entries, "TU")) continue;
            Message m = Message::plain("Field \"{}\" on page {p} has no description (tooltip)",
                                       {{"{}", field_full_name(document, *field)},
                                        {"{p}", page_number(index)}});
            m.page = index;
            m.area = rect_entry(document, widget.dict);
            out.push_back(std::move(m));
        }
    }
    return out;
}

}  // namespace

std::vector<PageAnnotation> page_annotations(const cos::Document& document,
                                             const cos::Dictionary& page) {
    std::vector<PageAnnotation> out;
    const cos::Object* annots = page.get("Annots");
    if (annots == nullptr) return out;
    const cos::SharedObject value = document.resolve(*annots);
    const cos::Array* items = value->as_array();
    if (items == nullptr) return out;
    AnnotIter iter(document, *items);
    while (std::optional<PageAnnotation> annot = iter.next()) out.push_back(std::move(*annot));
    return out;
}

// ToUnicode settles the answer at once; after that it depends on the font type. Type3 and Type0
// are decided within the first block, and other fonts go on to the encoding and descriptor tests.
// Neither the contents of a ToUnicode map nor the font program are examined.
bool font_maps_to_unicode(const cos::Document& document, const cos::Dictionary& font) {
    if (font.contains_key("ToUnicode")) return true;
    const cos::Object* encoding_entry = font.get("Encoding");
    const cos::SharedObject encoding =
        encoding_entry != nullptr ? document.resolve(*encoding_entry) : nullptr;
    const std::optional<std::string_view> subtype = font.get_name("Subtype");
    // Type1 also passes this test but matches neither case inside, so it falls through.
    if (subtype && subtype->size() == 5 && subtype->starts_with("Type")) {
        // Type3 glyphs are drawn by procedures in the file, so there is no standard encoding to
        // fall back on.
        if (*subtype == "Type3") return encoding != nullptr;
        if (*subtype == "Type0") {
            if (encoding) {
                const std::optional<std::string_view> name = encoding->as_name();
                // Identity-H and Identity-V turn codes into CIDs of the same value, which don't
                // tell the characters by themselves.
                if (name && name->size() >= 8 && name->starts_with("Identity")) return false;
            }
            const cos::Object* descendants_entry = font.get("DescendantFonts");
            if (descendants_entry == nullptr) return false;
            const cos::SharedObject descendants = document.resolve(*descendants_entry);
            const cos::Array* list = descendants->as_array();
            if (list == nullptr || list->empty()) return false;
            const cos::SharedObject first = document.resolve(list->front());
            const cos::Dictionary* cid_font = dict_of(*first);
            if (cid_font == nullptr) return false;
            const cos::Object* info_entry = cid_font->get("CIDSystemInfo");
            if (info_entry == nullptr) return false;
            const cos::SharedObject info = document.resolve(*info_entry);
            const cos::Dictionary* info_dict = dict_of(*info);
            if (info_dict == nullptr) return false;
            const cos::Object* ordering_entry = info_dict->get("Ordering");
            if (ordering_entry == nullptr) return false;
            const cos::SharedObject ordering = document.resolve(*ordering_entry);
            const cos::String* text = ordering->as_string();
            if (text == nullptr) return false;
            // These character collections have published mappings from CID to Unicode, so they can
            // do without ToUnicode. Any other ordering, such as Identity, fails.
            return text->bytes == "Japan1" || text->bytes == "GB1" || text->bytes == "CNS1" ||
                   text->bytes == "Korea1" || text->bytes == "KR";
        }
    }
    if (encoding && (encoding->as_name() || encoding->as_dict())) return true;
    const cos::Object* descriptor_entry = font.get("FontDescriptor");
    // The standard 14 fonts may come without a descriptor, so its absence counts as mapped.
    if (descriptor_entry == nullptr) return true;
    const cos::SharedObject descriptor = document.resolve(*descriptor_entry);
    const cos::Dictionary* descriptor_dict = dict_of(*descriptor);
    if (descriptor_dict == nullptr) return true;
    const std::optional<std::int64_t> flags = descriptor_dict->get_integer("Flags");
    // The bit with value 4 marks a symbolic font. Flags 32 gives 32 & 4 = 0 and passes, while
    // Flags 6 gives 4 and leaves the decision to the font name.
    if (!flags || (*flags & 4) == 0) return true;
    const std::optional<std::string_view> base = font.get_name("BaseFont");
    return base == "Symbol" || base == "ZapfDingbats";
}

// Collects names from the field upwards, then joins them in reverse: "zip" under "address" gives
// "address.zip". The result is empty when no level has a usable name.
std::string field_full_name(const cos::Document& document, cos::ObjectId field) {
    std::vector<std::string> names;
    std::optional<cos::ObjectId> at = field;
    for (std::size_t visited = 0; at && visited < kMaxFieldClimb; ++visited) {
        const cos::SharedObject object = document.get_object(at->number);
        const cos::Dictionary* dict = dict_of(*object);
        if (dict == nullptr) break;
        // A level without a name adds nothing, so no doubled dots appear.
        if (std::optional<std::string> name = text_entry(document, *dict, "T")) {
            names.push_back(std::move(*name));
        }
        at = dict->get_reference("Parent");
    }
    std::string full;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!full.empty()) full += '.';
        full += *it;
    }
    return full;
}

// Rules 8 and 11 ignore selected and rely on the summary, which therefore has to cover the same
// pages. An id without a case gives the same empty result as a rule with no findings, so a caller
// can't tell the two apart.
std::vector<Message> page_rule_findings(const cos::Document& document, RuleId rule,
                                        const std::vector<pages::Page>& page_list,
                                        const std::vector<std::uint64_t>& selected,
                                        const ContentSummary& summary, bool has_structure_tree) {
    switch (rule) {
        case 8: return untagged_content(summary, has_structure_tree);
        case 9:
        case 12:
        case 17: return untagged_annotations(document, rule, page_list, selected, has_structure_tree);
        case 10: return tab_order(document, page_list, selected);
        case 11: return character_encoding(document, summary);
        case 18: return field_descriptions(document, page_list, selected);
        default: return {};
    }
}

}  // namespace folionix::a11y::checker
