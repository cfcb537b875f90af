#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "edit/page_object.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/replacement_width.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/standard_font_choice.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_encoder.hpp"
#include "fonts/font_embedding.hpp"
#include "fonts/pdf_font.hpp"
#include "support/corpus.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::plain_stream;

// A composite font whose only codes are <0041> A and <0042> B (and <0020> space when asked),
// as subset fonts often are.
cos::Dictionary subset_font(cos::Document& doc, std::string_view name, bool with_space) {
    std::string cmap = "1 begincodespacerange <0000> <FFFF> endcodespacerange ";
    cmap += with_space ? "3 beginbfchar <0041> <0041> <0042> <0042> <0020> <0020> endbfchar"
                       : "2 beginbfchar <0041> <0041> <0042> <0042> endbfchar";
    const cos::ObjectId to_unicode = doc.add_object(plain_stream(cmap));
    const cos::Dictionary descendant{{"Type", cos::Object::name("Font")},
                                     {"Subtype", cos::Object::name("CIDFontType2")},
                                     {"BaseFont", cos::Object::name(name)},
                                     {"DW", 500},
                                     {"W", cos::Array{32, cos::Array{250}}}};
    return cos::Dictionary{
        {"Type", cos::Object::name("Font")},         {"Subtype", cos::Object::name("Type0")},
        {"BaseFont", cos::Object::name(name)},       {"Encoding", cos::Object::name("Identity-H")},
        {"DescendantFonts", cos::Array{descendant}}, {"ToUnicode", to_unicode}};
}

TEST(SourceFontText, SpaceAdvanceComesFromTheFontASiblingOrTheDefault) {
    cos::Document doc = cos::Document::new_document();
    const fonts::PdfFont helvetica =
        fonts::PdfFont::from_dictionary(doc, testing::standard_font("Helvetica"));
    EXPECT_DOUBLE_EQ(space_advance(doc, {}, helvetica), 0.278);

    const fonts::PdfFont subset =
        fonts::PdfFont::from_dictionary(doc, subset_font(doc, "ABCDEF+Minion-Regular", false));
    EXPECT_DOUBLE_EQ(space_advance(doc, {}, subset), kDefaultSpaceAdvance);
    for (const char* sibling : {"GHIJKL+Minion-Regular", "Minion-Regular"}) {
        const cos::Dictionary entries{{"F1", subset_font(doc, "Other", true)},
                                      {"F2", subset_font(doc, sibling, true)}};
        EXPECT_DOUBLE_EQ(space_advance(doc, entries, subset), 0.25) << sibling;
    }
}

TEST(SourceFontText, SpacesAFontCannotEncodeBecomeAdjustments) {
    cos::Document doc = cos::Document::new_document();
    const fonts::PdfFont font =
        fonts::PdfFont::from_dictionary(doc, subset_font(doc, "ABCDEF+Minion", false));
    struct Case {
        const char* text;
        double space;
        const char* expected;
    };
    const Case cases[] = {
        {"A B", 0.25, "<0041> Tj\n[-250] TJ\n<0042> Tj\n"},
        {" A", 0.25, "[-250] TJ\n<0041> Tj\n"},
        {"A ", 0.25, "<0041> Tj\n[-250] TJ\n"},
        {"A  B", 0.25, "<0041> Tj\n[-250] TJ\n[-250] TJ\n<0042> Tj\n"},
        {"A B", 1.0 / 3, "<0041> Tj\n[-333.3333] TJ\n<0042> Tj\n"},
    };
    for (const Case& c : cases) {
        const auto ops = source_font_text_ops(font, c.text, 12, c.space, 0, 0);
        ASSERT_TRUE(ops) << c.text;
        // Strings may be written literally or in hex; compare their bytes through a re-parse.
        const cos::Bytes expected_bytes(c.expected, c.expected + std::strlen(c.expected));
        EXPECT_EQ(content::write_operations(*ops),
                  content::write_operations(content::parse(expected_bytes).operations))
            << c.text;
    }
    EXPECT_EQ(source_font_text_ops(font, "A B", 0, 0.25, 0, 0).error(),
              Error::message("the source font's space advance is invalid"));
    EXPECT_EQ(source_font_text_ops(font, "A C", 12, 0.25, 0, 0).error(),
              Error::message("the source font cannot show the replacement text"));
    EXPECT_TRUE(font_can_encode_words(font, "A  B"));
    EXPECT_FALSE(font_can_encode_words(font, "A C"));
    // An empty text is one empty Tj.
    const auto empty = source_font_text_ops(font, "", 12, 0.25, 0, 0);
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->size(), 1u);
    EXPECT_EQ(empty->front().op, "Tj");
}

TEST(SourceFontText, AdvancesAndNumbers) {
    cos::Document doc = cos::Document::new_document();
    const fonts::PdfFont helvetica =
        fonts::PdfFont::from_dictionary(doc, testing::standard_font("Helvetica"));
    // a (556) space (278) b (556) at 10 with word spacing 2 added once.
    EXPECT_NEAR(text_advance(helvetica, "a b", 10, 0.278, 0, 2), 15.9, 1e-9);
    const fonts::PdfFont subset = fonts::PdfFont::from_dictionary(doc, subset_font(doc, "S", true));
    // A two-byte code 0x0020 gets no word spacing.
    EXPECT_NEAR(text_advance(subset, "A B", 10, 0.25, 0, 2), 5 + 2.5 + 5, 1e-9);
    // Word spacing moves only one-byte codes 32.
    EXPECT_TRUE(is_plain_space_code(helvetica, " "));
    EXPECT_TRUE(is_plain_space_code(helvetica, "  "));
    EXPECT_TRUE(is_plain_space_code(helvetica, ""));
    EXPECT_FALSE(is_plain_space_code(helvetica, " a"));
    EXPECT_FALSE(is_plain_space_code(subset, std::string("\0 ", 2)));

    EXPECT_EQ(content_number(12.0), cos::Object(std::int64_t{12}));
    EXPECT_EQ(content_number(-333.33333), cos::Object(-333.3333));
    EXPECT_EQ(content_number(NAN), cos::Object(std::int64_t{0}));

    EXPECT_FALSE(has_non_winansi_char("letters\tand tab"));
    EXPECT_TRUE(has_non_winansi_char("line\nfeed"));
    EXPECT_FALSE(has_non_winansi_char("\u20AC"));
    EXPECT_TRUE(has_non_winansi_char("\u0141"));
}

// The family guess reads the name's words alone, in a fixed order, and falls back to Helvetica;
// the font's other marks only count where the words point to nothing.
TEST(StandardFontChoice, GuessedFamilyByTheNamesWords) {
    using enum StandardFamily;
    struct Case {
        const char* name;
        StandardFamily guessed;
        StandardFamily substituted;  // with the serif descriptor flag set
    };
    const Case cases[] = {
        {"PT Sans Mono", Courier, Courier},          // monospace words come first
        {"Sans Serif Display", Helvetica, Helvetica},  // "sans" before "serif"
        {"ABCDEF+Liberation Serif", Times, Times},
        {"LUCIDA CONSOLE", Courier, Courier},        // upper case is lowered
        {"MS Mincho", Times, Times},
        {"Cambria", Times, Times},
        {"Arial", Helvetica, Helvetica},
        {"", Helvetica, Times},
        {"ABCDEF+Minion", Helvetica, Times},
        {"TeXGyreTermes-Regular", Helvetica, Times},
        {"KNEUFH+CMR10", Helvetica, Times},
        {"Courier New", Courier, Courier},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guess_standard_family(c.name), c.guessed) << c.name;
        EXPECT_EQ(substitute_face(c.name, kSerifFlag, false, false).family, c.substituted)
            << c.name;
    }
}

TEST(StandardFontChoice, SubstituteFaceByTheFontsKind) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool bold;  // as the name's words say
        const char* face;
    };
    const Case cases[] = {
        // The name's words decide before the flags.
        {"Courier New", kSerifFlag, false, "Courier"},
        {"Arial", kSerifFlag, true, "Helvetica-Bold"},
        // A name without a hint: the descriptor's kind.
        {"ABCDEF+Frutiger", kFixedPitchFlag | kSerifFlag, false, "Courier"},
        {"ABCDEF+Minion", kSerifFlag | kForceBoldFlag, false, "Times-Bold"},
        {"ABCDEF+Minion", kSerifFlag | kItalicFlag, false, "Times-Italic"},
        {"ABCDEF+Zapfino", kScriptFlag, false, "Times-Italic"},
        {"ABCDEF+Frutiger", 32, false, "Helvetica"},
        // TeX faces come with symbolic flags only: their names tell the kind.
        {"KNEUFH+CMR10", 4, false, "Times-Roman"},
        {"ABCDEF+CMBX12", 4, false, "Times-Bold"},
        {"HHXGQB+SFTI1440", 4, false, "Times-Italic"},
        {"XXLAWB+CMSSBX10", 4, false, "Helvetica-Bold"},
        {"ABCDEF+CMTT10", 4, false, "Courier"},
        {"ABCDEF+SFProText", 4, false, "Helvetica"},
    };
    for (const Case& c : cases) {
        const StandardFontChoice face = substitute_face(c.name, c.flags, c.bold, false);
        EXPECT_EQ(standard_font_name(face.family, face.bold, face.italic), c.face) << c.name;
    }
}

// Letters a subset lacks are asked of fontconfig in the document's own family first, under the
// names it installs that family by, then its metric-compatible families, and by kind only after.
TEST(StandardFontChoice, InstalledFaceAskedByTheFontsOwnFamilyFirst) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        const char* family;
        std::vector<std::string> related;
        const char* generic;
        bool bold, italic;
    };
    const Case cases[] = {
        {"ABCDEF+LiberationSerif-Italic", 34, "LiberationSerif",
         {"Liberation Serif", "Nimbus Roman", "TeX Gyre Termes"}, "serif", false, true},
        {"ABCDEF+LMRoman10-Regular", 4, "LMRoman10", {"LM Roman 10"}, "serif", false, false},
        {"ABCDEF+LMRomanSlant10-Regular", 4, "LMRomanSlant10",
         {"LM Roman Slant 10", "LM Roman Slanted 10"}, "serif", false, false},
        {"ABCDEF+NimbusRomNo9L-Medi", 4, "NimbusRomNo9L",
         {"Nimbus Rom No 9L", "Nimbus Roman", "Liberation Serif", "TeX Gyre Termes"}, "serif",
         false, false},
        // A Book Antiqua whose descriptor tells only that it is not symbolic is still a serif.
        {"ABCDEF+BookAntiqua-Italic", 32, "BookAntiqua",
         {"Book Antiqua", "P052", "TeX Gyre Pagella"}, "serif", false, true},
        {"Helvetica-Bold", 32, "Helvetica", {"Nimbus Sans", "Liberation Sans", "TeX Gyre Heros"},
         "sans-serif", true, false},
        {"ArialMT", 32, "ArialMT", {"Arial MT", "Nimbus Sans", "Liberation Sans", "TeX Gyre Heros"},
         "sans-serif", false, false},
        // A family fontconfig knows as written asks for nothing more than its kind.
        {"ABCDEF+Frutiger", 32, "Frutiger", {}, "sans-serif", false, false},
    };
    cos::Document doc = cos::Document::new_document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style as the paragraph reads it from the name's words.
        const std::string_view name = c.name;
        const fonts::FaceRequest request =
            face_request_for_run(doc, nullptr, name, c.flags, name.find("Bold") != name.npos,
                                 name.find("Italic") != name.npos);
        EXPECT_EQ(request.family, c.family);
        EXPECT_EQ(request.related, c.related);
        EXPECT_EQ(request.generic, c.generic);
        EXPECT_EQ(request.bold, c.bold);
        EXPECT_EQ(request.italic, c.italic);
    }
    // Where a metric-compatible family is installed, it draws the letter, not the kind's default
    // face: the first family asked for that has an installed face of its own that may be
    // embedded (an office suite's and TeX's installs add Liberation Serif and TeX Gyre Termes
    // beside Nimbus Roman, and fontconfig answers a family it lacks with another's face).
    const fonts::FaceRequest times = face_request_for_run(doc, nullptr, "ABCDEF+NimbusRomNo9L-Medi",
                                                          4, false, false);
    // By name without spaces: fontconfig's spelling of the family may not be the program's own
    // ("TeX Gyre Termes", "TeXGyreTermes").
    const auto spelt = [](std::string name) {
        std::erase(name, ' ');
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        return name;
    };
    std::optional<std::string> first_installed;
    for (const std::string& family : times.related) {
        const auto own = fonts::faces_covering(fonts::FaceRequest(family), "T", 8);
        if (std::ranges::any_of(own, [&](const fonts::CoveringFace& f) {
                return spelt(f.family) == spelt(family);
            })) {
            first_installed = family;
            break;
        }
    }
    const auto face = fonts::fallback_face(times, "T");
    if (face && first_installed) {
        EXPECT_EQ(spelt(face->family), spelt(*first_installed)) << face->family;
    }
}

TEST(StandardFontChoice, FamiliesNamesAndResources) {
    struct Case {
        const char* family;
        bool bold;
        bool italic;
        const char* name;
    };
    const Case cases[] = {
        {"Courier New", false, false, "Courier"},
        {"Consolas", true, false, "Courier-Bold"},
        {"Lucida Console", false, true, "Courier-Oblique"},
        {"LucidaConsole", false, false, "Helvetica"},
        {"PT Sans Mono", false, false, "Courier"},
        {"Sans Serif Display", false, false, "Helvetica"},
        {"Times New Roman", true, false, "Times-Bold"},
        {"Georgia", false, true, "Times-Italic"},
        {"MS Mincho", false, false, "Times-Roman"},
        {"ABCDEF+Liberation Serif", true, true, "Times-BoldItalic"},
        {"Arial", true, true, "Helvetica-BoldOblique"},
        {"", false, false, "Helvetica"},
    };
    // Names alone decide here: no descriptor flags, no TeX names.
    for (const Case& c : cases) {
        const StandardFontChoice face = substitute_face(c.family, 0, c.bold, c.italic);
        EXPECT_EQ(standard_font_name(face.family, face.bold, face.italic), c.name) << c.family;
    }
    EXPECT_EQ(standard_font_resource_name("Helvetica-BoldOblique"), "FXEdHelveticaBoldOblique");
    EXPECT_EQ(standard_font_resource_name("Times-Roman"), "FXEdTimesRoman");

    // Two standard fonts on one page keep two resources; a name holding something else is left
    // to it, and one holding the same font is used again. Each is a direct dictionary in the
    // page's fonts: no object of the document is made.
    cos::Document document = cos::Document::new_document();
    cos::Dictionary fonts{
        {"F1", 1}, {"FXEdHelvetica", 2}, {"FXEdTimesBold", standard_font_dictionary("Times-Bold")}};
    EXPECT_EQ(add_standard_font(document, fonts, "Helvetica"), "FXEdHelvetica-1");
    EXPECT_EQ(add_standard_font(document, fonts, "Times-Bold"), "FXEdTimesBold");
    EXPECT_EQ(add_standard_font(document, fonts, "Helvetica"), "FXEdHelvetica-1");
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(*fonts.get("FXEdHelvetica"), cos::Object(2));
    ASSERT_TRUE(fonts.get("FXEdHelvetica-1")->as_dict());
    EXPECT_EQ(*fonts.get("FXEdHelvetica-1")->as_dict(), standard_font_dictionary("Helvetica"));
    EXPECT_EQ(*fonts.get("FXEdTimesBold")->as_dict(), standard_font_dictionary("Times-Bold"));
    // The empty document holds objects 1 and 2 only.
    EXPECT_EQ(document.add_object(cos::Object()).number, 3u);

    EXPECT_EQ(latin1_to_string("\x41\xE9\x80"), "A\u00E9\u0080");
    // Pairs up to the shorter text; a "?" typed is no loss.
    EXPECT_FALSE(winansi_lost_char("a?b", "a?b"));
    EXPECT_TRUE(winansi_lost_char("a\u0141b", "a?b"));
    EXPECT_FALSE(winansi_lost_char("ab\u0141", "ab"));
    EXPECT_FALSE(winansi_lost_char("", "?"));
    EXPECT_TRUE(check_winansi_round_trip("a\tb ?", "a\tb ?", "Arial", "Helvetica"));
    EXPECT_EQ(check_winansi_round_trip("x\u0141", "x\u0141", "Arial", "Helvetica").error(),
              Error::message("\"x\u0141\" has characters neither Arial nor Helvetica can show"));
}

TextRun box_run(std::string text, Box bounds, double size = 10) {
    TextRun r;
    r.text = std::move(text);
    r.bounds = bounds;
    r.origin = {bounds[0], bounds[1] + 2};
    r.font_size = size;
    return r;
}

TEST(DuplicateRuns, CopiesOverTheTargetAreFound) {
    const TextRun target = box_run("word", {10, 10, 40, 20});
    struct Case {
        const char* what;
        TextRun other;
        bool duplicate;
    };
    TextRun invisible = box_run("other words", {10, 10, 40, 20});
    invisible.state.render_mode = 3;
    TextRun turned = box_run("word", {10, 10, 40, 20});
    turned.text_matrix = {0, 1, -1, 0, 0, 0};
    Case cases[] = {
        {"same word 0.3 to the right", box_run("word", {10.3, 10, 40.3, 20}), true},
        {"white space around", box_run("  word ", {10, 10, 40, 20}), true},
        {"half a size lower", box_run("word", {10, 5, 40, 15}), false},
        {"invisible copy, other words", invisible, true},
        {"different visible words", box_run("ward", {10, 10, 40, 20}), false},
        {"13 pt over 10 pt", box_run("word", {10, 10, 40, 20}, 13), false},
        {"turned a quarter", turned, false},
    };
    for (Case& c : cases) {
        c.other.operations = {7};
        std::vector<TextRun> runs{target, c.other};
        runs[0].operations = {1};
        const OperationSet set = duplicate_run_operations(runs, {&runs[0]});
        EXPECT_EQ(set.contains(7), c.duplicate) << c.what;
        EXPECT_TRUE(set.contains(1)) << c.what;
    }
    // A target without area matches nothing, not even itself.
    std::vector<TextRun> flat{box_run("word", {10, 10, 40, 10})};
    flat[0].operations = {3};
    EXPECT_TRUE(duplicate_run_operations(flat, {&flat[0]}).empty());
}

TEST(DuplicateRuns, ClippingTextIsNotRemoved) {
    std::vector<TextRun> runs(2);
    runs[0].operations = {1, 2};
    runs[1].operations = {5};
    runs[1].clip_text = true;
    EXPECT_TRUE(check_clip_text(runs, {1, 2}));
    EXPECT_EQ(check_clip_text(runs, {2, 5}).error(),
              Error::message("text used as a clipping path cannot be edited: its glyphs mask the "
                             "artwork behind them"));
}

TEST(TextEncoders, SegmentsPerFont) {
    FallbackFonts fallback;
    fallback.fonts = {"FXJp", "FXJp1"};
    fallback.codes = {{U'a', {0, 1}}, {U'b', {0, 2}}, {U'c', {1, 1}}};
    using Segments = std::vector<EncodedSegment>;
    EXPECT_EQ(encode_with_fallback(fallback, "acb"),
              (Segments{{"FXJp", "\x01"}, {"FXJp1", "\x01"}, {"FXJp", "\x02"}}));
    EXPECT_EQ(encode_with_fallback(fallback, "abc"),
              (Segments{{"FXJp", std::string("\x01\x02")}, {"FXJp1", "\x01"}}));
    EXPECT_EQ(encode_with_fallback(fallback, "abz"), std::nullopt);
    EXPECT_EQ(encode_with_fallback(fallback, ""), Segments{});

    EXPECT_EQ(TextEncoder::standard_font("FXEdHelvetica")("\u0141x"),
              (Segments{{"FXEdHelvetica", "?x"}}));
    cos::Document doc = cos::Document::new_document();
    const TextEncoder source = TextEncoder::source_font(
        fonts::PdfFont::from_dictionary(doc, testing::standard_font("Helvetica")), "F1");
    EXPECT_EQ(source(""), (Segments{{"F1", ""}}));
    EXPECT_EQ(source("\u0141"), std::nullopt);
}

TEST(ReplacementWidth, EachKindOfFont) {
    WidthSetup setup;
    setup.size = 10;
    setup.standard_font_index = 0;  // Helvetica
    EXPECT_EQ(replacement_text_width(setup, ""), 0);
    // Two letters and an ideograph measured as a, b and "?" (556 + 556 + 556) plus spacing.
    setup.char_spacing = 1;
    EXPECT_NEAR(replacement_text_width(setup, "ab\u4E00"), 16.68 + 3, 1e-9);
    setup.char_spacing = 0;
    EXPECT_NEAR(replacement_text_width(setup, "\t"), 2.78, 1e-9);

    FallbackFonts fallback;
    fallback.advances = {{U'x', 0.5}};
    setup.fallback_fonts = fallback;
    EXPECT_NEAR(replacement_text_width(setup, "xxx"), 15, 1e-9);
    setup.horizontal_scale = 0.5;
    setup.final_factor = 2;
    EXPECT_NEAR(replacement_text_width(setup, "xxx"), 15, 1e-9);
}

// Lines holding characters beyond the Basic Multilingual Plane, written through a ToUnicode
// map with surrogate pairs, are set again in their own font.
// One line "OK: \u263A \U0001F603 fine" in an embedded CID TrueType subset of DejaVu Sans whose
// ToUnicode gives the glyph of "X" as U+1F603, written as the pair D83D DE03, as the page's
// content; the line's codes, or none without the face.
std::optional<std::string> write_astral_line(cos::Document& doc, cos::ObjectId page) {
    const cos::Bytes program = folionix::testing::read_file_bytes(
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (program.empty()) return std::nullopt;
    cos::Dictionary fonts;
    const std::string name =
        fonts::embed_font_subset_for_text(doc, fonts, program, "DejaVuSans", "OK: \u263A X fine")
            .value();
    const cos::Object* entry = fonts.get(name);
    const std::optional<fonts::PdfFont> font = fonts::load_document_font(doc, *entry);
    if (!font) return std::nullopt;
    const std::string shown = font->encode_text("OK: \u263A X fine").value();
    const std::string second = font->encode_text("fine fine fine").value();
    std::string cmap = "1 begincodespacerange <0000> <FFFF> endcodespacerange ";
    const std::pair<const char*, const char*> mapped[] = {
        {"O", "004F"}, {"K", "004B"}, {":", "003A"}, {" ", "0020"}, {"\u263A", "263A"},
        {"X", "D83DDE03"}, {"f", "0066"}, {"i", "0069"}, {"n", "006E"}, {"e", "0065"}};
    cmap += "10 beginbfchar ";
    for (const auto& [ch, dest] : mapped) {
        const std::string code = font->encode_text(ch).value();
        cmap += fmt::format("<{:02X}{:02X}> <{}> ", static_cast<unsigned char>(code[0]),
                            static_cast<unsigned char>(code[1]), dest);
    }
    cmap += "endbfchar";
    const std::optional<cos::ObjectId> id = entry->as_reference();
    if (!id) return std::nullopt;
    cos::Object type0 = *doc.resolve(*entry);
    dictionary_of(type0)->set("ToUnicode", doc.add_object(plain_stream(cmap)));
    doc.replace_object(id->number, id->generation, std::move(type0));
    std::string hex;
    for (const char c : shown) hex += fmt::format("{:02X}", static_cast<unsigned char>(c));
    cos::Dictionary dict = *doc.resolve_dict(cos::Object(page));
    std::string hex2;
    for (const char c : second) hex2 += fmt::format("{:02X}", static_cast<unsigned char>(c));
    dict.set("Contents", doc.add_object(plain_stream("BT /H1 12 Tf 72 700 Td <" + hex +
                                                     "> Tj 0 -14 Td <" + hex2 + "> Tj ET")));
    dict.set("Resources", cos::Dictionary{{"Font", cos::Dictionary{{"H1", *entry}}}});
    doc.replace_object(page.number, page.generation, std::move(dict));
    return shown;
}

TEST(ProducerParagraphs, ALineWithASurrogatePairIsSetAgainInItsOwnFont) {
    using testing::page_ops;
    testing::TextPage page({});
    cos::Document& doc = page.doc();
    const std::optional<std::string> line = write_astral_line(doc, page.page);
    if (!line) GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::vector<TextBlock> blocks = page_text_blocks(doc, 0).value();
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].text, "OK: \u263A \U0001F603 fine fine fine fine");
    const auto edited = edit_text_block(doc, 0, 0, "KO: \u263A \U0001F603 fine fine fine fine", {});
    ASSERT_TRUE(edited) << edited.error().to_string();
    EXPECT_EQ(page_text_blocks(doc, 0).value().at(0).text, "KO: \u263A \U0001F603 fine fine fine fine");
    // Every character in the font's own codes: the smiley and the emoji keep theirs.
    std::string written;
    for (const content::Operation& op : page_ops(doc, 0)) {
        if (op.op == "Tj" && !op.operands.empty() && op.operands[0].as_string())
            written += op.operands[0].as_string()->bytes;
        if (op.op == "TJ" && !op.operands.empty() && op.operands[0].as_array()) {
            for (const cos::Object& item : *op.operands[0].as_array())
                if (item.as_string()) written += item.as_string()->bytes;
        }
    }
    const std::string& shown = *line;  // O K : space smiley space emoji ...
    EXPECT_NE(written.find(shown.substr(8, 2)), std::string::npos) << "U+263A";
    EXPECT_NE(written.find(shown.substr(12, 2)), std::string::npos) << "U+1F603";
    EXPECT_NE(written.find(shown.substr(2, 2) + shown.substr(0, 2)), std::string::npos) << "KO";
}

}  // namespace
}  // namespace folionix::edit
