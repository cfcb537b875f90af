// A file and the update appended to it held as pieces: readers of pieces see them in place, and a
// reader of one run of bytes gets them joined in order.
#include <gtest/gtest.h>

#include "cos/byte_buffer.hpp"

namespace folionix::cos {
namespace {

Bytes bytes_of_text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(PiecedBuffer, PiecesStayInPlaceAndJoinInOrder) {
    const SharedBuffer file = make_buffer(bytes_of_text("%PDF-1.7 body"));
    const SharedBuffer first = make_pieced_buffer(file, bytes_of_text(" update1"));
    const SharedBuffer second = make_pieced_buffer(first, bytes_of_text(" update2"));

    EXPECT_EQ(second->size(), 29u);
    const std::vector<ByteView> pieces = second->pieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].data(), file->bytes().data()) << "the file is shared, not copied";
    EXPECT_EQ(as_text(pieces[2]), " update2");

    EXPECT_EQ(as_text(second->bytes()), "%PDF-1.7 body update1 update2");
    EXPECT_EQ(second->data(), second->bytes().data()) << "joined once, then kept";
    EXPECT_EQ(second->pieces().size(), 3u) << "the pieces stay readable after the join";
}

TEST(PiecedBuffer, AnEmptyPieceLeavesTheOtherAsItIs) {
    const SharedBuffer file = make_buffer(bytes_of_text("file"));
    EXPECT_EQ(make_pieced_buffer(file, {}), file);
    const SharedBuffer only_update = make_pieced_buffer(nullptr, bytes_of_text("new"));
    EXPECT_EQ(only_update->pieces().size(), 1u);
    EXPECT_EQ(as_text(only_update->bytes()), "new");
    EXPECT_EQ(make_pieced_buffer(make_buffer({}), bytes_of_text("x"))->pieces().size(), 1u);
}

}  // namespace
}  // namespace folionix::cos
