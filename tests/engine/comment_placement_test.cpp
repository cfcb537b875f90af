// The small document changes the comment import is made of.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cos/document.hpp"
#include "engine/exchange/comment_placement.hpp"

namespace folionix::engine::exchange {
namespace {

// A pop-up whose Parent is `parent`, stored in `document`.
cos::ObjectId placement_test_popup(cos::Document& document, cos::ObjectId parent) {
    // The parent is stored as given and need not exist, which lets a test name a generation that
    // was never added.
    return document.add_object(
        cos::Dictionary{{"Subtype", cos::Object::name("Popup")}, {"Parent", cos::Object(parent)}});
}

TEST(CommentPlacement, OnlyPopUpsOfReplacedCommentsLeaveThePage) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId comment =
        document.add_object(cos::Dictionary{{"Subtype", cos::Object::name("Text")}});
    // Shares the comment's object number but not its generation, so matching by number alone would
    // drop the wrong pop-up.
    const cos::ObjectId other_generation{comment.number, 1};
    // Serves twice: as the parent of an unrelated pop-up and as an entry that does not resolve to
    // a dictionary.
    const cos::ObjectId text_object = document.add_object(cos::Object(7));
    const cos::ObjectId named_by_text = document.add_object(cos::Dictionary{
        {"Subtype", cos::Object::string("Popup")}, {"Parent", cos::Object(comment)}});
    // An entry is dropped when several things hold together: it is a reference, it leads to a
    // dictionary, the Subtype is the name Popup and the Parent is a replaced comment. The later
    // rows each miss one of these and are kept. The last has the right Subtype and Parent but sits
    // directly in the array.
    const struct {
        const char* what;
        cos::Object element;
        bool kept;
    } cases[] = {
        {"pop-up of a replaced comment", cos::Object(placement_test_popup(document, comment)),
         false},
        {"pop-up of another generation of it",
         cos::Object(placement_test_popup(document, other_generation)), true},
        {"pop-up of another comment", cos::Object(placement_test_popup(document, text_object)),
         true},
        {"the comment itself", cos::Object(comment), true},
        {"not a dictionary", cos::Object(text_object), true},
        {"Subtype a string", cos::Object(named_by_text), true},
        {"direct pop-up",
         cos::Object(cos::Dictionary{{"Subtype", cos::Object::name("Popup")},
                                     {"Parent", cos::Object(comment)}}),
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keeps_annots_entry(document, {comment}, c.element), c.kept) << c.what;
}

// Only a page's own array grows; a shared one, or none, is left as it was.
TEST(CommentPlacement, AnnotationsJoinOnlyThePagesOwnArray) {
    cos::Document document = cos::Document::new_document();
    // An array that is an object of its own may be used by several pages, so adding to it could
    // change more than one.
    const cos::ObjectId shared = document.add_object(cos::Array{});
    const struct {
        const char* what;
        cos::Dictionary page;
        std::size_t own_entries;  // afterwards, in the page's direct Annots
    } cases[] = {
        {"own array", cos::Dictionary{{"Annots", cos::Array{cos::Object(shared)}}}, 2},
        {"shared array", cos::Dictionary{{"Annots", cos::Object(shared)}}, 0},
        {"no Annots", cos::Dictionary{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cos::ObjectId page = document.add_object(c.page);
        // Success is expected in all three cases, even where nothing is added.
        ASSERT_TRUE(add_to_page_annots(document, page, 40));
        // Read back from the document, since c.page is just the dictionary the page was made from.
        const cos::Dictionary* stored = document.get_object(page.number)->as_dict();
        ASSERT_NE(stored, nullptr);
        const cos::Object* annots = stored->get("Annots");
        const cos::Array* own = annots ? annots->as_array() : nullptr;
        EXPECT_EQ(own ? own->size() : 0, c.own_entries);
        if (own) {
            // The caller passes a bare number; the stored reference gets generation 0.
            EXPECT_EQ(own->back().as_reference(), (cos::ObjectId{40, 0}));
        }
    }
    // Checked after the loop, so it covers the page whose Annots pointed here.
    EXPECT_TRUE(document.get_object(shared.number)->as_array()->empty());
    const cos::ObjectId number = document.add_object(cos::Object(3));
    const auto refused = add_to_page_annots(document, number, 40);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              fmt::format("object {} is not a dictionary", number.number));
    // set_popup likewise fails on an object that is not a dictionary.
    EXPECT_FALSE(set_popup(document, number, 40));
}

}  // namespace
}  // namespace folionix::engine::exchange
