/*
 * Checks the tree that parse builds from XML text: byte ranges, decoded text, namespaces and
 * refusals. A parsed document is walked from root() through child indexes, and node() turns an
 * index into its Node. Ranges point back into the source text, while names, attribute values and
 * text are held decoded. When parsing fails, the result carries an error with a kind and a message
 * instead.
 */
#include "xml/tree.hpp"

#include <gtest/gtest.h>

#include <string>

namespace folionix::xml {
namespace {

// Ranges are half-open byte offsets. The result is a view, so the text must outlive it.
std::string_view slice(std::string_view text, Range r) {
    return text.substr(r.begin, r.end - r.begin);
}

// Splicing into a packet depends on each element's range being exactly its bytes, with
// references, CDATA and line ends inside left as written.
TEST(XmlTree, RangesAreTheNodesOwnBytes) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<r a='1'><e/><f x=\"&lt;\" >a&amp;b<![CDATA[<c>]]>\r\nd</f>"
        "<!--n--><?p q?><g></g></r>";
    const auto doc = parse(text);
    ASSERT_TRUE(doc) << doc.error().to_string();
    const Node& root = doc->node(doc->root());
    EXPECT_EQ(root.name, "r");
    // Nothing follows the root in this text, so its range runs from "<r " to the end.
    EXPECT_EQ(slice(text, root.range), text.substr(text.find("<r ")));
    const auto kids = root.children;
    ASSERT_EQ(kids.size(), 5u);
    const Node& e = doc->node(kids[0]);
    EXPECT_EQ(slice(text, e.range), "<e/>");
    EXPECT_TRUE(e.empty_tag);
    // An empty-element tag has no inside, so its content is an empty range placed at the end of
    // the element.
    EXPECT_EQ(e.content, (Range{e.range.end, e.range.end}));
    const Node& f = doc->node(kids[1]);
    EXPECT_EQ(*doc->attribute(kids[1], "x"), "<");
    EXPECT_EQ(slice(text, f.content), "a&amp;b<![CDATA[<c>]]>\r\nd");
    ASSERT_EQ(f.children.size(), 1u);  // references and CDATA merge into one text
    const Node& run = doc->node(f.children[0]);
    EXPECT_EQ(run.kind, NodeKind::Text);
    // The text is decoded: the reference becomes "&", the CDATA markers go and CR LF becomes a
    // single LF. The range still covers the bytes as written, so its length differs from the
    // text's.
    EXPECT_EQ(run.text, "a&b<c>\nd");
    EXPECT_EQ(run.range, f.content);
    EXPECT_EQ(doc->node(kids[2]).kind, NodeKind::Comment);
    EXPECT_EQ(doc->node(kids[2]).text, "n");
    EXPECT_EQ(slice(text, doc->node(kids[3]).range), "<?p q?>");
    const Node& g = doc->node(kids[4]);
    EXPECT_FALSE(g.empty_tag);
    EXPECT_EQ(slice(text, g.range), "<g></g>");
    // "<g>" is three bytes long, so the empty content lies between the two tags. Text inserted
    // there lands inside the element, which would not work for "<e/>".
    EXPECT_EQ(g.content, (Range{g.range.begin + 3, g.range.begin + 3}));
}

TEST(XmlTree, NamesCarryTheirNamespacesAndScopes) {
    const std::string text =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\" xmlns=\"urn:d\">"
        "<data xmlns:xfa=\"urn:x\" xfa:dataNode=\"dataGroup\" plain=\"p\"><v xmlns=\"\"/></data>"
        "</xdp:xdp>";
    const auto doc = parse(text);
    ASSERT_TRUE(doc) << doc.error().to_string();
    const Node& root = doc->node(doc->root());
    EXPECT_EQ(root.name, "xdp");
    EXPECT_EQ(root.prefix, "xdp");
    EXPECT_EQ(root.uri, "http://ns.adobe.com/xdp/");
    // data has no prefix and takes its namespace from the default declared on the root.
    const std::size_t data = *doc->first_child(doc->root(), "data", "urn:d");
    EXPECT_EQ(doc->node(data).prefix, "");
    EXPECT_EQ(*doc->attribute(data, "dataNode", "urn:x"), "dataGroup");
    // A default namespace does not apply to attributes, so plain is found without a URI. For the
    // same reason dataNode, which has a prefix, is not found unless its URI is given.
    EXPECT_EQ(*doc->attribute(data, "plain"), "p");
    EXPECT_EQ(doc->attribute(data, "dataNode"), nullptr);
    const std::size_t v = doc->node(data).children[0];
    EXPECT_EQ(doc->node(v).uri, "");
    // Innermost declarations come first, and each prefix appears once. The empty default set on v
    // hides "urn:d", while xfa and xdp are inherited from data and the root.
    EXPECT_EQ(doc->namespaces_in_scope(v),
              (std::vector<Namespace>{{"", ""}, {"xfa", "urn:x"}, {"xdp", "http://ns.adobe.com/xdp/"}}));
}

// Packets are decoded before parsing, so a declaration naming UTF-16 must not stop them.
TEST(XmlTree, DecodedTextParsesWhateverItsDeclarationSays) {
    const auto doc = parse("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xc3\xa9</a>");
    ASSERT_TRUE(doc) << doc.error().to_string();
    // The two bytes are one character in UTF-8. They come back unchanged, so the declared encoding
    // was not applied.
    EXPECT_EQ(doc->direct_text(doc->root()), "\xc3\xa9");
}

TEST(XmlTree, RefusalsKeepTheirOwnTexts) {
    std::string many = "<a>";
    // Two million children plus the root make 2000001 nodes, one past the limit.
    for (int i = 0; i < 2'000'000; ++i) many += "<b/>";
    many += "</a>";
    std::string deep;
    // The elements are never closed, so this also shows that the depth is reported ahead of the
    // missing end tags.
    for (int i = 0; i < 1025; ++i) deep += "<d>";
    const struct {
        std::string text;
        Error::Kind kind;
        std::string message;
    } cases[] = {
        {"<!DOCTYPE a [<!ENTITY x 'y'>]><a>&x;</a>", Error::Kind::Doctype,
         "it carries a document type declaration"},
        {many, Error::Kind::TooManyNodes, "it holds more than 2000000 XML nodes"},
        {deep, Error::Kind::TooDeep,
         "the file nests XML elements 1025 deep, past the 1024 the reader accepts"},
        {"<a><xfa:b/></a>", Error::Kind::Malformed, "unbound prefix"},
        {"<a/>\n<b/>", Error::Kind::Malformed, "junk after document element"},
    };
    for (const auto& c : cases) {
        const auto doc = parse(c.text);
        ASSERT_FALSE(doc) << c.message;
        EXPECT_EQ(doc.error().kind(), c.kind) << c.message;
        EXPECT_EQ(doc.error().message(), c.message);
    }
    EXPECT_EQ(parse("<a/>\n<b/>").error().to_string(), "junk after document element (line 2)");
}

}  // namespace
}  // namespace folionix::xml
