/*
 * Lists the fonts named in the pages' resources and in the forms drawn there, each with its
 * encoding, embedding and the face chosen in its place. A single FontWalk goes through all pages
 * and recurses into form XObjects, calling font_info for each font it has not met. Two filters
 * work in turn: object ids spare reading a shared object again, and the name, subtype and
 * embedding of a described font keep equal ones from being listed twice. The list is sorted by
 * name once the walk is over.
 */
#include "render/inspect_fonts.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <tuple>

#include "fonts/font_name.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_values.hpp"

namespace folionix::render::inspect {

namespace {

// The order is part of the contract with fonts::choose_substitute, whose integer faces index this
// array: 4 is Times-Roman. Moving an entry would report the wrong face.
constexpr std::array<std::string_view, 14> kStandard14Names{
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Symbol",      "ZapfDingbats"};

// A name is given as it stands, while a dictionary or a stream gets a fixed label because it has
// no single name to show. Anything else leaves the encoding unset.
std::optional<std::string> encoding_name(const cos::Document& document,
                                         const cos::Dictionary& font) {
    const cos::Object* entry = font.get("Encoding");
    if (entry == nullptr)
        return std::nullopt;
    const cos::SharedObject value = resolve_or_self(document, *entry);
    if (const auto name = value->as_name())
        return utf8_text(*name);
    if (value->as_dict() != nullptr)
        return "Custom";
    if (value->as_stream() != nullptr)
        return "Embedded CMap";
    return std::nullopt;
}

// Reads the first element alone, as a composite font has one descendant. A simple font has no such
// array and gives nothing.
std::optional<cos::Dictionary> descendant_font(const cos::Document& document,
                                               const cos::Dictionary& font) {
    const cos::Object* entry = font.get("DescendantFonts");
    if (entry == nullptr)
        return std::nullopt;
    const cos::SharedObject kids = resolve_or_self(document, *entry);
    const cos::Array* array = kids->as_array();
    if (array == nullptr || array->empty())
        return std::nullopt;
    return resolve_dict(document, (*array)[0]);
}

std::uint32_t descriptor_flags(const cos::Document& document, const cos::Dictionary& descriptor) {
    const cos::Object* entry = descriptor.get("Flags");
    if (entry == nullptr)
        return 0;
    // Values outside 32 bits count as no flags. Without the range check the cast would wrap,
    // turning 4294967297 into 1.
    const auto flags = integer_value(resolver_of(document), *entry);
    if (!flags || *flags < 0 || *flags > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return static_cast<std::uint32_t>(*flags);
}

// A subset font's name starts with six capitals and a plus sign, and something follows.
bool has_subset_prefix(std::string_view name) {
    // Eight is six capitals, the plus sign and one more character; the length test also keeps the
    // index and the range below inside the name.
    if (name.size() < 8 || name[6] != '+')
        return false;
    return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

// An unlisted code gives an empty view, which font_info takes as no reason to report. The views
// point at string literals, so they stay valid for good.
std::string_view substitute_reason_text(std::uint8_t reason) {
    switch (reason) {
        case 1:
            return "names one of the standard 14 fonts, or a well-known alias of one, whose "
                   "metrics are exact";
        case 2:
            return "not embedded and not a known family, but its name hints at one (Serif, Roman "
                   "or Mono), so the nearest standard-14 face was chosen from that hint";
        case 3:
            return "this exact family is available, so no other family was chosen";
        case 4:
            return "substituted by a face for the script the font declares";
        case 5:
            return "no licensed face is available for the script this font declares, so nothing "
                   "is drawn for it rather than the wrong glyphs";
        case 6:
            return "not embedded and not a known family, so the nearest standard-14 face was "
                   "chosen by its descriptor flags";
        default:
            return {};
    }
}

FontInfo font_info(const cos::Document& document, const cos::Dictionary& font) {
    FontInfo info;
    const cos::Object* base_font = font.get("BaseFont");
    // A BaseFont that is not a name as written, such as a String, is reported as "(unnamed)", and
    // that text is also what the substitute is chosen by.
    const auto base_name = base_font != nullptr ? base_font->as_name() : std::nullopt;
    std::string name = base_name ? utf8_text(*base_name) : std::string("(unnamed)");
    info.subtype = dict_name(document, font, "Subtype").value_or("");
    info.encoding = encoding_name(document, font);
    const auto descendant = descendant_font(document, font);
    // A composite font usually has its descriptor on the descendant, so that one is the fallback
    // when the font has none of its own.
    auto descriptor = entry_dict(document, font, "FontDescriptor");
    if (!descriptor && descendant)
        descriptor = entry_dict(document, *descendant, "FontDescriptor");
    // A Type3 font's glyphs are drawn by procedures in the font itself, so it counts as embedded
    // without any font file.
    if (info.subtype == "Type3")
        info.embedded = true;
    else if (descriptor)
        info.embedded = descriptor->get("FontFile") != nullptr ||
                        descriptor->get("FontFile2") != nullptr ||
                        descriptor->get("FontFile3") != nullptr;
    const std::uint32_t flags = descriptor ? descriptor_flags(document, *descriptor) : 0;
    std::optional<std::string> ordering;
    if (descendant) {
        if (const auto system = entry_dict(document, *descendant, "CIDSystemInfo"))
            ordering = dict_text(document, *system, "Ordering");
    }
    // Done before the substitute is chosen, so that the choice sees the plain family:
    // "ABCDEF+Helvetica" becomes "Helvetica". It also lets FontWalk treat differently prefixed
    // subsets of one font as the same entry.
    if (has_subset_prefix(name)) {
        name.erase(0, 7);
        info.subset = true;
    }
    const fonts::SubstituteChoice choice =
        fonts::choose_substitute(name, ordering, flags, info.embedded);
    // The choice is either an index into the standard names or an installed face. An index outside
    // the array, or a choice of neither kind, leaves the substitute unset.
    if (const int* index = std::get_if<int>(&choice.face)) {
        if (*index >= 0 && *index < static_cast<int>(kStandard14Names.size()))
            info.substitute = std::string(kStandard14Names[*index]);
    } else if (const auto* face = std::get_if<fonts::InstalledFace>(&choice.face)) {
        info.substitute = face->family + " " + face->style;
    }
    if (const std::string_view reason = substitute_reason_text(choice.reason); !reason.empty())
        info.reason = std::string(reason);
    // Moved last, since the substitute choice above still reads it.
    info.name = std::move(name);
    return info;
}

namespace {

// State of one walk over the whole document. `fonts` is the caller's list, filled in the order of
// discovery.
struct FontWalk {
    const cos::Document& document;
    std::vector<FontInfo>& fonts;
    // Name without subset prefix, subtype and embedding: fonts that differ in any of these are
    // listed apart.
    std::set<std::tuple<std::string, std::string, bool>> seen;
    // A font or form shared by many pages is looked at once.
    std::set<cos::ObjectId> seen_objects;

    // Asking also records the id, so a second call for the same reference answers false. An inline
    // value has no id and always counts as new; equal inline fonts are caught by `seen` instead.
    bool first_visit(const cos::Object& value) {
        const auto id = value.as_reference();
        return !id || seen_objects.insert(*id).second;
    }

    // Pages start at depth 0. At kMaxFormDepth a form's own fonts are still listed, but the forms
    // inside it are not entered.
    void resources(const cos::Dictionary& resources, int depth) {
        if (const auto font_dict = entry_dict(document, resources, "Font")) {
            std::vector<const cos::DictEntry*> entries;
            for (const cos::DictEntry& entry : *font_dict)
                entries.push_back(&entry);
            // Visiting in key order makes the result independent of how the dictionary is laid
            // out, including which of two equal fonts is kept. The pointers are good only while
            // `font_dict` lives.
            std::sort(
                entries.begin(), entries.end(),
                [](const cos::DictEntry* a, const cos::DictEntry* b) { return a->key < b->key; });
            for (const cos::DictEntry* entry : entries) {
                if (!first_visit(entry->value))
                    continue;
                const auto font = resolve_dict(document, entry->value);
                if (!font)
                    continue;
                FontInfo info = font_info(document, *font);
                // The key takes copies of the strings, so `info` is still whole when it is moved
                // into the list.
                if (!seen.emplace(info.name, info.subtype, info.embedded).second)
                    continue;
                fonts.push_back(std::move(info));
            }
        }
        // Text drawn inside a form (a figure, a stamp) uses the form's own fonts.
        if (depth >= kMaxFormDepth)
            return;
        const auto xobjects = entry_dict(document, resources, "XObject");
        if (!xobjects)
            return;
        for (const cos::DictEntry& entry : *xobjects) {
            // The reference test comes first because XObjects are streams, which are always
            // indirect. Images pass this point as well, and their recorded ids save resolving them
            // again on later pages.
            if (!entry.value.as_reference() || !first_visit(entry.value))
                continue;
            const auto form = resolve_dict(document, entry.value);
            if (!form || dict_name(document, *form, "Subtype") != "Form")
                continue;
            // A form without its own Resources adds nothing. `this->` is needed because the
            // parameter hides the method's name.
            if (const auto inner = entry_dict(document, *form, "Resources"))
                this->resources(*inner, depth + 1);
        }
    }
};

}  // namespace

std::vector<FontInfo> document_fonts(const cos::Document& document,
                                     const std::vector<pages::Page>& pages,
                                     const std::atomic<bool>* cancel) {
    std::vector<FontInfo> fonts;
    // Shared by all pages, so a font used on every page is described once.
    FontWalk walk{document, fonts, {}, {}};
    for (const pages::Page& page : pages) {
        // Leaves the loop rather than the function: a cancelled walk still returns the fonts found
        // so far, sorted.
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
            break;
        if (const auto resources = entry_dict(document, page.dict, "Resources"))
            walk.resources(*resources, 0);
    }
    // Stable, so fonts with the same name but another subtype or embedding stay in the order the
    // walk met them.
    std::stable_sort(fonts.begin(), fonts.end(),
                     [](const FontInfo& a, const FontInfo& b) { return a.name < b.name; });
    return fonts;
}

}  // namespace folionix::render::inspect
