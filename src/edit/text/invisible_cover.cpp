#include "edit/text/invisible_cover.hpp"

#include <algorithm>
#include <cmath>

#include "edit/text/source_font_text.hpp"

namespace folionix::edit {
namespace {

content::Operation fill_mode() {
    return content::Operation::make("Tr", {cos::Object(std::int64_t{0})});
}

}  // namespace

Result<std::vector<content::Operation>> paragraph_cover_ops(const TextBlock& block,
                                                            const std::vector<TextRun>& runs,
                                                            const std::optional<Rgb>& cover,
                                                            const geom::Matrix& ctm) {
    std::vector<content::Operation> ops;
    if (!block.invisible)
        return ops;
    if (!cover) {
        ops.push_back(fill_mode());
        return ops;
    }
    for (const double component : *cover) {
        if (!(component >= 0 && component <= 1))
            return std::unexpected(
                Error::message("the cover colour must be RGB values from 0 to 1"));
    }
    const auto& [a, b, c, d, e, f] = ctm;
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return std::unexpected(
            Error::message("the paragraph is drawn in a space it can't be covered in"));
    ops.push_back(content::Operation::make("q", {}));
    ops.push_back(content::Operation::make(
        "rg",
        {content_number((*cover)[0]), content_number((*cover)[1]), content_number((*cover)[2])}));
    for (const std::size_t index : block.runs) {
        if (index >= runs.size())
            continue;
        const Box& box = runs[index].bounds;
        const double pad = std::clamp(0.1 * std::abs(box[3] - box[1]), 0.5, 2.0);
        const std::pair<double, double> corners[] = {{box[0] - pad, box[1] - pad},
                                                     {box[2] + pad, box[1] - pad},
                                                     {box[2] + pad, box[3] + pad},
                                                     {box[0] - pad, box[3] + pad}};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto [x, y] = corners[i];
            const double ux = (d * (x - e) - c * (y - f)) / det;
            const double uy = (a * (y - f) - b * (x - e)) / det;
            if (!std::isfinite(ux) || !std::isfinite(uy))
                return std::unexpected(Error::message("the paragraph's area can't be covered"));
            ops.push_back(content::Operation::make(i == 0 ? "m" : "l",
                                                   {content_number(ux), content_number(uy)}));
        }
        ops.push_back(content::Operation::make("h", {}));
    }
    ops.push_back(content::Operation::make("f", {}));
    ops.push_back(content::Operation::make("Q", {}));
    ops.push_back(fill_mode());
    return ops;
}

}  // namespace folionix::edit
