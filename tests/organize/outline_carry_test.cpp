// Reading a source's bookmarks for a combined outline: levels, the shared item budget and the
// items one walk has already met.
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/outline_carry.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;

// Titles of the items and their children, a child's title after its parent's as "parent/child".
void collect_titles(const std::vector<import::OutlineItem>& items, const std::string& above,
                    std::vector<std::string>& out) {
    for (const import::OutlineItem& item : items) {
        const std::string title = above + item.title->as_string()->bytes;
        out.push_back(title);
        collect_titles(item.children, title + "/", out);
    }
}

TEST(OutlineCarry, SiblingsAreReadFromTheirLevelWithinTheSharedBudget) {
    // A -> B -> C, C holding the child D.
    Builder b;
    const cos::ObjectId a = b.add(cos::Null{}), bb = b.add(cos::Null{}), c = b.add(cos::Null{}),
                        d = b.add(cos::Null{});
    auto item = [](std::string_view title) {
        return cos::Dictionary{{"Title", cos::Object::string(title)}};
    };
    cos::Dictionary da = item("A"), db = item("B"), dc = item("C");
    da.set("Next", bb);
    db.set("Next", c);
    dc.set("First", d);
    b.doc.replace_object(a.number, 0, std::move(da));
    b.doc.replace_object(bb.number, 0, std::move(db));
    b.doc.replace_object(c.number, 0, std::move(dc));
    b.doc.replace_object(d.number, 0, item("D"));
    const import::ImportContext context(b.shared());

    struct Case {
        const char* what;
        std::uint8_t depth;
        std::size_t budget;
        bool a_met_before;
        std::vector<std::string> titles;
        std::size_t left;
    };
    for (const Case& k : {Case{"at the top", 0, 10, false, {"A", "B", "C", "C/D"}, 6},
                          Case{"children past the last level", 32, 10, false, {"A", "B", "C"}, 7},
                          Case{"past the last level", 33, 10, false, {}, 10},
                          Case{"a budget of two", 0, 2, false, {"A", "B"}, 0},
                          Case{"the first item met before", 0, 10, true, {}, 10}}) {
        import::OutlineBudget budget;
        budget.remaining = k.budget;
        if (k.a_met_before)
            budget.visited.insert(a);
        std::vector<std::string> titles;
        collect_titles(import::read_outline_siblings(context, a, k.depth, budget), "", titles);
        EXPECT_EQ(titles, k.titles) << k.what;
        EXPECT_EQ(budget.remaining, k.left) << k.what;
    }
}

}  // namespace
}  // namespace folionix::organize
