/*
 * Checks a PDF document against PDF/A-2b or PDF/A-3b and returns the issues found, leaving the
 * document unchanged. check_pdfa looks first at document-wide matters (metadata, encryption,
 * colour against the output intent, catalog, pages), then runs walk_object over each object for
 * actions, annotations, fonts, streams and embedded files. Both report into one Findings, which
 * drops repeats. Once the list is complete, withhold_identification rewrites the identification
 * issue if something unfixable remains. Each issue keeps its template and detail beside the
 * finished message, so that the message can be built again in another language.
 */
#include "preflight/check.hpp"

#include <algorithm>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "base/utf8.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "preflight/document_access.hpp"
#include "preflight/rule_names.hpp"
#include "preflight/xmp.hpp"

namespace folionix::preflight {
namespace {

// Invisible, Hidden, Print, NoView and ToggleNoView: only Print may be set.
constexpr std::int64_t kPrintFlagsMask = 0x127;

// Puts the detail in place of the first "{}" only, so a detail that itself contains "{}" is not
// expanded again. Without a detail, or without a placeholder, the text comes back unchanged.
std::string fill(std::string_view text, const std::optional<std::string>& detail) {
    std::string out(text);
    if (!detail) return out;
    if (const std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, *detail);
    return out;
}


std::optional<std::string> name_text(const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    const auto name = value->as_name();
    if (!name) return std::nullopt;
    // A PDF name is a run of bytes in no promised encoding, so it is made valid UTF-8 before it
    // goes into a message.
    return base::to_valid_utf8(*name);
}

// Collects issues in the order they are found, one for each combination of clause, message and
// page. Two highlights on one page that both lack the print flag give one issue; on two pages they
// give two. The set keeps the clause as a view, so callers must pass text that outlives this
// object, as the string literals here do.
struct Findings {
    std::vector<Issue> list;
    std::set<std::tuple<std::string_view, std::string, std::optional<std::size_t>>> seen;

    void add(std::string_view clause, std::string_view text, std::optional<std::string> detail,
             std::optional<std::size_t> page, bool fixable) {
        // Braced initialisers run left to right, so fill reads the detail before it is moved into
        // the issue.
        Issue issue{clause, fill(text, detail), text, std::move(detail), page, fixable};
        if (!seen.emplace(issue.clause, issue.message, issue.page).second) return;
        list.push_back(std::move(issue));
    }
};


// True when the rectangle has neither width nor height, which excuses an annotation from needing
// an appearance. [10 10 10 10] qualifies; [10 10 10 50] still has a height and does not. A Rect
// that isn't an array gives false, so the appearance is still asked for.
bool degenerate_rect(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::SharedObject rect = resolved(document, dict.get("Rect"));
    const cos::Array* items = rect->as_array();
    if (items == nullptr) return false;
    std::vector<double> numbers;
    for (const cos::Object& item : *items)
        if (const auto n = resolved(document, &item)->as_number()) numbers.push_back(*n);
    return numbers.size() == 4 && std::abs(numbers[2] - numbers[0]) < 0.000001 &&
           std::abs(numbers[3] - numbers[1]) < 0.000001;
}

// Tells whether the font's descriptor names a font program, by the presence of one of the three
// FontFile keys; the program itself isn't read. The caller leaves out Type3 fonts, whose glyphs
// are drawn by content streams in the file and have no font program to embed.
bool font_embedded(const cos::Document& document, const cos::Dictionary& font,
                   std::optional<std::string_view> subtype) {
    const cos::Object* descriptor_value = nullptr;
    // Declared outside the branch because descriptor_value may point into the descendant font,
    // which must stay alive until the descriptor is resolved below.
    cos::SharedObject descendant_holder;
    if (subtype == "Type0") {
        // A Type0 font has no descriptor of its own: it sits on the descendant font, the first
        // entry of DescendantFonts. Without a usable descendant the font counts as not embedded.
        const cos::SharedObject descendants = resolved(document, font.get("DescendantFonts"));
        const cos::Array* list = descendants->as_array();
        if (list == nullptr || list->empty()) return false;
        descendant_holder = resolved(document, &list->front());
        const cos::Dictionary* descendant = dictionary_like(*descendant_holder);
        if (descendant == nullptr) return false;
        descriptor_value = descendant->get("FontDescriptor");
    } else {
        descriptor_value = font.get("FontDescriptor");
    }
    const cos::SharedObject descriptor = resolved(document, descriptor_value);
    const cos::Dictionary* dict = dictionary_like(*descriptor);
    return dict != nullptr && (dict->contains_key("FontFile") || dict->contains_key("FontFile2") ||
                               dict->contains_key("FontFile3"));
}

// Each annotation's first listing page, read once for the whole walk.
std::map<cos::ObjectId, std::size_t> annotation_pages(const cos::Document& document,
                                                      const std::vector<pages::Page>& pages) {
    // Only entries listed by reference are recorded, since the key is an object id. try_emplace
    // keeps the page already stored, so an annotation listed on pages 2 and 5 stays with page 2.
    std::map<cos::ObjectId, std::size_t> out;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const cos::SharedObject annots = resolved(document, pages[index].dict.get("Annots"));
        if (const cos::Array* list = annots->as_array())
            for (const cos::Object& item : *list)
                if (const auto id = item.as_reference()) out.try_emplace(*id, index);
    }
    return out;
}

// Applies the per-object rules to one object; `pages_of` serves only to give annotation issues
// their page. An object can match several sections, so the order matters only where a section
// returns early.
void walk_object(const cos::Document& document, PdfaLevel level, cos::ObjectId id,
                 const cos::Object& object, const std::map<cos::ObjectId, std::size_t>& pages_of,
                 Findings& findings) {
    const cos::Dictionary* dict = dictionary_like(object);
    if (dict == nullptr) return;
    const std::optional<std::string_view> type = dict->get_name("Type");
    // A missing Type or Subtype equals no literal below, so an annotation without a Subtype gets
    // none of the exemptions for Link or Popup.
    const std::optional<std::string_view> subtype = dict->get_name("Subtype");

    // a. Actions. A structure element also has S, with P and K beside it.
    if (is_forbidden_action_dictionary(*dict))
        findings.add("6.5.1", "A {} action isn't allowed", base::to_valid_utf8(*dict->get_name("S")),
                     std::nullopt, true);
    for_each_inline_forbidden_action(object, [&findings](const cos::Dictionary& action) {
        // Reported without a page, like the action above, so the same kind of action found many
        // times in the document gives a single issue.
        findings.add("6.5.1", "A {} action isn't allowed",
                     base::to_valid_utf8(*action.get_name("S")), std::nullopt, true);
    });
    // b. Annotations.
    if (type == "Annot" || (subtype && dict->contains_key("Rect") && dict->contains_key("P"))) {
        const auto found = pages_of.find(id);
        // An annotation that no page lists by reference is still checked; its issues simply carry
        // no page.
        const std::optional<std::size_t> page =
            found == pages_of.end() ? std::nullopt : std::optional(found->second);
        const std::string kind = subtype ? base::to_valid_utf8(*subtype) : std::string();
        if (one_of(subtype, kMultimediaAnnotations)) {
            findings.add("6.3.1", "{} annotations aren't allowed", kind, page, true);
            // The kind itself is forbidden, so its flags, appearance and the remaining sections
            // are not looked at.
            return;
        }
        if (subtype != "Popup") {
            const cos::Object* f = dict->get("F");
            const auto flags = f ? f->as_whole_number() : std::nullopt;
            // The masked flags must equal 4, Print alone. F 68 (Print and ReadOnly) masks to 4 and
            // passes; F 6 (Print and Hidden) stays 6 and is reported, as is a missing F.
            if (!flags || (*flags & kPrintFlagsMask) != 4)
                findings.add("6.3.2", "A {} annotation isn't set to print, or is hidden", kind, page, true);
        }
        const cos::SharedObject appearance = resolved(document, dict->get("AP"));
        const cos::Dictionary* ap = dictionary_like(*appearance);
        // AP alone is not enough: it must have N, the normal appearance, which is the one shown
        // and printed.
        const bool drawn = ap != nullptr && ap->contains_key("N");
        if (!drawn && subtype != "Link" && subtype != "Popup" && !degenerate_rect(document, *dict))
            findings.add("6.3.3", "A {} annotation has no appearance stream", kind, page, false);
        if (dict->contains_key("AA"))
            findings.add("6.5.2", "A {} annotation has additional actions", kind, page, true);
    }
    // c. Form fields apart from their widgets.
    if (dict->contains_key("FT") && dict->contains_key("AA") && type != "Annot")
        findings.add("6.5.2", "A form field has additional actions", std::nullopt, std::nullopt, true);
    // d. Fonts.
    if ((type == "Font" || (dict->contains_key("BaseFont") && subtype)) && subtype != "Type3" &&
        !font_embedded(document, *dict, subtype)) {
        // Fonts sharing a BaseFont merge into one issue, and so do all the nameless ones.
        if (const auto name = name_text(dict->get("BaseFont")))
            findings.add("6.2.11.4", "The font {} isn't embedded", *name, std::nullopt, false);
        else
            findings.add("6.2.11.4", "A font isn't embedded", std::nullopt, std::nullopt, false);
    }
    // e. Streams.
    if (object.as_stream()) {
        const cos::SharedObject filter = resolved(document, dict->get("Filter"));
        // Filter is either one name or an array of names, such as [ASCII85Decode LZWDecode]; a
        // single LZW entry at any position is enough.
        bool lzw = filter->as_name() == "LZWDecode";
        if (const cos::Array* chain = filter->as_array())
            for (const cos::Object& item : *chain) lzw = lzw || item.as_name() == "LZWDecode";
        if (lzw) findings.add("6.1.7.2", "A stream uses LZW compression", std::nullopt, std::nullopt, false);
        // In a stream dictionary F is a file specification, not the flags that an annotation keeps
        // under the same key.
        if (dict->contains_key("F") || dict->contains_key("FFilter"))
            findings.add("6.1.7.1", "A stream refers to an external file", std::nullopt, std::nullopt, false);
        if (subtype == "PS")
            findings.add("6.2.9", "PostScript XObjects aren't allowed", std::nullopt, std::nullopt, false);
        if (subtype == "Image") {
            const cos::Object* interpolate = dict->get("Interpolate");
            // Only an explicit true is reported; a missing or false Interpolate is allowed.
            if (interpolate != nullptr && interpolate->as_bool() == true)
                findings.add("6.2.8", "An image asks to be interpolated", std::nullopt, std::nullopt, true);
            if (dict->contains_key("Alternates") || dict->contains_key("OPI"))
                findings.add("6.2.8", "An image has alternates or OPI information", std::nullopt,
                             std::nullopt, true);
        }
    }
    // f. Embedded files.
    if (type == "Filespec" && dict->contains_key("EF")) {
        // For PDF/A-2b the presence of EF alone raises the issue, and it can't be fixed; for
        // PDF/A-3b only a missing AFRelationship does, and that can.
        if (level == PdfaLevel::A2b)
            findings.add("6.8", "Embedded files must be PDF/A files themselves (use PDF/A-3 for others)",
                         std::nullopt, std::nullopt, false);
        else if (!dict->contains_key("AFRelationship"))
            findings.add("6.8", "An embedded file has no AFRelationship", std::nullopt, std::nullopt, true);
    }
}

}  // namespace

std::string_view level_label(PdfaLevel level) {
    return level == PdfaLevel::A2b ? "PDF/A-2b" : "PDF/A-3b";
}

int level_part(PdfaLevel level) { return level == PdfaLevel::A2b ? 2 : 3; }

std::string Issue::translated_message(
    const std::function<std::string(std::string_view)>& translate) const {
    // The template is translated before the detail goes in, so the translator sees a fixed text
    // rather than one per font or page. The translation must keep the "{}", or the detail is lost.
    return fill(translate(template_text), detail);
}

namespace {

// Keeps the "{}" of the text it replaces, because the issue's existing detail, the level's label,
// is filled in again.
constexpr std::string_view kWithheldIdentification =
    "The metadata doesn't identify the file as {}: the file can't claim it while findings that "
    "can't be fixed here remain";

// The fixes write the identification only when nothing else stands against the claim. While a
// finding they can't repair is left, fixing again changes nothing: the identification says so
// and why.
void withhold_identification(std::vector<Issue>& issues) {
    // The identification issue is left out of the test, so it can't block itself. One font that
    // isn't embedded is enough to block; a list of fixable issues is not.
    const bool blocked = std::ranges::any_of(issues, [](const Issue& issue) {
        return !issue.fixable && issue.clause != "6.6.4";
    });
    if (!blocked) return;
    for (Issue& issue : issues) {
        if (issue.clause != "6.6.4") continue;
        issue.template_text = kWithheldIdentification;
        issue.message = fill(kWithheldIdentification, issue.detail);
        issue.fixable = false;
    }
}

}  // namespace

// Runs the document-wide checks, then the walk over the objects, and adjusts the identification
// issue last.
std::vector<Issue> check_pdfa(const cos::Document& document, PdfaLevel level) {
    Findings findings;
    const cos::Dictionary catalog = catalog_dict(document);
    const std::optional<std::string> metadata = metadata_text(document);
    if (!metadata) {
        findings.add("6.6.2.1", "The document has no XMP metadata", std::nullopt, std::nullopt, true);
    } else {
        const auto part = xmp::property_value(*metadata, xmp::kPdfaId, "part");
        const auto conformance = xmp::property_value(*metadata, xmp::kPdfaId, "conformance");
        // Conformance is compared without regard to ASCII case: part "3" with conformance "b"
        // identifies a PDF/A-3b file. A missing value becomes empty and fails the test.
        std::string upper = conformance.value_or("");
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool identified = part && *part == std::to_string(level_part(level)) && conformance &&
                                upper == "B";
        if (!identified)
            findings.add("6.6.4", "The metadata doesn't identify the file as {}",
                         std::string(level_label(level)), std::nullopt, true);
        const cos::Object* info_entry = document.trailer.get("Info");
        const cos::SharedObject info = resolved(document, info_entry);
        if (const cos::Dictionary* dict = dictionary_like(*info)) {
            const cos::SharedObject title = resolved(document, dict->get("Title"));
            const auto meta_title = xmp::scan_property(*metadata, "dc:title");
            // Compared only when both titles exist. The document information holds a PDF text
            // string, so it is decoded before being set against the XMP text.
            if (const cos::String* text = title->as_string(); text && meta_title &&
                                                              cos::decode_text_string(text->bytes) != *meta_title)
                findings.add("6.6.3", "The title in the metadata and the document information differ",
                             std::nullopt, std::nullopt, true);
        }
    }
    if (document.trailer.contains_key("Encrypt"))
        findings.add("6.1.3", "The document is encrypted", std::nullopt, std::nullopt, true);

    // Gathered once and used twice, for the colour usage here and for the walk at the end.
    const auto objects = all_objects(document);
    const ColourUsage usage = colour_usage(document, objects);
    const PdfaOutputIntent intent = pdfa_output_intent(document);
    // Without an output intent, gray or RGB alone gives one fixable issue. Any CMYK makes that
    // issue unfixable and adds a second, since no CMYK intent is added automatically.
    if (std::holds_alternative<NoOutputIntent>(intent)) {
        if (usage.gray || usage.rgb || usage.cmyk)
            findings.add("6.2.3", "Device colour is used, but there is no PDF/A output intent",
                         std::nullopt, std::nullopt, !usage.cmyk);
        if (usage.cmyk)
            findings.add("6.2.4.3",
                         "DeviceCMYK is used: it needs a CMYK output intent (not added automatically)",
                         std::nullopt, std::nullopt, false);
    } else {
        // Null when the intent holds something other than a component count; the profile then
        // vouches for neither CMYK (4) nor RGB (3), and only a default colour space excuses their
        // use. Device gray is accepted with any intent.
        const auto* components = std::get_if<std::int64_t>(&intent);
        if (usage.cmyk && !usage.default_cmyk && !(components && *components == 4))
            findings.add("6.2.4.3", "DeviceCMYK is used, but the PDF/A output intent isn't a CMYK profile",
                         std::nullopt, std::nullopt, false);
        if (usage.rgb && !usage.default_rgb && !(components && *components == 3))
            findings.add("6.2.4.3", "DeviceRGB is used, but the PDF/A output intent isn't an RGB profile",
                         std::nullopt, std::nullopt, false);
    }

    if (!catalog.empty()) {
        if (catalog.contains_key("AA"))
            findings.add("6.5.2", "The document has additional actions (/AA)", std::nullopt, std::nullopt, true);
        const cos::SharedObject names = resolved(document, catalog.get("Names"));
        if (const cos::Dictionary* dict = dictionary_like(*names); dict && dict->contains_key("JavaScript"))
            findings.add("6.5.1", "The document has document-level JavaScript", std::nullopt, std::nullopt, true);
        const cos::SharedObject form = resolved(document, catalog.get("AcroForm"));
        if (const cos::Dictionary* dict = dictionary_like(*form)) {
            const cos::Object* need = dict->get("NeedAppearances");
            if (need != nullptr && need->as_bool() == true)
                findings.add("6.4.1", "The form asks viewers to make appearances (NeedAppearances)",
                             std::nullopt, std::nullopt, true);
        }
    }
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    // The message counts pages from 1 while the issue's page stays a zero-based index: i = 0 reads
    // "Page 1".
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].dict.contains_key("AA"))
            findings.add("6.5.2", "Page {} has additional actions", std::to_string(i + 1), i, true);

    const auto pages_of = annotation_pages(document, pages);
    for (const auto& [id, object] : objects) walk_object(document, level, id, *object, pages_of, findings);
    // Must follow the last add: an unfixable issue found later would leave the identification
    // marked as fixable.
    withhold_identification(findings.list);
    // The list is a member, not a local variable, so it would be copied without the explicit move.
    return std::move(findings.list);
}

}  // namespace folionix::preflight
