/*
 * Tests bulk reading of a document: listing object numbers, finding where revisions end, loading
 * objects while the cache stays bounded, walking all objects and looking up a stored font. The
 * revision cases fill the Document's fields by hand; the others write objects with FileBuilder,
 * enter their offsets with in_use and then take the Document from it. Bulk loading and walking
 * must leave the cache of the document they were started on empty, which those cases check last.
 */
#include <gtest/gtest.h>

#include "cos/bulk_reading.hpp"
#include "document_fixture.hpp"
#include "fonts/stored_font_copy.hpp"

namespace folionix::cos {
namespace {

using testing::FileBuilder;

// A change holding a null object removes its number, one holding an object adds it. The index has
// 1, 2 and 5; removing 2, adding 3 and removing 7, which was not there, leaves 1, 3 and 5. The
// list of changes keeps the removals too.
TEST(ObjectNumbers, MergeIndexWithChanges) {
    FileBuilder f;
    for (std::uint32_t n : {1u, 2u, 5u}) {
        f.in_use(n, f.add(n, "1"));
    }
    Document doc = f.document();
    doc.changes[2] = ChangedSlot{0, nullptr};
    doc.changes[3] = ChangedSlot{0, share(Object(3))};
    doc.changes[7] = ChangedSlot{0, nullptr};
    EXPECT_EQ(object_numbers(doc), (std::vector<std::uint32_t>{1, 3, 5}));
    EXPECT_EQ(changed_numbers(doc), (std::vector<std::uint32_t>{2, 3, 7}));
}

// An end is looked for from the revision's offset forward to the next %%EOF, and a marker met
// twice counts once, so five offsets give three ends.
TEST(RevisionEnds, FollowMarkersAndLineEnds) {
    Document doc;
    const std::string file = "%PDF-1.7\nxref A\n%%EOF\r\nxref B\n%%EOF\nxref C\n%%EOFtrailing xref D";
    doc.file_bytes = make_buffer(Bytes(file.begin(), file.end()));
    const auto at = [&](std::string_view s) { return file.find(s); };
    doc.revisions = std::make_shared<const std::vector<Revision>>(std::vector<Revision>{
        {at("xref A"), false, false},
        {at("xref A") + 1, false, false},  // meets the same marker: no second end
        {at("xref B"), false, false},
        {at("xref C"), false, false},
        {at("xref D"), false, false},  // after the last marker: no end
    });
    const auto ends = revision_ends(doc);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0], at("xref B"));  // past %%EOF and CR LF
    EXPECT_EQ(ends[1], at("xref C"));
    // No line end follows the third marker, so the end lies directly behind %%EOF.
    EXPECT_EQ(ends[2], at("trailing"));
}

TEST(RevisionEnds, HeaderOffsetOnlyForRelativeOffsets) {
    Document doc;
    const std::string file = "junk%PDF-1.4\nA\n%%EOF\nB\n%%EOF\n";
    doc.file_bytes = make_buffer(Bytes(file.begin(), file.end()));
    doc.header_offset = 4;
    // A lies at 13 and its marker at 15. With the header offset added, the search would start at
    // 17, inside that marker, and the first end, 21, would be lost. B is stored as 17 and means
    // 21.
    doc.revisions = std::make_shared<const std::vector<Revision>>(std::vector<Revision>{
        {file.find("A"), false, false},  // absolute: the header offset is not added
        {file.find("B") - 4, false, true},
    });
    EXPECT_EQ(revision_ends(doc), (std::vector<std::uint64_t>{file.find("B"), file.size()}));
}

// The fork keeps what it loads until it holds more than 127 objects or more than 8 MiB of them;
// the document forked from is never filled.
TEST(TrimmedLoading, KeepsLoadedObjectsUpToTheBulkBounds) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::size_t> cached_after_each;  // one entry per object loaded, in order
    };
    // Two bodies take about 6 MiB and stay cached; the third passes 8 MiB and empties the cache,
    // so the fourth is counted as 1.
    const std::string three_mib = "(" + std::string(3u << 20, 'x') + ")";
    std::vector<std::size_t> by_count;
    for (std::size_t n = 1; n <= 127; ++n) {
        by_count.push_back(n);
    }
    by_count.insert(by_count.end(), {0, 1});  // the 128th empties it, the 129th starts again
    const std::vector<Case> cases = {
        {"count", "7", by_count},
        // 9 MiB after the third
        {"size", three_mib, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuilder f;
        const auto objects = static_cast<std::uint32_t>(c.cached_after_each.size());
        for (std::uint32_t n = 1; n <= objects; ++n) {
            f.in_use(n, f.add(n, c.body));
        }
        Document doc = f.document();
        ForkedDocument fork = doc.fork();
        for (std::uint32_t n = 1; n <= objects; ++n) {
            ASSERT_TRUE(load_object_trimmed(fork, n));
            // The cache size is optional; SIZE_MAX replaces a missing value because it equals no
            // expected count.
            ASSERT_EQ(fork.document.object_cache->size().value_or(SIZE_MAX),
                      c.cached_after_each[n - 1])
                << "after object " << n;
        }
        EXPECT_EQ(doc.object_cache->size(), 0u);
    }
}

// A stream's /Length object is cached beside the stream: two entries a load, still bounded.
TEST(TrimmedLoading, StreamsWithLengthObjectsStayWithinTheCountBound) {
    FileBuilder f;
    constexpr std::uint32_t kStreams = 200;
    for (std::uint32_t i = 0; i < kStreams; ++i) {
        // Streams take the even numbers from 10 and their lengths the odd number after each, so
        // the two never collide.
        const std::uint32_t stream = 10 + 2 * i;
        f.in_use(stream, f.add(stream, "<< /Length " + std::to_string(stream + 1) +
                                           " 0 R >>\nstream\nabc\nendstream"));
        f.in_use(stream + 1, f.add(stream + 1, "3"));
    }
    Document doc = f.document();
    ForkedDocument fork = doc.fork();
    for (std::uint32_t i = 0; i < kStreams; ++i) {
        const auto loaded = load_object_trimmed(fork, 10 + 2 * i);
        ASSERT_TRUE(loaded);
        // The returned object must stay usable even when the same load has just emptied the cache.
        ASSERT_NE((*loaded)->as_stream(), nullptr);
        EXPECT_EQ((*loaded)->as_stream()->raw_data().size(), 3u);
        EXPECT_LE(*fork.document.object_cache->size(), kBulkMaxCached);
    }
    EXPECT_EQ(doc.object_cache->size(), 0u);
}

TEST(ObjectWalk, UnreadableObjectsComeOutNull) {
    FileBuilder f;
    f.in_use(3, f.add(3, "(three)"));
    f.in_use(4, 1);  // nowhere in the file
    f.in_use(5, f.add(5, "(five)"));
    Document doc = f.document();
    std::vector<std::pair<std::uint32_t, Object>> seen;
    for_each_object(doc, [&](ObjectId id, const SharedObject& object) {
        seen.emplace_back(id.number, *object);
        return true;
    });
    // The unreadable object 4 is still reported, in its place between 3 and 5, so a caller sees
    // the number instead of a gap.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[1].second.is_null());
    EXPECT_EQ(seen[2].second, Object::string("five"));
    EXPECT_EQ(doc.object_cache->size(), 0u);
}

TEST(StoredFontCopy, FoundOnlyWhenMarkedAndEqual) {
    const std::string program = "FONTDATA";
    FileBuilder f;
    f.in_use(1, f.add(1, "<< /Length1 8 /Length 8 >>\nstream\nFONTDATA\nendstream"));
    // Object 1 has the same data but lacks /FXFullFont, so it is passed over. /Length1 is a
    // reference here and must be resolved to 8 for this copy to match.
    f.in_use(2, f.add(2, "<< /FXFullFont true /Length1 3 0 R /Length 8 >>\nstream\nFONTDATA\nendstream"));
    f.in_use(3, f.add(3, "8"));
    Document doc = f.document();
    auto found = fonts::find_stored_font_copy(doc, as_bytes(program));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, Object(ObjectId{2, 0}));
    // Same length, last byte different: the data itself is compared, not only its size.
    EXPECT_FALSE(fonts::find_stored_font_copy(doc, as_bytes(std::string("FONTDATX"))));
}

}  // namespace
}  // namespace folionix::cos
