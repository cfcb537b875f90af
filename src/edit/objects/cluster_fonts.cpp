/*
 * Builds Type 3 fonts in which one character code draws a whole shaped cluster, its glyphs already
 * positioned. build_cluster_fonts gathers the distinct clusters of the planned lines, obtains
 * their outlines, and then writes fonts of up to kClustersPerFont clusters each. The order of
 * result.clusters ties the parts together: position p belongs to result.fonts[p /
 * kClustersPerFont] and has the code p % kClustersPerFont + 1. An outline refusal becomes an error
 * message and is returned before the document or item_fonts is touched.
 */
#include "edit/objects/cluster_fonts.hpp"

#include <cmath>
#include <set>

#include <fmt/format.h>

#include "annot/format_number.hpp"
#include "base/utf8.hpp"

namespace folionix::edit {
namespace {

// Numbers are compared by their bits, so a cluster equals its own copy even if it holds a NaN,
// while 0.0 and -0.0 count as different. Advance and glyph offsets take part because they are
// baked into the font: the same glyphs with other spacing need a code of their own.
bool same_cluster(const fonts::FallbackCluster& a, const fonts::FallbackCluster& b) {
    if (a.script != b.script || a.text != b.text || a.glyphs.size() != b.glyphs.size() ||
        std::bit_cast<std::uint64_t>(a.advance) != std::bit_cast<std::uint64_t>(b.advance))
        return false;
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        const auto& x = a.glyphs[i];
        const auto& y = b.glyphs[i];
        if (x.glyph != y.glyph ||
            std::bit_cast<std::uint64_t>(x.x) != std::bit_cast<std::uint64_t>(y.x) ||
            std::bit_cast<std::uint64_t>(x.y) != std::bit_cast<std::uint64_t>(y.y))
            return false;
    }
    return true;
}

// The result serves both as the word in error messages and as the font's family name. The return
// after the switch covers a value that matches no case.
std::string_view script_face(fonts::FallbackScript script) {
    switch (script) {
        case fonts::FallbackScript::Arabic:
            return "Arabic";
        case fonts::FallbackScript::Hebrew:
            return "Hebrew";
        case fonts::FallbackScript::Thai:
            return "Thai";
    }
    return "Thai";
}

using OutlineKey = std::pair<fonts::FallbackScript, std::uint32_t>;

// Extent of one cluster in unscaled outline units. `any` stays false until a glyph with contours
// is met, so the initial zeros are not mistaken for real bounds.
struct ClusterBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
};

}  // namespace

// Linear search over the clusters in first-met order. The position found determines both the font
// and the code, so clusters must not be reordered once the fonts are written.
std::optional<std::size_t> ClusterFonts::index_of(const fonts::FallbackCluster& cluster) const {
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (same_cluster(clusters[i], cluster))
            return i;
    }
    return std::nullopt;
}

// Only the CannotShow message quotes the text; the other two reasons return without using it.
Error thai_font_error(fonts::FallbackFailure reason, std::string_view text) {
    switch (reason) {
        case fonts::FallbackFailure::NotBuiltIn:
            return Error::message("this version of Quib Pro can't add Thai text to text boxes");
        case fonts::FallbackFailure::TooComplex:
            return Error::message("the Thai glyphs are too complex; use a shorter text box");
        case fonts::FallbackFailure::CannotShow:
            break;
    }
    return Error::message(fmt::format("the Thai font can't show \"{}\"", text));
}

// Thai is handed over to its own messages first, so the wording below is reached for the other
// scripts only.
Error cluster_outline_error(fonts::FallbackScript script, fonts::FallbackFailure reason,
                            std::string_view text) {
    if (script == fonts::FallbackScript::Thai)
        return thai_font_error(reason, text);
    const std::string_view name = script_face(script);
    if (reason == fonts::FallbackFailure::NotBuiltIn)
        return Error::message(
            fmt::format("this version of Quib Pro can't add {} text to text boxes", name));
    if (reason == fonts::FallbackFailure::TooComplex)
        return Error::message(
            fmt::format("the {} font's glyphs for \"{}\" are too complex", name, text));
    return Error::message(fmt::format("the {} font can't show \"{}\"", name, text));
}

Result<ClusterFonts> build_cluster_fonts(cos::Document& document,
                                         const std::vector<LinePlan>& lines,
                                         const cos::Dictionary& page_fonts,
                                         cos::Dictionary& item_fonts,
                                         const OutlineSource& outline) {
    ClusterFonts result;
    for (const LinePlan& line : lines) {
        for (const LineRun& run : line.runs) {
            const auto* shaped = std::get_if<ShapedLineRun>(&run);
            if (!shaped)
                continue;
            for (const fonts::FallbackCluster& cluster : shaped->clusters) {
                // A repeated cluster is stored once and shares one code. Runs that are not shaped
                // were skipped above and get no glyphs here.
                if (!result.index_of(cluster))
                    result.clusters.push_back(cluster);
            }
        }
    }
    // Every outline first: a refusal must leave nothing written.
    std::map<OutlineKey, fonts::GlyphOutline> outlines;
    for (const fonts::FallbackCluster& cluster : result.clusters) {
        for (const fonts::ClusterGlyph& glyph : cluster.glyphs) {
            // The script is part of the key because each script's outlines are asked for
            // separately, so glyph 5 in Arabic and glyph 5 in Thai are different entries. A glyph
            // shared by several clusters is fetched once.
            const OutlineKey key{cluster.script, glyph.glyph};
            if (outlines.contains(key))
                continue;
            // The message quotes the text of the first cluster that needs the refused glyph, since
            // a bare glyph number would tell the user nothing.
            auto got = outline(cluster.script, glyph.glyph);
            if (!got)
                return std::unexpected(
                    cluster_outline_error(cluster.script, got.error(), cluster.text));
            outlines.emplace(key, std::move(*got));
        }
    }

    // Names from both dictionaries are reserved, so a new font neither replaces an entry of
    // item_fonts nor shares a name with a different font of the page.
    std::set<std::string> names_in_use;
    for (const auto& [key, value] : page_fonts)
        names_in_use.insert(std::string(key));
    for (const auto& [key, value] : item_fonts)
        names_in_use.insert(std::string(key));

    // Writing starts here, and nothing below returns an error. If kClustersPerFont were 200, 450
    // clusters would give fonts of 200, 200 and 50; no clusters give no font. Codes are written as
    // two hex digits in a range that ends at FF, so kClustersPerFont must not exceed 255.
    for (std::size_t first = 0; first < result.clusters.size(); first += kClustersPerFont) {
        const std::size_t n = std::min(kClustersPerFont, result.clusters.size() - first);
        // The leading 1 makes the names that follow take codes 1, 2, 3 and so on, in step with c.
        cos::Array differences{std::int64_t{1}};
        cos::Array widths;
        cos::Dictionary char_procs;
        std::vector<std::string> unicode_lines;
        // Starting from zeros keeps the origin inside the font's box, unlike a cluster's own
        // extent, which starts from its first drawn glyph.
        double box[4] = {0, 0, 0, 0};
        bool one_script = true;
        for (std::size_t c = 1; c <= n; ++c) {
            const fonts::FallbackCluster& cluster = result.clusters[first + c - 1];
            one_script = one_script && cluster.script == result.clusters[first].script;
            std::string path;
            ClusterBox extent;
            for (const fonts::ClusterGlyph& glyph : cluster.glyphs) {
                const fonts::GlyphOutline& o = outlines.at({cluster.script, glyph.glyph});
                for (const auto& contour : o.contours) {
                    for (std::size_t k = 0; k < contour.size(); ++k) {
                        // The glyph's offset is added before scaling by 1000, which the FontMatrix
                        // of 0.001 undoes. A point at x 0.25 in a glyph placed at 0.5 is written
                        // as 750.
                        path += fmt::format("{} {} {}\n",
                                            annot::format_number((contour[k].x + glyph.x) * 1000),
                                            annot::format_number((contour[k].y + glyph.y) * 1000),
                                            k == 0 ? "m" : "l");
                    }
                    path += "h\n";
                }
                // A glyph without contours draws nothing, so its bounds must not stretch the
                // extent.
                if (o.contours.empty())
                    continue;
                const double gx0 = o.xmin + glyph.x, gy0 = o.ymin + glyph.y;
                const double gx1 = o.xmax + glyph.x, gy1 = o.ymax + glyph.y;
                extent = extent.any
                             ? ClusterBox{std::min(extent.x0, gx0), std::min(extent.y0, gy0),
                                          std::max(extent.x1, gx1), std::max(extent.y1, gy1), true}
                             : ClusterBox{gx0, gy0, gx1, gy1, true};
            }
            // Rounding goes outward so the box never cuts into the shape: 0.1234 to 0.5678 becomes
            // 123 to 568.
            const double llx = extent.any ? std::floor(extent.x0 * 1000) : 0;
            const double lly = extent.any ? std::floor(extent.y0 * 1000) : 0;
            const double urx = extent.any ? std::ceil(extent.x1 * 1000) : 0;
            const double ury = extent.any ? std::ceil(extent.y1 * 1000) : 0;
            // d1 gives the advance and the box and leaves colour to the text that uses the glyph,
            // so the procedure sets none.
            std::string data =
                fmt::format("{} 0 {} {} {} {} d1\n", annot::format_number(cluster.advance * 1000),
                            annot::format_number(llx), annot::format_number(lly),
                            annot::format_number(urx), annot::format_number(ury));
            // A cluster with no contours at all still gets its procedure and width, so it advances
            // the text without painting.
            if (!path.empty())
                data += path + "f\n";
            const cos::ObjectId proc = document.add_object(cos::Stream::new_flate(
                {},
                cos::ByteView(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())));
            // The same name goes into CharProcs and Differences, which is how a code reaches its
            // procedure. Code 10 becomes g0A.
            const std::string glyph_name = fmt::format("g{:02X}", c);
            char_procs.set(glyph_name, proc);
            differences.push_back(cos::Object::name(glyph_name));
            widths.push_back(cos::Object(std::round(cluster.advance * 1000)));
            box[0] = std::min(box[0], llx);
            box[1] = std::min(box[1], lly);
            box[2] = std::max(box[2], urx);
            box[3] = std::max(box[3], ury);
            // One code maps to the cluster's whole text, which may be several characters, so
            // copied text comes out complete. A cluster with empty text gets no mapping.
            if (!cluster.text.empty())
                unicode_lines.push_back(
                    fmt::format("<{:02X}> <{}>\n", c, base::utf16_hex(cluster.text)));
        }
        std::string cmap =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapType 2 def\n1 "
            "begincodespacerange\n<01> <FF>\nendcodespacerange\n";
        // A CMap allows at most 100 entries in one bfchar block, so 250 lines are written as
        // blocks of 100, 100 and 50.
        for (std::size_t from = 0; from < unicode_lines.size(); from += 100) {
            const std::size_t count = std::min<std::size_t>(100, unicode_lines.size() - from);
            cmap += fmt::format("{} beginbfchar\n", count);
            for (std::size_t i = from; i < from + count; ++i)
                cmap += unicode_lines[i];
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const cos::ObjectId to_unicode = document.add_object(cos::Stream::new_flate(
            {}, cos::ByteView(reinterpret_cast<const std::uint8_t*>(cmap.data()), cmap.size())));

        // Clusters are grouped by position and not by script, so one font can mix scripts and then
        // takes the neutral name.
        const std::string face = one_script
                                     ? std::string(script_face(result.clusters[first].script))
                                     : std::string("Folionix Shaped Text");
        std::string font_name = face;
        // FontName loses its spaces while FontFamily keeps them: "Folionix Shaped Text" becomes
        // "FolionixShapedText".
        std::erase(font_name, ' ');
        const cos::ObjectId descriptor =
            document.add_object(cos::Dictionary{{"Type", cos::Object::name("FontDescriptor")},
                                                {"FontName", cos::Object::name(font_name)},
                                                {"FontFamily", cos::Object::string(face)},
                                                {"Flags", std::int64_t{4}},
                                                {"ItalicAngle", std::int64_t{0}}});
        // FirstChar, LastChar, Widths and Differences all describe codes 1 to n and must change
        // together.
        const cos::ObjectId font = document.add_object(cos::Dictionary{
            {"Type", cos::Object::name("Font")},
            {"Subtype", cos::Object::name("Type3")},
            {"FontDescriptor", descriptor},
            {"FontBBox", cos::Array{cos::Object(box[0]), cos::Object(box[1]), cos::Object(box[2]),
                                    cos::Object(box[3])}},
            {"FontMatrix", cos::Array{cos::Object(0.001), std::int64_t{0}, std::int64_t{0},
                                      cos::Object(0.001), std::int64_t{0}, std::int64_t{0}}},
            {"FirstChar", std::int64_t{1}},
            {"LastChar", static_cast<std::int64_t>(n)},
            {"Widths", widths},
            {"Encoding", cos::Dictionary{{"Type", cos::Object::name("Encoding")},
                                         {"Differences", differences}}},
            {"CharProcs", char_procs},
            {"ToUnicode", to_unicode}});
        // The name needs the object number, so the font is added to the document first. If FXAr12
        // is taken, FXAr12_1 is tried, then FXAr12_2, until one is free.
        std::string name = fmt::format("FXAr{}", font.number);
        for (std::size_t counter = 1; names_in_use.contains(name); ++counter)
            name = fmt::format("FXAr{}_{}", font.number, counter);
        names_in_use.insert(name);
        item_fonts.set(name, font);
        // One name is appended for each group of clusters, in order, so the index in fonts matches
        // the group's number.
        result.fonts.push_back(name);
    }
    return result;
}

}  // namespace folionix::edit
