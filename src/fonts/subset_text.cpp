/*
 * Turns rows of text into PDF show operators for one embedded subset font. Every row is shaped
 * first. Each distinct pair of glyph and cluster text then gets a code, the subset is embedded
 * from that list, and only then are the operators written with those codes. The list of pairs and
 * the codes must stay in step, since a code is its pair's place in the list. A row that can't be
 * shaped or lacks a glyph ends the call before the embedding step.
 */
#include "fonts/subset_text.hpp"

#include <fmt/format.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "cos/number_format.hpp"
#include "fonts/shaped_subset.hpp"
#include "fonts/text_shaping.hpp"

namespace folionix::fonts {

namespace {

// Kerning and rises are written to a hundredth of their unit: finer steps can't be seen.
std::string number(double value) {
    // 12.3456 becomes 1235 after scaling and rounding, and is written as 12.35.
    cos::Bytes out;
    cos::write_real(std::round(value * 100) / 100, out);
    return std::string(out.begin(), out.end());
}

// The first character of a cluster, for the refusal of a glyph the face lacks.
Error missing_glyph(std::string_view face_name, std::string_view cluster) {
    // An empty cluster has no character to decode, so the replacement character stands in for it.
    const char32_t c = cluster.empty() ? U'\uFFFD' : base::next_utf8(cluster, 0).code_point;
    std::string shown;
    base::append_utf8(shown, c);
    return Error(Error::Kind::Unencodable,
                 fmt::format("the font {} has no glyph for \"{}\" (U+{:04X})", face_name, shown,
                             static_cast<std::uint32_t>(c)));
}

// The program's own advances, which the subset's widths repeat: shaping's positions differ from
// them by the kerning the TJ numbers carry.
class Advances {
  public:
    explicit Advances(std::span<const std::uint8_t> program) {
        // Read-only mode without a destroy callback makes HarfBuzz borrow the bytes, so the
        // program must outlive this object.
        blob_ = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                               static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                               nullptr, nullptr);
        face_ = hb_face_create(blob_, 0);
        font_ = hb_font_create(face_);
        const unsigned upem = hb_face_get_upem(face_);
        upem_ = upem == 0 ? 1000.0 : upem;
    }
    ~Advances() {
        hb_font_destroy(font_);
        hb_face_destroy(face_);
        hb_blob_destroy(blob_);
    }
    // A copy would hold the same three handles and release them twice.
    Advances(const Advances&) = delete;
    Advances& operator=(const Advances&) = delete;

    // A new HarfBuzz font is scaled to its units per em, so an advance of 500 in a 1000-unit face
    // gives 0.5.
    double em(std::uint32_t glyph) const {
        return hb_font_get_glyph_h_advance(font_, glyph) / upem_;
    }

  private:
    hb_blob_t* blob_ = nullptr;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    double upem_ = 1000;
};

// One row's operators: runs of glyphs at the same rise in one TJ each.
std::string row_operators(const ShapedRow& row, std::span<const std::uint32_t> codes,
                          const Advances& advances, double size) {
    std::string out;
    double rise = 0;
    bool open = false;
    for (std::size_t i = 0; i < row.glyphs.size(); ++i) {
        const ShapedGlyph& glyph = row.glyphs[i];
        // Ts can't stand inside a TJ array, so a change of rise closes the open array first. The
        // rise starts at 0, so glyphs on the baseline write no Ts.
        if (glyph.y != rise) {
            if (open)
                out += "] TJ\n";
            open = false;
            out += number(glyph.y * size) + " Ts\n";
            rise = glyph.y;
        }
        if (!open)
            out += "[";
        open = true;
        out += fmt::format("<{:04X}>", codes[i]);
        // The last glyph is measured against the row's advance, so an adjustment after it is
        // written too.
        const double next = i + 1 < row.glyphs.size() ? row.glyphs[i + 1].x : row.advance;
        const double kerning = next - glyph.x - advances.em(glyph.glyph);
        // TJ subtracts its numbers, in thousandths of an em, hence the minus sign. A glyph at 0
        // with advance 0.5 and its neighbour at 0.45 gives -0.05, written as 50. Below 0.000005 em
        // the number would round to 0.
        if (std::fabs(kerning) >= 0.000005)
            out += " " + number(-kerning * 1000) + " ";
    }
    if (open)
        out += "] TJ\n";
    // The rise is text state that outlasts the TJ, so it is reset for whatever is shown next.
    if (rise != 0)
        out += "0 Ts\n";
    return out;
}

}  // namespace

Result<SubsetRows> embed_text_rows(cos::Document& document, cos::Dictionary& font_resources,
                                   std::span<const std::uint8_t> program,
                                   std::string_view face_name, std::span<const std::string> rows,
                                   double size, const std::vector<bool>& right_to_left) {
    std::vector<ShapedRow> shaped;
    shaped.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string row = rows[r];
        std::ranges::replace(row, '\t', ' ');  // as the standard faces show a tab
        // `right_to_left` may be shorter than `rows`; a row past its end is shaped without a given
        // direction.
        const std::optional<bool> direction =
            r < right_to_left.size() ? std::optional<bool>(right_to_left[r]) : std::nullopt;
        shaped.push_back(FOLIONIX_TRY(shape_text_row(program, row, direction)));
    }

    // One code per distinct glyph and text, in order of first use.
    std::vector<ShapedGlyph> unique;
    // The text is part of the key because a code maps back to one text: a glyph used for both a
    // space and a no-break space needs two codes.
    std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> code_of;
    std::vector<std::vector<std::uint32_t>> codes(shaped.size());
    for (std::size_t r = 0; r < shaped.size(); ++r) {
        for (const ShapedGlyph& glyph : shaped[r].glyphs) {
            if (glyph.glyph == 0)
                return std::unexpected(missing_glyph(face_name, glyph.text));
            // Codes start at 1, and `unique[code - 1]` is the code's glyph. A pair already seen
            // keeps its code, so pairs A, B, A give 1, 2, 1.
            auto [at, added] = code_of.try_emplace({glyph.glyph, glyph.text},
                                                   static_cast<std::uint32_t>(unique.size() + 1));
            if (added)
                unique.push_back(glyph);
            codes[r].push_back(at->second);
        }
    }

    SubsetRows out;
    out.resource =
        FOLIONIX_TRY(embed_shaped_subset(document, font_resources, program, face_name, unique));
    const Advances advances(program);
    for (std::size_t r = 0; r < shaped.size(); ++r) {
        out.shows.push_back(row_operators(shaped[r], codes[r], advances, size));
        out.advances.push_back(shaped[r].advance);
    }
    return out;
}

}  // namespace folionix::fonts
