#include "edit/text/substitute_face.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "fonts/font_name.hpp"
#include "fonts/program_glyphs.hpp"

namespace folionix::edit {
namespace {

struct TexFace {
    StandardFamily family = StandardFamily::Times;
    bool bold = false;
    bool italic = false;
};

// A TeX font name: a two-letter family prefix ("cm" Computer Modern, "sf" its EC form), the
// shape letters, then the design size ("cmbx12", "sfrm1000").
std::optional<TexFace> tex_face(std::string_view font_name) {
    const std::string key = fonts::font_name_key(font_name);
    if (key.size() < 4 || !(key.starts_with("cm") || key.starts_with("sf")))
        return std::nullopt;
    std::size_t digits = 2;
    while (digits < key.size() && key[digits] >= 'a' && key[digits] <= 'z')
        ++digits;
    if (digits == 2 || digits == key.size())
        return std::nullopt;
    for (std::size_t i = digits; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return std::nullopt;
    }
    const std::string_view shape = std::string_view(key).substr(2, digits - 2);
    const auto has = [shape](std::string_view part) {
        return shape.find(part) != std::string_view::npos;
    };
    TexFace face;
    if (shape.starts_with("ss"))
        face.family = StandardFamily::Helvetica;
    else if (has("tt"))
        face.family = StandardFamily::Courier;
    face.bold = has("bx") || shape == "b" || has("sx") || shape == "ssdc";
    face.italic = has("ti") || has("it") || has("sl") || has("mi") ||
                  (shape.size() > 2 && shape.ends_with("i"));
    return face;
}

// The family of a standard-14 class the name stands for (Arial is Helvetica's), if any.
std::optional<StandardFamily> standard_class_family(std::string_view font_name) {
    const auto standard = fonts::standard14_by_name(font_name);
    if (!standard || standard->index >= 12)
        return std::nullopt;
    return static_cast<StandardFamily>(standard->index / 4);
}

// Serif faces whose names hold none of the common family words: TeX Gyre's, Libertinus and
// URW's.
bool serif_face_by_own_name(std::string_view font_name) {
    const std::string key = fonts::font_name_key(font_name);
    for (const std::string_view word :
         {"termes", "pagella", "bonum", "schola", "libertinus", "antiqua", "nimbusrom"}) {
        if (key.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// Whether a font's name alone tells its kind of face.
bool name_tells_family(std::string_view font_name) {
    return family_named_by(font_name).has_value() || serif_face_by_own_name(font_name);
}

}  // namespace

StandardFontChoice substitute_face(std::string_view font_name, std::uint32_t descriptor_flags,
                                   bool bold, bool italic) {
    StandardFontChoice choice{guess_standard_family(font_name), bold, italic};
    const std::optional<TexFace> tex = tex_face(font_name);
    // Where the name's words point to no family, the font's other marks are read before
    // settling on Helvetica: a serif subset font without a family word was set in Helvetica.
    if (!family_named_by(font_name)) {
        if (serif_face_by_own_name(font_name))
            choice.family = StandardFamily::Times;
        else if (const auto standard = standard_class_family(font_name))
            choice.family = *standard;
        else if (descriptor_flags & kFixedPitchFlag)
            choice.family = StandardFamily::Courier;
        else if (descriptor_flags & (kSerifFlag | kScriptFlag))
            choice.family = StandardFamily::Times;
        else if (tex)
            choice.family = tex->family;
    }
    choice.bold = choice.bold || (descriptor_flags & kForceBoldFlag) || (tex && tex->bold);
    choice.italic =
        choice.italic || (descriptor_flags & (kItalicFlag | kScriptFlag)) || (tex && tex->italic);
    return choice;
}

fonts::FaceRequest face_request_like(std::string family, std::string_view font_name,
                                     std::uint32_t descriptor_flags, bool bold, bool italic) {
    const StandardFontChoice kind = substitute_face(font_name, descriptor_flags, bold, italic);
    fonts::FaceRequest request(std::move(family), kind.bold, kind.italic);
    request.related = related_families(font_name);
    switch (kind.family) {
        case StandardFamily::Times: request.generic = "serif"; break;
        case StandardFamily::Courier: request.generic = "monospace"; break;
        case StandardFamily::Helvetica: request.generic = "sans-serif"; break;
    }
    return request;
}

fonts::FaceRequest face_request_for_font(std::string family, const cos::Document& document,
                                         const cos::Dictionary& font, std::string_view font_name,
                                         std::uint32_t descriptor_flags, bool bold, bool italic) {
    // The weight a descriptor declares from which a face reads as bold (600 is semibold).
    constexpr double kBoldWeight = 600;
    const auto style = fonts::embedded_program_style(document, font);
    if (style) {
        bold = bold || style->bold;
        italic = italic || style->italic;
    }
    if (const auto descriptor = fonts::font_descriptor(document, font)) {
        const auto number = [&](std::string_view key) -> std::optional<double> {
            const cos::Object* value = descriptor->get(key);
            return value ? document.resolve(*value)->as_number() : std::nullopt;
        };
        const auto weight = number("FontWeight");
        bold = bold || (weight && *weight >= kBoldWeight);
        const auto angle = number("ItalicAngle");
        italic = italic || (angle && *angle != 0);
    }
    const bool name_tells =
        name_tells_family(font_name) || fonts::standard14_by_name(font_name).has_value();
    const std::string_view kind_name = !name_tells && style && name_tells_family(style->family)
                                           ? std::string_view(style->family)
                                           : font_name;
    return face_request_like(std::move(family), kind_name, descriptor_flags, bold, italic);
}

fonts::FaceRequest face_request_for_run(const cos::Document& document, const cos::Dictionary* font,
                                        std::string_view font_name, std::uint32_t descriptor_flags,
                                        bool bold, bool italic) {
    std::string family = family_in_font_name(font_name);
    if (font)
        return face_request_for_font(std::move(family), document, *font, font_name,
                                     descriptor_flags, bold, italic);
    return face_request_like(std::move(family), font_name, descriptor_flags, bold, italic);
}

namespace {

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "LiberationSerif" → "Liberation Serif", "LMRoman10" → "LM Roman 10": a word starts at a
// capital after a small letter, at the capital that begins a word after an acronym, and at a
// number after a letter.
std::string spaced_family(std::string_view family) {
    std::string out;
    for (std::size_t i = 0; i < family.size(); ++i) {
        const char c = family[i];
        if (i > 0 && family[i - 1] != ' ' && c != ' ') {
            const char before = family[i - 1];
            const bool next_lower = i + 1 < family.size() && is_lower(family[i + 1]);
            const bool word = (is_upper(c) && is_lower(before)) ||
                              (is_upper(c) && is_upper(before) && next_lower) ||
                              (is_digit(c) && (is_lower(before) || is_upper(before)));
            if (word) out.push_back(' ');
        }
        out.push_back(c);
    }
    return out;
}

struct MetricFamilies {
    std::initializer_list<std::string_view> keys;  // name keys the family's fonts start with
    std::initializer_list<std::string_view> families;
};

// Families drawn to the same advances as the common fonts of documents, as distributions
// install them.
const MetricFamilies kMetricFamilies[] = {
    {{"times", "nimbusrom", "liberationserif", "tinos", "texgyretermes"},
     {"Nimbus Roman", "Liberation Serif", "TeX Gyre Termes"}},
    {{"helvetica", "arial", "nimbussans", "liberationsans", "arimo", "texgyreheros"},
     {"Nimbus Sans", "Liberation Sans", "TeX Gyre Heros"}},
    {{"courier", "nimbusmono", "liberationmono", "cousine", "texgyrecursor"},
     {"Nimbus Mono PS", "Liberation Mono", "TeX Gyre Cursor"}},
    {{"palatino", "bookantiqua", "p052", "texgyrepagella"}, {"P052", "TeX Gyre Pagella"}},
};

}  // namespace

std::vector<std::string> related_families(std::string_view font_name) {
    std::vector<std::string> out;
    const auto add = [&out](std::string family) {
        if (!family.empty() && std::ranges::find(out, family) == out.end())
            out.push_back(std::move(family));
    };
    const std::string family = family_in_font_name(font_name);
    const std::string key = fonts::font_name_key(family);
    // A CJK family's Latin letters keep the face chosen for them by the script (their pitch
    // among the ideographs): its own family is not asked for them.
    if (key.find("cjk") != std::string::npos) return out;
    const std::string spaced = spaced_family(family);
    if (spaced != family) add(spaced);
    // Latin Modern's PostScript names say "Slant" where its installed families say "Slanted"
    // ("LMRomanSlant10" is "LM Roman Slanted 10").
    if (const std::size_t slant = spaced.find(" Slant "); slant != std::string::npos)
        add(std::string(spaced).insert(slant + 6, "ed"));
    for (const MetricFamilies& metric : kMetricFamilies) {
        const bool same = std::ranges::any_of(
            metric.keys, [&key](std::string_view k) { return key.starts_with(k); });
        if (!same) continue;
        for (const std::string_view f : metric.families) {
            if (fonts::font_name_key(f) != key) add(std::string(f));
        }
    }
    return out;
}

std::string family_in_font_name(std::string_view font_name) {
    std::string_view name = font_name;
    if (name.size() > 7 && name[6] == '+')
        name.remove_prefix(7);
    name = name.substr(0, name.find(','));
    // The style follows the first hyphen ("Times-Roman", "Arial-BoldMT"), but some producers
    // write a family of several words with hyphens for its spaces ("DejaVu-Serif-Bold", from
    // WeasyPrint): words that name a kind of face belong to the family.
    constexpr std::string_view kFamilyWords[] = {"Serif", "Sans", "Mono"};
    std::size_t end = name.find('-');
    std::string family(name.substr(0, end));
    while (end != std::string_view::npos) {
        const std::size_t next = name.find('-', end + 1);
        const std::string_view word =
            name.substr(end + 1, next == std::string_view::npos ? next : next - end - 1);
        if (std::ranges::find(kFamilyWords, word) == std::end(kFamilyWords))
            break;
        family += ' ';
        family += word;
        end = next;
    }
    return family;
}

}  // namespace folionix::edit
