/*
 * Drives Document::load_object and its helpers over small files built in memory, several of them
 * damaged on purpose. A load looks at the changed slots first, then follows the index entry, and
 * falls back on searching the bytes for a header when the entry leads nowhere useful. Loaded
 * objects go into a cache that clones share and forks do not. The later tests cover that cache:
 * its object limit, its running byte count, and what readers get once its lock has failed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_cache.hpp"
#include "document_fixture.hpp"

namespace folionix::cos {
namespace {

using testing::FileBuilder;

TEST(DocumentLoading, FreeAndUnlistedNumbersGiveCachedNull) {
    FileBuilder f;
    f.entry(3, XrefEntry::free(3));
    Document doc = f.document();
    for (std::uint32_t n : {3u, 4u}) {
        auto first = doc.load_object(n);
        ASSERT_TRUE(first);
        EXPECT_TRUE((*first)->is_null());
        auto second = doc.load_object(n);
        // Equal pointers show that the second load came from the cache and did not make another
        // Null.
        EXPECT_EQ(first->get(), second->get());
    }
    EXPECT_EQ(doc.generation_of(3), 3);
}

TEST(DocumentLoading, ChangedSlotsWinOverTheFile) {
    FileBuilder f;
    f.in_use(1, f.add(1, "42"));
    Document doc = f.document();
    // A slot without an object hides the 42 in the file, and its generation wins over the index's
    // too.
    doc.changes[1] = ChangedSlot{5, nullptr};
    auto a = doc.load_object(1);
    auto b = doc.load_object(1);
    EXPECT_TRUE((*a)->is_null());
    EXPECT_NE(a->get(), b->get());  // a freed slot gives a new Null each time
    EXPECT_EQ(doc.generation_of(1), 5);

    SharedObject replacement = share(Object(7));
    doc.changes[1] = ChangedSlot{0, replacement};
    EXPECT_EQ(doc.load_object(1)->get(), replacement.get());
}

TEST(DocumentLoading, SelfAndMutualLengthReferencesStillLoad) {
    FileBuilder f;
    // The length of object 5 can be known only by loading object 5. The inner load has to give up
    // rather than recurse, and the data is then still found to be "hello", without the line end
    // before endstream.
    f.in_use(5, f.add(5, "<< /Length 5 0 R >>\nstream\nhello\nendstream"));
    f.in_use(1, f.add(1, "<< /Length 2 0 R >>\nstream\nabc\nendstream"));
    f.in_use(2, f.add(2, "<< /Length 1 0 R >>\nstream\nxyz\nendstream"));
    Document doc = f.document();
    auto self = doc.load_object(5);
    ASSERT_TRUE(self) << self.error().to_string();
    EXPECT_EQ(as_text((*self)->as_stream()->raw_data()), "hello");
    auto mutual = doc.load_object(1);
    ASSERT_TRUE(mutual) << mutual.error().to_string();
    EXPECT_EQ(as_text((*mutual)->as_stream()->raw_data()), "abc");
}

TEST(DocumentLoading, NestedLoadsStopAtThirtyTwo) {
    // Object k's /Length refers to object k+1, up to 40; only the innermost refuse.
    FileBuilder f;
    for (std::uint32_t k = 1; k <= 40; ++k) {
        f.in_use(k, f.add(k, "<< /Length " + std::to_string(k + 1) +
                                 " 0 R >>\nstream\nab\nendstream"));
    }
    Document doc = f.document();
    // The chain is longer than the nesting limit. A refused inner load costs that stream its
    // declared length only, so the outermost object still comes out whole.
    auto outer = doc.load_object(1);
    ASSERT_TRUE(outer) << outer.error().to_string();
    EXPECT_EQ(as_text((*outer)->as_stream()->raw_data()), "ab");
}

TEST(DocumentLoading, FallbacksAndMissing) {
    FileBuilder f;
    const auto offset = f.add(9, "(old)");
    // Both copies have a valid header, so the expected "new" shows that the search takes the last
    // one in the file, as fits a file that was appended to.
    f.add(9, "(new)");  // an appended copy that no index lists
    f.in_use(9, offset + 3);  // the index points into the middle of the header
    // Offset 1 lies inside the "%PDF-1.7" line and no header for 7 exists elsewhere, so the search
    // fails as well and the load reports the object missing instead of giving Null.
    f.in_use(7, 1);           // listed but nowhere in the file
    Document doc = f.document();
    auto nine = doc.load_object(9);
    ASSERT_TRUE(nine);
    EXPECT_EQ(**nine, Object::string("new"));
    auto seven = doc.load_object(7);
    ASSERT_FALSE(seven);
    EXPECT_EQ(seven.error(), Error::missing(7));
}

// The last-resort search counts "N " only at the start of the file or after white space, and
// reads the header there as an indirect object does (so "+0" is a generation).
TEST(DocumentLoading, HeaderSearchCountsNumberAndSpaceAfterWhiteSpace) {
    // The search looks for the digits with a space right behind them. So "5\n0" fails on the line
    // end, while in "05" and "15" the 5 follows a digit and not white space. After "5 " the header
    // is read by the ordinary rules, which allow further spaces and a comment.
    struct Case {
        std::string text;
        bool found;
    } cases[] = {
        {"\n5 0 obj (x) endobj", true},      {"\n5 +0 obj (x) endobj", true},
        {"\n5  0 obj (x) endobj", true},     {"\n5 0 % c\nobj (x) endobj", true},
        {"\t5 0 obj (x) endobj", true},      {">>5 0 obj (x) endobj", false},
        {"\n5\n0 obj (x) endobj", false},    {"\n05 0 obj (x) endobj", false},
        {"\n15 0 obj (x) endobj", false},    {"\nx5 0 obj (x) endobj", false},
    };
    for (const Case& c : cases) {
        FileBuilder f;
        f.bytes += c.text + "\n";
        f.in_use(5, 1);  // the index points at the file's header, not at the object
        Document doc = f.document();
        const auto found = doc.find_object_header(5);
        EXPECT_EQ(found.has_value(), c.found) << c.text;
        if (found) {
            EXPECT_EQ(found->object, Object::string("x")) << c.text;
        }
    }
    // At the very start of the file too.
    Document at_start;
    // Here no byte precedes the number, so the check for white space before it must not be
    // applied.
    const std::string text = "5 0 obj (y) endobj";
    at_start.file_bytes = make_buffer(Bytes(text.begin(), text.end()));
    ASSERT_TRUE(at_start.find_object_header(5));
    EXPECT_EQ(at_start.find_object_header(5)->object, Object::string("y"));
}

TEST(DocumentLoading, HeaderOffsetRetry) {
    FileBuilder f;
    f.bytes = std::string(100, 'x') + f.bytes;
    const auto offset = f.add(4, "<< /A 1 >>");
    // The filler puts the object at byte 109 of the file, and the index says 9. Adding
    // header_offset, 100, to the entry gives the real place.
    f.in_use(4, offset - 100);  // counted from the header
    Document doc = f.document();
    doc.header_offset = 100;
    auto four = doc.load_object(4);
    ASSERT_TRUE(four);
    EXPECT_EQ((*four)->as_dict()->get_integer("A"), 1);
}

TEST(DocumentLoading, ObjectStreamsAndTheirQuirks) {
    FileBuilder f;
    // Members 7 and 8; /N 3 but only two pairs; /First 12 ("7 0 8 3    " is 11 bytes + space).
    const std::string members = "7 0 8 3     42 (x)";
    f.in_use(20, f.add(20, "<< /Type /ObjStm /N 3 /First 12 /Length " +
                               std::to_string(members.size()) + " >>\nstream\n" + members +
                               "\nendstream"));
    f.entry(7, XrefEntry::compressed(20, 0));
    f.entry(8, XrefEntry::compressed(20, 0));  // wrong index: found by searching the entries
    f.entry(9, XrefEntry::compressed(20, 2));  // not in the stream
    Document doc = f.document();
    // The pairs end after two although /N says 3; the index keeps the two it could read and the
    // load still succeeds.
    auto index = doc.load_object_stream(20);
    ASSERT_TRUE(index) << index.error().to_string();
    ASSERT_EQ((*index)->entries.size(), 2u);
    // Entry offsets count from the start of the stream's data: /First 12 plus the 3 given in the
    // pair "8 3".
    EXPECT_EQ((*index)->entries[1].offset, 15u);
    EXPECT_EQ(**doc.load_object(7), Object(42));
    EXPECT_EQ(**doc.load_object(8), Object::string("x"));
    EXPECT_EQ(doc.load_object(9).error(), Error::missing(9));
    EXPECT_EQ(doc.generation_of(7), 0);
    // For a stream that is not there the error names the stream's own number, whereas above it
    // named the member that was asked for.
    EXPECT_EQ(doc.load_object_stream(21).error(), Error::missing(21));
}

TEST(DocumentLoading, ResolveAndRoot) {
    FileBuilder f;
    f.in_use(2, f.add(2, "<< /Length 3 >>\nstream\nabc\nendstream"));
    Document doc = f.document();
    EXPECT_EQ(*doc.resolve(Object(5)), Object(5));
    EXPECT_TRUE(doc.resolve(Object(ObjectId{99, 0}))->is_null());
    // Object 2 is a stream, and resolve_dict() accepts it by giving the stream's dictionary.
    auto dict = doc.resolve_dict(Object(ObjectId{2, 0}));
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get_integer("Length"), 3);

    // Two /Root entries, the first a direct dictionary. The first one counts, and as it is no
    // reference there is no root number; the reference behind it is not used instead.
    doc.trailer = Dictionary(std::vector<DictEntry>{{"Root", Dictionary{}}, {"Root", ObjectId{1, 0}}});
    EXPECT_EQ(doc.root_id(), std::nullopt);
}

TEST(DocumentLoading, CacheIsCutBackPastItsObjectCount) {
    FileBuilder f;
    for (std::uint32_t n = 1; n <= 1025; ++n) {
        f.in_use(n, f.add(n, std::to_string(n)));
    }
    Document doc = f.document();
    for (std::uint32_t n = 1; n <= 1024; ++n) {
        ASSERT_TRUE(doc.load_object(n));
    }
    EXPECT_EQ(doc.object_cache->size(), 1024u);
    // The 1025th object goes past the limit of 1024. The cache then drops everything but the
    // object just loaded, rather than one old entry.
    ASSERT_TRUE(doc.load_object(1025));
    EXPECT_EQ(doc.object_cache->size(), 1u);
    EXPECT_TRUE(doc.object_cache->find(1025));

    Document clone = doc.clone();
    // A clone shares the cache itself, so a load through either serves both. A fork starts with
    // its own cache but still shares the file's bytes.
    EXPECT_EQ(clone.object_cache, doc.object_cache);
    ForkedDocument fork = doc.fork();
    EXPECT_NE(fork.document.object_cache, doc.object_cache);
    EXPECT_EQ(fork.document.file_bytes, doc.file_bytes);
}

// The sum follows the cache through replacements, cut-backs and emptying.
TEST(DocumentLoading, CacheFootprintFollowsItsContents) {
    ObjectCache cache;
    const SharedBuffer file = make_buffer(Bytes{});
    const auto text = [](std::size_t length) {
        return share(Object::string(std::string(length, 'x')));
    };
    // A failed read of the sum turns into UINT64_MAX, which cannot be mistaken for one of the
    // small sums expected below.
    const auto total = [&] { return cache.total_footprint(file).value_or(UINT64_MAX); };
    ASSERT_TRUE(cache.insert(1, text(10)));
    ASSERT_TRUE(cache.insert(2, text(20)));
    EXPECT_EQ(total(), 30u);
    ASSERT_TRUE(cache.insert(1, text(5)));  // replaced
    EXPECT_EQ(total(), 25u);
    // Inserting does not enforce the limit: after 1023 more strings the cache holds 1025 objects,
    // and the sum is 5 + 20 + 1023. The cut happens in trim().
    for (std::uint32_t n = 3; n <= 1025; ++n) {
        ASSERT_TRUE(cache.insert(n, text(1)));
    }
    EXPECT_EQ(total(), 25u + 1023u);
    ASSERT_TRUE(cache.trim(1025, *text(1), file));  // past 1024 objects: only 1025 stays
    EXPECT_EQ(total(), 1u);
    ASSERT_TRUE(cache.clear());
    EXPECT_EQ(total(), 0u);
    ASSERT_TRUE(cache.insert(7, text(3)));
    EXPECT_EQ(total(), 3u);
}

TEST(DocumentLoading, FailedCacheLockReportsPoisoned) {
    FileBuilder f;
    f.in_use(1, f.add(1, "1"));
    Document doc = f.document();
    // A section that ends by an exception leaves the cache failed for every later reader.
    EXPECT_THROW(doc.object_cache->lock().run([] { throw std::runtime_error("half changed"); }),
                 std::runtime_error);
    // load_object() passes the lock error on, while get_object() has no way to report it and gives
    // Null.
    EXPECT_EQ(doc.load_object(1).error(), Error::lock_poisoned());
    EXPECT_TRUE(doc.get_object(1)->is_null());
}

TEST(Footprint, CountsOnlyBytesOutsideTheFile) {
    SharedBuffer file = make_buffer(Bytes(100, 'x'));
    Stream in_file{Dictionary{}, file, 0, 100};
    Stream own = Stream::make(Dictionary{{"S", Object::string("abcd")}}, Bytes(50, 'y'));
    Array nested{Object::string("12")};
    for (int i = 0; i < 6; ++i) {
        nested = Array{Object(std::move(nested))};
    }
    // The first stream's data lies in the file's own buffer and costs nothing extra. The second
    // has 50 bytes of its own plus the 4 of "abcd".
    EXPECT_EQ(footprint(Object(in_file), file), 0u);
    EXPECT_EQ(footprint(Object(own), file), 54u);
    EXPECT_EQ(footprint(Object(nested), file), 0u);  // the string sits below depth 4
}

}  // namespace
}  // namespace folionix::cos
