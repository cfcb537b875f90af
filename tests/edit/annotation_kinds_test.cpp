/*
 * Checks how annotations are classified from the entries of their dictionaries. One test runs a
 * table of dictionaries through is_fill_sign_item, then confirms that the FillSign scope of
 * is_selected turns down widgets and pop-ups even when they carry the marker. The other covers
 * which subtypes count as comments and what label_key reports for text beyond ASCII. The document
 * from the builder supplies the objects that entries given by reference point to.
 */
#include <gtest/gtest.h>

#include "annot/annotation_kinds.hpp"
#include "edit/flatten/flatten.hpp"
#include "mark_fixtures.hpp"

namespace folionix::annot {
namespace {

cos::Object name(std::string_view n) {
    return cos::Object::name(n);
}

TEST(AnnotationKinds, FillSignItemsAndWhatTheFillSignScopeFlattens) {
    edit::testing::Builder b;
    // Both values are stored as objects of their own, so that the "by reference" rows hold an
    // object id and pass only if the reference is resolved.
    const cos::ObjectId yes = b.add(true);
    const cos::ObjectId signature = b.add(cos::Object::string("Signature"));
    struct Case {
        const char* what;
        cos::Dictionary annotation;
        bool item;
    };
    // The rows come in near pairs that fix the limits of each rule. Spaces around the subject are
    // ignored but case is not: " Signature " matches and "signature" does not. A stamp with a
    // custom picture name needs FXPictureImage as well, and FXCheck without a Subtype is not
    // enough.
    const std::vector<Case> cases = {
        {"marker", {{"Subtype", name("Square")}, {"FXFillSign", true}}, true},
        {"marker by reference", {{"Subtype", name("Square")}, {"FXFillSign", yes}}, true},
        {"marker false", {{"Subtype", name("Square")}, {"FXFillSign", false}}, false},
        {"ink signature",
         {{"Subtype", name("Ink")}, {"Subj", cos::Object::string(" Signature ")}},
         true},
        {"ink signature by reference", {{"Subtype", name("Ink")}, {"Subj", signature}}, true},
        {"ink signature as a name", {{"Subtype", name("Ink")}, {"Subj", name("Signature")}}, true},
        {"lower-case signature",
         {{"Subtype", name("Ink")}, {"Subj", cos::Object::string("signature")}},
         false},
        {"other ink", {{"Subtype", name("Ink")}, {"Subj", cos::Object::string("Pencil")}}, false},
        {"check mark", {{"Subtype", name("Stamp")}, {"Name", name("FXCheck")}}, true},
        {"custom picture",
         {{"Subtype", name("Stamp")}, {"Name", name("FXCustomSignature")}},
         false},
        {"signature picture",
         {{"Subtype", name("Stamp")}, {"Name", name("FXCustomInitials")}, {"FXPictureImage", true}},
         true},
        {"approved stamp", {{"Subtype", name("Stamp")}, {"Name", name("Approved")}}, false},
        {"typewriter", {{"Subtype", name("FreeText")}, {"IT", name("FreeTextTypeWriter")}}, true},
        {"text box", {{"Subtype", name("FreeText")}}, false},
        {"no subtype", {{"Name", name("FXCheck")}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_fill_sign_item(b.doc, c.annotation), c.item) << c.what;
    }
    // Widgets, links and pop-ups never belong to Fill & Sign, whatever they carry.
    const cos::Dictionary marked_widget{{"Subtype", name("Widget")}, {"FXFillSign", true}};
    const cos::Dictionary marked_popup{{"Subtype", name("Popup")}, {"FXFillSign", true}};
    EXPECT_FALSE(edit::flatten::is_selected(b.doc, marked_widget,
                                            edit::flatten::CommentScope::FillSign, true));
    EXPECT_FALSE(edit::flatten::is_selected(b.doc, marked_popup,
                                            edit::flatten::CommentScope::FillSign, true));
}

TEST(AnnotationKinds, CommentsAndLabels) {
    for (const char* subtype : {"Link", "Popup", "Widget", "3D", "PrinterMark"}) {
        EXPECT_FALSE(is_comment_subtype(subtype)) << subtype;
    }
    // An empty or unknown subtype counts as a comment, so the predicate excludes certain subtypes
    // and does not require a familiar one.
    for (const char* subtype : {"Text", "Square", "", "Unknown"}) {
        EXPECT_TRUE(is_comment_subtype(subtype)) << subtype;
    }
    // The bytes are UTF-16BE: the mark FE FF, then 00 61 for "a" and 03 B1 for alpha. The length 6
    // is needed because the zero byte would otherwise end the string, and the literal is split
    // because "a" is a hex digit that \x00 would absorb.
    const cos::Dictionary greek{{"Subtype", name("FreeText")},
                                {"Contents", cos::Object::string(std::string("\xFE\xFF\x00"
                                                                             "a\x03\xB1",
                                                                             6))}};
    const auto label = label_key(greek);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->first, "the comment's text");
    // The result is the alpha, not the "a" that comes before it.
    EXPECT_EQ(label->second, U'\u03B1');
    const cos::Dictionary plain_stamp{{"Subtype", name("Stamp")},
                                      {"FXByLine", cos::Object::string("\xCE\xB1")}};
    EXPECT_FALSE(label_key(plain_stamp)) << "only stamps flagged FXStamp draw a By line";
}

}  // namespace
}  // namespace folionix::annot
