// Taking content out of the reading order: a leaf tag's content as artifact, a figure as
// decoration. Checked on the objects the operations store.
#include <gtest/gtest.h>

#include <string>

#include "a11y/tags/artifact.hpp"
#include "fixture.hpp"

namespace folionix::a11y {
namespace {

using testing::Fixture;
using testing::pdf;

// A reference that leads to no stream and a stream that fails to decode both come back as an empty
// string, so a check for real content fails on either. Decoding gets a bound of 1 << 20, which is
// 1,048,576.
std::string decoded(const cos::Document& doc, const cos::Object& ref) {
    const cos::SharedObject object = doc.resolve(ref);
    const cos::Stream* stream = object->as_stream();
    if (stream == nullptr)
        return {};
    const auto bytes = stream->decode(1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Falls back to an empty dictionary when object `number` holds none, so a lookup then finds no
// key.
cos::Dictionary dict(const cos::Document& doc, std::uint32_t number) {
    return doc.resolve_dict(cos::Object(cos::ObjectId{number, 0})).value_or(cos::Dictionary{});
}

// A tree root 10 with its parent tree 11; element 12 (a Sect) holds the test's tag 13.
Fixture tagged(std::string_view content, std::string_view tag,
               std::string_view parent_k = "[13 0 R]", std::string_view resources = "<< >>") {
    Fixture f(content, resources, "/StructTreeRoot 10 0 R", "/StructParents 0");
    f.put(10, "<< /Type /StructTreeRoot /K 12 0 R /ParentTree 11 0 R >>");
    // Under key 0, the page's StructParents, slot n names the tag that owns MCID n: slots 0 and 2
    // point to 13, slot 1 to 14.
    f.put(11, "<< /Nums [0 [13 0 R 14 0 R 13 0 R]] >>");
    f.put(12, std::string("<< /S /Sect /P 10 0 R /K ") + std::string(parent_k) + " >>");
    f.put(13, tag);
    return f;
}

TEST(ArtifactMarking, ALeafTagsContentBecomesArtifactAndTheTagLeavesTheTree) {
    // MCID 0 marks two sequences and MCID 1 one, and the tag's K names both numbers, so all three
    // sequences must turn into artifacts. Their property lists go too, ActualText included.
    Fixture f = tagged(
        "/P <</MCID 0 /ActualText (x)>> BDC (a) Tj EMC /P <</MCID 1>> BDC (b) Tj EMC "
        "/P <</MCID 0>> BDC (c) Tj EMC",
        "<< /S /P /P 12 0 R /Pg 3 0 R /K [0 1] >>");
    ASSERT_TRUE(tags::mark_content_as_artifact(f.doc, {13, 0}));
    const cos::Dictionary page = dict(f.doc, 3);
    ASSERT_TRUE(page.get_reference("Contents"));
    EXPECT_EQ(
        decoded(f.doc, *page.get("Contents")),
        "/Artifact BMC\n(a) Tj\nEMC\n/Artifact BMC\n(b) Tj\nEMC\n/Artifact BMC\n(c) Tj\nEMC\n");
    EXPECT_EQ(*dict(f.doc, 12).get("K"), cos::Object(cos::Array{}));
    EXPECT_FALSE(dict(f.doc, 13).contains_key("P"));
    // Slots are cleared by the tag they name, not by the MCIDs in K: K lists 0 and 1, yet slot 1
    // stays because it names 14, and slot 2 is cleared. Null keeps the array's length, so slot 1
    // still answers for MCID 1.
    EXPECT_EQ(*dict(f.doc, 11).get("Nums"), pdf("[0 [null 14 0 R null]]"));
}

TEST(ArtifactMarking, RefusesBeforeChangingTheContent) {
    struct Case {
        const char* name;
        const char* content;
        const char* tag;
        TagEditError::Kind kind;
    };
    // The first case names MC0 while the page's resources are empty, so no MCID can be read from
    // it. In the third, K holds only a reference to an MCR dictionary, and an MCID held that way
    // does not count as direct.
    const std::vector<Case> cases{
        {"named property list", "/P /MC0 BDC (a) Tj EMC", "<< /S /P /P 12 0 R /Pg 3 0 R /K 0 >>",
         TagEditError::Kind::ContentNotFound},
        {"kid element", "/P <</MCID 0>> BDC EMC", "<< /S /P /P 12 0 R /Pg 3 0 R /K [0 14 0 R] >>",
         TagEditError::Kind::HasChildren},
        {"references to MCRs only", "", "<< /S /P /P 12 0 R /Pg 3 0 R /K [15 0 R] >>",
         TagEditError::Kind::NoDirectMarkedContent},
        {"no page", "/P <</MCID 0>> BDC EMC", "<< /S /P /P 12 0 R /K 0 >>",
         TagEditError::Kind::NoPage},
    };
    for (const Case& c : cases) {
        Fixture f = tagged(c.content, c.tag);
        f.put(14, "<< /S /Span /P 13 0 R >>");
        f.put(15, "<< /Type /MCR /MCID 0 /Pg 3 0 R >>");
        const auto refused = tags::mark_content_as_artifact(f.doc, {13, 0});
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.error().kind(), c.kind) << c.name << ": " << refused.error().to_string();
        // Still the fixture's own stream 4, so no new content stream was hung on the page before
        // the refusal.
        EXPECT_EQ(dict(f.doc, 3).get_reference("Contents"), cos::ObjectId(4, 0)) << c.name;
    }
    // The Sect lists no kids here, so 13 exists as an object but no path from the tree root
    // arrives at it.
    Fixture unreachable = tagged("", "<< /S /P /K 0 >>", "[]");
    EXPECT_EQ(tags::mark_content_as_artifact(unreachable.doc, {13, 0}).error().to_string(),
              "object 13 is not a reachable indirect structure tag");
}

TEST(ArtifactMarking, ADecorativeFigureKeepsItselfButLeavesItsParent) {
    // The figure is reached indirectly: its type Fig is a Figure only through the RoleMap, its
    // MCID 5 comes from the named property list MC0, and the parent lists it twice.
    Fixture f = tagged("", "<< /S /Fig /P 12 0 R /Pg 3 0 R /K 5 /Alt (kept) >>",
                       "[13 0 R 14 0 R 13 0 R]", "<< /Properties << /MC0 20 0 R >> >>");
    f.put(20, "<< /MCID 5 >>");
    f.put(10,
          "<< /Type /StructTreeRoot /K 12 0 R /ParentTree 11 0 R /RoleMap << /Fig /Figure >> >>");
    f.put_stream(21, "<< >>", "(a) Tj");
    f.put_stream(23, "<< >>", "(c) Tj");
    f.put(3,
          "<< /Type /Page /Parent 1 0 R /Contents [21 0 R 22 0 R 23 0 R] /StructParents 0 "
          "/Resources << /Properties << /MC0 20 0 R >> >> >>");
    f.put_stream(
        22, "<< /Filter /ASCIIHexDecode >>",
        "2F466967757265202F4D4330204244432028622920546A20454D43>");  // /Figure /MC0 BDC (b) Tj EMC
    const cos::Dictionary figure_before = dict(f.doc, 13);
    ASSERT_TRUE(alt::mark_figure_decorative(f.doc, {13, 0}));
    // The array keeps its three references because the changed bytes are stored back under number
    // 22.
    EXPECT_EQ(*dict(f.doc, 3).get("Contents"), pdf("[21 0 R 22 0 R 23 0 R]"));
    EXPECT_EQ(decoded(f.doc, cos::ObjectId{22, 0}), "/Artifact BMC\n(b) Tj\nEMC\n");
    EXPECT_EQ(dict(f.doc, 22).get_name("Filter"), "FlateDecode");
    EXPECT_EQ(decoded(f.doc, cos::ObjectId{21, 0}), "(a) Tj") << "streams without the figure stay";
    EXPECT_EQ(*dict(f.doc, 12).get("K"), pdf("[14 0 R]")) << "every listing goes";
    // Unlike a paragraph's tag, the figure keeps every entry, P among them, so only the parent's K
    // drops the link.
    EXPECT_EQ(dict(f.doc, 13), figure_before);
    EXPECT_EQ(*dict(f.doc, 11).get("Nums"), pdf("[0 [null 14 0 R null]]"));

    // A stream another page draws too is written anew for this page only.
    Fixture shared =
        tagged("/Figure <</MCID 5>> BDC (b) Tj EMC", "<< /S /Figure /P 12 0 R /Pg 3 0 R /K 5 >>");
    shared.put(1, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    // Page 5 also draws stream 4, so storing the change in place would alter that page as well.
    shared.put(5, "<< /Type /Page /Parent 1 0 R /Contents 4 0 R /Resources << >> >>");
    ASSERT_TRUE(alt::mark_figure_decorative(shared.doc, {13, 0}));
    EXPECT_EQ(decoded(shared.doc, cos::ObjectId{4, 0}), "/Figure <</MCID 5>> BDC (b) Tj EMC");
    const cos::Dictionary page = dict(shared.doc, 3);
    const cos::Object* own = page.get("Contents");
    ASSERT_TRUE(own && own->as_reference() && *own->as_reference() != cos::ObjectId(4, 0));
    EXPECT_EQ(decoded(shared.doc, *own), "/Artifact BMC\n(b) Tj\nEMC\n");

    Fixture paragraph = tagged("", "<< /S /P /P 12 0 R >>");
    EXPECT_EQ(alt::mark_figure_decorative(paragraph.doc, {13, 0}).error().to_string(),
              "object 13 is not a figure");
}

}  // namespace
}  // namespace folionix::a11y
