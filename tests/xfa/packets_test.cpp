/*
 * Checks how the XFA text is gathered from a PDF and how its bytes become UTF-8 and back.
 * Documents are built in memory, or opened from the corpus, and read_packets joins their streams
 * into one text along with two facts about the form; dynamic_form gives its verdict on the same
 * documents. The corpus test takes its expected text from qpdf, so the joining is measured against
 * another decoder. The text tests then run decode_text and encode_text against each other, with
 * the encoding found on reading handed back for writing.
 */
#include "xfa/packets.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "support/command_output.hpp"
#include "xfa/text_encoding.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

using namespace testing;

// The packets of every XFA file of the corpus are the streams as qpdf decodes them, each
// followed by a line feed.
TEST(XfaPackets, JoinTheStreamsAsQpdfDecodesThem) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* name : {"forms/xfa-simple.pdf", "forms/xfa-combobox.pdf",
                             "forms/xfa-dynamic-designer.pdf", "forms/xfa-static-with-acroform.pdf",
                             "forms/xfa-multi-page.pdf"}) {
        const cos::Document doc = open_corpus(name);
        const auto packets = read_packets(doc);
        // The result has two layers: the outer one is empty on an error, the inner one when the
        // document has no XFA at all. Both must be filled before the text is used.
        ASSERT_TRUE(packets && *packets) << name;
        const auto root = *doc.trailer.get_reference("Root");
        const auto catalog = doc.resolve_dict(*doc.get_object(root.number));
        const auto acroform = doc.resolve_dict(*catalog->get("AcroForm"));
        const cos::SharedObject xfa = doc.resolve(*acroform->get("XFA"));
        ASSERT_NE(xfa->as_array(), nullptr) << name;
        std::string expected;
        for (const cos::Object& element : *xfa->as_array()) {
            const auto ref = element.as_reference();
            // The array mixes packet names with stream references; the names add nothing to the
            // text.
            if (!ref) continue;
            expected += folionix::testing::command_output(
                fmt::format("qpdf --show-object={} --filtered-stream-data {}", ref->number,
                            (folionix::testing::kCorpus / name).string()));
            expected += '\n';
        }
        EXPECT_EQ((*packets)->text, expected) << name;
    }
}

TEST(XfaPackets, ArrayWalkAndCatalogFacts) {
    cos::Document doc = cos::Document::new_document();
    const auto s1 = add_stream(doc, "<xdp><template>");
    const auto s2 = add_stream(doc, "</template>");
    const auto not_stream = doc.add_object(cos::Dictionary{{"A", 1}});
    const auto empty_fields = doc.add_object(cos::Array{});
    set_acroform(doc,
                 {{"XFA", cos::Array{packet_name("template"), s1, not_stream, s2,
                                     packet_name("postamble")}},
                  {"NeedsRendering", true},
                  {"Fields", empty_fields}},
                 {{"NeedsRendering", cos::Name{"true"}}});  // a name is no boolean
    const auto packets = read_packets(doc);
    ASSERT_TRUE(packets && *packets);
    // The dictionary between the two streams is passed over without a line feed of its own, and so
    // are the packet names.
    EXPECT_EQ((*packets)->text, "<xdp><template>\n</template>\n");
    // The true value comes from the form dictionary; the name under the same key in the catalog
    // doesn't override it.
    EXPECT_TRUE((*packets)->needs_rendering);
    // Fields is a reference to an empty array, so it has to be resolved before it can count as
    // having no fields.
    EXPECT_FALSE((*packets)->has_fields);
    EXPECT_EQ(dynamic_form(doc), true);

    // One stream is the whole text, no line feed added.
    cos::Document single = cos::Document::new_document();
    set_acroform(single, {{"XFA", add_stream(single, "<xdp><template/></xdp>")},
                          {"Fields", cos::Array{cos::Null{}}}});
    const auto whole = read_packets(single);
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->text, "<xdp><template/></xdp>");
    // The count looks at the array's length and not at what it holds: a single null is enough to
    // make the form one with fields.
    EXPECT_TRUE((*whole)->has_fields);
    EXPECT_FALSE((*whole)->needs_rendering);
    EXPECT_EQ(dynamic_form(single), false);

    // Packets without a template read as empty text; no XFA entry is no XFA.
    cos::Document config_only = cos::Document::new_document();
    set_acroform(config_only, {{"XFA", cos::Array{add_stream(config_only, "<config/>")}}});
    EXPECT_EQ((*read_packets(config_only))->text, "");
    cos::Document plain = cos::Document::new_document();
    set_acroform(plain, {{"Fields", cos::Array{}}});
    // Having no XFA is a success with an empty inner value, not an error.
    EXPECT_FALSE(*read_packets(plain));
    EXPECT_EQ(dynamic_form(plain), std::nullopt);
    // Without fields of its own a form is laid out from its template, NeedsRendering or not.
    EXPECT_EQ(dynamic_form(config_only), true);
}

TEST(XfaPackets, StreamsTogetherStopAt64MiB) {
    // Ten bytes are cut from the first half to make room for the ten of "<template>", so the two
    // streams come to exactly 64 MiB when extra is 0 and to one byte more when it is 1. The first
    // case passes although joining adds a line feed after each stream, so the limit counts stream
    // bytes only.
    const std::string half(32 * 1024 * 1024, 'a');
    for (const auto& [extra, passes] : {std::pair{0, true}, std::pair{1, false}}) {
        cos::Document doc = cos::Document::new_document();
        const auto a = add_stream(doc, "<template>" + half.substr(10));
        const auto b = add_stream(doc, half + std::string(extra, 'b'));
        set_acroform(doc, {{"XFA", cos::Array{a, b}}});
        const auto packets = read_packets(doc);
        EXPECT_EQ(packets.has_value(), passes);
        if (!passes) {
            EXPECT_EQ(packets.error().to_string(), "the XFA packets are larger than 64 MB");
        }
    }
}

TEST(XfaText, DecodingChoosesByTheFirstBytes) {
    using Form = TextEncoding::Form;
    // A case without text is one that must fail, and its encoding is then not looked at. Bytes
    // with a zero in them need an explicit length, since a plain literal would end at the first
    // zero.
    const struct {
        std::string_view bytes;
        std::optional<std::string> text;
        TextEncoding encoding;
    } cases[] = {
        {"\xEF\xBB\xBF<a/>", "<a/>", {Form::Utf8, true}},
        {std::string_view("<\0?\0", 4), "<?", {Form::Utf16Le, false}},
        {std::string_view("\0<\0?", 4), "<?", {Form::Utf16Be, false}},
        {"\xFE\xFF", "", {Form::Utf16Be, true}},
        {std::string_view("\xFF\xFE<\0", 4), "<", {Form::Utf16Le, true}},
        {std::string_view("<\0?", 3), std::nullopt, {}},
        {std::string_view("\xFF\xFE<\0x", 5), std::nullopt, {}},
        {std::string_view("<\0\x00\xDC", 4), std::nullopt, {}},  // a lone low surrogate
        {"a\xFF", std::nullopt, {}},
        {"", "", {Form::Utf8, false}},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_text(c.bytes);
        ASSERT_EQ(decoded.has_value(), c.text.has_value()) << c.bytes.size();
        if (!decoded) continue;
        // A byte order mark shows up in the encoding but never in the text; a mark with nothing
        // after it is valid empty text.
        EXPECT_EQ(decoded->text, *c.text);
        EXPECT_EQ(decoded->encoding, c.encoding);
    }
    // The lenient reading drops the odd byte and replaces unpaired surrogates.
    EXPECT_EQ(decode_utf16_lossy(std::string_view("<\0\x00\xD8?\0x", 7), true),
              "<\xEF\xBF\xBD?");
}

TEST(XfaText, EncodingWritesTheFormItWasReadIn) {
    using Form = TextEncoding::Form;
    // The length of 4 matters here as well: the expected bytes hold a zero before the A.
    EXPECT_EQ(encode_text("A", {Form::Utf16Be, true}), std::string_view("\xFE\xFF\0A", 4));
    EXPECT_EQ(encode_text("A", {Form::Utf16Le, false}), std::string_view("A\0", 2));
    EXPECT_EQ(encode_text("A", {Form::Utf8, true}), "\xEF\xBB\xBF" "A");
    // The two-byte é fits one UTF-16 unit, while the four-byte character after it needs a
    // surrogate pair, so both paths are taken in each direction.
    const std::string text = "<a>\xC3\xA9\xF0\x9F\x98\x80</a>";
    for (const Form form : {Form::Utf8, Form::Utf16Le, Form::Utf16Be})
        for (const bool mark : {false, true}) {
            // Without a mark the form can still be told, because the text starts with "<": its
            // zero byte comes second in little-endian and first in big-endian order.
            const auto back = decode_text(encode_text(text, {form, mark}));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->text, text);
            EXPECT_EQ(back->encoding, (TextEncoding{form, mark}));
        }
}

}  // namespace
}  // namespace folionix::xfa
