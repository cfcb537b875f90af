/*
 * Checks small helpers for page objects: picking ids of one kind from a selection, finding the
 * content stream an operation starts in, and closing a text box's operators.
 */
#include <gtest/gtest.h>

#include "edit/objects/move_objects.hpp"
#include "edit/text/page_object_services.hpp"

namespace folionix::edit {
namespace {

TEST(PageObjectServices, IdsOfKindKeepSelectionOrder) {
    const std::vector<ObjectRef> selection{
        {7, ObjectKind::TextBlock}, {3, ObjectKind::AddedItem}, {9, ObjectKind::TextBlock}};
    EXPECT_EQ(ids_of_kind(selection, ObjectKind::TextBlock), (std::vector<std::uint64_t>{7, 9}));
    EXPECT_TRUE(ids_of_kind(selection, ObjectKind::Drawing).empty());
}

TEST(PageObjectServices, StreamOfAnOperation) {
    const std::vector<std::uint64_t> ends{100, 250};
    struct Case {
        std::uint64_t start;
        std::size_t stream;
    };
    // An end is exclusive: offset 99 is still in the first stream and 100 opens the second. Offset
    // 400 lies past the last end and is given to the last stream.
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{249, 1}, Case{400, 1}}) {
        content::Operation op = content::Operation::make("Tj", {});
        op.span = {c.start, c.start + 2};
        EXPECT_EQ(stream_index_of(ends, op), c.stream) << c.start;
        EXPECT_EQ(stream_index_of_op(std::vector{op}, ends, 0), c.stream) << c.start;
        EXPECT_EQ(stream_index_of({}, op), 0u);
    }
    // With no operations to look up, index 3 falls back to stream 0.
    EXPECT_EQ(stream_index_of_op({}, ends, 3), 0u);
}

TEST(PageObjectServices, CloseTextBox) {
    std::string content;
    close_text_box(content);
    EXPECT_EQ(content, "ET\nQ\n");
}

}  // namespace
}  // namespace folionix::edit
