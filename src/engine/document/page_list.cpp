#include "engine/document/page_list.hpp"

#include "organize/page_label_reader.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::engine {

std::vector<PageInfo> page_list(const cos::Document& document,
                                const std::vector<pages::Page>& pages) {
    std::vector<PageInfo> list;
    list.reserve(pages.size());
    for (const pages::Page& page : pages) {
        // The box and rotation are read once: a large file lists thousands of pages.
        const geom::Rect box = pages::crop_box(page.dict, document);
        const std::uint32_t rotation = pages::page_rotation(page.dict, document);
        const pages::DisplaySize shown =
            pages::page_display_size(box, rotation, page.dict, document);
        PageInfo info;
        info.id = page.id;
        info.x0 = static_cast<float>(box.x0);
        info.y0 = static_cast<float>(box.y0);
        info.x1 = static_cast<float>(box.x1);
        info.y1 = static_cast<float>(box.y1);
        info.width = static_cast<float>(shown.width);
        info.height = static_cast<float>(shown.height);
        info.rotation = static_cast<std::uint16_t>(rotation);
        list.push_back(std::move(info));
    }
    // A label tree that cannot be read leaves the pages unlabelled: the document still opens,
    // and the interface falls back to page numbers.
    if (const auto ranges = organize::read_page_labels(document); ranges && !ranges->empty()) {
        std::vector<std::string> labels = organize::page_label_texts(*ranges, list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i].label = std::move(labels[i]);
    }
    return list;
}

}  // namespace folionix::engine
