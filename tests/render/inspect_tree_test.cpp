/*
 * Checks how parsed PDF objects become the inspection's own values, from a single value up to an
 * object loaded out of a document. convert_value returns its error in the result, convert_entry
 * leaves it in a slot the caller owns, and load_object_callback starts from an object number. The
 * helper builds values of an exact depth, so the limit is tried from both sides.
 */
#include <gtest/gtest.h>

#include "render/inspect_tree.hpp"

namespace folionix::render::inspect {
namespace {

// `levels` arrays (or single-entry dictionaries) around the integer 7.
cos::Object nested(std::size_t levels, bool dictionaries) {
    cos::Object value(7);
    for (std::size_t i = 0; i < levels; ++i) {
        if (dictionaries) {
            // The new container is complete before it is assigned back, so value can be moved from
            // in the same statement.
            value = cos::Object(cos::Dictionary{{"K", std::move(value)}});
        } else {
            value = cos::Object(cos::Array{std::move(value)});
        }
    }
    return value;
}

TEST(InspectTree, NestingBeyondOneHundredLevelsFails) {
    for (bool dictionaries : {false, true}) {
        // The outermost container is at depth 0, so max_tree_depth wrappers put the 7 exactly on
        // the limit. Arrays and dictionaries cost one level each here.
        EXPECT_TRUE(convert_value(nested(max_tree_depth, dictionaries), 0).has_value());
        const auto deep = convert_value(nested(max_tree_depth + 1, dictionaries), 0);
        ASSERT_FALSE(deep.has_value());
        EXPECT_EQ(deep.error(), ConvertError::too_deep());
        EXPECT_EQ(deep.error().to_string(), "the object nests more than 100 levels deep");
    }
}

TEST(InspectTree, EntriesKeepKeysOrderAndReferences) {
    const cos::Dictionary dict{{"Z", cos::Object::name("Last")},
                               {"A", cos::Object(cos::ObjectId{12, 0})},
                               {"M", cos::Object(cos::Array{1, 2.5, cos::Object::string("s")})}};
    const auto converted = convert_value(cos::Object(dict), 0);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(*converted, cos::Object(dict));  // same order, the reference not followed

    // Filled beforehand, so a success that cleared or overwrote the slot would show.
    ErrorSlot slot = ConvertError::unreadable("earlier failure");
    const auto entry = convert_entry(slot, 0, cos::DictEntry{"Key", cos::Object(3)});
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->key, "Key");
    EXPECT_EQ(entry->value, cos::Object(3));
    EXPECT_EQ(slot, ConvertError::unreadable("earlier failure"));  // untouched on success

    // A failing entry replaces what the slot held; the depth passed is the dictionary's.
    const auto failed =
        convert_entry(slot, 1, cos::DictEntry{"Deep", nested(max_tree_depth - 1, false)});
    // The value lies one below its dictionary, at 2, and 99 arrays put the 7 at 101. Counted from
    // 1, it would land on 100 and convert.
    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(slot, ConvertError::too_deep());
}

TEST(InspectTree, LoaderConvertsObjectsAndShowsReadErrors) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId id = document.add_object(cos::Object(cos::Dictionary{{"N", 4}}));
    const auto loaded = load_object_callback(document, id.number);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, cos::Object(cos::Dictionary{{"N", 4}}));

    // A cross-reference entry that points at no object.
    const std::string pdf =
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
        "xref\n0 4\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n"
        "0000000003 00000 n \ntrailer << /Size 4 /Root 1 0 R >>\nstartxref\n";
    std::string bytes = pdf;
    // The first "xref" is the table itself, since "startxref" comes later in the text.
    bytes += std::to_string(pdf.find("xref")) + "\n%%EOF\n";
    auto opened = cos::Document::open(cos::make_buffer(cos::Bytes(bytes.begin(), bytes.end())),
                                      cos::PasswordCredentials{});
    ASSERT_TRUE(opened.has_value()) << opened.error().to_string();
    // Entry 3 gives offset 3, inside the header line. The file still opens, and only loading that
    // object fails.
    const auto broken = opened->load_object(3);
    ASSERT_FALSE(broken.has_value());
    const auto failed = load_object_callback(*opened, 3);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), ConvertError::unreadable(broken.error().to_string()));
    EXPECT_EQ(error_text(broken.error()), broken.error().to_string());
}

}  // namespace
}  // namespace folionix::render::inspect
