// The texts a file keeps outside its pages, by the kind of hidden information that removes them.
#include <gtest/gtest.h>

#include <string_view>

#include "cos/parser.hpp"
#include "cos/text_string.hpp"
#include "redact/sanitize/hidden_texts.hpp"

namespace folionix::redact::sanitize {
namespace {

// Reads a single object from PDF syntax. A failed parse is recorded without ending the test, and
// the caller then gets a default-constructed object.
cos::Object parsed(std::string_view text) {
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    cos::parser::Lexer lexer(bytes);
    auto object = cos::parser::parse_object(lexer, 0);
    EXPECT_TRUE(object) << text;
    return object ? std::move(*object) : cos::Object();
}

// The categories in which some entry holds the text.
std::vector<HiddenCategory> places_of(const std::vector<HiddenTextEntry>& entries,
                                      std::string_view text) {
    // Gives one category per matching entry, in entry order and with repeats kept, so a text
    // reported twice yields two places. The match is by substring: "clip-secret" is found in an
    // entry holding "clip-secret.txt".
    std::vector<HiddenCategory> places;
    for (const HiddenTextEntry& e : entries) {
        if (e.text.find(text) != std::string::npos)
            places.push_back(e.category);
    }
    return places;
}

TEST(RedactHiddenTexts, EveryPlaceOutsideThePagesIsRead) {
    using C = HiddenCategory;
    cos::Document doc = cos::Document::new_document();
    const auto add = [&](std::string_view text) { return doc.add_object(parsed(text)); };
    const cos::ObjectId body = doc.add_object(
        cos::Stream::new_flate(cos::Dictionary{{"Type", cos::Object::name("EmbeddedFile")}},
                               cos::Bytes{'b', 'o', 'd', 'y', '-', 's', 'e', 'c', 'r', 'e', 't'}));
    const cos::ObjectId xmp = doc.add_object(
        cos::Stream::new_flate(cos::Dictionary{{"Type", cos::Object::name("Metadata")}},
                               cos::Bytes{'x', 'm', 'p', '-', 's', 'e', 'c', 'r', 'e', 't'}));
    // Objects are added children first, because each parent's text embeds the number its child was
    // given. This title is reached only by following /First twice, from the outlines to "top" and
    // from there down.
    const cos::ObjectId kid = add("<< /Title (nested-secret) >>");
    const cos::ObjectId item = add(fmt::format("<< /Title (top) /First {} 0 R >>", kid.number));
    const cos::ObjectId outlines = add(fmt::format("<< /First {} 0 R >>", item.number));
    // One name tree entry carries two of the texts: its key is "name-secret", and its file
    // specification leads through /EF to the stream holding "body-secret". The leaf hangs under
    // /Kids of the root, so the tree must be descended.
    const cos::ObjectId leaf = add(fmt::format(
        "<< /Names [(name-secret) << /F (f.txt) /EF << /F {} 0 R >> >>] >>", body.number));
    const cos::ObjectId tree = add(fmt::format("<< /Kids [{} 0 R] >>", leaf.number));
    const cos::ObjectId note = add("<< /Subtype /Text /Rect [0 0 9 9] /Contents (note-secret) >>");
    // The file specification has no /EF, so the file name is all there is to find here.
    const cos::ObjectId clip =
        add("<< /Subtype /FileAttachment /Rect [0 0 9 9] /FS << /UF (clip-secret.txt) >> >>");
    const cos::ObjectId mark =
        add("<< /Subtype /Redact /Rect [0 0 9 9] /OverlayText (mark-secret) >>");
    const cos::ObjectId page = doc.add_object(parsed(fmt::format(
        "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 612 792] /Annots [{} 0 R {} 0 R {} 0 R] >>",
        note.number, clip.number, mark.number)));
    // The page already names 1 0 R as its parent, so the page tree has to be stored as exactly
    // that object.
    doc.replace_object(
        1, 0, parsed(fmt::format("<< /Type /Pages /Kids [{} 0 R] /Count 1 >>", page.number)));
    const cos::ObjectId root = *doc.root_id();
    // The edits go to a clone, so they count only once it is put back under the root's number and
    // generation.
    cos::Object catalog = doc.get_object(root.number)->clone();
    catalog.as_dict()->set("Outlines", outlines);
    catalog.as_dict()->set("Metadata", xmp);
    catalog.as_dict()->set("Names",
                           parsed(fmt::format("<< /EmbeddedFiles {} 0 R >>", tree.number)));
    doc.replace_object(root.number, root.generation, std::move(catalog));
    // The literal is split after \xA9 because a hex escape takes every hex digit that follows, and
    // would swallow the "ce" of "cret".
    doc.trailer.set("Info", cos::Dictionary{{"Author", cos::text_string("info-s\xC3\xA9"
                                                                        "cret")}});

    const std::vector<HiddenTextEntry> entries = texts_outside_pages(doc);
    const std::vector<std::pair<std::string_view, std::vector<C>>> expected{
        {"info-s\xC3\xA9"
         "cret",
         {C::Metadata}},  // decoded from UTF-16
        {"xmp-secret", {C::Metadata}},
        {"nested-secret", {C::Bookmarks}},
        {"name-secret", {C::FileAttachments}},
        {"body-secret", {C::FileAttachments}},
        {"note-secret", {C::Comments}},
        {"clip-secret", {C::FileAttachments}},
        {"mark-secret", {}},  // a redaction mark is no comment; applying removes it
    };
    // Whole lists are compared, so a missing, extra or repeated place fails, and the empty list
    // demands that no entry holds the text.
    for (const auto& [text, places] : expected)
        EXPECT_EQ(places_of(entries, text), places) << text;
}

}  // namespace
}  // namespace folionix::redact::sanitize
