#include "engine/office/page_figures.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "codec/encode.hpp"
#include "edit/objects/image_placements.hpp"
#include "engine/office/export_office.hpp"
#include "render/page_job.hpp"

namespace folionix::engine::office {
namespace {

struct Box {
    double x0, y0, x1, y1;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

// Paths this close belong to one drawing: the strokes of an arrow, a grid's lines.
constexpr double kJoin = 4;
// A drawing smaller than this either way is a rule, a bar or an ornament of the text.
constexpr double kSmallest = 24;
// Past this many painted paths a page's drawings are not grouped, which costs their square.
constexpr std::size_t kMostPaths = 4000;

bool near(const Box& a, const Box& b) {
    return a.x0 - kJoin <= b.x1 && b.x0 - kJoin <= a.x1 && a.y0 - kJoin <= b.y1 && b.y0 - kJoin <= a.y1;
}

Box joined(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The boxes of the paths that are linked by nearness, each group taken whole: one look at each
// pair, so that the grouping below starts from few boxes.
std::vector<Box> linked(const std::vector<Box>& boxes) {
    std::vector<std::size_t> parent(boxes.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    const auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (near(boxes[i], boxes[j])) parent[root(j)] = root(i);
    std::vector<std::optional<Box>> groups(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto& group = groups[root(i)];
        group = group ? joined(*group, boxes[i]) : boxes[i];
    }
    std::vector<Box> out;
    for (const auto& group : groups)
        if (group) out.push_back(*group);
    return out;
}

// The groups joined while any two of them lie near each other (a group's box may reach a
// drawing none of its paths is near).
std::vector<Box> grouped(std::vector<Box> boxes) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                if (!near(boxes[i], boxes[j])) {
                    ++j;
                    continue;
                }
                boxes[i] = joined(boxes[i], boxes[j]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    return boxes;
}

bool centre_inside(const TextRun& run, const Box& box) {
    const double x = (run.x0 + run.x1) / 2, y = (run.y0 + run.y1) / 2;
    return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

// A frame or a shaded box around a paragraph is not a figure: its text fills it, or runs in
// lines across most of it, where a figure's labels are short.
bool holds_text(const Box& box, const std::vector<TextRun>& runs) {
    double text = 0;
    std::map<std::uint32_t, std::pair<double, double>> lines;  // extraction line -> its extent
    for (const TextRun& run : runs) {
        if (!centre_inside(run, box)) continue;
        text += std::max(run.x1 - run.x0, 0.0) * std::max(run.y1 - run.y0, 0.0);
        auto [at, fresh] = lines.try_emplace(run.line, run.x0, run.x1);
        at->second = {std::min(at->second.first, run.x0), std::max(at->second.second, run.x1)};
        if (run.line != 0 && at->second.second - at->second.first > 0.5 * box.width()) return true;
        if (run.line == 0 && run.x1 - run.x0 > 0.5 * box.width()) return true;
    }
    return text > 0.4 * box.width() * box.height();
}

std::optional<PageImage> drawn(render::PdfContext& context, std::size_t page_index, const PageInfo& page,
                               const Box& box) {
    const double s = kFigureScale;
    const auto x = static_cast<std::uint32_t>(std::max(std::floor(box.x0 * s), 0.0));
    const auto y = static_cast<std::uint32_t>(std::max(std::floor((page.height - box.y1) * s), 0.0));
    const auto w = static_cast<std::uint32_t>(std::ceil(box.width() * s));
    const auto h = static_cast<std::uint32_t>(std::ceil(box.height() * s));
    if (w == 0 || h == 0) return std::nullopt;
    render::PageJob job = render::page_image_job(page_index, kFigureScale);
    job.area = render::Tile{x, y, w, h};
    const render::RenderResult result = context.render_page(job);
    if (result.error || result.width == 0 || result.height == 0 ||
        result.pixels.size() != static_cast<std::size_t>(result.width) * result.height)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(result.pixels.size() * 4);
    std::memcpy(bytes.data(), result.pixels.data(), bytes.size());
    auto png = codec::encode_png(result.width, result.height, bytes, 72.0 * s);
    if (!png) return std::nullopt;
    PageImage image;
    image.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    image.format = "png";
    image.x0 = x / s;
    image.x1 = (x + result.width) / s;
    image.y1 = page.height - y / s;
    image.y0 = image.y1 - result.height / s;
    image.width = image.x1 - image.x0;
    image.height = image.y1 - image.y0;
    return image;
}

}  // namespace

std::vector<PageImage> page_figures(const cos::Document& document, std::size_t page_index,
                                    const PageInfo& page, render::PdfContext& context,
                                    std::vector<TextRun>& runs) {
    std::vector<PageImage> out;
    auto painted = edit::page_painted_paths(document, page_index);
    if (!painted || painted->empty() || painted->size() > kMostPaths) return out;
    std::vector<Box> boxes;
    const double page_area = page.width * page.height;
    for (const geom::Rect& r : *painted) {
        const auto d = displayed_box(page, {r.x0, r.y0, r.x1, r.y1});
        const Box b{d[0], d[1], d[2], d[3]};
        // A page's or a column's background is not a drawing.
        if (!(b.width() * b.height() < 0.5 * page_area)) continue;
        boxes.push_back(b);
    }
    for (const Box& figure : grouped(linked(boxes))) {
        if (figure.width() < kSmallest || figure.height() < kSmallest || holds_text(figure, runs)) continue;
        auto image = drawn(context, page_index, page, figure);
        if (!image) continue;
        std::erase_if(runs, [&](const TextRun& run) { return centre_inside(run, figure); });
        out.push_back(std::move(*image));
    }
    return out;
}

}  // namespace folionix::engine::office
