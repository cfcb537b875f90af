#include "create/text_pdf_installed_face.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "create/new_pages.hpp"
#include "create/text_layout.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/subset_text.hpp"
#include "fonts/text_shaping.hpp"

namespace folionix::create {
namespace {

// East Asian letters and their punctuation: a face made for them seldom has the accents of
// Greek or Western text, and a Western face has no ideographs, so a text mixing both is set
// in two faces.
bool east_asian(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// A piece of a line set in one face: 0 the main face, 1 the East Asian one.
struct Piece {
    std::size_t face = 0;
    std::string text;
};

class Faces {
  public:
    // The faces for the text: one that draws it all, or a main face and an East Asian one.
    static std::optional<Faces> for_text(std::string_view text) {
        const fonts::FaceRequest request("sans-serif");
        Faces faces;
        if (auto one = fonts::fallback_face(request, text); one && one->program) {
            faces.faces_.push_back(std::move(*one));
            return faces;
        }
        std::string main, asian;
        for (std::size_t pos = 0; pos < text.size();) {
            const base::Utf8Step step = base::next_utf8(text, pos);
            base::append_utf8(east_asian(step.code_point) ? asian : main, step.code_point);
            pos += step.length;
        }
        auto first = fonts::fallback_face(request, main);
        auto second = fonts::fallback_face(request, asian);
        if (!first || !first->program || !second || !second->program) return std::nullopt;
        faces.faces_.push_back(std::move(*first));
        faces.faces_.push_back(std::move(*second));
        return faces;
    }

    std::size_t count() const { return faces_.size(); }
    const fonts::FallbackFace& face(std::size_t i) const { return faces_[i]; }

    // The line cut where it changes face; spaces stay with the piece they follow.
    std::vector<Piece> pieces(std::string_view line) const {
        std::vector<Piece> out;
        for (std::size_t pos = 0; pos < line.size();) {
            const base::Utf8Step step = base::next_utf8(line, pos);
            const char32_t c = step.code_point;
            const std::size_t face = faces_.size() > 1 && east_asian(c) ? 1 : 0;
            if (out.empty() || (out.back().face != face && c != ' ')) out.push_back({face, {}});
            base::append_utf8(out.back().text, c);
            pos += step.length;
        }
        return out;
    }

    double width(std::string_view text, double size) const {
        double total = 0;
        for (const Piece& piece : pieces(text)) {
            // A piece the face can't shape counts as nothing; embedding it says why.
            if (auto shaped = fonts::shape_text_row(*faces_[piece.face].program, piece.text))
                total += shaped->advance * size;
        }
        return total;
    }

  private:
    std::vector<fonts::FallbackFace> faces_;
};

// Lines no wider than the width: each hard line is broken at its spaces, a word wider than a
// line stays whole on its own line.
std::vector<std::string> wrap_in_faces(const Faces& faces, std::string_view text, double size,
                                       double width) {
    std::vector<std::string> lines;
    const double space = faces.width(" ", size);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view hard =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string line;
        double used = 0;
        for (std::size_t at = 0;;) {
            const std::size_t gap = hard.find(' ', at);
            const std::string_view word =
                hard.substr(at, gap == std::string_view::npos ? std::string_view::npos : gap - at);
            const double w = faces.width(word, size);
            if (!line.empty() && used + space + w > width) {
                lines.push_back(std::move(line));
                line.clear();
                used = 0;
            } else if (at > 0) {
                line += ' ';
                used += space;
            }
            line += word;
            used += w;
            if (gap == std::string_view::npos) break;
            at = gap + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::optional<Result<cos::Document>> layout_text_pages_in_installed_face(
    std::string_view title, std::string_view text, double width, double height, double size) {
    const std::string prepared = prepared_text(text);
    const std::optional<Faces> faces = Faces::for_text(prepared);
    if (!faces) return std::nullopt;
    const TextLayout layout = text_layout(width, height, size);

    // Pages of lines, a form feed starting a new page.
    std::vector<std::vector<std::string>> pages(1);
    for (std::size_t start = 0;;) {
        const std::size_t feed = prepared.find('\f', start);
        const std::string_view segment = std::string_view(prepared).substr(
            start, feed == std::string::npos ? std::string::npos : feed - start);
        for (std::string& line : wrap_in_faces(*faces, segment, layout.size, layout.line_width)) {
            if (pages.back().size() >= layout.lines_per_page) pages.emplace_back();
            pages.back().push_back(std::move(line));
        }
        if (feed == std::string::npos) break;
        pages.emplace_back();
        start = feed + 1;
    }

    // Every piece of every line, by face; each face becomes one subset every page shares.
    struct Placed {
        std::size_t face;
        std::size_t row;  // among that face's rows
    };
    std::vector<std::vector<std::vector<Placed>>> placed(pages.size());
    std::vector<std::vector<std::string>> rows(faces->count());
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const std::string& line : pages[p]) {
            std::vector<Placed>& line_pieces = placed[p].emplace_back();
            for (Piece& piece : faces->pieces(line)) {
                line_pieces.push_back({piece.face, rows[piece.face].size()});
                rows[piece.face].push_back(std::move(piece.text));
            }
        }
    cos::Document document = cos::Document::new_document();
    cos::Dictionary font_resources;
    std::vector<fonts::SubsetRows> embedded;
    for (std::size_t f = 0; f < faces->count(); ++f) {
        auto subset = fonts::embed_text_rows(document, font_resources, *faces->face(f).program,
                                             faces->face(f).postscript_name, rows[f], layout.size);
        if (!subset)
            return Result<cos::Document>(
                std::unexpected(CreateError::plain(subset.error().to_string())));
        embedded.push_back(std::move(*subset));
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::string content = fmt::format("BT {:.3f} TL {} {:.3f} Td\n", layout.leading,
                                          kTextMargin, layout.baseline_y);
        for (const std::vector<Placed>& line : placed[p]) {
            for (const Placed& piece : line)
                content += fmt::format("/{} {} Tf {} ", embedded[piece.face].resource, layout.size,
                                       embedded[piece.face].shows[piece.row]);
            content += "T*\n";
        }
        content += "ET\n";
        cos::Dictionary resources{{"Font", cos::Object(font_resources)}};
        auto page = add_page(document, width, height, std::move(resources),
                             std::vector<std::uint8_t>(content.begin(), content.end()));
        if (!page) return Result<cos::Document>(std::unexpected(page.error()));
    }
    set_title_and_producer(document, title);
    return Result<cos::Document>(std::move(document));
}

}  // namespace folionix::create
