/*
 * Checks which names prune_unused_xobjects takes out of XObject dictionaries. The helpers build a
 * document whose content draws some of the images its resources name; a test then prunes it and
 * reads the dictionary back by object id. Where the content shows plainly what is drawn, unused
 * names must go. Where the use is uncertain, or the walk through the resources runs out, the
 * dictionary must stay whole. The painting tests add another user of the same resources after the
 * document is built and before it is pruned.
 */
#include "organize/xobject_pruning.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "fixtures.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::content_stream;
using testing::name;

// Gives the names in dictionary order. A null pointer or a non-dictionary gives an empty list, so
// a missing XObject entry shows up as a failed comparison and not as a crash.
std::vector<std::string> keys(const cos::Object* dict) {
    std::vector<std::string> out;
    if (dict && dict->as_dict()) {
        for (const auto& entry : *dict->as_dict())
            out.push_back(entry.key);
    }
    return out;
}

cos::ObjectId image(Builder& b) {
    return b.add(cos::Stream::make(
        cos::Dictionary{{"Type", name("XObject")}, {"Subtype", name("Image")}}, cos::Bytes{0}));
}

cos::ObjectId form(Builder& b, std::string_view content, cos::Dictionary resources) {
    cos::Dictionary dict{
        {"Type", name("XObject")}, {"Subtype", name("Form")}, {"BBox", cos::Array{0, 0, 10, 10}}};
    // Empty resources leave the key out altogether, so the form has no Resources entry, which is
    // not the same as having an empty one.
    if (!resources.empty())
        dict.set("Resources", std::move(resources));
    return b.add(cos::Stream::make(std::move(dict), cos::Bytes(content.begin(), content.end())));
}

// Resources may be a direct dictionary or a reference to a shared one; both are used below. The
// page becomes part of the document once its id is passed to set_root.
cos::ObjectId page(Builder& b, cos::Object resources, cos::Object contents) {
    return b.add(cos::Dictionary{{"Type", name("Page")},
                                 {"Parent", b.tree},
                                 {"Resources", std::move(resources)},
                                 {"Contents", std::move(contents)}});
}

using ContentMaker = std::function<cos::Object(Builder&)>;

cos::Object drawing_two(Builder& b) {
    // Im1 and Im7 are the images in use. Missing names no entry in the resources and must not
    // upset the pruning.
    return b.add(content_stream("q /Im1 Do Q /Im7 Do /Missing Do"));
}

// One resource dictionary (its own object) naming ten images, used by the document's only page;
// the source page that drew the others was left behind.
struct SharedImages {
    Builder b;
    cos::ObjectId resources;

    // The contents come from a function because their stream has to be added to this object's own
    // builder. Entries in extra sit beside XObject in the shared resource dictionary.
    explicit SharedImages(const ContentMaker& contents, cos::Dictionary extra = {}) {
        cos::Dictionary xobjects;
        for (int i = 0; i < 10; ++i)
            xobjects.set("Im" + std::to_string(i), image(b));
        cos::Dictionary dict{{"XObject", xobjects}};
        for (const auto& entry : extra)
            dict.set(entry.key, entry.value);
        resources = b.add(std::move(dict));
        b.set_root({page(b, resources, contents(b))});
    }

    // Looks the dictionary up by id at each call, so it reflects the state after pruning.
    std::size_t remaining_count() const {
        return keys(testing::dict_of(b.doc, resources).get("XObject")).size();
    }
};

TEST(XObjectPruning, KeepsOnlyWhatTheContentDraws) {
    SharedImages shared(drawing_two);
    ASSERT_TRUE(prune_unused_xobjects(shared.b.doc));
    EXPECT_EQ(keys(testing::dict_of(shared.b.doc, shared.resources).get("XObject")),
              (std::vector<std::string>{"Im1", "Im7"}));
}

TEST(XObjectPruning, UncertainUseKeepsTheDictionaryWhole) {
    // This font has no Resources of its own, so its glyphs may draw with those of the page, and
    // the page's content alone does not tell which images are used.
    const cos::Dictionary type3_font{{"Type", name("Font")}, {"Subtype", name("Type3")}};
    struct Case {
        const char* what;
        ContentMaker contents;
        cos::Dictionary extra;
    };
    const std::vector<Case> cases = {
        {"content that cannot be decoded",
         [](Builder& b) {
             // The filter is unknown, so the operators cannot be read and no image can be shown to
             // be unused.
             return cos::Object(b.add(cos::Stream::make(
                 cos::Dictionary{{"Filter", name("NoSuchDecode")}}, cos::Bytes{'x'})));
         },
         {}},
        {"empty content", [](Builder& b) { return cos::Object(b.add(content_stream(""))); }, {}},
        {"a Type 3 font drawing with the page's resources", drawing_two,
         cos::Dictionary{{"Font", cos::Dictionary{{"T3", type3_font}}}}},
    };
    for (const Case& c : cases) {
        SharedImages shared(c.contents, c.extra);
        ASSERT_TRUE(prune_unused_xobjects(shared.b.doc)) << c.what;
        EXPECT_EQ(shared.remaining_count(), 10u) << c.what;
    }
}

TEST(XObjectPruning, FormsArePrunedToTheirOwnContentDownToTheDepthLimit) {
    Builder b;
    // A chain of forms: the page draws F1, F1 draws F2, ... F10 draws F11; every form also names
    // an image it never draws. Form k's direct XObject dictionary names F(k+1) and Unused.
    constexpr int kForms = 11;
    // One element more than there are forms, so that forms[k] is the form named Fk; element 0 is
    // not used.
    std::vector<cos::ObjectId> forms(kForms + 1);
    // F11 ends the chain: it draws nothing and has no Resources entry.
    forms[kForms] = form(b, "", {});
    // Built from the end backwards, because each form needs the id of the one it draws.
    for (int k = kForms - 1; k >= 1; --k) {
        const std::string next = "F" + std::to_string(k + 1);
        forms[k] = form(b, "/" + next + " Do",
                        cos::Dictionary{{"XObject", cos::Dictionary{{next, forms[k + 1]},
                                                                    {"Unused", image(b)}}}});
    }
    const cos::ObjectId p = page(
        b, cos::Dictionary{{"XObject", cos::Dictionary{{"F1", forms[1]}, {"Unused", image(b)}}}},
        b.add(content_stream("/F1 Do")));
    b.set_root({p});
    ASSERT_TRUE(prune_unused_xobjects(b.doc));

    // The page's own dictionary is direct, not shared, and loses its Unused entry as well.
    EXPECT_EQ(keys(testing::dict_of(b.doc, p).get("Resources")->as_dict()->get("XObject")),
              (std::vector<std::string>{"F1"}));
    // Stops before F11, which has no Resources to look into. F1 to F8 keep one name each; F9 and
    // F10 keep both.
    for (int k = 1; k < kForms; ++k) {
        const auto dict = testing::dict_of(b.doc, forms[k]);
        const auto names = keys(dict.get("Resources")->as_dict()->get("XObject"));
        // Forms at depths 1 to 8 below the page are pruned; the one at depth 9 stays whole.
        EXPECT_EQ(names.size(), k <= 8 ? 1u : 2u) << "form at depth " << k;
    }
}

TEST(XObjectPruning, ExhaustedWalkPrunesNothing) {
    // A Type 3 font whose own resources hold more than the walk may visit.
    cos::Array big;
    for (int i = 0; i < 10001; ++i)
        big.push_back(i);
    // Unlike the font in the uncertain cases, this one has its own Resources. What keeps all ten
    // images is the walk running out, not the font borrowing the page's resources.
    const cos::Dictionary font{{"Subtype", name("Type3")},
                               {"Resources", cos::Dictionary{{"ProcSet", big}}}};
    SharedImages shared(drawing_two, cos::Dictionary{{"Font", cos::Dictionary{{"T3", font}}}});
    ASSERT_TRUE(prune_unused_xobjects(shared.b.doc));
    EXPECT_EQ(shared.remaining_count(), 10u);
}

}  // namespace
}  // namespace folionix::organize

namespace folionix::organize {
namespace {

// Patterns, soft masks and annotation appearances paint with resources of their own; when those
// share the page's XObject dictionary, the pictures they draw must stay.
TEST(XObjectPruning, PicturesOfPatternsMasksAndAppearancesStay) {
    using Painter = std::function<void(SharedImages&)>;
    // The page's content draws just Im1 and Im7. Each painter makes something else draw Im3
    // through the same resource dictionary, so pruning by page content alone would lose it.
    const std::vector<std::pair<const char*, Painter>> cases = {
        {"tiling pattern",
         [](SharedImages& s) {
             // The pattern starts as a form without resources because its id is needed first. Then
             // its Resources entry points to the shared dictionary, and that dictionary names the
             // pattern. This forms a loop, which the walk must be able to leave.
             const cos::ObjectId pattern = form(s.b, "/Im3 Do", {});
             // The edits here follow one pattern: copy the object, change the copy, and put it
             // back under the same number, so that references to it stay valid.
             cos::Object stream = s.b.doc.get_object(pattern.number)->clone();
             stream.as_stream()->dict.set("PatternType", 1);
             stream.as_stream()->dict.set("Resources", s.resources);
             s.b.doc.replace_object(pattern.number, 0, std::move(stream));
             cos::Dictionary resources = testing::dict_of(s.b.doc, s.resources);
             resources.set("Pattern", cos::Dictionary{{"P1", pattern}});
             s.b.doc.replace_object(s.resources.number, 0, std::move(resources));
         }},
        {"soft mask",
         [](SharedImages& s) {
             // The graphics state in the shared dictionary leads to the mask, whose form uses that
             // same dictionary: a loop again.
             const cos::ObjectId mask = form(s.b, "/Im3 Do", {});
             cos::Dictionary resources = testing::dict_of(s.b.doc, s.resources);
             resources.set(
                 "ExtGState",
                 cos::Dictionary{
                     {"GS1", cos::Dictionary{{"SMask", cos::Dictionary{{"S", name("Luminosity")},
                                                                       {"G", mask}}}}}});
             // The mask's form names the page's own resource dictionary.
             cos::Object stream = s.b.doc.get_object(mask.number)->clone();
             stream.as_stream()->dict.set("Resources", s.resources);
             s.b.doc.replace_object(mask.number, 0, std::move(stream));
             s.b.doc.replace_object(s.resources.number, 0, std::move(resources));
         }},
        {"annotation appearance",
         [](SharedImages& s) {
             // The appearance is reached through the page's Annots, not through the resources, so
             // following the resource dictionary alone would not find it.
             const cos::ObjectId appearance = form(s.b, "/Im3 Do", {});
             cos::Object stream = s.b.doc.get_object(appearance.number)->clone();
             stream.as_stream()->dict.set("Resources", s.resources);
             s.b.doc.replace_object(appearance.number, 0, std::move(stream));
             const cos::ObjectId annot = s.b.add(cos::Dictionary{
                 {"Subtype", name("Stamp")}, {"AP", cos::Dictionary{{"N", appearance}}}});
             // SharedImages does not keep the page's id, so it is taken from the page tree, where
             // this page is the first and only kid.
             const cos::ObjectId page_id = *testing::dict_of(s.b.doc, s.b.tree)
                                                .get("Kids")
                                                ->as_array()
                                                ->front()
                                                .as_reference();
             cos::Dictionary page = testing::dict_of(s.b.doc, page_id);
             page.set("Annots", cos::Array{annot});
             s.b.doc.replace_object(page_id.number, 0, std::move(page));
         }},
    };
    for (const auto& [what, paint] : cases) {
        SharedImages shared(drawing_two);
        paint(shared);
        ASSERT_TRUE(prune_unused_xobjects(shared.b.doc)) << what;
        const auto kept = keys(testing::dict_of(shared.b.doc, shared.resources).get("XObject"));
        // Asks only that Im3 stays. Whether the unused names go or the dictionary is kept whole is
        // left open here.
        EXPECT_NE(std::find(kept.begin(), kept.end(), "Im3"), kept.end()) << what;
    }
}

}  // namespace
}  // namespace folionix::organize
