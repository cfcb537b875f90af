/*
 * Walks one frame's draw data from the topmost triangle down, with one bit per framebuffer pixel
 * telling whether something opaque is drawn over it later. What lies wholly on set bits is
 * flattened in place; an opaque rectangle that still shows then sets its own bits. A large solid
 * rectangle that is partly hidden is only noted as a cut during the walk. The cuts are applied
 * afterwards, because they rebuild index buffers and append vertices that the walk still points
 * into. The bit mask and the cut list are members set afresh for each frame walked, so one object
 * handles one frame at a time.
 */
#include "ui/window/native/hidden_triangles.hpp"

#include <algorithm>
#include <cmath>

#include "ui/window/native/draw_rectangles.hpp"

namespace folionix::ui {

namespace {

constexpr int bits_per_word = 64;

// The pixels a triangle can touch: every pixel its bounding box reaches into.
struct Bounds {
    float x0, y0, x1, y1;
};

Bounds bounds(ImVec2 a, ImVec2 b, ImVec2 c) {
    return {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
            std::max({a.y, b.y, c.y})};
}

// Must be asked before floor_int or ceil_int: clamp lets a NaN through, and converting that to int
// is undefined.
bool finite(const Bounds& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// The clamp keeps huge coordinates inside the range of int; frame and scissor limits cut them down
// afterwards.
int floor_int(float v) {
    return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f));
}

int ceil_int(float v) {
    return static_cast<int>(std::clamp(std::ceil(v), -1e8f, 1e8f));
}

// mask(4, 8) is 0xFF without 0x0F, so 0xF0. A shift by 64 is undefined, which is why a range
// reaching the word's end gets its own case.
std::uint64_t mask(int from, int to) {  // bits [from, to) of one word, 0 <= from < to <= 64
    const std::uint64_t high =
        to == bits_per_word ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
    return high & ~((std::uint64_t{1} << from) - 1);
}

// The triangle keeps its three index places, so nothing behind it in the buffer moves while the
// walk is going on.
void flatten(ImDrawIdx* triangle) {
    triangle[1] = triangle[0];
    triangle[2] = triangle[0];
}

}  // namespace

// True when every pixel of the box is already hidden. The box must be non-empty and inside the
// frame, since rows and words are indexed unchecked. Columns 60 to 130 are tested as bits 60 to 64
// of word 0, all of word 1 and bits 0 to 2 of word 2.
bool HiddenTriangles::covered(const Box& box) const {
    for (int y = box.y0; y < box.y1; ++y) {
        const std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * words_;
        for (int w = box.x0 / bits_per_word; w * bits_per_word < box.x1; ++w) {
            const int from = std::max(box.x0 - w * bits_per_word, 0);
            const int to = std::min(box.x1 - w * bits_per_word, bits_per_word);
            const std::uint64_t m = mask(from, to);
            if ((row[w] & m) != m)
                return false;
        }
    }
    return true;
}

// Marks the box's pixels as hidden for everything drawn earlier. It has the same precondition as
// covered and splits rows into words the same way; marking a pixel twice changes nothing.
void HiddenTriangles::cover(const Box& box) {
    for (int y = box.y0; y < box.y1; ++y) {
        std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * words_;
        for (int w = box.x0 / bits_per_word; w * bits_per_word < box.x1; ++w) {
            const int from = std::max(box.x0 - w * bits_per_word, 0);
            const int to = std::min(box.x1 - w * bits_per_word, bits_per_word);
            row[w] |= mask(from, to);
        }
    }
}

// The first pixel in [from, to) of row y whose hidden state is the one asked for, or `to` when
// there is none. It skips a word at a time, so long uniform stretches cost little.
int HiddenTriangles::next_pixel(int y, int from, int to, bool hidden) const {
    const std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * words_;
    for (int x = from; x < to;) {
        const int w = x / bits_per_word;
        std::uint64_t word = hidden ? row[w] : ~row[w];
        // Clears the bits left of x: from pixel 70, word 1 loses its lowest 6 bits. The remaining
        // lowest set bit is the answer, and it may lie beyond `to`, hence the min.
        word &= ~std::uint64_t{0} << (x - w * bits_per_word);
        if (word != 0)
            return std::min(w * bits_per_word + __builtin_ctzll(word), to);
        x = (w + 1) * bits_per_word;
    }
    return to;
}

// Splits the area's showing pixels into boxes by scanning rows and merging neighbouring rows with
// equal runs. A 100 x 100 area hidden in columns and rows 20 to 80 gives four boxes: a strip
// above, one on each side and a strip below. On false the pieces may be incomplete and must not be
// used.
bool HiddenTriangles::showing_pieces(const Box& area, std::vector<Box>& pieces) const {
    constexpr std::size_t most_runs = 8, most_pieces = 16;
    pieces.clear();
    std::vector<std::pair<int, int>> runs, open;
    std::size_t first_open = 0;  // pieces[first_open..] grow with the rows while runs repeat
    long long shown = 0;
    for (int y = area.y0; y < area.y1; ++y) {
        runs.clear();
        for (int x = next_pixel(y, area.x0, area.x1, false); x < area.x1;
             x = next_pixel(y, x, area.x1, false)) {
            const int end = next_pixel(y, x, area.x1, true);
            runs.emplace_back(x, end);
            shown += end - x;
            x = end;
            if (runs.size() > most_runs)
                return false;
        }
        // The same runs as in the row above: the open boxes just grow by one row.
        if (runs == open && !runs.empty()) {
            for (std::size_t k = first_open; k < pieces.size(); ++k)
                pieces[k].y1 = y + 1;
            continue;
        }
        // Changed runs close the boxes so far and open new ones. A fully hidden row opens none, so
        // boxes above and below it stay separate.
        open = runs;
        first_open = pieces.size();
        for (auto [x0, x1] : runs)
            pieces.push_back({x0, y, x1, y + 1});
        if (pieces.size() > most_pieces)
            return false;
    }
    // Cutting must save more than a quarter of the fill. In the example above 6400 of 10000 pixels
    // show, and 25600 < 30000, so it is cut; with 7500 showing it would not be.
    const long long whole = static_cast<long long>(area.x1 - area.x0) * (area.y1 - area.y0);
    return 4 * shown < 3 * whole;
}

// Rebuilds the index buffer of each list that has cuts, replacing a rectangle's 6 indices by 6 for
// each piece. Lists without cuts are not touched.
void HiddenTriangles::apply_cuts(ImDrawData& draw) {
    // The walk found the cuts back to front, while the rebuild reads indices forwards and needs
    // them grouped by list and rising within it.
    std::sort(cuts_.begin(), cuts_.end(), [](const Cut& a, const Cut& b) {
        return a.list != b.list ? a.list < b.list : a.at < b.at;
    });
    ImVector<ImDrawIdx> before;
    for (std::size_t first = 0; first < cuts_.size();) {
        ImDrawList& list = *draw.CmdLists[cuts_[first].list];
        std::size_t end = first;
        while (end < cuts_.size() && cuts_[end].list == cuts_[first].list)
            ++end;
        // The old indices become the source, and the list's buffer is refilled from empty.
        before.swap(list.IdxBuffer);
        list.IdxBuffer.resize(0);
        const int vertices_before = list.VtxBuffer.Size;
        std::size_t next = first;
        for (int c = 0; c < list.CmdBuffer.Size; ++c) {
            ImDrawCmd& command = list.CmdBuffer[c];
            // The old range has to be read before IdxOffset is overwritten with the command's new
            // start. Since `next` only moves forward, the commands must lie in rising index order.
            const unsigned from = command.IdxOffset, to = from + command.ElemCount;
            command.IdxOffset = static_cast<unsigned>(list.IdxBuffer.Size);
            for (unsigned i = from; i < to;) {
                if (next == end || cuts_[next].at != i) {
                    list.IdxBuffer.push_back(before[static_cast<int>(i++)]);
                    continue;
                }
                const Cut& cut = cuts_[next++];
                // Indices count from the command's VtxOffset, so the place of the appended corners
                // is taken relative to it.
                const std::size_t base =
                    static_cast<std::size_t>(list.VtxBuffer.Size) - command.VtxOffset;
                // The highest new index must fit ImDrawIdx. With 16-bit indices, base 65530 and
                // two pieces would need 65538 places, more than 65536, so the rectangle stays
                // uncut, which costs fill but not correctness.
                if (base + 4 * cut.pieces.size() > (std::size_t{1} << (8 * sizeof(ImDrawIdx)))) {
                    for (unsigned k = 0; k < 6; ++k)  // no room for the pieces' corners: kept whole
                        list.IdxBuffer.push_back(before[static_cast<int>(i + k)]);
                } else {
                    for (std::size_t k = 0; k < cut.pieces.size(); ++k) {
                        const Box& b = cut.pieces[k];
                        const ImVec2 scale = draw.FramebufferScale, offset = draw.DisplayPos;
                        const auto corner = [&](int x, int y) {
                            // Copying one corner gives every new vertex the rectangle's single
                            // colour and white-pixel texture place; only the position differs. It
                            // is the inverse of to_pixels: at scale 2 and offset 0, pixel 300
                            // becomes 150.
                            ImDrawVert v = cut.corner;
                            v.pos = ImVec2(static_cast<float>(x) / scale.x + offset.x,
                                           static_cast<float>(y) / scale.y + offset.y);
                            list.VtxBuffer.push_back(v);
                        };
                        corner(b.x0, b.y0);
                        corner(b.x1, b.y0);
                        corner(b.x1, b.y1);
                        corner(b.x0, b.y1);
                        const auto at = static_cast<ImDrawIdx>(base + 4 * k);
                        for (const ImDrawIdx corner_index : {0, 1, 2, 0, 2, 3})
                            list.IdxBuffer.push_back(static_cast<ImDrawIdx>(at + corner_index));
                    }
                }
                i += 6;
            }
            command.ElemCount = static_cast<unsigned>(list.IdxBuffer.Size) - command.IdxOffset;
        }
        // Flattening keeps all counts, but cuts change them, so the frame's totals must follow the
        // lists.
        draw.TotalIdxCount += list.IdxBuffer.Size - before.Size;
        draw.TotalVtxCount += list.VtxBuffer.Size - vertices_before;
        first = end;
    }
    cuts_.clear();
}

std::size_t HiddenTriangles::drop(ImDrawData& draw, ImTextureID solid_texture, ImVec2 white_uv,
                                  const OpaqueImages& opaque_textures) {
    // The framebuffer, projection and scissor boxes as the back ends make them.
    const ImVec2 offset = draw.DisplayPos, scale = draw.FramebufferScale;
    width_ = static_cast<int>(draw.DisplaySize.x * scale.x);
    height_ = static_cast<int>(draw.DisplaySize.y * scale.y);
    if (width_ <= 0 || height_ <= 0)
        return 0;
    for (int n = 0; n < draw.CmdListsCount; ++n) {
        // A callback may draw or change state in ways the mask can't account for, so one anywhere
        // leaves the whole frame as it is.
        for (const ImDrawCmd& command : draw.CmdLists[n]->CmdBuffer) {
            if (command.UserCallback != nullptr)
                return 0;
        }
    }
    // Rounded up to whole words: a width of 1000 takes 16 words a row, with the last one partly
    // used.
    words_ = (width_ + bits_per_word - 1) / bits_per_word;
    bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), 0);
    const auto within_frame = [&](Box b) {
        return Box{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width_),
                   std::min(b.y1, height_)};
    };
    const auto meet = [](Box a, Box b) {
        return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                   std::min(a.y1, b.y1)};
    };
    const auto to_pixels = [&](ImVec2 p) {
        return ImVec2((p.x - offset.x) * scale.x, (p.y - offset.y) * scale.y);
    };
    // Everything a triangle may touch, and what a rectangle surely fills: the pixels lying
    // wholly inside it, whose centres the rasteriser always counts in.
    const auto reach = [&](Bounds b) {
        return Box{floor_int(b.x0), floor_int(b.y0), ceil_int(b.x1), ceil_int(b.y1)};
    };
    // Rounds inwards where reach rounds outwards: edges at 10.3 and 20.6 reach pixels 10 to 21 but
    // surely fill only 11 to 20. Mixing up the two would hide pixels that still show.
    const auto fill = [&](Bounds b) {
        return Box{ceil_int(b.x0), ceil_int(b.y0), floor_int(b.x1), floor_int(b.y1)};
    };

    std::size_t dropped = 0;
    cuts_.clear();
    // Backwards through the drawing order: what is met later was drawn earlier, underneath.
    for (int n = draw.CmdListsCount - 1; n >= 0; --n) {
        ImDrawList& list = *draw.CmdLists[n];
        for (int c = list.CmdBuffer.Size - 1; c >= 0; --c) {
            const ImDrawCmd& command = list.CmdBuffer[c];
            const ImVec2 clip_min = to_pixels(ImVec2(command.ClipRect.x, command.ClipRect.y));
            const ImVec2 clip_max = to_pixels(ImVec2(command.ClipRect.z, command.ClipRect.w));
            if (clip_max.x <= clip_min.x || clip_max.y <= clip_min.y)
                continue;  // not drawn
            // The scissor box in the back ends' whole numbers, its rows turned to count from the
            // top.
            const int sx = static_cast<int>(clip_min.x);
            // The detour through a bottom-up row matters for fractions. At height 100, a clip from
            // 10.5 to 20.5 gives sy 79 and sh 10, so rows 11 to 21, where plain truncation would
            // give 10 to 20.
            const int sy = static_cast<int>(static_cast<float>(height_) - clip_max.y);
            const int sw = static_cast<int>(clip_max.x - clip_min.x);
            const int sh = static_cast<int>(clip_max.y - clip_min.y);
            const Box scissor = within_frame({sx, height_ - sy - sh, sx + sw, height_ - sy});
            const bool solid_texture_used = command.TextureId == solid_texture;
            const bool opaque_image =
                opaque_textures.contains(reinterpret_cast<std::uintptr_t>(command.TextureId));
            ImDrawIdx* indices = list.IdxBuffer.Data + command.IdxOffset;
            const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
            const auto pixels = [&](ImDrawIdx k) { return to_pixels(vertices[k].pos); };
            for (int t = static_cast<int>(command.ElemCount / 3) - 1; t >= 0; --t) {
                ImDrawIdx* triangle = indices + 3 * t;
                RectBounds rect{};
                // Looks at this triangle with the one before it; t >= 1 keeps the pair inside the
                // command. A triangle that makes no such pair is only tested against the mask and
                // never hides anything itself.
                if (t >= 1 && rectangle_pair(triangle - 3, vertices, rect)) {
                    ImDrawIdx* first = triangle - 3;
                    const ImVec2 lo = to_pixels(ImVec2(rect.x0, rect.y0));
                    const ImVec2 hi = to_pixels(ImVec2(rect.x1, rect.y1));
                    const Bounds in_pixels{lo.x, lo.y, hi.x, hi.y};
                    // Steps over the pair's other triangle, so the loop's own step goes to the one
                    // before both.
                    --t;
                    if (!finite(in_pixels))
                        continue;
                    const Box touched = meet(reach(in_pixels), scissor);
                    // Tested before the rectangle marks its own pixels, or it would count as
                    // hidden by itself.
                    if (touched.empty() || covered(touched)) {
                        flatten(first);
                        flatten(triangle);
                        dropped += 2;
                    } else if (solid_texture_used && opaque_solid(first, vertices, white_uv)) {
                        const Box filled = meet(fill(in_pixels), scissor);
                        // With whole-pixel edges the pixels it fills are exactly those boxed.
                        const bool whole = std::floor(in_pixels.x0) == in_pixels.x0 &&
                                           std::floor(in_pixels.y0) == in_pixels.y0 &&
                                           std::floor(in_pixels.x1) == in_pixels.x1 &&
                                           std::floor(in_pixels.y1) == in_pixels.y1;
                        constexpr long long worth_cutting = 64 * 64;
                        std::vector<Box> pieces;
                        // With whole-pixel edges fill and reach agree, so `filled` is the
                        // non-empty box just tested and the pieces reproduce its pixels exactly.
                        // Below 4096 pixels the extra corners are not thought worth it.
                        if (whole &&
                            static_cast<long long>(filled.x1 - filled.x0) *
                                    (filled.y1 - filled.y0) >=
                                worth_cutting &&
                            showing_pieces(filled, pieces)) {
                            cuts_.push_back({n, c,
                                             static_cast<unsigned>(first - list.IdxBuffer.Data),
                                             vertices[first[0]], std::move(pieces)});
                        }
                        // Covered in full even when a cut was noted: the parts left out of the
                        // pieces are already hidden by something later. It comes after
                        // showing_pieces, which must see the mask without this rectangle.
                        if (!filled.empty())
                            cover(filled);
                    } else if (opaque_image && opaque_colour(first, vertices)) {
                        const Box filled = meet(fill(in_pixels), scissor);
                        if (!filled.empty())
                            cover(filled);
                    }
                    continue;
                }
                const Bounds in_pixels =
                    bounds(pixels(triangle[0]), pixels(triangle[1]), pixels(triangle[2]));
                if (!finite(in_pixels))
                    continue;
                const Box touched = meet(reach(in_pixels), scissor);
                if (touched.empty() || covered(touched)) {
                    flatten(triangle);
                    ++dropped;
                }
            }
        }
    }
    // The returned number counts flattened triangles; cut rectangles are not in it.
    apply_cuts(draw);
    return dropped;
}

}  // namespace folionix::ui
