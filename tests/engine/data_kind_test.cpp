// A form-data or comment file is read by what it holds, whatever its name says.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/exchange/data_kind.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/set_value.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine::exchange {
namespace {

// Passes on the string's own pointer and length, so the string must outlive the view. The case
// tables below keep theirs alive for the whole loop.
cos::ByteView kind_test_view(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Keyed by field name, so two documents compare equal whatever order their fields come in. If a
// name came up twice, the later values would replace the earlier ones.
std::map<std::string, std::vector<std::string>> kind_test_values(const cos::Document& document) {
    std::map<std::string, std::vector<std::string>> out;
    for (const FieldData& field : collect_field_data(document)) out[field.name] = field.values;
    return out;
}

// The table fixes the order of the rules. The FDF header counts only at the very first byte. XML
// may follow byte-order marks and white space, and its root element, not a mention inside a
// comment, separates XFDF from other XML. Whatever is left is text, and that includes empty input.
TEST(DataKind, ContentDecidesTheKind) {
    // For text, a tab before the first line break means tab-separated, unless the tab stands in a
    // quoted cell. A quote opens a cell only at its start, so in `a"b<tab>c` it is a letter and
    // the tab counts. A quote that is never closed doesn't hide a tab on the first line, yet a tab
    // on a later line still doesn't count.
    const struct {
        const char* what;
        std::string contents;
        DataKind kind;
    } cases[] = {
        {"FDF header", "%FDF-1.2\n1 0 obj", DataKind::Fdf},
        {"FDF header cut short", "%FD", DataKind::CommaText},
        // PDF syntax allows nothing before the header, not even a byte-order mark.
        {"byte-order mark before FDF", "\xEF\xBB\xBF%FDF-1.2\n", DataKind::CommaText},
        {"white space before FDF", " %FDF-1.2\n", DataKind::CommaText},
        {"XFDF after declaration and comment",
         "<?xml version=\"1.0\"?>\n<!-- <fields> --><xfdf xmlns=\"http://ns.adobe.com/xfdf/\">",
         DataKind::Xfdf},
        {"XFDF after marks and white space", "\xEF\xBB\xBF\xEF\xBB\xBF \r\n\xC2\xA0<xfdf/>",
         DataKind::Xfdf},
        {"XFDF with a prefix", "<x:xfdf xmlns:x=\"http://ns.adobe.com/xfdf/\">", DataKind::Xfdf},
        {"XFDF behind a document type", "<!DOCTYPE a [<!ENTITY e \"<b>\">]><xfdf>",
         DataKind::Xfdf},
        // However long what stands before the root: 12,000 comments of 99 bytes each, with a
        // two-byte letter in each (one of them straddles the first megabyte).
        {"XFDF after a long prolog",
         "<?xml version=\"1.0\"?>\n" + [] {
             std::string comments;
             for (int i = 0; i < 12000; ++i)
                 comments +=
                     "<!--" + std::string(40, 'c') + "\u00E9" + std::string(50, 'c') + "-->";
             return comments;
         }() + "<xfdf><fields/></xfdf>",
         DataKind::Xfdf},
        {"XFDF after a comment that is not UTF-8", "<!-- \xFF\xFE --><xfdf/>", DataKind::Xfdf},
        {"root spelled XFDF", "<XFDF><fields/></XFDF>", DataKind::Xml},
        {"root named like xfdf", "<xfdfx/>", DataKind::Xml},
        {"plain XML", "<?xml version=\"1.0\"?>\n<fields><a>1</a></fields>", DataKind::Xml},
        {"XML without a root", "<?xml version=\"1.0\"?>", DataKind::Xml},
        {"tab before the line break", "a\tb\r\n1\t2\r\n", DataKind::TabText},
        {"line break before any tab", "a,b\n1\t2\n", DataKind::CommaText},
        {"tab inside a quoted cell", "\"a\tb\",c\n1,2\n", DataKind::CommaText},
        {"quote inside a cell is a letter", "a\"b\tc\n1\t2\n", DataKind::TabText},
        {"quote reopened after a comma", "\"a\",\"b\tc\"\n1,2\n", DataKind::CommaText},
        {"open quote, tab on the first line", "\"a\tb\n", DataKind::TabText},
        {"open quote, no tab on the first line", "\"a,b\nc\td", DataKind::CommaText},
        {"empty", "", DataKind::CommaText},
        {"text that holds XML further down", "names\n<xfdf/>", DataKind::CommaText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recognise_data(kind_test_view(c.contents)), c.kind) << c.what;
}

// Text is split by the separator the recogniser found, not the one its name suggests.
TEST(DataKind, TextReadsByItsOwnSeparator) {
    // The first row that isn't blank gives the names and the next one the values. When the header
    // has a single column, the comma in "Smith, John" belongs to the value and doesn't split it.
    const struct {
        const char* what;
        std::string contents;
        std::vector<FieldData> fields;
    } cases[] = {
        {"tab-separated", "a\tb\r\n1\t2\r\n", {{"a", {"1"}}, {"b", {"2"}}}},
        {"comma-separated with a tab in a quoted name", "\"a\tb\",c\n1,2\n",
         {{"a\tb", {"1"}}, {"c", {"2"}}}},
        {"blank lines around the rows, a third row ignored", "\r\n\r\na,b\r\n\r\n1,2\r\n3,4\r\n",
         {{"a", {"1"}}, {"b", {"2"}}}},
        {"one column whose value holds a comma", "Name\nSmith, John\n",
         {{"Name", {"Smith, John"}}}},
    };
    for (const auto& c : cases) {
        // No file name is passed in, so the separator can only come from the contents.
        const auto read = read_field_data(kind_test_view(c.contents));
        // Has to be an ASSERT, since the next line dereferences the result.
        ASSERT_TRUE(read) << c.what << ": " << read.error().to_string();
        EXPECT_EQ(*read, c.fields) << c.what;
    }
}

// Every export format, imported through the session under every name the picker offers (and
// under none): the values arrive each time.
TEST(DataKind, MisnamedFormDataImportsThroughTheSession) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto form = testing::kCorpus / "forms/field-types.pdf";
    auto filled = cos::Document::open(testing::read_file(form), cos::PasswordCredentials{});
    ASSERT_TRUE(filled);
    forms::NoScripts no_scripts;
    // The value holds a comma, a space and quotes, so it survives the comma-separated export only
    // if the cell is quoted on writing and unquoted on reading.
    ASSERT_TRUE(forms::set_field_value(*filled, "text", forms::TextValue{"a, \"b\""},
                                       no_scripts));
    ASSERT_TRUE(forms::set_field_value(*filled, "checkbox1", forms::CheckValue{true}, no_scripts));
    // Taken from the whole filled document, so the fields left alone are compared as well as the
    // two set above.
    const auto expected = kind_test_values(*filled);

    Engine engine = testing::fixed_clock_engine();
    // The session opens the form as it is on disk, not the filled copy, so the new values can
    // reach it only through an import.
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt, testing::read_file(form));
    ASSERT_TRUE(id);
    for (const DataFormat format :
         {DataFormat::Fdf, DataFormat::Xfdf, DataFormat::Xml, DataFormat::Csv, DataFormat::Text}) {
        auto bytes = export_form_data(*filled, format, false, true, "field-types.pdf");
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        // Five formats under seven names make 35 imports. Most names contradict the contents, and
        // the last has no extension at all.
        for (const char* name :
             {"data.fdf", "data.xfdf", "data.xml", "data.csv", "data.txt", "data.xdp", "data"}) {
            SCOPED_TRACE(fmt::format("format {} named {}", static_cast<int>(format), name));
            // Each import gets its own copy of the bytes, which leaves the export intact for the
            // next name.
            ASSERT_TRUE(engine.apply_change(
                *id, EditOp{EditOp::ImportFormData{name, share_bytes(cos::Bytes(*bytes))}}));
            EXPECT_EQ(kind_test_values(*engine.find(*id)->document), expected);
            // Puts the unfilled form back. Otherwise a later import that changed nothing would
            // still find the expected values and pass.
            ASSERT_TRUE(engine.undo(*id));
        }
    }
}

// Comments come in by content too: FDF named .xfdf and XFDF named .fdf or .xml.
TEST(DataKind, MisnamedCommentFilesImportThroughTheSession) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto commented = cos::Document::open(
        testing::read_file(testing::kCorpus / "annots/highlight-square-popup.pdf"),
        cos::PasswordCredentials{});
    ASSERT_TRUE(commented);
    Engine engine = testing::fixed_clock_engine();
    const auto form = testing::kCorpus / "forms/field-types.pdf";
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt, testing::read_file(form));
    ASSERT_TRUE(id);
    // Looks the document up again on each call, because imports and undos happen between calls.
    // Only highlights and squares are counted, so popups and form widgets on the same pages don't
    // disturb the number.
    const auto comment_count = [&] {
        std::size_t count = 0;
        const cos::Document& document = *engine.find(*id)->document;
        for (const pages::Page& page : pages::catalog_pages(document)) {
            const cos::Object* annots = page.dict.get("Annots");
            if (annots == nullptr) continue;
            // Both the list and its entries may be indirect references, so each is resolved before
            // its type is tested.
            const cos::SharedObject list = document.resolve(*annots);
            if (list->as_array() == nullptr) continue;
            for (const cos::Object& item : *list->as_array()) {
                const cos::SharedObject object = document.resolve(item);
                if (object->as_dict() == nullptr) continue;
                const auto subtype = object->as_dict()->get_name("Subtype");
                // The comparison adds one or nothing.
                count += subtype == "Highlight" || subtype == "Square";
            }
        }
        return count;
    };
    // With none at the start, the comments counted later must come from the import.
    ASSERT_EQ(comment_count(), 0u);
    for (const DataFormat format : {DataFormat::Fdf, DataFormat::Xfdf}) {
        // The two flags are the reverse of those in the form-data test: here the comments have to
        // travel, not the field values.
        auto bytes = export_form_data(*commented, format, true, false, "highlight-square-popup.pdf");
        ASSERT_TRUE(bytes) << bytes.error().to_string();
        for (const char* name : {"notes.fdf", "notes.xfdf", "notes.xml", "notes.csv"}) {
            SCOPED_TRACE(fmt::format("format {} named {}", static_cast<int>(format), name));
            const auto applied = engine.apply_change(
                *id, EditOp{EditOp::ImportFormData{name, share_bytes(cos::Bytes(*bytes))}});
            ASSERT_TRUE(applied) << applied.error().to_string();
            EXPECT_EQ(comment_count(), 2u);
            // Takes the count back to zero, so that the two expected after the next import are its
            // own.
            ASSERT_TRUE(engine.undo(*id));
        }
    }
}

}  // namespace
}  // namespace folionix::engine::exchange
