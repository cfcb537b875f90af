// Outlines built in memory for the outline tests, and a compact way of describing them.
#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "cos/text_string.hpp"
#include "fixtures.hpp"
#include "organize/outline_reader.hpp"

namespace folionix::organize::testing {

// One bookmark to build: a title, the page it leads to (none: no /Dest), and its children,
// open or closed.
struct Mark {
    std::string title;
    std::optional<std::size_t> page = 0;
    std::vector<Mark> kids = {};
    bool open = true;
};

// A document of `page_count` pages to which an outline is added.
struct OutlineDoc {
    Builder b;
    std::vector<cos::ObjectId> pages;

    explicit OutlineDoc(std::size_t page_count = 3) {
        cos::Array kids;
        for (std::size_t i = 0; i < page_count; ++i) {
            pages.push_back(b.add(cos::Dictionary{{"Type", name("Page")}}));
            kids.emplace_back(pages.back());
        }
        b.set_root(std::move(kids));
    }

    cos::ObjectId root() const { return *outline::outline_root(b.doc); }

    void set_catalog(std::string_view key, cos::Object value) {
        cos::Object catalog = b.doc.get_object(2)->clone();
        catalog.as_dict()->set(key, std::move(value));
        b.doc.replace_object(2, 0, std::move(catalog));
    }

    cos::Array dest(std::size_t page) const {
        return cos::Array{cos::Object(pages[page]), name("XYZ"), cos::Null{}, cos::Null{},
                          cos::Null{}};
    }

    // Writes the marks with complete links and counts under a new root; returns the item ids in
    // walk order.
    std::vector<cos::ObjectId> build(const std::vector<Mark>& top) {
        const cos::ObjectId outline_root = b.add(cos::Dictionary{{"Type", name("Outlines")}});
        std::vector<cos::ObjectId> ids;
        const std::int64_t visible = link(outline_root, top, ids);
        patch(outline_root, "Count", visible);
        set_catalog("Outlines", outline_root);
        return ids;
    }

    void patch(cos::ObjectId id, std::string_view key, cos::Object value) {
        cos::Object object = b.doc.get_object(id.number)->clone();
        dictionary_of(object)->set(key, std::move(value));
        b.doc.replace_object(id.number, id.generation, std::move(object));
    }

    cos::Dictionary item(cos::ObjectId id) const { return dict_of(b.doc, id); }

  private:
    std::int64_t link(cos::ObjectId parent, const std::vector<Mark>& marks,
                      std::vector<cos::ObjectId>& ids) {
        std::vector<cos::ObjectId> mine;
        std::int64_t visible = 0;
        for (const Mark& mark : marks) {
            cos::Dictionary d{{"Title", cos::text_string(mark.title)}, {"Parent", parent}};
            if (mark.page)
                d.set("Dest", dest(*mark.page));
            mine.push_back(b.add(std::move(d)));
            ids.push_back(mine.back());
            const std::int64_t below = link(mine.back(), mark.kids, ids);
            if (!mark.kids.empty())
                patch(mine.back(), "Count", mark.open ? below : -below);
            visible += 1 + (mark.open ? below : 0);
        }
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (i > 0)
                patch(mine[i], "Prev", mine[i - 1]);
            if (i + 1 < mine.size())
                patch(mine[i], "Next", mine[i + 1]);
        }
        if (!mine.empty()) {
            patch(parent, "First", mine.front());
            patch(parent, "Last", mine.back());
        }
        return visible;
    }
};

// Which objects a document has changed, by identity: equal snapshots mean nothing was written.
inline std::vector<std::pair<std::uint32_t, const cos::Object*>> written(const cos::Document& doc) {
    std::vector<std::pair<std::uint32_t, const cos::Object*>> list;
    for (const auto& [number, slot] : doc.changes)
        list.emplace_back(number, slot.object.get());
    return list;
}

// Each item as "path title" with the page (1-based) when it has one and "+" when it is open,
// for instance "1.0 B p2 +".
inline std::vector<std::string> shape(const cos::Document& doc) {
    std::vector<std::string> lines;
    for (const auto& item : outline::read_outline(doc).items) {
        std::string line = fmt::format("{} {}", fmt::join(item.path, "."), item.title);
        if (item.page)
            line += fmt::format(" p{}", *item.page + 1);
        if (item.open)
            line += " +";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace folionix::organize::testing
