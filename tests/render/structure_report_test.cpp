/*
 * Builds StructureReport values by hand and checks how they behave as plain values: what a default
 * one holds, that a copy is independent of its source, and how equality treats link alternatives
 * and NaN. No document is parsed. The node helper supplies nested outline entries, and the copy
 * test alters the innermost one to detect shared children.
 */
#include <gtest/gtest.h>

#include <limits>

#include "render/structure_report.hpp"

namespace folionix::render::inspect {
namespace {

// Every node gets the same destination, so nodes built here differ only in title and children.
OutlineNode node(std::string title, std::vector<OutlineNode> children = {}) {
    OutlineNode n;
    n.title = std::move(title);
    n.destination = Destination{2, DestView{DestView::Xyz{1.0f, std::nullopt, 0.0f}}};
    n.children = std::move(children);
    return n;
}

TEST(StructureReport, FreshReportIsEmptyAndCopiesAreDeepToTheLastBookmark) {
    const StructureReport fresh;
    EXPECT_TRUE(fresh.pages.empty() && fresh.outline.empty() && fresh.version.empty());
    EXPECT_FALSE(fresh.title || fresh.xfa_dynamic || fresh.encrypted);

    StructureReport report;
    report.version = "1.7";
    report.title = "Manual";
    report.pages = {{"i", {0, 0, 612, 792}, 612, 792, 0}};
    report.outline = {node("Part", {node("Chapter", {node("Section")})})};
    CommentInfo comment;
    comment.subtype = "Text";
    comment.author = "Ann";
    report.comments.push_back(comment);
    FieldInfo field;
    field.name = "form.a";
    field.kind = FieldKind::Text;
    report.fields.push_back(field);
    AttachmentInfo attachment;
    attachment.name = "data.csv";
    attachment.origin.from = AttachmentOrigin::Annotation{0, 3};
    report.attachments.push_back(attachment);

    StructureReport copy = report;
    EXPECT_EQ(copy, report);
    EXPECT_FALSE(copy.author.has_value());
    // The change is made three levels down because a copy sharing children at any depth would
    // alter the original too.
    copy.outline[0].children[0].children[0].title = "Changed";
    copy.comments[0].author.reset();
    EXPECT_EQ(report.outline[0].children[0].children[0].title, "Section");
    EXPECT_EQ(report.comments[0].author, "Ann");
    EXPECT_NE(copy, report);
}

TEST(StructureReport, EqualityFollowsTagsAndNeverMatchesNaN) {
    StructureReport a;
    a.pages = {{"1", {0, 0, 612, 792}, 612, 792, 0}};
    StructureReport b = a;
    // NaN is unequal to itself, so one such coordinate makes the report differ even from itself.
    b.pages[0].box[2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(b, b);

    const LinkTarget page{Destination{0, DestView{DestView::Fit{}}}};
    const LinkTarget other_view{Destination{0, DestView{DestView::FitH{}}}};
    const LinkTarget uri{LinkTarget::Uri{"https://example.org"}};
    EXPECT_NE(page, other_view);
    EXPECT_NE(page, uri);
    EXPECT_EQ(uri, LinkTarget(uri));
}

}  // namespace
}  // namespace folionix::render::inspect
