#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cos/incremental_save.hpp"
#include "cos/save_options.hpp"

namespace folionix::cos {
namespace {

const Object kDate = String{"D:20240102030405Z", false};

TEST(ModificationDate, StampsTheInformationDictionary) {
    SaveOptions options;
    options.modification_date = "D:20240102030405Z";

    // A referenced dictionary keeps its entries and gets /ModDate in place.
    Document referenced = Document::new_document();
    const ObjectId info = referenced.add_object(Dictionary{
        {"Title", Object::string("T")}, {"ModDate", Object::string("old")}, {"Author", 1}});
    referenced.trailer.set("Info", info);
    referenced.stamp_modification_date(options);
    EXPECT_EQ(
        *referenced.get_object(info.number),
        Object(Dictionary{{"Title", Object::string("T")}, {"ModDate", kDate}, {"Author", 1}}));
    EXPECT_EQ(referenced.trailer.get_reference("Info"), info);

    // A direct dictionary gives way to a reference to a new one that holds only the date.
    Document direct = Document::new_document();
    direct.trailer.set("Info", Dictionary{{"Title", Object::string("T")}});
    direct.trailer.set("Size", 3);
    direct.stamp_modification_date(options);
    const auto added = direct.trailer.get_reference("Info");
    ASSERT_TRUE(added);
    EXPECT_EQ(direct.trailer.entries().back().key, "Size");
    EXPECT_EQ(*direct.get_object(added->number), Object(Dictionary{{"ModDate", kDate}}));

    Document absent = Document::new_document();
    absent.stamp_modification_date(options);
    ASSERT_TRUE(absent.trailer.get_reference("Info"));

    // /Info naming a non-dictionary, or no date asked for: nothing changes.
    Document integer = Document::new_document();
    const ObjectId number = integer.add_object(Object(5));
    integer.trailer.set("Info", number);
    const ChangedObjects before = integer.changes;
    integer.stamp_modification_date(options);
    EXPECT_EQ(integer.changes.size(), before.size());
    EXPECT_EQ(*integer.get_object(number.number), Object(5));

    Document undated = Document::new_document();
    undated.stamp_modification_date(SaveOptions{});
    EXPECT_FALSE(undated.trailer.contains_key("Info"));
    EXPECT_EQ(undated.changes.size(), 2u);
}

// A save tells how far it has come after each object: the count rises by one up to what it
// writes, never past its bound. A rewrite's bound is every numbered object, one nothing reaches
// included; an update's is the objects it changes.
TEST(WriteProgress, CountsEachObjectWrittenWithinItsBound) {
    Document doc = Document::new_document();
    Array parts;
    for (int i = 0; i < 40; ++i) parts.push_back(doc.add_object(Object(i)));
    Dictionary catalog = *doc.get_object(1)->as_dict();
    catalog.set("Parts", std::move(parts));
    doc.replace_object(1, 0, std::move(catalog));
    doc.add_object(Object::string("nothing refers to this"));

    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    SaveOptions options;
    options.progress = [&](std::uint64_t written, std::uint64_t bound) {
        told.emplace_back(written, bound);
    };
    const auto check = [&](std::uint64_t objects, std::uint64_t bound) {
        ASSERT_EQ(told.size(), objects);
        for (std::size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].first, i + 1);
            EXPECT_EQ(told[i].second, bound);
        }
    };
    auto whole = save_in_pieces(doc, options);
    ASSERT_TRUE(whole);
    check(42, 43);  // the catalog, its page tree and the 40 parts; not the string

    auto opened = Document::open(make_buffer(whole->joined()), PasswordCredentials{});
    ASSERT_TRUE(opened) << opened.error().to_string();
    Document saved = std::move(*opened);
    for (std::uint32_t number : {3u, 4u, 5u}) saved.replace_object(number, 0, Object(-1));
    told.clear();
    auto update = save_in_pieces(saved, options);
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->base);
    check(3, 3);
}

TEST(WritingEncryption, FollowsTheChangedFlag) {
    Document doc;
    doc.read_handler = std::make_shared<crypt::SecurityHandler>();
    doc.read_encrypt_number = 4;
    WritingEncryption reading = writing_encryption(doc);
    EXPECT_EQ(reading.handler, doc.read_handler);
    EXPECT_FALSE(reading.encrypts(4));
    EXPECT_TRUE(reading.encrypts(5));

    doc.encryption_changed = true;  // encryption removed: nothing is encrypted
    EXPECT_FALSE(writing_encryption(doc).handler);
    EXPECT_FALSE(writing_encryption(doc).encrypts(5));
}

}  // namespace
}  // namespace folionix::cos
