// Resources that a page-tree node holds for its pages lose what redaction took from one page,
// unless another page below the node still draws it.
#include <gtest/gtest.h>

#include <string>

#include "redact/apply.hpp"
#include "redact/shared_resources.hpp"

namespace folionix::redact {
namespace {

using cos::Object;

// Copies the characters unchanged. The streams built from this name no Filter, so the text is the
// content as a reader sees it.
cos::Bytes stream_text(std::string_view text) {
    return cos::Bytes(text.begin(), text.end());
}

// Pages 1 0 holds the resources of three pages, each drawing one image over 10 x 10 at the
// origin; a mark over page 1's image. Returns the document and the id of Im0.
std::pair<cos::Document, cos::ObjectId> three_pages(std::string_view third_draws) {
    cos::Document doc = cos::Document::new_document();
    // One gray pixel of 8 bits takes one byte, so the data fits the dictionary. Each call adds a
    // new object, which gives Im0 and Im1 separate ids.
    const auto image = [&] {
        return doc.add_object(
            cos::Stream::make(cos::Dictionary{{"Type", Object::name("XObject")},
                                              {"Subtype", Object::name("Image")},
                                              {"Width", std::int64_t{1}},
                                              {"Height", std::int64_t{1}},
                                              {"ColorSpace", Object::name("DeviceGray")},
                                              {"BitsPerComponent", std::int64_t{8}}},
                              cos::Bytes{0x80}));
    };
    const cos::ObjectId im0 = image();
    const cos::ObjectId im1 = image();
    // The resources get an object of their own, so that a test can tell a change written into the
    // node from one made in this object.
    const cos::ObjectId shared =
        doc.add_object(cos::Dictionary{{"XObject", cos::Dictionary{{"Im0", im0}, {"Im1", im1}}}});
    // The mark reaches from -1 to 11, one unit past the 10 x 10 image on each side, so the image
    // lies wholly inside it.
    const cos::ObjectId mark = doc.add_object(cos::Dictionary{{"Type", Object::name("Annot")},
                                                              {"Subtype", Object::name("Redact")},
                                                              {"Rect", cos::Array{-1, -1, 11, 11}},
                                                              {"IC", cos::Array{0, 0, 0}}});
    cos::Array kids;
    // Page 1 draws Im0 and page 2 draws Im1; the third name decides whether Im0 has another user
    // once page 1 loses it.
    for (const std::string_view draws :
         {std::string_view("Im0"), std::string_view("Im1"), third_draws}) {
        const cos::ObjectId content = doc.add_object(cos::Stream::make(
            cos::Dictionary{}, stream_text("q 10 0 0 10 0 0 cm /" + std::string(draws) + " Do Q")));
        // The page has no Resources, so its names are looked up in the node. It names object 1 as
        // its parent before the node is written there, which has to wait for the full list of
        // kids.
        cos::Dictionary page{{"Type", Object::name("Page")},
                             {"Parent", cos::ObjectId{1, 0}},
                             {"MediaBox", cos::Array{0, 0, 100, 100}},
                             {"Contents", content}};
        // `kids` is empty in the first round alone, so page 1 is the one with the mark.
        if (kids.empty())
            page.set("Annots", cos::Array{mark});
        kids.push_back(doc.add_object(std::move(page)));
    }
    doc.replace_object(1, 0,
                       cos::Dictionary{{"Type", Object::name("Pages")},
                                       {"Kids", kids},
                                       {"Count", std::int64_t{3}},
                                       {"Resources", shared}});
    return {std::move(doc), im0};
}

// Resolves at each step, so it reads Resources alike as a reference or written in place. A missing
// step gives an empty dictionary, in which no name is found; looking for Im1 as well shows that an
// absent Im0 was taken out on its own.
cos::Dictionary node_xobjects(const cos::Document& doc) {
    const cos::Dictionary node =
        doc.resolve_dict(cos::Object(cos::ObjectId{1, 0})).value_or(cos::Dictionary{});
    const cos::Object* resources = node.get("Resources");
    const auto dict = resources ? doc.resolve_dict(*resources) : std::nullopt;
    const cos::Object* xobjects = dict ? dict->get("XObject") : nullptr;
    return xobjects ? doc.resolve_dict(*xobjects).value_or(cos::Dictionary{}) : cos::Dictionary{};
}

TEST(RedactSharedResources, AnImageNoPageDrawsLeavesTheNodesResources) {
    auto [doc, im0] = three_pages("Im1");
    // Read before the redaction, which replaces this reference by a dictionary in the node.
    const cos::ObjectId shared =
        *doc.resolve_dict(cos::Object(cos::ObjectId{1, 0}))->get_reference("Resources");
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    const cos::Dictionary xobjects = node_xobjects(doc);
    EXPECT_FALSE(xobjects.contains_key("Im0"));
    EXPECT_TRUE(xobjects.contains_key("Im1"));
    ASSERT_NE(doc.resolve_dict(cos::Object(cos::ObjectId{1, 0}))->get("Resources")->as_dict(),
              nullptr)
        << "written into the node";
    // The resources object the node referred to stays as it was for any other holder.
    const cos::Dictionary before =
        doc.resolve_dict(cos::Object(shared)).value_or(cos::Dictionary{});
    EXPECT_EQ(doc.resolve_dict(*before.get("XObject"))->get_reference("Im0"), im0);

    // The same document with page 3 drawing Im0: page 1's use goes, and the other one keeps the
    // name in the node.
    auto [kept, im] = three_pages("Im0");
    ASSERT_TRUE(apply_redactions(kept, std::nullopt));
    EXPECT_TRUE(node_xobjects(kept).contains_key("Im0")) << "page 3 still draws it";
}

TEST(RedactSharedResources, APagesNodeWithoutKidsIsALeafOfTheWalk) {
    auto [doc, im0] = three_pages("Im1");
    cos::Dictionary root = *doc.resolve_dict(cos::Object(cos::ObjectId{1, 0}));
    cos::Array kids = *root.get("Kids")->as_array();
    // A Pages node with no Kids and a Count of 0 adds no page, so the root's Count of 3 still
    // holds. The walk has to pass it without an error and without keeping Im0 on its account.
    kids.push_back(doc.add_object(cos::Dictionary{{"Type", Object::name("Pages")},
                                                  {"Parent", cos::ObjectId{1, 0}},
                                                  {"Count", std::int64_t{0}}}));
    root.set("Kids", kids);
    doc.replace_object(1, 0, std::move(root));
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_FALSE(node_xobjects(doc).contains_key("Im0")) << "no page draws it any more";
    EXPECT_TRUE(node_xobjects(doc).contains_key("Im1"));
}

// Takes the same steps as node_xobjects, starting from a form's stream dictionary. An empty result
// can mean an empty Properties or none at all, so the test below also looks for the key itself.
cos::Dictionary form_properties(const cos::Document& doc, cos::ObjectId form) {
    const auto dict = doc.resolve_dict(cos::Object(form)).value_or(cos::Dictionary{});
    const cos::Object* resources = dict.get("Resources");
    const auto held = resources ? doc.resolve_dict(*resources) : std::nullopt;
    const cos::Object* properties = held ? held->get("Properties") : nullptr;
    return properties ? doc.resolve_dict(*properties).value_or(cos::Dictionary{})
                      : cos::Dictionary{};
}

TEST(RedactSharedResources, FormsReachedFromTheNodeLoseRemovedPropertyLists) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId list = doc.add_object(cos::Dictionary{{"MCID", std::int64_t{0}}});
    const auto form = [&](cos::Dictionary resources, std::string_view content) {
        return doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Subtype", Object::name("Form")}, {"Resources", std::move(resources)}},
            stream_text(content)));
    };
    // The inner form still names the list under MC1; the outer one names nothing.
    const cos::ObjectId inner =
        form(cos::Dictionary{{"Properties", cos::Dictionary{{"MC0", list}, {"MC1", list}}}},
             "/Span /MC1 BDC EMC");
    const cos::ObjectId outer = form(cos::Dictionary{{"Properties", cos::Dictionary{{"MC0", list}}},
                                                     {"XObject", cos::Dictionary{{"Fm1", inner}}}},
                                     "/Fm1 Do");
    const cos::ObjectId content = doc.add_object(cos::Stream::make({}, stream_text("/Fm0 Do")));
    // The page has no Resources, so Fm0 is found in the node, and the inner form is reached by way
    // of the outer one.
    const cos::ObjectId page = doc.add_object(cos::Dictionary{{"Type", Object::name("Page")},
                                                              {"Parent", cos::ObjectId{1, 0}},
                                                              {"Contents", content}});
    doc.replace_object(
        1, 0,
        cos::Dictionary{{"Type", Object::name("Pages")},
                        {"Kids", cos::Array{page}},
                        {"Count", std::int64_t{1}},
                        {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Fm0", outer}}}}}});
    const std::vector<cos::Object> removed{cos::Object(list)};
    ASSERT_TRUE(prune_shared_resources(doc, {}, removed));
    EXPECT_TRUE(form_properties(doc, outer).empty());
    // MC0 and MC1 refer to the same removed list, so it is the name used in the content that
    // decides: `/Span /MC1 BDC` keeps MC1, and MC0 goes.
    EXPECT_EQ(form_properties(doc, inner), (cos::Dictionary{{"MC1", list}}));
    const auto stored = doc.resolve_dict(cos::Object(outer));
    ASSERT_TRUE(stored);
    // MC0 was the outer form's one entry, so the emptied Properties goes with it instead of
    // staying as an empty dictionary.
    EXPECT_FALSE(doc.resolve_dict(*stored->get("Resources"))->contains_key("Properties"));
    // resolve_dict reads a stream's dictionary too, so it would not show a form that had been
    // replaced by a plain dictionary.
    EXPECT_TRUE(doc.get_object(outer.number)->as_stream() != nullptr) << "still the form";
}

// Fm1 invokes Fm2 ... up to Fm{depth}, none with resources of its own, none invoking Im0.
XObjectUse chain_use(std::size_t depth) {
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary xobjects;
    // The unsigned counter stops at 0 before it could wrap. With a depth of 2, Fm2 draws a line
    // and Fm1 invokes Fm2.
    for (std::size_t n = depth; n >= 1; --n) {
        const std::string next = n < depth ? "/Fm" + std::to_string(n + 1) + " Do" : "0 0 m 1 1 l S";
        const cos::ObjectId form = doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Type", Object::name("XObject")}, {"Subtype", Object::name("Form")},
                            {"BBox", cos::Array{0, 0, 1, 1}}},
            stream_text(next)));
        xobjects.set("Fm" + std::to_string(n), form);
    }
    cos::ObjectIdSet visited;
    const std::vector<cos::Bytes> page{stream_text("/Fm1 Do")};
    return invokes_xobject(doc, page, xobjects, "Im0", 0, visited);
}

// With 12 forms the chain is followed to its end, so the absence of Im0 is certain. The 13th lies
// past the limit, and the answer is Undetermined although nothing invokes Im0: a caller can't take
// it as proof that the name is unused.
TEST(RedactSharedResources, AUseHiddenTooDeepInInheritingFormsIsUndetermined) {
    EXPECT_EQ(chain_use(12), XObjectUse::NotInvoked);
    EXPECT_EQ(chain_use(13), XObjectUse::Undetermined);
}

}  // namespace
}  // namespace folionix::redact
