/*
 * Checks the structure report of a document: info texts, tagging, scripts, fonts, attachments and
 * the kind of XFA form. Most tests build a one-page document in memory through Fixture, change one
 * of its dictionaries and inspect it; an inspection reads the document as it stands, so a test can
 * look before and after a change. The fixture leans on fixed object numbers, page tree 1 and
 * catalog 2. The corpus tests open real files, and one of them holds the report against what
 * pdfinfo, pdffonts and pdfdetach print for the same path.
 */
#include "render/inspect_document.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cos/text_string.hpp"
#include "render/inspect_fonts.hpp"
#include "render/inspect_readers.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::render::inspect {
namespace {

cos::Object name(std::string_view text) {
    return cos::Object::name(text);
}
// Builds the string from the view's own length, so bytes after an embedded NUL are kept; the
// UTF-16 author text below depends on that.
cos::Object text(std::string_view bytes) {
    return cos::Object(cos::String{std::string(bytes)});
}
cos::Object integer(std::int64_t value) {
    return cos::Object(value);
}

// One page; the catalog stays object 2.
struct Fixture {
    cos::Document doc = cos::Document::new_document();
    cos::ObjectId page;

    // The page is added first because its id goes into Kids, and object 1 is then replaced whole.
    // The page may name object 1 as its Parent before that, since a reference holds only the
    // number.
    Fixture() {
        page = doc.add_object(cos::Dictionary{{"Type", name("Page")},
                                              {"Parent", cos::ObjectId{1, 0}},
                                              {"MediaBox", cos::Array{0, 0, 612, 792}}});
        doc.replace_object(
            1, 0,
            cos::Dictionary{
                {"Type", name("Pages")}, {"Kids", cos::Array{page}}, {"Count", integer(1)}});
    }
    // Copies the dictionary, changes one key and writes the copy back, so the other entries stay.
    // The object must exist and be a dictionary, as neither step is checked, and it is written
    // with generation 0.
    void set(std::uint32_t number, std::string_view key, cos::Object value) {
        cos::Dictionary dict = *doc.get_object(number)->as_dict();
        dict.set(key, std::move(value));
        doc.replace_object(number, 0, std::move(dict));
    }
    void catalog(std::string_view key, cos::Object value) { set(2, key, std::move(value)); }
    // The trailer is no numbered object, so `set` cannot reach it; the dictionary becomes a new
    // object and the trailer refers to that.
    void info(cos::Dictionary dict) { doc.trailer.set("Info", doc.add_object(std::move(dict))); }
    // Writes the page's whole Resources entry, so a second call drops the fonts of the first.
    void fonts(cos::Dictionary fonts) {
        set(page.number, "Resources", cos::Dictionary{{"Font", std::move(fonts)}});
    }
    StructureReport inspect() const { return inspect_document(doc, {}, 0); }
};

TEST(InspectReaders, TrimmingTakesNulThenWhiteSpace) {
    // The length is passed because the literal holds NULs, at which a plain C string would end:
    // two NULs, a space, five letters, a space and a NUL make 10.
    EXPECT_EQ(trim_text(std::string("\0\0 Title \0", 10)), "Title");
    // The NUL trim runs first, so a NUL behind a leading space stays.
    EXPECT_EQ(trim_text(std::string(" \0x", 3)), std::string("\0x", 2));
    // This variant takes NULs and white space in one pass, so the NUL behind the space goes too.
    EXPECT_EQ(trim_text_once(std::string(" \0x", 3)), "x");
    // The ideographic space, the no-break space and the paragraph separator count as white space
    // at the ends; the space between the letters stays.
    EXPECT_EQ(trim_text("\u3000\u00a0 a b \u2029"), "a b");
    EXPECT_EQ(utf8_text("a\xff"), "a\uFFFD");

    // A name written as its own object is read through the reference.
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId subtype = doc.add_object(name("TrueType"));
    const cos::Dictionary font{{"Subtype", subtype}, {"BaseFont", subtype}};
    EXPECT_EQ(dict_name(doc, font, "Subtype"), "TrueType");
    // The font's own name is taken as written: a reference is no name.
    EXPECT_EQ(font_info(doc, font).name, "(unnamed)");
}

// An entry is listed as custom only with a text that is not blank. Trapped, Pages and Dept hold no
// string and Note holds two spaces, so none of them appears, while Ref is followed to its string.
// The expected list keeps the order in which the entries were written.
TEST(InspectDocument, InfoTextsAndCustomEntries) {
    Fixture f;
    const cos::ObjectId referenced = f.doc.add_object(text("By reference"));
    // A blank title counts as no title. The author is UTF-16: the bytes FE FF mark big-endian
    // order and 00 41 is "A", so the explicit length 4 is needed to carry the zero byte.
    f.info(cos::Dictionary{{"Title", text(" ")},
                           {"Author", text(std::string("\xfe\xff\x00\x41", 4))},
                           {"Company", text("Acme")},
                           {"Trapped", name("False")},
                           {"Pages", integer(5)},
                           {"Dept", name("Sales")},
                           {"Note", text("  ")},
                           {"Ref", referenced},
                           {"Title ", text("spaced key")},
                           {"bad\xFFkey", text("v")}});
    const StructureReport report = f.inspect();
    EXPECT_EQ(report.title, std::nullopt);
    EXPECT_EQ(report.author, "A");
    // A key only like a standard one is custom; a key's stray bytes are read as U+FFFD.
    const std::vector<std::pair<std::string, std::string>> custom{{"Company", "Acme"},
                                                                  {"Ref", "By reference"},
                                                                  {"Title ", "spaced key"},
                                                                  {"bad\uFFFDkey", "v"}};
    EXPECT_EQ(report.custom_info, custom);

    // Of K0 to K299 the last one kept is K255, so the list stops after 256 entries and takes them
    // in the order they were set, not sorted by key.
    Fixture many;
    cos::Dictionary dict;
    for (int i = 0; i < 300; ++i)
        dict.set("K" + std::to_string(i), text("v"));
    many.info(std::move(dict));
    const StructureReport full = many.inspect();
    ASSERT_EQ(full.custom_info.size(), kMaxCustomInfo);
    EXPECT_EQ(full.custom_info.back().first, "K255");
}

TEST(InspectDocument, TaggedOnlyForALiteralTrue) {
    // A null argument asks for the reference case. The object referred to must live in the same
    // document as the catalog, and that document exists only inside the lambda.
    const auto tagged = [](cos::Object marked) {
        Fixture f;
        const cos::ObjectId yes = f.doc.add_object(cos::Object(true));
        f.catalog("MarkInfo",
                  cos::Dictionary{{"Marked", marked.is_null() ? cos::Object(yes) : marked}});
        return f.inspect().tagged;
    };
    EXPECT_TRUE(tagged(cos::Object(true)));
    EXPECT_FALSE(tagged(integer(1)));
    EXPECT_FALSE(tagged(cos::Object()));  // a reference to true
}

TEST(InspectDocument, EachPlaceThatHoldsScripts) {
    const std::vector<std::pair<std::string, std::function<void(Fixture&)>>> cases{
        {"open action",
         [](Fixture& f) {
             f.catalog("OpenAction", cos::Dictionary{{"S", name("JavaScript")}, {"JS", text("1")}});
         }},
        {"names entry to nothing",
         [](Fixture& f) {
             // Object 99 does not exist, so the mere presence of the entry raises the flag,
             // whether or not a script can be found behind it.
             f.catalog("Names", cos::Dictionary{{"JavaScript", cos::ObjectId{99, 0}}});
         }},
        {"link",
         [](Fixture& f) {
             f.set(f.page.number, "Annots",
                   cos::Array{f.doc.add_object(cos::Dictionary{
                       {"Subtype", name("Link")},
                       {"Rect", cos::Array{0, 0, 9, 9}},
                       {"A", cos::Dictionary{{"S", name("JavaScript")}, {"JS", text("1")}}}})});
         }},
        {"field action",
         [](Fixture& f) {
             // The actions sit on a child field, so they are found only by going down Kids from
             // the listed parent. An empty AA dictionary is enough.
             const cos::ObjectId kid =
                 f.doc.add_object(cos::Dictionary{{"T", text("k")}, {"AA", cos::Dictionary{}}});
             const cos::ObjectId parent =
                 f.doc.add_object(cos::Dictionary{{"T", text("p")}, {"Kids", cos::Array{kid}}});
             f.catalog("AcroForm", cos::Dictionary{{"Fields", cos::Array{parent}}});
         }},
        {"stray widget",
         [](Fixture& f) {
             // No AcroForm lists this widget; it is reached only through the page's annotations,
             // and its empty action still counts.
             f.set(f.page.number, "Annots",
                   cos::Array{f.doc.add_object(cos::Dictionary{{"Subtype", name("Widget")},
                                                               {"T", text("w")},
                                                               {"Rect", cos::Array{0, 0, 1, 1}},
                                                               {"A", cos::Dictionary{}}})});
         }},
    };
    for (const auto& [label, setup] : cases) {
        Fixture f;
        // Looking before the setup ties the flag seen afterwards to that one change.
        EXPECT_FALSE(f.inspect().has_javascript);
        setup(f);
        EXPECT_TRUE(f.inspect().has_javascript) << label;
    }
    // An OpenAction may also be an array, which is a destination to show and not an action that
    // could run a script.
    Fixture destination;
    destination.catalog("OpenAction", cos::Array{destination.page, name("Fit")});
    EXPECT_FALSE(destination.inspect().has_javascript);
}

// F1 and F2 carry different subset tags before the same name and merge into one Arial, so six
// resources give five fonts. The list is sorted by the bytes of the names: "(" comes before the
// capitals, and the lower-case "b" last.
TEST(InspectFonts, NamesEncodingsAndOrder) {
    Fixture f;
    const auto embedded = [&](std::string_view base) {
        // The font file refers to an object that does not exist, yet the font is reported as
        // embedded: the entry itself decides.
        const cos::ObjectId descriptor = f.doc.add_object(
            cos::Dictionary{{"FontFile2", cos::ObjectId{99, 0}}, {"Flags", integer(-1)}});
        return f.doc.add_object(cos::Dictionary{{"Subtype", name("TrueType")},
                                                {"BaseFont", name(base)},
                                                {"FontDescriptor", descriptor}});
    };
    // An empty stream will do, because the encoding is told by the kind of value: a stream is
    // "Embedded CMap", a dictionary "Custom", and an integer gives none.
    const cos::ObjectId cmap = f.doc.add_object(cos::Stream::make({}, {}));
    f.fonts(cos::Dictionary{
        {"F1", embedded("ABCDEF+Arial")},
        {"F2", embedded("GHIJKL+Arial")},
        {"F3",
         cos::Dictionary{
             {"Subtype", name("Type1")}, {"BaseFont", name("b")}, {"Encoding", cos::Dictionary{}}}},
        {"F4", cos::Dictionary{{"Subtype", name("Type3")}, {"Encoding", cmap}}},
        {"F5", cos::Dictionary{{"Subtype", name("Type1")},
                               {"BaseFont", name("ABCDE+Font")},
                               {"Encoding", integer(5)}}},
        {"F6", cos::Dictionary{{"Subtype", name("Type1")},
                               {"BaseFont", name("Helvetica")},
                               {"Encoding", name("WinAnsiEncoding")}}},
    });
    const std::vector<FontInfo> fonts = f.inspect().fonts;
    std::vector<std::string> names;
    for (const FontInfo& font : fonts)
        names.push_back(font.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"(unnamed)", "ABCDE+Font", "Arial", "Helvetica", "b"}));
    ASSERT_EQ(fonts.size(), 5u);
    EXPECT_TRUE(fonts[0].embedded);  // Type 3 glyphs are drawn by the document
    EXPECT_EQ(fonts[0].encoding, "Embedded CMap");
    // A subset tag has six letters before the plus sign; "ABCDE" has five, so the whole text
    // remains the name.
    EXPECT_FALSE(fonts[1].subset);
    EXPECT_EQ(fonts[1].encoding, std::nullopt);
    EXPECT_TRUE(fonts[2].subset && fonts[2].embedded);
    EXPECT_EQ(fonts[2].substitute, std::nullopt);
    // Helvetica comes without a font file, so a substitute and a reason are given; the embedded
    // Arial above has none.
    EXPECT_EQ(fonts[3].substitute, "Helvetica");
    EXPECT_EQ(fonts[3].reason, substitute_reason_text(1));
    EXPECT_EQ(fonts[4].encoding, "Custom");
}

TEST(InspectDocument, AttachmentsFromCommentsThenTheNameTree) {
    Fixture f;
    // UF is blank, so the name must come from F. The size is that of the stream's data, 1000
    // bytes, unless Params states a Size, as b.txt does with 5000.
    const auto spec = [&](std::string_view file, cos::Dictionary stream_dict) {
        const cos::ObjectId data =
            f.doc.add_object(cos::Stream::make(std::move(stream_dict), cos::Bytes(1000, 'x')));
        return f.doc.add_object(cos::Dictionary{{"Type", name("Filespec")},
                                                {"UF", text("  ")},
                                                {"F", text(file)},
                                                {"EF", cos::Dictionary{{"F", data}}}});
    };
    const cos::ObjectId kid = f.doc.add_object(cos::Dictionary{
        {"Names",
         cos::Array{text("b"),
                    spec("b.txt", {{"Params", cos::Dictionary{{"Size", integer(5000)}}}})}}});
    const cos::ObjectId root = f.doc.add_object(cos::Dictionary{
        {"Names", cos::Array{text("a"), spec("a.txt", {})}}, {"Kids", cos::Array{kid, kid}}});
    // The kid appears twice and leads back to the root: each is listed once.
    f.set(kid.number, "Kids", cos::Array{root});
    f.catalog("Names", cos::Dictionary{{"EmbeddedFiles", root}});
    // FS is a string here, not a dictionary, so no name or size is read from it: the attachment is
    // still listed, under a stand-by name. Comments are listed before the name tree.
    f.set(f.page.number, "Annots",
          cos::Array{f.doc.add_object(cos::Dictionary{{"Subtype", name("FileAttachment")},
                                                      {"FS", text("not a dictionary")}})});
    const std::vector<AttachmentInfo> attachments = f.inspect().attachments;
    ASSERT_EQ(attachments.size(), 3u);
    EXPECT_EQ(attachments[0].name, "attachment");
    EXPECT_EQ(attachments[0].size, std::nullopt);
    // The origin is the page index and the position in that page's Annots, both counted from 0.
    EXPECT_EQ(attachments[0].origin, (AttachmentOrigin{AttachmentOrigin::Annotation{0, 0}}));
    EXPECT_EQ(attachments[1].name, "a.txt");
    EXPECT_EQ(attachments[1].size, 1000);
    EXPECT_EQ(attachments[2].name, "b.txt");
    EXPECT_EQ(attachments[2].size, 5000);
    EXPECT_EQ(attachments[2].origin, (AttachmentOrigin{AttachmentOrigin::EmbeddedFile{"b", 0}}));
}

// A node met too deep to be read is not thereby taken as read: met again higher up, it is.
TEST(InspectDocument, ANameTreeNodeTooDeepOnOnePathIsReadOnAnother) {
    Fixture f;
    const cos::ObjectId file = f.doc.add_object(
        cos::Dictionary{{"Type", name("Filespec")}, {"F", text("x.txt")}});
    const cos::ObjectId x =
        f.doc.add_object(cos::Dictionary{{"Names", cos::Array{text("x"), file}}});
    // Kids 32 deep above x put it at depth 33 on the first path.
    cos::ObjectId chain = x;
    for (int level = 0; level < 32; ++level)
        chain = f.doc.add_object(cos::Dictionary{{"Kids", cos::Array{chain}}});
    // Through this node x lies at depth 2, with the root at 0 and this node at 1.
    const cos::ObjectId shallow = f.doc.add_object(cos::Dictionary{{"Kids", cos::Array{x}}});
    // The deep path must come first. If x were marked as read when it was given up there, the
    // shallow path would pass it over and the list would be empty.
    const cos::ObjectId root =
        f.doc.add_object(cos::Dictionary{{"Kids", cos::Array{chain, shallow}}});
    f.catalog("Names", cos::Dictionary{{"EmbeddedFiles", root}});
    const std::vector<AttachmentInfo> attachments = f.inspect().attachments;
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0].name, "x.txt");
}

// --- agreement with poppler's tools on corpus files ---

std::string pdfinfo_field(const std::string& output, const std::string& field) {
    // Gives the value of the first line that starts with the field and a colon. A missing field
    // and an empty value both give an empty string, which is what lets an absent title compare
    // equal below.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            // The search starts behind the colon and skips the padding: for "Title:" that is
            // position 6.
            const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return {};
}

// (name without its subset tag, embedded) of every font pdffonts lists.
std::set<std::pair<std::string, bool>> pdffonts_set(const std::string& output) {
    std::set<std::pair<std::string, bool>> fonts;
    std::istringstream lines(output);
    std::string line;
    // Two header lines, the column titles and the dashes, come before the fonts.
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        // Lines too short for the fixed columns are skipped, which also keeps the read at position
        // 72 below within the line.
        if (line.size() < 80)
            continue;
        std::string font = line.substr(0, line.find(' '));
        // Six letters and a plus sign make a tag of 7 characters: "ABCDEF+Arial" becomes "Arial",
        // as the report names it.
        if (font.size() > 7 && font[6] == '+')
            font.erase(0, 7);
        if (font == "[none]")
            font = "(unnamed)";
        fonts.emplace(font, line.substr(72, 3) == "yes");
    }
    return fonts;
}

TEST(InspectDocument, AgreesWithPopplerOnCorpusFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    // pdffonts follows a BaseFont written as a reference; the report lists such a font unnamed.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"structure/attachments.pdf", {}},
        {"big/geotopo-468-pages-derived.pdf", {"CMMI12", "CMMI7", "CMR7"}},
        {"forms/xfa-static-with-acroform.pdf", {}},
        {"forms/calculate-js.pdf", {}},
        {"tagged/pdfua-and-pdfa.pdf", {}},
    };
    for (const auto& [file, indirect_names] : cases) {
        const auto path = testing::kCorpus / file;
        const auto bytes = testing::read_file_bytes(path);
        auto document = cos::Document::open(cos::make_buffer(bytes), cos::PasswordCredentials{});
        ASSERT_TRUE(document) << file;
        const StructureReport report = inspect_document(*document, {}, bytes.size());
        const std::string info = testing::command_output("pdfinfo '" + path.string() + "'");
        EXPECT_EQ(report.version, pdfinfo_field(info, "PDF version")) << file;
        EXPECT_EQ(report.has_javascript, pdfinfo_field(info, "JavaScript") == "yes") << file;
        // For an encrypted file pdfinfo adds details behind the "yes", so the value is compared
        // with "no" instead.
        EXPECT_EQ(report.encrypted, pdfinfo_field(info, "Encrypted") != "no") << file;
        EXPECT_EQ(report.tagged, pdfinfo_field(info, "Tagged") == "yes") << file;
        EXPECT_EQ(report.title.value_or(""), pdfinfo_field(info, "Title")) << file;

        std::set<std::pair<std::string, bool>> fonts;
        for (const FontInfo& font : report.fonts)
            fonts.emplace(font.name, font.embedded);
        auto expected = pdffonts_set(testing::command_output("pdffonts '" + path.string() + "'"));
        // These fonts are taken out under their real names and put back as unnamed. As a set holds
        // a pair once, the three of the big file become one entry.
        for (const std::string& indirect : indirect_names) {
            expected.erase({indirect, true});
            expected.emplace("(unnamed)", true);
        }
        EXPECT_EQ(fonts, expected) << file;

        // Rebuilds the tool's whole listing, a count line and then "1: name" and so on, so the
        // number, names and order of attachments must all agree.
        std::string listed = std::to_string(report.attachments.size()) + " embedded files\n";
        for (std::size_t i = 0; i < report.attachments.size(); ++i)
            listed += std::to_string(i + 1) + ": " + report.attachments[i].name + "\n";
        EXPECT_EQ(listed, testing::command_output("pdfdetach -list '" + path.string() + "'"))
            << file;
    }
}

TEST(InspectDocument, KindOfXfaForm) {
    FOLIONIX_REQUIRE_CORPUS();
    // The kind has three states: unset, false for a static form and true for a dynamic one.
    // Comparing the optional itself keeps unset and false apart.
    const std::vector<std::pair<std::string, std::optional<bool>>> cases{
        {"structure/attachments.pdf", std::nullopt},
        {"forms/xfa-static-with-acroform.pdf", false},
        {"forms/xfa-dynamic-designer.pdf", true},
    };
    for (const auto& [file, kind] : cases) {
        auto document =
            cos::Document::open(cos::make_buffer(testing::read_file_bytes(testing::kCorpus / file)),
                                cos::PasswordCredentials{});
        ASSERT_TRUE(document) << file;
        EXPECT_EQ(inspect_document(*document, {}, 0).xfa_dynamic, kind) << file;
    }
}

}  // namespace
}  // namespace folionix::render::inspect
