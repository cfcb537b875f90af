/*
 * Checks write_full(), which writes a document anew as one complete file. The writer walks from
 * the trailer breadth-first, gives objects new numbers in the order it meets them, and leaves out
 * what it does not reach. Most tests write through write(), open the result again and compare it
 * with the source, so expected numbers follow from the walk and not from the source's numbering.
 * The pthread_create below replaces the library's for this whole binary and lets one test show
 * that the rewrite starts no thread.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <string>

#include "cos/object_stream_batch.hpp"
#include "cos/rewrite_reserve.hpp"
#include "cos/rewrite_waiting_line.hpp"
#include "cos/rewrite_walk.hpp"
#include "document_fixture.hpp"
#include "save_fixture.hpp"

// Threads started by this test binary while a test counts them; each start goes on to the
// library's own pthread_create.
static std::atomic<bool> counting_thread_starts{false};
static std::atomic<int> thread_starts{0};

// A definition in the program itself takes precedence over the library's, so thread starts that go
// through the dynamic symbol arrive here. The signature and C linkage must match the real function
// exactly.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr,
                              void* (*start)(void*), void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // RTLD_NEXT finds the definition after this one; calling pthread_create by name would come
    // straight back here. The static keeps the result, so the lookup happens once.
    static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (counting_thread_starts.load()) ++thread_starts;
    return next(thread, attr, start, arg);
}

namespace folionix::cos {
namespace {

using testing::open_bytes;
using testing::text_of;

// Bytes above 127 in a comment mark the file as binary for programs that guess by content. The
// line is 6 bytes long, which matters for the offsets checked below.
const std::string kBinaryLine = "%\xE2\xE3\xCF\xD3\n";

// A failed write is recorded as a test failure and gives empty bytes, so the caller runs on and
// may fail again on opening them; the first message is the one to read.
Bytes write(const Document& doc, bool object_streams, std::optional<std::string> date = {},
            std::uint64_t seed = 0) {
    SaveOptions options;
    options.object_streams = object_streams;
    options.modification_date = std::move(date);
    options.id_seed = seed;
    auto written = doc.write_full(options);
    EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().to_string());
    return written ? std::move(*written) : Bytes{};
}

TEST(FullRewrite, NewDocumentNumbersFromTheCatalog) {
    const Document doc = Document::new_document();
    for (bool object_streams : {false, true}) {
        const Bytes bytes = write(doc, object_streams);
        EXPECT_TRUE(text_of(bytes).starts_with("%PDF-1.7\n" + kBinaryLine));
        const Document saved = open_bytes(bytes);
        // The source holds the page tree as 1 and the catalog as 2. The walk starts at /Root, so
        // the two swap numbers.
        EXPECT_EQ(saved.trailer.get_reference("Root"), (ObjectId{1, 0}));
        EXPECT_EQ(saved.get_object(1)->as_dict()->get_reference("Pages"), (ObjectId{2, 0}));
        EXPECT_TRUE(saved.get_object(2)->as_dict()->get("Kids"));
        // /Size is the highest number plus one. The two objects give 3; an object stream and the
        // cross-reference stream add two more numbers and make it 5.
        EXPECT_EQ(saved.trailer.get_integer("Size"), object_streams ? 5 : 3);
    }
    // The first object follows the 9 bytes of "%PDF-1.7\n" and the 6 of the binary line, hence
    // offset 15.
    const std::string table = text_of(write(doc, false));
    EXPECT_NE(table.find("xref\n0 3\n0000000000 65535 f \n0000000015 00000 n \n"),
              std::string::npos);

    // With a date a new /Info dictionary is made. It hangs on the trailer, so the walk meets it
    // before the page tree, which moves from 2 to 3.
    const Document dated = open_bytes(write(doc, false, "D:2024"));
    EXPECT_EQ(dated.trailer.get_reference("Info"), (ObjectId{2, 0}));
    EXPECT_EQ(*dated.get_object(2), Object(Dictionary{{"ModDate", Object::string("D:2024")}}));
    EXPECT_EQ(dated.get_object(1)->as_dict()->get_reference("Pages"), (ObjectId{3, 0}));
}

// A new document of pictures: each page with its image and content streams. The output must fit
// the room reserved for it; a shortfall doubles the buffer while the whole output is copied.
TEST(FullRewrite, ReservesRoomForEveryObjectMadeInMemory) {
    Document doc = Document::new_document();
    Array kids;
    for (int i = 0; i < 200; ++i) {
        const ObjectId image =
            doc.add_object(Stream::make(Dictionary{{"Type", Name{"XObject"}},
                                                   {"Subtype", Name{"Image"}},
                                                   {"Width", std::int64_t{800}},
                                                   {"Height", std::int64_t{600}},
                                                   {"ColorSpace", Name{"DeviceRGB"}},
                                                   {"BitsPerComponent", std::int64_t{8}},
                                                   {"Filter", Name{"FlateDecode"}}},
                                        Bytes(20000, static_cast<std::uint8_t>(i))));
        const ObjectId content =
            doc.add_object(Stream::make(Dictionary{}, Bytes(40, static_cast<std::uint8_t>('q'))));
        kids.push_back(doc.add_object(Dictionary{
            {"Type", Name{"Page"}},
            {"MediaBox",
             Array{std::int64_t{0}, std::int64_t{0}, std::int64_t{612}, std::int64_t{792}}},
            {"Resources", Dictionary{{"XObject", Dictionary{{"Im0", image}}}}},
            {"Contents", content}}));
    }
    // /Count has to stand before /Kids: the braced list is evaluated from left to right, and after
    // the move kids.size() would no longer give the number of pages.
    doc.replace_object(2, 0,
                       Dictionary{{"Type", Name{"Pages"}},
                                  {"Count", static_cast<std::int64_t>(kids.size())},
                                  {"Kids", std::move(kids)}});
    // The estimate is taken from the document alone, before anything is written. It may not fall
    // below the real size and may exceed it by a quarter at most.
    const std::uint64_t reserved = full_rewrite_reserve(doc);
    const Bytes bytes = write(doc, false);
    EXPECT_GE(reserved, bytes.size());
    EXPECT_LE(reserved, bytes.size() + bytes.size() / 4) << "reserves far more than it needs";
    // The saved bytes become the document's own after a save: no unused reserve stays with them.
    EXPECT_EQ(bytes.capacity(), bytes.size());
}

TEST(FullRewrite, HeaderVersion) {
    struct Case {
        std::string version;
        bool object_streams;
        std::string header;
    };
    // Object streams need version 1.5, so lower versions are raised to it and 2.0 stays. Otherwise
    // the first three characters are kept, counted as characters and not bytes: in the last case
    // the two bytes of the accented letter stay together and the "x" is dropped.
    const Case cases[] = {
        {"1.4", true, "%PDF-1.5\n"}, {"1.4", false, "%PDF-1.4\n"},
        {"2.0", true, "%PDF-2.0\n"}, {"1.7junk", false, "%PDF-1.7\n"},
        {"1", true, "%PDF-1.5\n"},   {"1.\xC3\xA9x", false, "%PDF-1.\xC3\xA9\n"},
    };
    for (const Case& c : cases) {
        Document doc = Document::new_document();
        doc.version = c.version;
        EXPECT_TRUE(text_of(write(doc, c.object_streams)).starts_with(c.header)) << c.version;
    }
}

TEST(FullRewrite, ObjectStreamsHoldAtMostHundredMembers) {
    Document doc = Document::new_document();
    Array things;
    for (int i = 0; i < 250; ++i) {
        things.push_back(doc.add_object(Dictionary{{"I", i}}));
    }
    for (int i = 0; i < 3; ++i) {
        things.push_back(doc.add_object(Stream::make(Dictionary{}, Bytes{'s', 't'})));
    }
    // Loaded objects are shared, so the catalog is edited as a copy and put back with
    // replace_object(), which records the change.
    Object catalog = doc.get_object(2)->clone();
    catalog.as_dict()->set("Things", std::move(things));
    doc.replace_object(2, 0, std::move(catalog));

    const Bytes bytes = write(doc, true);
    const Document saved = open_bytes(bytes);
    // The 255 are the catalog, the page tree, 250 dictionaries and 3 streams.
    EXPECT_EQ(testing::expect_same_objects(doc, saved, "packed"), 255u);
    // 255 objects: 252 packed in streams 256, 257 and 258; the cross-reference stream is 259.
    std::vector<std::int64_t> members;
    for (std::uint32_t n = 256; n <= 258; ++n) {
        const Object stream = *saved.get_object(n);
        ASSERT_TRUE(stream.as_stream()) << n;
        EXPECT_EQ(stream.as_stream()->dict.get_name("Type"), "ObjStm");
        members.push_back(*stream.as_stream()->dict.get_integer("N"));
    }
    // A stream cannot be a member of an object stream, which leaves 252 objects to pack, a hundred
    // at a time.
    EXPECT_EQ(members, (std::vector<std::int64_t>{100, 100, 52}));
    EXPECT_EQ(saved.trailer.get_integer("Size"), 260);
    // The catalog and page tree take 1 and 2 and the dictionaries 3 to 252, so 254 is the middle
    // one of the three streams.
    const auto entry = saved.xref->lookup(254, saved.file_bytes->bytes());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind(), XrefEntry::Kind::InUse);  // streams stay plain objects
}

// Packed objects get their entries after the plain ones with higher numbers.
TEST(FullRewrite, EntriesComeOutAscendingOncePerNumber) {
    // The calls come in the order 1, 4, 2, 3, with 2 set a second time. The later entry, index 7,
    // replaces the earlier one, and sorted() uses up the collection, hence the move.
    RewriteEntries entries;
    entries.set(1, XrefEntry::in_use(15, 0));
    entries.set(4, XrefEntry::in_use(90, 0));
    entries.set(2, XrefEntry::compressed(5, 0));
    entries.set(3, XrefEntry::compressed(5, 1));
    entries.set(2, XrefEntry::compressed(5, 7));
    EXPECT_EQ(std::move(entries).sorted(),
              (XrefEntries{{1, XrefEntry::in_use(15, 0)},
                           {2, XrefEntry::compressed(5, 7)},
                           {3, XrefEntry::compressed(5, 1)},
                           {4, XrefEntry::in_use(90, 0)}}));
}

TEST(FullRewrite, LargeObjectFillsAnObjectStreamAlone) {
    Document doc = Document::new_document();
    const ObjectId big = doc.add_object(Object::string(std::string(9 << 20, 'b')));
    const ObjectId small = doc.add_object(Object(1));
    Object catalog = doc.get_object(2)->clone();
    // The order of these two keys decides the new numbers: the big string becomes 3 and the
    // integer 4, and the three object streams follow as 5 to 7.
    catalog.as_dict()->set("Big", big);
    catalog.as_dict()->set("Small", small);
    doc.replace_object(2, 0, std::move(catalog));

    const Document saved = open_bytes(write(doc, true));
    // Catalog and page tree, then the big string alone, then the small integer.
    std::vector<std::int64_t> members;
    for (std::uint32_t n = 5; n <= 7; ++n) {
        members.push_back(*saved.get_object(n)->as_stream()->dict.get_integer("N"));
    }
    // The 9 MiB string does not join the stream already begun with two members, and the integer
    // after it starts yet another, so one huge object does not swell the data packed with its
    // neighbours.
    EXPECT_EQ(members, (std::vector<std::int64_t>{2, 1, 1}));
    EXPECT_EQ(saved.get_object(3)->as_string()->bytes.size(), 9u << 20);
}

TEST(FullRewrite, KeepsWhatTheTrailerReaches) {
    Document doc = Document::new_document();
    // Object 77 does not exist. In the output the reference becomes a plain Null, because a number
    // kept from the source could hit an unrelated object after renumbering.
    const ObjectId custom = doc.add_object(Dictionary{{"Gone", ObjectId{77, 0}}});
    const ObjectId unreached = doc.add_object(Object::string("unreached"));
    doc.replace_object(8, 0, Object::string("eight"));
    Object catalog = doc.get_object(2)->clone();
    // The walk tells references apart by number and generation together, so 8 0 and 8 1 count as
    // two targets although both load the same string.
    catalog.as_dict()->set("Twice", Array{ObjectId{8, 0}, ObjectId{8, 1}});
    doc.replace_object(2, 0, std::move(catalog));
    doc.trailer.set("Info", ObjectId{99, 0});
    doc.trailer.set("Foo", custom);
    // These three describe the layout of the old file. Copied over, /Prev and /XRefStm would send
    // a reader to offsets that mean nothing in the new one, and /Size would be wrong.
    doc.trailer.set("Prev", 1234);
    doc.trailer.set("XRefStm", 99);
    doc.trailer.set("Size", 2);

    // /Info refers to a missing object here. It is dropped in both rounds, so a date does not
    // bring a new dictionary into being when a dangling reference is in the way.
    for (const auto& date : {std::optional<std::string>{}, std::optional<std::string>{"D:1"}}) {
        const Bytes bytes = write(doc, false, date);
        const Document saved = open_bytes(bytes);
        EXPECT_FALSE(saved.trailer.contains_key("Info"));
        EXPECT_FALSE(saved.trailer.contains_key("Prev"));
        EXPECT_FALSE(saved.trailer.contains_key("XRefStm"));
        // Breadth-first: the catalog, the custom object, then the page tree and 8 0 and 8 1
        // as two copies.
        EXPECT_EQ(saved.trailer.get_integer("Size"), 6);
        EXPECT_EQ(saved.trailer.get_reference("Foo"), (ObjectId{2, 0}));
        EXPECT_EQ(*saved.get_object(2), Object(Dictionary{{"Gone", Object()}}));
        EXPECT_EQ(*saved.get_object(1)->as_dict()->get("Twice"),
                  Object(Array{ObjectId{4, 0}, ObjectId{5, 0}}));
        EXPECT_EQ(*saved.get_object(4), *saved.get_object(5));
        EXPECT_EQ(text_of(bytes).find("unreached"), std::string::npos);
    }
    (void)unreached;

    // A direct /Info is dropped; with a date the stamp's new dictionary is written instead.
    Document direct = Document::new_document();
    direct.trailer.set("Info", Dictionary{{"Title", Object::string("t")}});
    EXPECT_FALSE(open_bytes(write(direct, false)).trailer.contains_key("Info"));
    const Document stamped = open_bytes(write(direct, false, "D:2"));
    EXPECT_EQ(*stamped.get_object(stamped.trailer.get_reference("Info")->number),
              Object(Dictionary{{"ModDate", Object::string("D:2")}}));
}

TEST(FullRewrite, FileIdentifier) {
    Document doc = Document::new_document();
    const Object first = *open_bytes(write(doc, false, {}, 1)).trailer.get("ID");
    ASSERT_EQ(first.as_array()->size(), 2u);
    // An equal seed gives an equal identifier for the same document, which keeps output
    // repeatable; another seed has to change it.
    EXPECT_EQ(*open_bytes(write(doc, false, {}, 1)).trailer.get("ID"), first);
    EXPECT_NE(*open_bytes(write(doc, false, {}, 2)).trailer.get("ID"), first);

    const Object kept = Array{Object::string("a"), Object::string("b")};
    // A present /ID is carried over as it is, whatever the seed, since it identifies the document
    // across saves.
    doc.trailer.set("ID", kept);
    EXPECT_EQ(*open_bytes(write(doc, true, {}, 1)).trailer.get("ID"), kept);
}

crypt::EncryptionSettings settings(crypt::Algorithm algorithm) {
    crypt::EncryptionSettings s;
    s.seed.fill(9);
    s.user_password = "user";
    s.owner_password = "owner";
    s.algorithm = algorithm;
    return s;
}

TEST(FullRewrite, EncryptsUnderTheNewNumbers) {
    Document doc = Document::new_document();
    const ObjectId note = doc.add_object(Dictionary{{"Text", Object::string("hidden words")}});
    const ObjectId data = doc.add_object(Stream::make(Dictionary{}, Bytes{'r', 'a', 'w'}));
    Object catalog = doc.get_object(2)->clone();
    catalog.as_dict()->set("Note", note);
    catalog.as_dict()->set("Data", data);
    doc.replace_object(2, 0, std::move(catalog));
    doc.set_encryption(settings(crypt::Algorithm::Aes256));

    for (bool object_streams : {false, true}) {
        // Both layouts are tried because strings are protected differently in them: one by one in
        // plain objects, and with the whole stream when packed.
        const Bytes bytes = write(doc, object_streams);
        EXPECT_EQ(text_of(bytes).find("hidden words"), std::string::npos);
        const Document saved = open_bytes(bytes, "user");
        ASSERT_TRUE(saved.read_handler);
        EXPECT_EQ(testing::expect_same_objects(doc, saved, "encrypted"), 5u);
        // Catalog and encryption dictionary stay out of object streams.
        for (const ObjectId id :
             {*saved.trailer.get_reference("Root"), *saved.trailer.get_reference("Encrypt")}) {
            const auto entry = saved.xref->lookup(id.number, saved.file_bytes->bytes());
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->kind(), XrefEntry::Kind::InUse);
        }
    }
}

// A file of more objects than several batches that wait to be read, in the order the walk
// meets them: pages, each page's content stream (waiting loaded) and resources (waiting
// unloaded), and references to objects that read as Null. Every object must be written at its
// own number, whichever batch read it.
TEST(FullRewrite, ObjectsReadInBatchesKeepTheirPlaces) {
    testing::FileBuilder file;
    // With three objects to a page this comes to nearly four times the batch size, so the walk has
    // to fill and empty its batches several times.
    const std::uint32_t pages = kRewriteReadBatch * 5 / 4;
    std::string kids;
    for (std::uint32_t i = 0; i < pages; ++i) {
        // Page i takes three numbers in a row, 3 to 5 for the first and 6 to 8 for the second,
        // which leaves 1 and 2 for the catalog and page tree.
        const std::uint32_t page = 3 + 3 * i;
        kids += std::to_string(page) + " 0 R ";
        // Each seventh page, from the first on, also refers to a number that the index does not
        // list, so Nulls are mixed into the batches.
        const std::string gone = i % 7 == 0 ? " /Gone 9999999 0 R" : "";
        file.in_use(page, file.add(page, "<< /Type /Page /Parent 2 0 R /Contents " +
                                             std::to_string(page + 1) + " 0 R /Resources " +
                                             std::to_string(page + 2) + " 0 R" + gone + " >>"));
        // The page's own index is written into its content and its resources, so that an object
        // stored at another's number shows up below.
        const std::string content = "0 0 " + std::to_string(i) + " re f";
        file.in_use(page + 1, file.add(page + 1, "<< /Length " + std::to_string(content.size()) +
                                                     " >>\nstream\n" + content + "\nendstream"));
        file.in_use(page + 2, file.add(page + 2, "<< /Page " + std::to_string(i) + " >>"));
    }
    // These come last because the page tree needs the finished list of kids; document() sorts the
    // index, so the order in the file does not matter.
    file.in_use(1, file.add(1, "<< /Type /Catalog /Pages 2 0 R >>"));
    file.in_use(2, file.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                   std::to_string(pages) + " >>"));
    Document doc = file.document();
    doc.trailer.set("Root", ObjectId{1, 0});

    // The rewrite reads every batch on the caller's thread.
    thread_starts = 0;
    counting_thread_starts = true;
    const Bytes written = write(doc, false);
    counting_thread_starts = false;
    EXPECT_EQ(thread_starts.load(), 0);
    const Document saved = open_bytes(written);
    EXPECT_EQ(testing::expect_same_objects(doc, saved, "batches"), 2 + 3 * std::size_t{pages});
    // Each page still leads to its own content and resources, whatever the walk numbered.
    const Dictionary* tree = saved.get_object(2)->as_dict();
    ASSERT_TRUE(tree);
    const Array* saved_kids = tree->get("Kids")->as_array();
    ASSERT_EQ(saved_kids->size(), pages);
    // Steps of 97 sample pages from all over the list without loading each one again. The position
    // in /Kids must still match the index written into the page's content and resources.
    for (std::uint32_t i = 0; i < pages; i += 97) {
        const SharedObject page = saved.resolve((*saved_kids)[i]);
        const SharedObject content = saved.resolve(*page->as_dict()->get("Contents"));
        ASSERT_TRUE(content->as_stream()) << i;
        EXPECT_EQ(text_of(content->as_stream()->raw_data()), "0 0 " + std::to_string(i) + " re f");
        EXPECT_EQ(saved.resolve(*page->as_dict()->get("Resources"))->as_dict()->get_integer("Page"),
                  std::int64_t{i});
    }
}

TEST(FullRewrite, LoadingForTheRewriteChecksWhatTheWalkSaw) {
    Document doc = Document::new_document();
    doc.replace_object(12, 0, Object());
    ForkedDocument fork = doc.fork();
    // Object 12 now reads as Null, which disagrees with an object the walk took for real. The load
    // reports this as an error, so the save stops before there is output.
    EXPECT_EQ(load_for_rewrite(fork, 12, 0, false).error().to_string(),
              "syntax error at byte 0: object 12 read differently while saving; nothing was "
              "written");
    // The last argument has to agree with the object as it loads: for object 1, a dictionary, true
    // is refused and false is accepted.
    EXPECT_FALSE(load_for_rewrite(fork, 1, 0, true).has_value());
    EXPECT_TRUE(load_for_rewrite(fork, 1, 0, false).has_value());

    EXPECT_TRUE(is_regenerated_trailer_key("XRefStm"));
    EXPECT_FALSE(is_regenerated_trailer_key("Foo"));
    // The comparison heeds case, as names in PDF do, so "size" is an ordinary key.
    EXPECT_FALSE(is_regenerated_trailer_key("size"));
}

// An object that reached the parser's depth limit may have lost what lay deeper: the rewrite
// refuses it rather than write it cut short, and writes a deep but whole one as it is.
TEST(FullRewrite, RefusesObjectsCutAtTheDepthLimit) {
    struct Case {
        std::size_t levels;
        bool saved;
    };
    // Levels of arrays under the catalog, which is itself the first level.
    for (const Case c : {Case{100, true}, Case{127, true}, Case{128, false}, Case{100'000, false}}) {
        SCOPED_TRACE(c.levels);
        testing::FileBuilder file;
        const std::string deep = std::string(c.levels, '[') + std::string(c.levels, ']');
        file.in_use(1, file.add(1, "<< /Type /Catalog /Pages 2 0 R /Deep " + deep + " >>"));
        file.in_use(2, file.add(2, "<< /Type /Pages /Kids [] /Count 0 >>"));
        Document doc = file.document();
        doc.trailer.set("Root", ObjectId{1, 0});
        // Called directly and not through write(), which would record the expected refusals as
        // failures.
        auto written = doc.write_full(SaveOptions{});
        if (c.saved) {
            ASSERT_TRUE(written) << written.error().to_string();
            const Document saved = open_bytes(*written);
            // Saving succeeded, so both sides were read whole, and equality shows that no inner
            // level was lost on the way.
            EXPECT_EQ(*saved.get_object(1)->as_dict()->get("Deep"),
                      *doc.get_object(1)->as_dict()->get("Deep"));
        } else {
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().to_string(),
                      "syntax error at byte 0: object 1 is nested more than 128 levels deep and "
                      "would be saved cut short; nothing was written");
        }
    }
}

}  // namespace
}  // namespace folionix::cos
