#include "ui/window/overlays/type3_glyph_images.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "cos/incremental_save.hpp"
#include "edit/page_object.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_run.hpp"
#include "fonts/pdf_font.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr std::size_t max_type3_fonts = 16;
// A page's TeX fonts hold a few hundred glyphs between them.
constexpr std::size_t max_type3_glyphs = 1024;
constexpr std::size_t glyphs_per_drawing = 96;
// Each glyph gets a cell of two ems, its origin half an em from the left and 1.3 ems down:
// room for a glyph wider or taller than its em.
constexpr int cell = 2 * type3_glyph_em;
constexpr int origin_x = type3_glyph_em / 2;
constexpr int origin_y = type3_glyph_em * 13 / 10;
constexpr int cells_per_row = 16;

// The character a code's glyph stands for in the preview: its one character, or the
// presentation form of the ligature it reads as.
std::optional<char32_t> glyph_character(const folionix::fonts::PdfFont& font, std::uint32_t code) {
    const auto text = font.code_text(code);
    if (!text || text->empty())
        return std::nullopt;
    static constexpr std::pair<std::string_view, char32_t> ligatures[] = {
        {"ffi", 0xFB03}, {"ffl", 0xFB04}, {"ff", 0xFB00}, {"fi", 0xFB01}, {"fl", 0xFB02}};
    for (const auto& [letters, form] : ligatures)
        if (*text == letters)
            return form;
    const base::Utf8Step step = base::next_utf8(*text, 0);
    if (!step.valid || step.length != text->size() || step.code_point <= U' ')
        return std::nullopt;
    return step.code_point;
}

// A resource name as content stream syntax writes it.
std::string pdf_name(std::string_view name) {
    std::string out = "/";
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = byte > 0x20 && byte < 0x7F &&
                           std::string_view("()<>[]{}/%#").find(ch) == std::string_view::npos;
        out += plain ? std::string(1, ch) : fmt::format("#{:02X}", byte);
    }
    return out;
}

struct Placed {
    std::size_t face = 0;
    std::uint32_t code = 0;
    char32_t character = 0;
    double advance = 0;
};

// The sign a font matrix's coefficient gives the glyphs: dvips draws its bitmaps upside down in
// a matrix whose y runs down, so the text matrix that shows them upright turns over too.
double matrix_sign(const cos::Document& document, const cos::Dictionary& font, std::size_t at) {
    const std::vector<double> matrix = edit::read_number_array(document, font.get("FontMatrix"));
    return matrix.size() == 6 && matrix[at] < 0 ? -1 : 1;
}

// The page drawn with `content` alone in a box of width x height points, at a pixel a point, as
// coverage (0 blank, 255 inked) row by row: on a fork of the document, so the page keeps the
// fonts and resources its glyph procedures use.
std::optional<std::vector<std::uint8_t>> draw_cells(const cos::Document& document,
                                                    std::size_t page_index,
                                                    const edit::PageRef& page,
                                                    const std::string& content, int width,
                                                    int height) {
    cos::ForkedDocument fork = document.fork();
    cos::Document& copy = fork.document;
    auto object = edit::editable_object(copy, page.id);
    if (!object)
        return std::nullopt;
    cos::Dictionary* dict = edit::dictionary_of(*object);
    if (dict == nullptr)
        return std::nullopt;
    if (const cos::Object* resources = page.dict.get("Resources"))
        dict->set("Resources", *resources);
    for (const std::string_view key :
         {"CropBox", "TrimBox", "BleedBox", "ArtBox", "Rotate", "Annots", "UserUnit", "Group"})
        dict->remove(key);
    dict->set("MediaBox", cos::Array{0, 0, width, height});
    const cos::ObjectId stream = copy.add_object(
        cos::Stream::make(cos::Dictionary{}, cos::Bytes(content.begin(), content.end())));
    dict->set("Contents", stream);
    copy.replace_object(page.id.number, page.id.generation, std::move(*object));
    auto bytes = cos::save_shared(copy, cos::SaveOptions{});
    if (!bytes)
        return std::nullopt;
    const auto engine = render::mupdf::mupdf_engine();
    const auto parsed = engine->parse(*bytes, std::string());
    if (!parsed)
        return std::nullopt;
    render::PageJob job = render::page_image_job(page_index, 1);
    job.annotations = 0;
    const render::PageOutput out =
        engine->run_page_job(*parsed, render::InterpreterSettings{}, true, std::nullopt, job);
    if (out.error || out.width != static_cast<std::uint32_t>(width) ||
        out.height != static_cast<std::uint32_t>(height) ||
        out.pixels.size() != out.width * std::size_t{out.height})
        return std::nullopt;
    std::vector<std::uint8_t> coverage(out.pixels.size());
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        // Ink darkens the white page, or covers a clear one.
        const std::uint32_t p = out.pixels[i];
        const std::uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
        coverage[i] = static_cast<std::uint8_t>(a * (765 - r - g - b) / 765);
    }
    return coverage;
}

// The inked box of the cell whose glyph origin is at (x, y) in the drawn coverage.
Type3GlyphImage cut_cell(const std::vector<std::uint8_t>& coverage, int stride, int x, int y) {
    Type3GlyphImage image;
    int x0 = cell, y0 = cell, x1 = -1, y1 = -1;
    const int left = x - origin_x, top = y - origin_y;
    for (int row = 0; row < cell; ++row) {
        for (int col = 0; col < cell; ++col) {
            if (coverage[static_cast<std::size_t>(top + row) * stride + left + col] == 0)
                continue;
            x0 = std::min(x0, col), x1 = std::max(x1, col);
            y0 = std::min(y0, row), y1 = std::max(y1, row);
        }
    }
    if (x1 < 0)
        return image;
    image.width = x1 - x0 + 1;
    image.height = y1 - y0 + 1;
    image.left = x0 - origin_x;
    image.top = origin_y - y0;
    image.coverage.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int row = y0; row <= y1; ++row) {
        const auto from = coverage.begin() + static_cast<std::ptrdiff_t>(top + row) * stride + left;
        image.coverage.insert(image.coverage.end(), from + x0, from + x1 + 1);
    }
    return image;
}

// Draws the glyphs of `batch` in cells of one page and cuts each out into its face.
bool draw_batch(const cos::Document& document, std::size_t page_index, const edit::PageRef& page,
                const std::vector<std::string>& names,
                const std::vector<std::pair<double, double>>& signs, std::span<const Placed> batch,
                std::vector<Type3Face>& faces) {
    const int rows = static_cast<int>((batch.size() + cells_per_row - 1) / cells_per_row);
    const int width = std::min<int>(static_cast<int>(batch.size()), cells_per_row) * cell;
    const int height = rows * cell;
    const auto origin = [&](std::size_t n) {
        return std::pair{static_cast<int>(n % cells_per_row) * cell + origin_x,
                         static_cast<int>(n / cells_per_row) * cell + origin_y};
    };
    std::string content;
    for (std::size_t n = 0; n < batch.size(); ++n) {
        const Placed& p = batch[n];
        const auto [x, y] = origin(n);
        // The page's y runs up from the foot of the box, the cells' down from its top.
        content += fmt::format("BT {} {} Tf {} 0 0 {} {} {} Tm <{:02X}> Tj ET\n", names[p.face],
                               type3_glyph_em, signs[p.face].first, signs[p.face].second, x,
                               height - y, p.code);
    }
    const auto coverage = draw_cells(document, page_index, page, content, width, height);
    if (!coverage)
        return false;
    for (std::size_t n = 0; n < batch.size(); ++n) {
        const auto [x, y] = origin(n);
        Type3GlyphImage image = cut_cell(*coverage, width, x, y);
        image.character = batch[n].character;
        image.advance = batch[n].advance;
        faces[batch[n].face].glyphs.push_back(std::move(image));
    }
    return true;
}

}  // namespace

std::vector<Type3Face> page_type3_faces(const cos::Document& document, std::size_t page_index) {
    std::vector<Type3Face> faces;
    const auto page = edit::page_at(document, page_index);
    if (!page)
        return faces;
    const cos::Dictionary resources = edit::text_resources(document, page->dict).fonts;
    std::vector<Placed> placed;
    std::vector<std::string> names;  // each face's resource name in content syntax
    std::vector<std::pair<double, double>> signs;
    for (const auto& [key, value] : resources) {
        if (faces.size() == max_type3_fonts)
            break;
        const auto dict = document.resolve_dict(value);
        if (!dict || dict->get_name("Subtype") != "Type3")
            continue;
        const cos::Object* procs_value = dict->get("CharProcs");
        const auto procs = procs_value ? document.resolve_dict(*procs_value) : std::nullopt;
        if (!procs)
            continue;
        const auto font = folionix::fonts::PdfFont::from_dictionary(document, *dict);
        Type3Face& face = faces.emplace_back();
        face.resource_name = edit::lossy_utf8(key);
        face.face_request = edit::face_request_for_run(
            document, &*dict, font.name, font.descriptor_flags, font.bold, font.italic);
        face.sets_ligatures = font.sets_ligatures;
        names.push_back(pdf_name(key));
        signs.emplace_back(matrix_sign(document, *dict, 0), matrix_sign(document, *dict, 3));
        for (std::uint32_t code = 0; code < 256; ++code) {
            const std::string& glyph = font.glyph_names[code];
            if (glyph.empty() || !procs->contains_key(glyph))
                continue;
            if (const auto character = glyph_character(font, code))
                placed.push_back({faces.size() - 1, code, *character, font.glyph_width(code)});
        }
    }
    if (placed.size() > max_type3_glyphs)
        placed.resize(max_type3_glyphs);
    // A few rows of cells at a time, so the drawn page stays a few megabytes.
    for (std::size_t from = 0; from < placed.size(); from += glyphs_per_drawing) {
        const std::span<const Placed> batch(placed.data() + from,
                                            std::min(glyphs_per_drawing, placed.size() - from));
        if (!draw_batch(document, page_index, *page, names, signs, batch, faces))
            return {};
    }
    return faces;
}

}  // namespace folionix::ui::canvas
