// Tagging form widgets: the refusals of documents whose tree cannot take Form elements, and the
// objects written into an untagged document and into an existing tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "a11y/tags/form_fields.hpp"
#include "fixture.hpp"

namespace folionix::a11y {
namespace {

using testing::Fixture;
using testing::pdf;

// Returns a copy, so a value taken from one document can be compared with the same number in
// another.
cos::Object object(const cos::Document& doc, std::uint32_t number) { return *doc.get_object(number); }

// Accepts a reference or a bare object id. Anything that does not resolve to a dictionary yields
// an empty one, so checks on its keys then fail as missing keys.
cos::Dictionary dict(const cos::Document& doc, const cos::Object& ref) {
    return doc.resolve_dict(ref).value_or(cos::Dictionary{});
}

// Lists the keys in stored order, so comparisons also pin the order in which the entries are
// written.
std::vector<std::string> keys_of(const cos::Dictionary& d) {
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : d) keys.push_back(entry.key);
    return keys;
}

// One page (3 0) listing widgets 10 and 11; a tree root 20 whose Document element is 21 and
// whose parent tree is 22, unless a case replaces them.
Fixture form_with_tree(std::string_view nums = "[]") {
    // The widgets appear both in the form's Fields and in the page's Annots. They are tagged by
    // way of the page: a later test leaves Fields empty and its widgets are still found.
    Fixture f("", "<< >>", "/AcroForm << /Fields [10 0 R 11 0 R] >> /StructTreeRoot 20 0 R",
              "/Annots [10 0 R 11 0 R]");
    f.put(10, "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /FT /Tx /T (a) >>");
    f.put(11, "<< /Type /Annot /Subtype /Widget /Rect [0 20 10 30] /FT /Tx /T (b) >>");
    f.put(20, "<< /Type /StructTreeRoot /K 21 0 R /ParentTree 22 0 R >>");
    f.put(21, "<< /S /Document /P 20 0 R /K [] >>");
    // The text is pasted in unparsed, so a case may pass a reference in place of an array.
    f.put(22, std::string("<< /Nums ") + std::string(nums) + " >>");
    return f;
}

TEST(FormFieldTagging, EachRefusalClassLeavesTheDocumentAsItWas) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, const char*>> objects;  // replaced in the fixture
        const char* refusal;
        const char* trailer_root = nullptr;  // "" removes /Root
    };
    // The objects listed in a case replace those of form_with_tree, and the rest of that form
    // stays valid, so one defect at a time leads to the refusal. The texts also pin which check
    // speaks first: the Nums with keys -1 and then 2.5 is refused for the negative key, because
    // the pairs are checked in order. The key 9223372036854775807 is the largest signed 64-bit
    // value, so there is no next key to start from.
    const std::vector<Case> cases{
        {"no root", {}, "the PDF has no catalog", ""},
        {"direct root", {}, "the PDF has no catalog", "<< /Type /Catalog >>"},
        {"catalog not a dictionary", {{2, "[1 2]"}}, "the PDF catalog is invalid"},
        {"no AcroForm", {{2, "<< /Type /Catalog /Pages 1 0 R /StructTreeRoot 20 0 R >>"}},
         "the PDF has no AcroForm fields"},
        // Any StructParent value counts as tagged; a direct widget and a Link are not candidates.
        {"all tagged",
         {{3, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 9 9] /Annots [10 0 R 11 0 R 12 0 R "
              "<< /Subtype /Widget /Rect [0 0 1 1] >>] >>"},
          {10, "<< /Subtype /Widget /StructParent 0 >>"},
          {11, "<< /Subtype /Widget /StructParent /Bad >>"},
          {12, "<< /Subtype /Link /Rect [0 0 1 1] >>"}},
         "the AcroForm has no untagged page widgets"},
        {"direct tree root",
         {{2, "<< /Type /Catalog /Pages 1 0 R /AcroForm << >> /StructTreeRoot << /K 21 0 R >> >>"}},
         "the structure tree root must be an indirect reference"},
        {"tree root not a dictionary", {{20, "(root)"}}, "the structure tree root is invalid"},
        {"K array of one Document", {{20, "<< /K [21 0 R] /ParentTree 22 0 R >>"}},
         "the structure tree root K must be an indirect reference"},
        {"no K", {{20, "<< /ParentTree 22 0 R >>"}},
         "the structure tree root K must be an indirect reference"},
        {"K a Sect", {{21, "<< /S /Sect /K [] >>"}},
         "the structure tree root must point directly to a Document element"},
        {"K role-mapped to Document",
         {{20, "<< /K 21 0 R /ParentTree 22 0 R /RoleMap << /Doc /Document >> >>"},
          {21, "<< /S /Doc /K [] >>"}},
         "the structure tree root must point directly to a Document element"},
        {"K names no dictionary", {{21, "5"}},
         "the structure tree root must point directly to a Document element"},
        {"no parent tree", {{20, "<< /K 21 0 R >>"}},
         "the structure parent tree must be an indirect reference"},
        {"direct parent tree", {{20, "<< /K 21 0 R /ParentTree << /Nums [] >> >>"}},
         "the structure parent tree must be an indirect reference"},
        {"parent tree not a dictionary", {{22, "[0 21 0 R]"}}, "the structure parent tree is invalid"},
        {"parent tree of kids", {{22, "<< /Kids [23 0 R] >>"}, {23, "<< /Nums [0 21 0 R] >>"}},
         "the structure parent tree must use a direct Nums array"},
        {"odd Nums", {{22, "<< /Nums [0 21 0 R 1] >>"}},
         "the structure parent tree has an odd number of entries"},
        {"fractional key", {{22, "<< /Nums [2.5 21 0 R] >>"}},
         "the structure parent tree has a non-integer key"},
        {"string key", {{22, "<< /Nums [(0) 21 0 R] >>"}},
         "the structure parent tree has a non-integer key"},
        {"negative key first", {{22, "<< /Nums [-1 21 0 R 2.5 21 0 R] >>"}},
         "the structure parent tree has a negative key"},
        {"largest key taken", {{22, "<< /Nums [9223372036854775807 21 0 R] >>"}},
         "the structure parent tree has no available key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f = form_with_tree();
        for (const auto& [number, text] : c.objects) f.put(number, text);
        // A null pointer leaves the trailer as the fixture made it, while an empty string is a
        // real pointer to a terminator. The two must be told apart before the text is parsed.
        if (c.trailer_root != nullptr) {
            if (*c.trailer_root == '\0') f.doc.trailer.remove("Root");
            else f.doc.trailer.set("Root", pdf(c.trailer_root));
        }
        // Taken after the case has made its replacements, so the comparison below sees only what
        // the tagging pass did.
        const cos::Document before = f.doc.clone();
        const auto tagged = tags::tag_form_fields(f.doc);
        ASSERT_FALSE(tagged);
        EXPECT_EQ(tagged.error(), c.refusal);
        // The fixture and the cases use numbers up to 23. Going on to 30 also catches new objects
        // written just past them before the refusal.
        for (std::uint32_t n = 1; n <= 30; ++n) EXPECT_EQ(object(f.doc, n), object(before, n)) << n;
    }
}

TEST(FormFieldTagging, KeysThatWouldLeaveTheRangeStopThePass) {
    // The first widget takes the last key there is; the second has none left.
    Fixture f = form_with_tree("[9223372036854775806 21 0 R]");
    const auto tagged = tags::tag_form_fields(f.doc);
    ASSERT_FALSE(tagged);
    // This differs from the refusal for a largest key already taken. There no first key exists,
    // whereas here 9223372036854775807 is still free for widget 10 and the keys run out at widget
    // 11.
    EXPECT_EQ(tagged.error(), "too many form widgets");
}

TEST(FormFieldTagging, AnUntaggedFormGainsAMinimalTree) {
    // Widgets 10 and 11 on page 3, 12 on page 5; 10 is listed again on page 5 and a direct
    // widget sits on page 5 too.
    Fixture f("", "<< >>", "/AcroForm << /Fields [] >> /MarkInfo 30 0 R", "/Annots [10 0 R 11 0 R]");
    // Replaces the fixture's page tree so that page 5 follows page 3. Page order matters, because
    // keys and elements are handed out in that order.
    f.put(1, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    f.put(5, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 612 792] "
             "/Annots [12 0 R 10 0 R << /Subtype /Widget /Rect [0 0 1 1] >>] >>");
    for (std::uint32_t n : {10u, 11u, 12u}) f.put(n, "<< /Subtype /Widget /Rect [0 0 10 10] >>");
    f.put(30, "<< /Suspects false >>");

    const auto tagged = tags::tag_form_fields(f.doc);
    ASSERT_TRUE(tagged) << tagged.error();
    // Widgets 10, 11 and 12 count once each. The second listing of 10 adds nothing, and neither
    // does the direct widget, which has no object number for an element to refer to.
    EXPECT_EQ(*tagged, 3u);

    const cos::Dictionary catalog = dict(f.doc, cos::ObjectId{2, 0});
    const auto root_id = catalog.get_reference("StructTreeRoot");
    ASSERT_TRUE(root_id);
    const cos::Dictionary root = dict(f.doc, *root_id);
    EXPECT_EQ(keys_of(root), (std::vector<std::string>{"Type", "K", "ParentTree"}));
    const auto top_id = root.get_reference("K");
    const auto tree_id = root.get_reference("ParentTree");
    ASSERT_TRUE(top_id && tree_id);
    // The new objects are numbered in a row: with the root at n, the Document element is n + 1,
    // the parent tree n + 2 and the Form elements follow from n + 3.
    EXPECT_EQ(top_id->number, root_id->number + 1);
    EXPECT_EQ(tree_id->number, root_id->number + 2);

    const cos::Dictionary top = dict(f.doc, *top_id);
    EXPECT_EQ(top.get_name("S"), "Document");
    const cos::Array nums = *dict(f.doc, *tree_id).get("Nums")->as_array();
    // Nums is a flat list of pairs, so three widgets make six entries: the key of widget i is at 2
    // * i and its element at 2 * i + 1.
    ASSERT_EQ(nums.size(), 6u);
    // Pairs of widget and page. Widget 10 belongs to page 3, where it is listed first, and not to
    // page 5.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{10, 3}, {11, 3}, {12, 5}};
    const cos::Array& kids = *top.get("K")->as_array();
    ASSERT_EQ(kids.size(), 3u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nums[2 * i].as_integer(), static_cast<std::int64_t>(i));
        const auto element_id = nums[2 * i + 1].as_reference();
        ASSERT_TRUE(element_id);
        EXPECT_EQ(element_id->number, tree_id->number + 1 + i);
        // The Document's kids and the parent tree must name the same element in the same order.
        EXPECT_EQ(kids[i].as_reference(), element_id);
        const cos::Dictionary element = dict(f.doc, *element_id);
        EXPECT_EQ(keys_of(element), (std::vector<std::string>{"S", "P", "Pg", "K"}));
        EXPECT_EQ(element.get_name("S"), "Form");
        EXPECT_EQ(element.get_reference("P"), top_id);
        EXPECT_EQ(element.get_reference("Pg"), (cos::ObjectId{expected[i].second, 0}));
        // The element's K is a direct object reference dictionary that leads back to the widget.
        const cos::Dictionary objr = *element.get("K")->as_dict();
        EXPECT_EQ(objr.get_reference("Obj"), (cos::ObjectId{expected[i].first, 0}));
        const cos::Dictionary widget = dict(f.doc, cos::ObjectId{expected[i].first, 0});
        EXPECT_EQ(keys_of(widget).back(), "StructParent");
        // This closes the circle: the widget's StructParent is the key under which the parent tree
        // holds the element that refers to the widget. If the two numbers drifted apart, a lookup
        // from the widget would find the wrong element or none.
        EXPECT_EQ(widget.get_integer("StructParent"), static_cast<std::int64_t>(i));
    }
    // The referenced MarkInfo is copied into a direct dictionary and left as it was.
    const cos::Object* mark_info = catalog.get("MarkInfo");
    ASSERT_TRUE(mark_info && mark_info->as_dict());
    EXPECT_EQ(*mark_info, pdf("<< /Suspects false /Marked true >>"));
    EXPECT_EQ(object(f.doc, 30), pdf("<< /Suspects false >>"));
}

TEST(FormFieldTagging, AnExistingTreeTakesTheKeysPastItsOwn) {
    struct Case {
        const char* nums;
        std::int64_t first_key;
    };
    // The first new key is one past the highest in Nums: 5 gives 6 and the gap at 2 to 4 stays
    // unfilled, the real number 3.0 counts as 3 and gives 4, and the referenced array with keys 0
    // and 1 gives 2.
    for (const Case& c : {Case{"[]", 0}, Case{"[0 21 0 R 1 21 0 R 5 21 0 R]", 6}, Case{"[3.0 21 0 R]", 4},
                          Case{"23 0 R", 2}}) {
        SCOPED_TRACE(c.nums);
        Fixture f = form_with_tree(c.nums);
        // The stated next key of 1 is below what is needed in each case. Even with an empty Nums
        // the widgets take 0 and 1, so it has to become 2.
        f.put(20, "<< /Type /StructTreeRoot /K 21 0 R /ParentTree 22 0 R /ParentTreeNextKey 1 >>");
        f.put(21, "<< /S /Document /P 20 0 R /K 24 0 R >>");  // a single kid stays the first
        f.put(23, "[0 21 0 R 1 21 0 R]");                     // Nums held through a reference
        const auto tagged = tags::tag_form_fields(f.doc);
        ASSERT_TRUE(tagged) << tagged.error();
        EXPECT_EQ(dict(f.doc, cos::ObjectId{10, 0}).get_integer("StructParent"), c.first_key);
        EXPECT_EQ(dict(f.doc, cos::ObjectId{11, 0}).get_integer("StructParent"), c.first_key + 1);

        const cos::Dictionary tree = dict(f.doc, cos::ObjectId{22, 0});
        const cos::Object* nums = tree.get("Nums");
        // Nums must be a direct array afterwards, even in the case that started with a reference
        // to object 23.
        ASSERT_TRUE(nums && nums->as_array());
        const cos::Array& pairs = *nums->as_array();
        ASSERT_GE(pairs.size(), 4u);
        // The second entry from the end is the key of the last pair, which belongs to widget 11.
        // Appending at the end keeps the keys in ascending order, as a number tree requires.
        EXPECT_EQ(pairs[pairs.size() - 2].as_integer(), c.first_key + 1);
        const cos::Dictionary top = dict(f.doc, cos::ObjectId{21, 0});
        EXPECT_EQ(keys_of(top).back(), "K");
        const cos::Array& kids = *top.get("K")->as_array();
        // The single reference in K becomes an array of three: the old kid 24, then the two new
        // Form elements.
        ASSERT_EQ(kids.size(), 3u);
        EXPECT_EQ(kids[0].as_reference(), (cos::ObjectId{24, 0}));
        // A stated next key below the new keys is raised past them.
        EXPECT_EQ(dict(f.doc, cos::ObjectId{20, 0}).get_integer("ParentTreeNextKey"),
                  c.first_key + 2);
        // The pairs are extended in the tree's own copy, so the array that was referred to keeps
        // its two pairs.
        EXPECT_EQ(object(f.doc, 23), pdf("[0 21 0 R 1 21 0 R]"));
        // The existing root is reused, so the catalog still points to object 20.
        EXPECT_EQ(dict(f.doc, cos::ObjectId{2, 0}).get_reference("StructTreeRoot"),
                  (cos::ObjectId{20, 0}));
    }
}

TEST(FormFieldTagging, ANextKeyAboveTheNewKeysStays) {
    Fixture f = form_with_tree("[0 21 0 R]");
    f.put(20, "<< /Type /StructTreeRoot /K 21 0 R /ParentTree 22 0 R /ParentTreeNextKey 9 >>");
    ASSERT_TRUE(tags::tag_form_fields(f.doc));
    // Nums ends at key 0, so the widgets take 1 and 2. The keys follow from Nums and not from the
    // stated next key, which would have given 9 and 10.
    EXPECT_EQ(dict(f.doc, cos::ObjectId{11, 0}).get_integer("StructParent"), 2);
    // The new keys need a next key of at least 3. A stated 9 already satisfies that and must not
    // be lowered.
    EXPECT_EQ(dict(f.doc, cos::ObjectId{20, 0}).get_integer("ParentTreeNextKey"), 9);
}

}  // namespace
}  // namespace folionix::a11y
