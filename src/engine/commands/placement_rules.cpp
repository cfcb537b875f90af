#include "engine/commands/placement_rules.hpp"

#include <algorithm>

namespace folionix::engine {
namespace {

constexpr double kClickedStampSide = 200;
constexpr double kPictureShare = 0.8;
constexpr double kSmallestSide = 0.000001;
constexpr std::size_t kSniffBytes = 64 * 1024;
constexpr int kMaxPrologItems = 100;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_name_char(char c) {
    return !is_space(c) && c != '>' && c != '/' && c != '<' && c != '=' && c != '?' && c != '!';
}

}  // namespace

std::array<Point, 2> stamp_corners(double picture_width, double picture_height,
                                   std::int64_t page_rotation, Point corner_a, Point corner_b) {
    if (!(corner_a == corner_b)) return {corner_a, corner_b};
    double w = std::max(picture_width, 1.0);
    double h = std::max(picture_height, 1.0);
    const double scale = std::min(kClickedStampSide / std::max(w, h), 1.0);
    const std::int64_t quarter = ((page_rotation % 360) + 360) % 360;
    if (quarter == 90 || quarter == 270) std::swap(w, h);
    const double half_w = scale * w / 2, half_h = scale * h / 2;
    return {Point{corner_a.x - half_w, corner_a.y - half_h},
            Point{corner_a.x + half_w, corner_a.y + half_h}};
}

Rect centred_picture(double page_width, double page_height, double picture_width,
                     double picture_height) {
    const double scale = std::min({kPictureShare * page_width / picture_width,
                                   kPictureShare * page_height / picture_height, 1.0});
    const double w = scale * picture_width, h = scale * picture_height;
    return Rect{(page_width - w) / 2, (page_height - h) / 2, (page_width + w) / 2,
                (page_height + h) / 2};
}

Matrix image_move_matrix(const Rect& box, const Rect& to) {
    const double sx = (to.x1 - to.x0) / std::max(box.x1 - box.x0, kSmallestSide);
    const double sy = (to.y1 - to.y0) / std::max(box.y1 - box.y0, kSmallestSide);
    return {sx, 0, 0, sy, to.x0 - box.x0 * sx, to.y0 - box.y0 * sy};
}

Matrix image_flip_matrix(const Rect& box, std::uint8_t axis) {
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    if (axis == 1) return {-1, 0, 0, 1, 2 * cx, 0};
    return {1, 0, 0, -1, 0, 2 * cy};
}

bool is_xfa_data(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kSniffBytes));
    std::size_t at = 0;
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    while (text.substr(at).starts_with(kBom)) at += kBom.size();
    auto skip_space = [&] {
        while (at < text.size() && is_space(text[at])) ++at;
    };
    for (int items = 0;; ++items) {
        skip_space();
        if (at >= text.size() || text[at] != '<') return false;
        const std::string_view rest = text.substr(at);
        std::string_view end;
        if (rest.starts_with("<?")) {
            end = "?>";
        } else if (rest.starts_with("<!--")) {
            end = "-->";
        } else if (rest.starts_with("<!")) {
            end = ">";
        } else {
            break;  // the root element
        }
        if (items == kMaxPrologItems) return false;
        std::size_t from = at + 2;
        if (end == ">") {
            // A document type declaration may hold an internal subset with its own '>'s.
            const std::size_t open = text.find('[', from);
            const std::size_t first_close = text.find('>', from);
            if (open < first_close) {
                const std::size_t subset_end = text.find(']', open);
                if (subset_end == std::string_view::npos) return false;
                from = subset_end;
            }
        }
        const std::size_t close = text.find(end, from);
        if (close == std::string_view::npos) return false;
        at = close + end.size();
    }
    std::size_t name_end = at + 1;
    while (name_end < text.size() && is_name_char(text[name_end])) ++name_end;
    std::string_view name = text.substr(at + 1, name_end - at - 1);
    if (name.empty()) return false;
    if (const auto colon = name.rfind(':'); colon != std::string_view::npos) {
        name = name.substr(colon + 1);
    }
    return name != "xfdf" && name != "html" && name != "body" && name != "fields";
}

}  // namespace folionix::engine
