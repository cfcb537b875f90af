/*
 * Checks how a document is saved, either by appending an update to the opened bytes or by writing
 * a new file when an update cannot be used. The saving tests mostly build a Document by hand,
 * filling in the revisions, trailer and next_number that opening a file would provide. They may
 * then record changes, call save and compare the bytes as text, or read them back with
 * parse_indirect_object. Expected positions of appended objects and sections are computed from the
 * length of the starting bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "cos/crypt_object.hpp"
#include "cos/incremental_save.hpp"
#include "cos/indirect_object.hpp"
#include "document_fixture.hpp"
#include "save_fixture.hpp"

namespace folionix::cos {
namespace {

using testing::FileBuilder;
using testing::text_of;

// A document as if opened from a file whose newest section sits at xref_offset.
Document opened_document(const std::string& bytes, Revision newest, Dictionary trailer) {
    FileBuilder file;
    file.bytes = bytes;
    Document doc = file.document();
    // The offset of this one revision becomes the update's Prev. Its first flag selects a stream
    // section instead of a table, and its second makes stored offsets count from header_offset.
    doc.revisions = std::make_shared<const std::vector<Revision>>(std::vector<Revision>{newest});
    doc.trailer = std::move(trailer);
    return doc;
}

const Object kId =
    Array{Object::string("0123456789abcdef", true), Object::string("0123456789abcdef", true)};

// The number in the line after the last "startxref".
std::uint64_t startxref_of(const std::string& text) {
    // Searching backwards matters because every appended update adds its own startxref. The
    // keyword and its line break are 10 characters, and stoull stops at the line break after the
    // number.
    const auto at = text.rfind("startxref\n");
    return std::stoull(text.substr(at + 10));
}

TEST(IncrementalUpdate, NoChangesAppendsAnEmptySection) {
    const std::string file = "%PDF-1.7\n1 0 obj\n<<>>\nendobj\nxref\n0 1\n%%EOF\n";
    const Document doc = opened_document(
        file, {28, false, false},
        Dictionary{{"Root", ObjectId{1, 0}}, {"Size", 3}, {"ID", kId}, {"Prev", 9}});
    const Bytes saved = *doc.save(SaveOptions{});

    // Prev changes from the opened trailer's 9 to 28, the offset of the newest section, so the
    // chain of sections stays whole. Size and ID are carried over as they were.
    Dictionary trailer{{"Root", ObjectId{1, 0}}, {"Size", 3}, {"ID", kId}, {"Prev", 28}};
    Bytes trailer_text;
    trailer.write_to(trailer_text);
    // No object is written and the file already ends its line, so the section starts at
    // file.size(), and startxref holds that same number.
    EXPECT_EQ(text_of(saved), file + "xref\n0 0\ntrailer\n" + text_of(trailer_text) +
                                  "\nstartxref\n" + std::to_string(file.size()) + "\n%%EOF\n");
}

TEST(IncrementalUpdate, LineBreakAndHeaderOffsetShiftTheOffsets) {
    struct Case {
        std::string file;
        std::uint64_t header_offset;
        bool relative;
        std::uint64_t inserted;  // bytes between the file and the update
    };
    const std::string junk(100, 'j');
    // An update has to begin on a new line, so one '\n' is inserted unless the bytes end in '\n'
    // or '\r'; empty bytes get one too. The two junk cases hold the same bytes and differ only in
    // whether offsets count from the header.
    const Case cases[] = {
        {"%PDF-1.7\n%%EOF", 0, false, 1},           {"%PDF-1.7\n%%EOF\n", 0, false, 0},
        {"%PDF-1.7\n%%EOF\r", 0, false, 0},         {"", 0, false, 1},
        {junk + "%PDF-1.7\n%%EOF\n", 100, true, 0}, {junk + "%PDF-1.7\n%%EOF\n", 100, false, 0},
    };
    for (const Case& c : cases) {
        Document doc = opened_document(c.file, {9, false, c.relative},
                                       Dictionary{{"Root", ObjectId{1, 0}}, {"ID", kId}});
        doc.header_offset = c.header_offset;
        doc.replace_object(1, 0, Dictionary{{"Type", Object::name("Catalog")}});
        const std::string saved = text_of(*doc.save(SaveOptions{}));
        SCOPED_TRACE(saved);

        ASSERT_TRUE(saved.starts_with(c.file));
        const std::uint64_t object_at = c.file.size() + c.inserted;
        EXPECT_EQ(saved.substr(c.file.size(), c.inserted), std::string(c.inserted, '\n'));
        EXPECT_TRUE(saved.substr(object_at).starts_with("1 0 obj\n<</Type /Catalog>>"));
        // In both junk cases the file is 115 bytes long, so object 1 lands at byte 115. Its entry
        // reads 0000000015 when offsets count from the header at 100, and 0000000115 when they do
        // not.
        const std::uint64_t shift = c.relative ? c.header_offset : 0;
        char line[32];
        // Searching for the subsection header together with the entry ties the entry to object 1.
        // A table entry is exactly 20 bytes, hence the zero padding and the space before the line
        // break.
        std::snprintf(line, sizeof line, "1 1\n%010llu 00000 n \n",
                      static_cast<unsigned long long>(object_at - shift));
        EXPECT_NE(saved.find(line), std::string::npos);
        // startxref uses the same base as the entries, so the shift is added back before comparing
        // it with a position in the whole text.
        EXPECT_EQ(startxref_of(saved) + shift, saved.find("xref\n1 1"));
    }
}

TEST(IncrementalUpdate, StreamSectionTakesTheSizeAsItsNumber) {
    const std::string file = "%PDF-1.7\n%%EOF\n";
    Document doc = opened_document(file, {9, true, false},
                                   Dictionary{{"Root", ObjectId{1, 0}}, {"Size", 40}, {"ID", kId}});
    // With next_number below Size, the section's own number 40 shows that Size decides it, not
    // next_number.
    doc.next_number = 38;
    doc.replace_object(5, 0, Object(7));
    doc.free_object(ObjectId{6, 0});
    const Bytes saved = *doc.save(SaveOptions{});
    const std::string text = text_of(saved);

    const std::uint64_t xref_at = startxref_of(text);
    const auto parsed = parser::parse_indirect_object(saved, nullptr, xref_at, {});
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->id, (ObjectId{40, 0}));
    const Dictionary& dict = parsed->object.as_stream()->dict;
    EXPECT_EQ(*dict.get("Size"), Object(41));
    EXPECT_EQ(*dict.get("Prev"), Object(9));
    // Index holds pairs of first number and count: two objects from 5, then the section's own
    // object 40. Size must exceed the highest number, so it grows to 41.
    EXPECT_EQ(*dict.get("Index"), Object(Array{5, 2, 40, 1}));
    const Bytes rows = *parsed->object.as_stream()->decode(1 << 20);
    // One row for each of objects 5, 6 and 40, with three one-byte columns. The file is only 15
    // bytes long, so its size fits the one-byte offset in rows[1].
    ASSERT_EQ(rows.size(), 3u * 3u);
    EXPECT_EQ(rows[0], 1);  // object 5 in use at the end of the file
    EXPECT_EQ(rows[1], file.size());
    // The middle column of a free row, rows[4], is not checked here.
    EXPECT_EQ((Bytes{rows[3], rows[5]}), (Bytes{0, 1}));  // object 6 freed, generation 1
}

TEST(IncrementalUpdate, SizeCountsLow32BitsOfWholeValues) {
    struct Case {
        Object size;
        std::uint32_t expected;
    };
    // The result is the larger of the first argument and the low 32 bits of a whole Size.
    // 0x100000005 leaves 5, so 10 stands, while 0x10000000F leaves 15 and wins. Fractions, names
    // and null are ignored, and 1e300 ends at the 32-bit maximum instead of failing.
    const Case cases[] = {
        {Object(12.0), 12},           {Object(12.5), 10},
        {Object::name("Twelve"), 10}, {Object(7), 10},
        {Object(0x100000005ll), 10},  {Object(0x10000000Fll), 15},
        {Object(1e300), 4294967295u}, {Object(), 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(update_size(10, Dictionary{{"Size", c.size}}), c.expected);
    }
    EXPECT_EQ(update_size(10, Dictionary{}), 10u);
}

crypt::EncryptionSettings settings() {
    crypt::EncryptionSettings s;
    s.seed.fill(3);
    s.user_password = "user";
    s.owner_password = "owner";
    s.algorithm = crypt::Algorithm::Aes128;
    return s;
}

TEST(IncrementalUpdate, IdentifierAndEncryptionOfChangedObjects) {
    // Unencrypted, no /ID: the update's trailer gets a two-element identifier.
    Document plain = opened_document("%PDF-1.7\n%%EOF\n", {9, false, false},
                                     Dictionary{{"Root", ObjectId{1, 0}}});
    const std::string plain_text = text_of(*plain.save(SaveOptions{}));
    const auto trailer_at = plain_text.find("trailer\n");
    EXPECT_NE(plain_text.find("/ID [<", trailer_at), std::string::npos);

    // As if opened from an encrypted file: the read side holds the handler.
    Document doc = Document::new_document();
    doc.set_encryption(settings());
    const Object id = *doc.trailer.get("ID");
    Document encrypted = opened_document("%PDF-1.7\n%%EOF\n", {9, false, false}, doc.trailer);
    encrypted.changes = doc.changes;
    encrypted.next_number = doc.next_number;
    // Only the read-side fields are set. A document on which set_encryption was called is written
    // as a new file instead, as DecodeLimitAndChoiceOfForm checks.
    encrypted.read_handler = doc.save_handler;
    encrypted.read_encrypt_number = doc.save_encrypt_number;
    const std::uint32_t encrypt_number = *doc.save_encrypt_number;
    encrypted.replace_object(1, 0, Dictionary{{"Title", Object::string("secret")}});

    const Bytes saved = *encrypted.save(SaveOptions{});
    const std::string text = text_of(saved);
    const auto last_trailer = text.rfind("trailer\n");
    Dictionary expected_id{{"ID", id}};
    Bytes id_text;
    expected_id.write_to(id_text);
    // Cutting two characters from each end removes the << and >>, leaving just the ID key and its
    // array to look for in the last trailer.
    EXPECT_NE(text.find(text_of(id_text).substr(2, id_text.size() - 4), last_trailer),
              std::string::npos);

    const auto at = [&](std::uint32_t n) {
        // The leading line break keeps object 1 from matching inside a number such as 11; start +
        // 1 then steps over it to the header itself.
        const auto start = text.find("\n" + std::to_string(n) + " 0 obj\n");
        auto parsed = parser::parse_indirect_object(saved, nullptr, start + 1, {});
        EXPECT_TRUE(parsed.has_value());
        return parsed->object;
    };
    const Object written = at(1);
    EXPECT_NE(written.as_dict()->get("Title")->as_string()->bytes, "secret");
    // The object number and generation must be those the object was written under, since AES-128
    // encryption in PDF derives a separate key from them for each object.
    const Object decrypted = crypt_object(written, *doc.save_handler, 1, 0, true);
    EXPECT_EQ(decrypted.as_dict()->get("Title")->as_string()->bytes, "secret");
    // The encryption dictionary has to be stored unencrypted, because a reader needs it to work
    // out the key. It therefore reads back equal without decryption.
    EXPECT_EQ(at(encrypt_number), *doc.changes.at(encrypt_number).object);
}

TEST(Save, DecodeLimitAndChoiceOfForm) {
    const std::string file = "%PDF-1.7\n1 0 obj\n<</Type/Catalog>>\nendobj\n%%EOF\n";
    const auto make = [&] {
        FileBuilder builder;
        builder.bytes = file;
        builder.in_use(1, 9);
        Document doc = builder.document();
        doc.trailer.set("Root", ObjectId{1, 0});
        doc.revisions = std::make_shared<const std::vector<Revision>>(
            std::vector<Revision>{{40, false, false}});
        doc.next_number = 2;
        doc.add_object(Object(1));
        return doc;
    };
    const auto incremental = [&](const Bytes& saved) {
        return text_of(saved).starts_with(file) && saved.size() > file.size();
    };

    Document limited = make();
    limited.decode_limit = 1 << 20;
    EXPECT_EQ(limited.save(SaveOptions{}).error().to_string(),
              "this document was opened read-only with a decode limit and cannot be saved");
    EXPECT_EQ(limited.write_full(SaveOptions{}).error(), Error::decode_limited_read_only());
    Document exact = make();
    // A limit of 1 << 30 does not count as restricted, so this document still saves, while 1 << 20
    // blocks both save and write_full.
    exact.decode_limit = 1ull << 30;
    EXPECT_TRUE(incremental(*exact.save(SaveOptions{})));

    Document repaired = make();
    // Without a revision there is no earlier section for Prev to point to, so a new file is
    // written.
    repaired.revisions = std::make_shared<const std::vector<Revision>>();
    EXPECT_FALSE(incremental(*repaired.save(SaveOptions{})));
    Document redacted = make();
    redacted.rewrite_required = true;
    EXPECT_FALSE(incremental(*redacted.save(SaveOptions{})));
    Document reencrypted = make();
    // New encryption cannot be appended: the objects already in the file would stay in their old,
    // unencrypted form.
    reencrypted.set_encryption(settings());
    EXPECT_FALSE(incremental(*reencrypted.save(SaveOptions{})));
    Document fresh = Document::new_document();
    EXPECT_TRUE(text_of(*fresh.save(SaveOptions{})).starts_with("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));

    // Saving leaves the document as it was, date stamp included.
    Document edited = make();
    SaveOptions dated;
    dated.modification_date = "D:2024";
    // The stamp goes into the output only. A change left behind by save would raise the count, and
    // an Info entry would show in the trailer.
    const ChangedObjects before = edited.changes;
    const std::string saved = text_of(*edited.save(dated));
    EXPECT_NE(saved.find("/ModDate (D:2024)"), std::string::npos);
    EXPECT_EQ(edited.changes.size(), before.size());
    EXPECT_FALSE(edited.trailer.contains_key("Info"));
}

// The pieces are the saved file exactly, with the file itself shared rather than copied, and a
// document that needs a new file has no shared piece.
TEST(Save, PiecesJoinToTheSavedFile) {
    const std::string file = "%PDF-1.7\n1 0 obj\n<</Type/Catalog>>\nendobj\n%%EOF";
    const auto make = [&] {
        FileBuilder builder;
        builder.bytes = file;
        builder.in_use(1, 9);
        Document doc = builder.document();
        doc.trailer.set("Root", ObjectId{1, 0});
        // The identifier is given so that no save has to make one up; the test compares the
        // results of separate saves byte for byte.
        doc.trailer.set("ID", kId);
        doc.revisions = std::make_shared<const std::vector<Revision>>(
            std::vector<Revision>{{40, false, false}});
        doc.next_number = 2;
        doc.add_object(Object(1));
        return doc;
    };
    Document update = make();
    const auto pieces = save_in_pieces(update, SaveOptions{});
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->base, update.file_bytes) << "the file is handed on, not copied";
    EXPECT_EQ(text_of(pieces->appended).front(), '\n') << "the file does not end a line";
    EXPECT_EQ(pieces->joined(), *update.save(SaveOptions{}));
    EXPECT_EQ(pieces->size(), pieces->joined().size());

    Document rewritten = make();
    rewritten.rewrite_required = true;
    const auto whole = save_in_pieces(rewritten, SaveOptions{});
    ASSERT_TRUE(whole);
    // A null base means that appended holds the complete new file, so a caller must handle both
    // forms.
    EXPECT_EQ(whole->base, nullptr);
    EXPECT_EQ(whole->appended, *rewritten.save(SaveOptions{}));

    Document limited = make();
    limited.decode_limit = 1 << 20;
    EXPECT_EQ(save_in_pieces(limited, SaveOptions{}).error(), Error::decode_limited_read_only());
}

}  // namespace
}  // namespace folionix::cos
