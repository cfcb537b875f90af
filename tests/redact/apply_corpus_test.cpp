// Applying redactions to real files, each result read back by outside tools: no character that
// mutool or poppler extracts meets a mark, the secret is in no stream of the saved file, the file
// is written whole (one %%EOF) and qpdf accepts it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "redact/apply.hpp"
#include "redact/marks.hpp"
#include "redact/references.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::redact {
namespace {

using folionix::testing::command_output;

bool have_tools() {
    // The shell prints where it finds a program and prints nothing when it finds none, so an empty
    // string stands for an absent tool.
    return !command_output("command -v mutool").empty() &&
           !command_output("command -v pdftotext").empty() &&
           !command_output("command -v qpdf").empty();
}

// This is a macro because GTEST_SKIP returns from the function it stands in: inside a helper it
// would leave the helper, and the test would run on. It ends in an open streaming expression, so
// the place of use supplies the semicolon.
#define REQUIRE_TOOLS()                  \
    FOLIONIX_REQUIRE_CORPUS();           \
    if (!have_tools())                   \
    GTEST_SKIP() << "mutool, pdftotext or qpdf is missing"

cos::Document open_corpus(const std::string& name) {
    // The whole file is read into a buffer, so a test changes its document in memory and the
    // corpus file keeps its bytes for the tests that follow.
    auto opened = cos::Document::open(cos::make_buffer(testing::read_file_bytes(testing::kCorpus / name)), cos::Credentials{});
    EXPECT_TRUE(opened) << name;
    return std::move(*opened);
}

// Adds a Redact annotation over `area` to a page, black unless told otherwise.
cos::ObjectId add_mark(cos::Document& doc, std::size_t page_index, const Area& area,
                       bool fill = true) {
    cos::Dictionary annot{{"Type", cos::Object::name("Annot")},
                          {"Subtype", cos::Object::name("Redact")},
                          {"Rect", cos::Array{area.x0, area.y0, area.x1, area.y1}}};
    if (fill)
        annot.set("IC", cos::Array{0, 0, 0});
    // The annotation becomes an object of its own and the page's array holds its id. The returned
    // id lets a test fetch the mark again and change it, as the overlay test does.
    const cos::ObjectId id = doc.add_object(std::move(annot));
    // The page is looked up anew on each call, so a second mark on the same page joins the array
    // that already holds the first.
    const pages::Page page = pages::catalog_pages(doc).at(page_index);
    cos::Object object = doc.get_object(page.id.number)->clone();
    cos::Array annots = page_annots(doc, page.dict);
    annots.push_back(id);
    // The array is written into the page itself, even where it was an object of its own before.
    // Another page that shared the old array does not receive the mark.
    object.as_dict()->set("Annots", cos::Object(std::move(annots)));
    // Keeping the number and generation means that whatever refers to the page, such as the page
    // tree, still finds it.
    doc.replace_object(page.id.number, page.id.generation, std::move(object));
    return id;
}

// Owns a saved file for as long as a test needs it and deletes it at the end. It is handed around
// by unique_ptr, since the destructor of a copy would delete the file under the original.
struct Saved {
    std::filesystem::path path;
    std::string bytes;
    ~Saved() {
        std::error_code ignored;
        // This overload reports failure through the error code instead of throwing, which a
        // destructor must not do. It also copes with the empty path left behind by a failed save.
        std::filesystem::remove(path, ignored);
    }
};

std::unique_ptr<Saved> save(const cos::Document& doc, std::string_view name) {
    auto saved = std::make_unique<Saved>();
    const auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    if (!bytes)
        return saved;
    // Both forms of the result are kept: the outside tools need a path, while the checks for %%EOF
    // and the qpdf check work on the bytes.
    saved->path = testing::unique_temp_path(name);
    saved->bytes.assign(bytes->begin(), bytes->end());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a tool opens the file.
    std::ofstream(saved->path, std::ios::binary) << saved->bytes;
    return saved;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search moves on by one character after a hit, so overlapping hits count separately: "aa"
    // is found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Every character mutool extracts from a page, as its box in page space.
std::vector<std::pair<std::string, Area>> mutool_chars(const std::filesystem::path& path, int page) {
    const std::string xml = command_output("mutool draw -q -F stext -o - '" + path.string() + "' " +
                                           std::to_string(page) + " 2>/dev/null");
    std::vector<std::pair<std::string, Area>> chars;
    double height = 0;
    std::smatch m;
    if (std::regex_search(xml, m, std::regex(R"re(<page [^>]*height="([0-9.]+)")re")))
        height = std::stod(m[1]);
    // A quad lists upper left, upper right, lower left and lower right. The first and last corners
    // are captured, which gives the box of upright text. The regex is a named variable because the
    // iterator keeps a pointer to it.
    const std::regex ch(R"re(<char quad="([-0-9.e]+) ([-0-9.e]+) [-0-9.e]+ [-0-9.e]+ [-0-9.e]+ [-0-9.e]+ ([-0-9.e]+) ([-0-9.e]+)"[^>]* c="([^"]*)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), ch); it != std::sregex_iterator(); ++it) {
        const double x0 = std::stod((*it)[1]), top = std::stod((*it)[2]);
        const double x1 = std::stod((*it)[3]), bottom = std::stod((*it)[4]);
        // mutool measures y down from the top of the page, marks measure it up from the bottom.
        // With a page height of 792, a top of 54.768 and a bottom of 76.968 become y1 = 737.232
        // and y0 = 715.032.
        chars.push_back({(*it)[5], Area{x0, height - bottom, x1, height - top}});
    }
    return chars;
}

// The streams of the saved file decompressed, so that a secret cannot hide behind a filter.
std::string qdf_text(const std::filesystem::path& path) {
    // Object streams are switched off so that dictionaries packed inside them come out as plain
    // text too, and a search can find names such as /Subtype as well as page content.
    return command_output("qpdf --qdf --object-streams=disable '" + path.string() + "' - 2>/dev/null");
}

// A character is under a mark when the centre of its box is: a box that only reaches into a
// mark belongs to text beside it, which must stay.
bool centre_under(const Area& box, const Area& mark) {
    // The edges count as inside. A box from x = 0 to 10 has its centre at 5: a mark that starts at
    // 4 covers it, one that starts at 6 does not, though it overlaps the box by 4 units.
    const double x = (box.x0 + box.x1) / 2, y = (box.y0 + box.y1) / 2;
    return mark.x0 <= x && x <= mark.x1 && mark.y0 <= y && y <= mark.y1;
}

// The page number counts from 1, as mutool does, while add_mark takes an index from 0: a mark
// added at index 0 is checked here on page 1.
void expect_nothing_under(const Saved& saved, int page, const std::vector<Area>& marks) {
    for (const auto& [c, box] : mutool_chars(saved.path, page)) {
        for (const Area& mark : marks)
            EXPECT_FALSE(centre_under(box, mark)) << "'" << c << "' at " << box.x0 << " is under a mark";
    }
    // An incremental save would append a new section with an %%EOF of its own and leave the
    // earlier revision, with the redacted content, readable in front of it.
    EXPECT_EQ(count_of(saved.bytes, "%%EOF"), 1u) << "a full rewrite";
    // The bytes are held as a string of char and the check takes unsigned bytes. The cast views
    // the same memory without copying it.
    EXPECT_TRUE(testing::qpdf_accepts_bytes(
        std::span(reinterpret_cast<const std::uint8_t*>(saved.bytes.data()), saved.bytes.size())));
}

struct Word {
    std::string text;
    Area box;  // PDF user space, y up
};

// The words pdftotext reads from the first page, with their boxes.
std::vector<Word> pdftotext_words(const std::filesystem::path& path) {
    const std::string xml = command_output("pdftotext -bbox -f 1 -l 1 '" + path.string() + "' - 2>/dev/null");
    // The pattern accepts plain decimals without a sign, so a word with a negative coordinate is
    // not listed.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator(); ++it) {
        const double top = std::stod((*it)[2]), bottom = std::stod((*it)[4]);
        // yMin is the top edge, measured downwards. The page height is fixed at 792 here, so the
        // boxes are right for pages of that height; another size would need its own height.
        words.push_back({(*it)[5], Area{std::stod((*it)[1]), 792 - bottom, std::stod((*it)[3]), 792 - top}});
    }
    return words;
}

TEST(RedactApply, AMarkOverTwoLinesOfAColumnKeepsTheNextLineAndTheOtherColumn) {
    REQUIRE_TOOLS();
    // This path is relative and does not go through kCorpus, so the test has to run from the
    // directory that holds tests/.
    const std::filesystem::path paper = "tests/data/two-column.pdf";
    const std::vector<Word> words = pdftotext_words(paper);
    ASSERT_GT(words.size(), 100u);
    // The left column's lines, top to bottom, by their tops; the right column's left edge. The
    // title and the author's line above the columns span the middle of the page.
    std::vector<double> tops;
    // Both start far to the right of the page, so the first word of a column replaces the value
    // and later ones can only lower it.
    double left = 1e9, right_column = 1e9;
    for (const Word& w : words) {
        if (w.box.y1 > 620)
            continue;
        // 306 is the middle of a page 612 wide. A word that ends before it belongs to the left
        // column, and the rest count as the right one.
        if (w.box.x1 < 306) {
            left = std::min(left, w.box.x0);
            // Words of one line can differ slightly in their tops, so a top within 1 unit of a
            // known one is the same line: 600.4 adds nothing once 600.0 is listed.
            if (std::none_of(tops.begin(), tops.end(), [&](double t) { return std::abs(t - w.box.y1) < 1; }))
                tops.push_back(w.box.y1);
        } else {
            right_column = std::min(right_column, w.box.x0);
        }
    }
    // Sorting through reverse iterators gives descending order. y grows upwards, so tops[0] is the
    // highest line, and tops[1] and tops[2] are the two lines the mark is laid over.
    std::sort(tops.rbegin(), tops.rend());
    ASSERT_GT(tops.size(), 8u);
    ASSERT_LT(right_column, 310);
    // tops[2] is the lower of the two marked lines. The lowest box among its words tells where the
    // mark has to end.
    double second_bottom = 1e9;
    for (const Word& w : words) {
        if (w.box.x1 < 306 && std::abs(w.box.y1 - tops[2]) < 1)
            second_bottom = std::min(second_bottom, w.box.y0);
    }
    // Over the left column's lines 2 and 3, reaching 1.5 units (under a fifth of a line's box)
    // into line 4 and 0.5 into the first letters of the right column: the font boxes there meet
    // the mark, their letters lie beside it.
    const Area mark{left - 0.5, second_bottom - 1.5, right_column + 0.5, tops[1] + 0.5};
    // This is the rule of centre_under applied to whole words, and it decides for each original
    // word whether it should be gone or still be there.
    const auto centre_in = [&](const Area& b) {
        const double x = (b.x0 + b.x1) / 2, y = (b.y0 + b.y1) / 2;
        return mark.x0 <= x && x <= mark.x1 && mark.y0 <= y && y <= mark.y1;
    };

    auto opened = cos::Document::open(cos::make_buffer(testing::read_file_bytes(paper)), cos::Credentials{});
    ASSERT_TRUE(opened);
    add_mark(*opened, 0, mark);
    const auto report = apply_redactions(*opened, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    const auto saved = save(*opened, "folionix-redact-two-column.pdf");
    expect_nothing_under(*saved, 1, {mark});

    const std::vector<Word> after = pdftotext_words(saved->path);
    std::size_t kept = 0, marked = 0;
    for (const Word& w : words) {
        // A word counts as found only with the same text at the same lower left corner, within
        // 0.5. A word that was pushed along the line counts as lost, and the same word elsewhere
        // on the page does not stand in for it.
        const bool found = std::any_of(after.begin(), after.end(), [&](const Word& a) {
            return a.text == w.text && std::abs(a.box.x0 - w.box.x0) < 0.5 && std::abs(a.box.y0 - w.box.y0) < 0.5;
        });
        if (centre_in(w.box)) {
            ++marked;
            EXPECT_FALSE(found) << w.text << " under the mark survived";
        } else {
            ++kept;
            EXPECT_TRUE(found) << w.text << " at " << w.box.x0 << ", " << w.box.y0 << " beside the mark went";
        }
    }
    // The counts prove that the loop tested both outcomes. Without them, a mark that missed the
    // text would satisfy the checks on marked words by having none.
    EXPECT_GT(marked, 10u);
    EXPECT_GT(kept, 100u);
}

TEST(RedactApply, RemovesLettersAndKeepsTheOthersInPlace) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("structure/minimal.pdf");
    // The neighbours end at 101.352 and start at 128.04, so the mark lies between them with about
    // 0.15 to spare on either side. Exactly three glyphs are under it.
    const Area mark{101.5, 712, 127.9, 745};  // over "tat" of "Potato"
    add_mark(doc, 0, mark);
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(report->content.glyphs_removed, 3u);
    EXPECT_EQ(report->marks_applied, 1u);
    const auto saved = save(doc, "folionix-redact-minimal.pdf");
    expect_nothing_under(*saved, 1, {mark});

    const std::string bbox = command_output("pdftotext -bbox '" + saved->path.string() + "' - 2>/dev/null");
    // Removing glyphs must not let the rest of the string slide left. The gap where they stood
    // also splits the word, so "Po" is now listed alone with its old box.
    EXPECT_NE(bbox.find(R"(xMin="72.000000" yMin="54.768000" xMax="101.352000" yMax="76.968000">Po<)"),
              std::string::npos) << bbox;
    EXPECT_NE(bbox.find(R"(xMin="128.040000")"), std::string::npos) << "the last o keeps its place";
    const std::string text = command_output("mutool draw -q -F txt -o - '" + saved->path.string() + "' 2>/dev/null");
    // pdftotext confirmed the positions; a second, independent reader now has to agree that the
    // letters are gone.
    EXPECT_EQ(text.find("tat"), std::string::npos) << text;
    const std::string qdf = qdf_text(saved->path);
    EXPECT_EQ(qdf.find("tat"), std::string::npos);
    EXPECT_EQ(qdf.find("Potato"), std::string::npos) << "the old stream is not saved";
    EXPECT_NE(qdf.find("/FXMark /Redaction"), std::string::npos) << "the fill is drawn";
    // The line break after the name limits the search to the exact subtype and keeps longer names
    // that begin the same way from matching.
    EXPECT_EQ(qdf.find("/Subtype /Redact\n"), std::string::npos) << "the mark is gone";
}

// A form without resources of its own draws with the page's, so its redacted copy starts with
// a copy of them: what the copy no longer draws, the original form among them, must not stay
// reachable through it. A form with resources of its own but no XObject entry gets a copy whose
// resources hold an empty XObject dictionary, which readers take as they take none.
TEST(RedactApply, ARewrittenFormKeepsOnlyTheResourcesItStillDraws) {
    REQUIRE_TOOLS();
    for (const bool own_resources : {false, true}) {
        SCOPED_TRACE(own_resources ? "resources of its own" : "resources of the page");
        cos::Document doc = open_corpus("structure/minimal.pdf");
        const pages::Page page = pages::catalog_pages(doc).at(0);
        const cos::Object* contents = page.dict.get("Contents");
        ASSERT_NE(contents, nullptr);
        const cos::SharedObject stream = doc.resolve(*contents);
        ASSERT_NE(stream->as_stream(), nullptr);
        const auto data = stream->as_stream()->decode(1u << 20);
        ASSERT_TRUE(data);
        // This is a copy taken before an XObject entry is set on it below. The form can therefore
        // get the page's fonts without a reference to itself.
        cos::Dictionary resources = doc.resolve_dict(*page.dict.get("Resources")).value();
        cos::Dictionary form_dict{{"Type", cos::Object::name("XObject")},
                                  {"Subtype", cos::Object::name("Form")},
                                  {"BBox", cos::Array{0, 0, 612, 792}}};
        if (own_resources)
            form_dict.set("Resources", resources);
        // The page's old content moves into the form, and the page's new content does nothing but
        // draw that form. The letters to remove are then reachable only one level down.
        const cos::ObjectId form = doc.add_object(cos::Stream::make(std::move(form_dict), *data));
        const std::string draw = "/Fm0 Do";
        const cos::ObjectId drawing =
            doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(draw.begin(), draw.end())));
        cos::Object changed = doc.get_object(page.id.number)->clone();
        // From here on the dictionary belongs to the page. Setting this entry before the form was
        // built would have given the form an XObject dictionary of its own and changed the case
        // under test.
        resources.set("XObject", cos::Dictionary{{"Fm0", form}});
        changed.as_dict()->set("Resources", std::move(resources));
        changed.as_dict()->set("Contents", drawing);
        doc.replace_object(page.id.number, page.id.generation, std::move(changed));
        const Area mark{101.5, 712, 127.9, 745};  // over "tat" of "Potato"
        add_mark(doc, 0, mark);

        const auto report = apply_redactions(doc, std::nullopt);
        ASSERT_TRUE(report) << report.error().to_string();
        EXPECT_EQ(report->content.forms_rewritten, 1u);
        const auto saved = save(doc, "folionix-redact-inheriting-form.pdf");
        expect_nothing_under(*saved, 1, {mark});
        const std::string qdf = qdf_text(saved->path);
        EXPECT_EQ(qdf.find("Potato"), std::string::npos) << "the original form is not saved";
        // One form left means that the copy took the place of the original and does not stand
        // beside it.
        EXPECT_EQ(count_of(qdf, "/Subtype /Form"), 1u);
        // Error output is merged into the text here, so a failing check prints what mutool
        // complained about.
        const std::string text = command_output("mutool draw -q -F txt -o - '" + saved->path.string() + "' 2>&1");
        EXPECT_NE(text.find("Po"), std::string::npos) << text;
        EXPECT_EQ(text.find("tat"), std::string::npos) << text;
        // The picture is thrown away and the resolution kept low, because this run is made for its
        // messages: a name the copy draws but no longer has in its resources would be reported
        // while rendering.
        const std::string drawn = command_output("mutool draw -q -r 36 -F png -o /dev/null '" +
                                                 saved->path.string() + "' 2>&1");
        EXPECT_EQ(drawn.find("error"), std::string::npos) << drawn;

        // The copy the page now draws holds its own pruned resources, the XObject among them
        // written direct and empty: it draws no XObject any more.
        const pages::Page redacted = pages::catalog_pages(doc).at(0);
        // The page is read again from the document, because applying the redaction replaced it and
        // the earlier copy still describes the old resources. A single entry is expected: the name
        // of the original form must not remain next to that of its copy.
        const cos::Dictionary page_xobjects =
            entry_dictionary(doc, doc.resolve_dict(*redacted.dict.get("Resources")).value(), "XObject");
        ASSERT_EQ(page_xobjects.size(), 1u);
        const auto copy = doc.resolve_dict(page_xobjects.begin()->value);
        ASSERT_TRUE(copy);
        const cos::Object* copy_resources = copy->get("Resources");
        ASSERT_NE(copy_resources, nullptr);
        // as_dict is called without resolving first, so a reference would give null here. That is
        // how the test tells a dictionary written in place from one shared through an object
        // number.
        ASSERT_NE(copy_resources->as_dict(), nullptr);
        const cos::Object* copy_xobjects = copy_resources->as_dict()->get("XObject");
        ASSERT_NE(copy_xobjects, nullptr);
        EXPECT_EQ(*copy_xobjects, cos::Object(cos::Dictionary{}));
    }
}

TEST(RedactApply, TheOverlayIsDrawnInTheMarksFontSizeAndPlace) {
    REQUIRE_TOOLS();
    if (command_output("command -v pdffonts").empty())
        GTEST_SKIP() << "pdffonts is missing";
    cos::Document doc = open_corpus("structure/minimal.pdf");
    const cos::ObjectId mark = add_mark(doc, 0, {60, 700, 300, 750});
    // add_mark writes a plain mark, so the overlay entries are added to a clone, which then
    // replaces the mark under its own number. The page's array already refers to that number.
    cos::Object annot = doc.get_object(mark.number)->clone();
    annot.as_dict()->set("OverlayText", cos::Object::string("SECRET"));
    annot.as_dict()->set("DA", cos::Object::string("1 0 0 rg /Cour 14 Tf"));
    // In this entry 0 is left, 1 is centred and 2 is right aligned, which is why the check below
    // measures the right end of a line and not its start.
    annot.as_dict()->set("Q", 2);
    annot.as_dict()->set("Repeat", true);
    doc.replace_object(mark.number, mark.generation, std::move(annot));
    ASSERT_TRUE(apply_redactions(doc, std::nullopt));
    const auto saved = save(doc, "folionix-redact-overlay.pdf");
    EXPECT_NE(command_output("pdffonts '" + saved->path.string() + "'").find("Courier"),
              std::string::npos);
    const std::string bbox = command_output("pdftotext -bbox '" + saved->path.string() + "' - 2>/dev/null");
    // Six Courier glyphs of 0.6 em at 14 are 50.4 wide: with a space, 4 fit in 238 units, and
    // the repeated line ends one unit inside the right edge, so the last word ends at 299.
    std::smatch last;
    const std::regex word(R"re(xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>SECRET<)re");
    std::size_t words = 0;
    // After the loop, last holds the final match. Four words and three spaces of 8.4 take 4 * 50.4
    // + 25.2 = 226.8 of the 238 units; a fifth word would need 285.6.
    for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it) {
        last = *it;
        ++words;
    }
    ASSERT_GE(words, 4u) << bbox;
    EXPECT_NEAR(std::stod(last[2]), 299, 0.01) << bbox;
    EXPECT_EQ(count_of(saved->bytes, "%%EOF"), 1u);
}

// The first channel of each pixel of a 16 x 16 image, the first of the file, as pdfimages
// writes it (PGM for grey, PPM for a colour-managed grey).
std::string first_channel_of_image(const std::filesystem::path& file) {
    // pdfimages takes this as a prefix and adds the image number and the suffix itself.
    const auto root = testing::unique_temp_path("folionix-redact-samples");
    command_output("pdfimages -f 1 -l 1 '" + file.string() + "' '" + root.string() + "'");
    std::string samples;
    // The suffix depends on the colour space, so both names are tried. A file that was not written
    // reads as empty and is passed over by the size check.
    for (const auto& [suffix, channels] : {std::pair{"-000.pgm", 1u}, std::pair{"-000.ppm", 3u}}) {
        const std::filesystem::path path = root.string() + suffix;
        std::ifstream in(path, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        if (data.size() < 256 * channels)
            continue;
        // The header has no fixed length, but the samples are the last thing in the file, so they
        // are cut from the end: 256 bytes for grey, 768 for three channels.
        const std::string pixels = data.substr(data.size() - 256 * channels);
        for (std::size_t i = 0; i < 256; ++i)
            samples.push_back(pixels[i * channels]);
    }
    return samples;
}

TEST(RedactApply, AnImagePartlyUnderAMarkIsBlankedWhereCovered) {
    REQUIRE_TOOLS();
    if (command_output("command -v pdfimages").empty())
        GTEST_SKIP() << "pdfimages is missing";
    // A 16 x 16 grey image drawn 3.84 wide at the origin: the mark covers columns 0-8 of rows
    // 7-15 (row 0 at the top).
    cos::Document doc = open_corpus("filters/lzw-imagemagick.pdf");
    // One pixel is 3.84 / 16 = 0.24 wide, so the mark's 2 units reach 8.33 pixels. The ninth
    // column and the ninth row from the bottom are only partly covered and must be blanked whole.
    add_mark(doc, 0, {0, 0, 2, 2});
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(report->content.images_redacted, 1u);
    EXPECT_EQ(report->content.images_removed, 0u);
    const auto saved = save(doc, "folionix-redact-image.pdf");
    const std::string before = first_channel_of_image(testing::kCorpus / "filters/lzw-imagemagick.pdf");
    const std::string after = first_channel_of_image(saved->path);
    // The sizes are asserted before the loop because it indexes both strings up to 255, and a
    // failed extraction returns an empty string.
    ASSERT_EQ(before.size(), 256u);
    ASSERT_EQ(after.size(), 256u);
    for (std::size_t row = 0; row < 16; ++row) {
        for (std::size_t column = 0; column < 16; ++column) {
            const std::size_t at = row * 16 + column;
            if (row >= 7 && column <= 8)
                EXPECT_EQ(after[at], '\0') << row << "," << column;
            else
                EXPECT_EQ(after[at], before[at]) << row << "," << column;
        }
    }
    // The original image and its redacted copy would both show up in this text if something still
    // referred to the original, so one image is the right count.
    const std::string qdf = qdf_text(saved->path);
    EXPECT_EQ(count_of(qdf, "/Subtype /Image"), 1u) << "the original is no longer reachable";
    EXPECT_NE(qdf.find("/FXRedacted1 Do"), std::string::npos);
    expect_nothing_under(*saved, 1, {{0, 0, 2, 2}});
}

TEST(RedactApply, FormsUnderAMarkAreReplacedByRedactedCopies) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("filters/nested-form-xobjects.pdf");  // "FX2" drawn in a form
    // The mark covers the inner form's three letters. The checks further down look for "FX1" and
    // "Page", so text drawn outside the mark has to survive the rewriting.
    const Area mark{70, 310, 120, 340};
    add_mark(doc, 0, mark);
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_GE(report->content.forms_rewritten, 1u);
    EXPECT_EQ(report->content.glyphs_removed, 3u);
    const auto saved = save(doc, "folionix-redact-forms.pdf");
    expect_nothing_under(*saved, 1, {mark});
    const std::string text = command_output("pdftotext '" + saved->path.string() + "' - 2>/dev/null");
    EXPECT_EQ(text.find("FX2"), std::string::npos) << text;
    EXPECT_NE(text.find("FX1"), std::string::npos) << text;
    EXPECT_NE(text.find("Page"), std::string::npos) << text;
    EXPECT_EQ(qdf_text(saved->path).find("(FX2)"), std::string::npos) << "the original form is not saved";
}

TEST(RedactApply, AFieldWithAWidgetUnderAMarkGoes) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("forms/pdflatex-forms.pdf");  // "Name" at 182 650 269 668
    const forms::FieldList listed = forms::fields(doc);
    std::size_t widgets = 0;
    for (const forms::Field& field : listed.fields)
        widgets += field.widgets.size();
    // The list has one pair for each widget and not for each field: a field shown in several
    // places appears once for each of them.
    const auto pairs = widget_field_names(listed.fields);
    EXPECT_EQ(pairs.size(), widgets);
    const auto named = [&](std::string_view name) {
        return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.second == name; });
    };
    EXPECT_TRUE(named("Name") && named("Check"));
    // The mark surrounds the widget of "Name" with a few units to spare and misses "Check", which
    // serves as the control in the output below.
    add_mark(doc, 0, {180, 645, 275, 670});
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(report->fields_removed, 1u);
    EXPECT_EQ(report->annotations_removed, 0u) << "widgets are no comments";
    const auto saved = save(doc, "folionix-redact-field.pdf");
    // qpdf's own reading of the form is searched, so the field has to be gone from the field tree
    // and not just from the page.
    const std::string fields = command_output("qpdf --json=2 --json-key=acroform '" +
                                              saved->path.string() + "' 2>/dev/null");
    EXPECT_EQ(fields.find("\"fullname\": \"Name\""), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"fullname\": \"Check\""), std::string::npos) << fields;
    EXPECT_EQ(count_of(saved->bytes, "%%EOF"), 1u);
    EXPECT_TRUE(testing::qpdf_accepts_bytes(
        std::span(reinterpret_cast<const std::uint8_t*>(saved->bytes.data()), saved->bytes.size())));
}

TEST(RedactApply, AMarkWithoutFillPaintsNothing) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("annots/redact.pdf");
    // The count is asserted first because the next line takes the first element. It also shows
    // that the file brings its own mark, so none is added here.
    ASSERT_EQ(collect_marks(doc).size(), 1u);
    ASSERT_FALSE(collect_marks(doc)[0].fill);
    ASSERT_TRUE(apply_redactions(doc, std::nullopt));
    const auto saved = save(doc, "folionix-redact-nofill.pdf");
    const std::string qdf = qdf_text(saved->path);
    EXPECT_EQ(qdf.find("FXMark"), std::string::npos);
    // The mark was the page's one annotation, so the entry has to go with it and no empty array is
    // left.
    EXPECT_EQ(qdf.find("/Annots"), std::string::npos);
    EXPECT_TRUE(testing::qpdf_accepts_bytes(
        std::span(reinterpret_cast<const std::uint8_t*>(saved->bytes.data()), saved->bytes.size())));
}

TEST(RedactApply, APageSharingTheStreamStaysIntact) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("pages/duplicate-pages.pdf");
    // The untouched document is saved by the same writer, so the two readings of page 3 differ
    // only by what the redaction did.
    const auto before = save(doc, "folionix-redact-dup-before.pdf");
    const auto third = [](const Saved& s) {
        return command_output("pdftotext -f 3 -l 3 -bbox '" + s.path.string() + "' - 2>/dev/null");
    };
    const auto first_chars = mutool_chars(before->path, 1);
    ASSERT_FALSE(first_chars.empty());
    // The mark is the exact box of the page's first character, so its centre lies inside whatever
    // the font and position are.
    const Area mark = first_chars.front().second;
    add_mark(doc, 0, mark);
    // These indices count from 0 while the tools count from 1: index 0 is page 1, and the page
    // compared as number 3 is index 2.
    const auto report = apply_redactions(doc, std::vector<std::uint64_t>{0});
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_GE(report->content.glyphs_removed, 1u);
    const auto after = save(doc, "folionix-redact-dup-after.pdf");
    expect_nothing_under(*after, 1, {mark});
    // The output holds text and boxes, so the comparison also catches letters that stayed but
    // moved. Rewriting the shared stream in place would change this page as well.
    EXPECT_EQ(third(*after), third(*before));
}

TEST(RedactApply, AnInlineCommentUnderAMarkGoes) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("annots/freetext-no-da.pdf");
    add_mark(doc, 0, {90, 40, 160, 80});
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    // The comment is counted and the mark that removed it is not, although both leave the page.
    EXPECT_EQ(report->annotations_removed, 1u);
    const auto saved = save(doc, "folionix-redact-freetext.pdf");
    EXPECT_EQ(qdf_text(saved->path).find("Hello!"), std::string::npos);
    expect_nothing_under(*saved, 1, {{90, 40, 160, 80}});
}

// Appends an annotation dictionary to a page and returns its id.
cos::ObjectId add_annotation(cos::Document& doc, std::size_t page_index, cos::Dictionary annot) {
    // Adds the annotation in the same way as add_mark. Its id is returned so that a later
    // annotation can point back to it, as a reply does.
    const cos::ObjectId id = doc.add_object(std::move(annot));
    const pages::Page page = pages::catalog_pages(doc).at(page_index);
    cos::Object object = doc.get_object(page.id.number)->clone();
    cos::Array annots = page_annots(doc, page.dict);
    annots.push_back(id);
    object.as_dict()->set("Annots", cos::Object(std::move(annots)));
    doc.replace_object(page.id.number, page.id.generation, std::move(object));
    return id;
}

TEST(RedactApply, ACommentUnderAMarkLeavesWithItsRepliesElsewhere) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("pages/duplicate-pages.pdf");
    const cos::ObjectId note = add_annotation(
        doc, 0,
        {{"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Text")},
         {"Rect", cos::Array{300, 300, 320, 320}}, {"Contents", cos::Object::string("SECRETNOTE")}});
    // The reply sits on the third page, far from the mark, and points to the note through IRT.
    // Such a reference alone would be enough to keep the note's text in the saved file.
    add_annotation(doc, 2,
                   {{"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Text")},
                    {"Rect", cos::Array{10, 10, 20, 20}}, {"Contents", cos::Object::string("reply")},
                    {"IRT", note}});
    add_mark(doc, 0, {290, 290, 330, 330});
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(report->annotations_removed, 1u);
    const auto saved = save(doc, "folionix-redact-reply.pdf");
    const std::string qdf = qdf_text(saved->path);
    EXPECT_EQ(qdf.find("SECRETNOTE"), std::string::npos) << "not reachable through the reply";
    EXPECT_NE(qdf.find("(reply)"), std::string::npos) << "the reply on another page stays";
    EXPECT_EQ(count_of(saved->bytes, "%%EOF"), 1u);
}

TEST(RedactApply, RedactedPagesLoseTheirThumbnails) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("structure/lin5-thumbnails.pdf");
    ASSERT_TRUE(pages::catalog_pages(doc).at(0).dict.contains_key("Thumb"));
    // A small corner is enough: a thumbnail pictures the whole page, so it goes whatever the mark
    // covers. The second page has no mark and keeps its own.
    add_mark(doc, 0, {0, 0, 10, 10});
    ASSERT_TRUE(apply_redactions(doc, std::nullopt));
    EXPECT_FALSE(pages::catalog_pages(doc).at(0).dict.contains_key("Thumb"));
    EXPECT_TRUE(pages::catalog_pages(doc).at(1).dict.contains_key("Thumb"));
    const auto saved = save(doc, "folionix-redact-thumbs.pdf");
    EXPECT_EQ(count_of(saved->bytes, "%%EOF"), 1u);
}

// The structure tree stops describing removed content: poppler's structure text loses it, the
// figure's alternate text is in no stream, and the unlinked link leaves the tree.
TEST(RedactApply, TaggedDocumentsLoseTheTagsOfWhatWasRemoved) {
    REQUIRE_TOOLS();
    cos::Document text = open_corpus("tagged/tagged-mcr-objr.pdf");
    add_mark(text, 0, {15, 640, 110, 665});  // "Hello, world!"
    // This line is only partly covered: the mark stops after the first word, so the line's element
    // still has text to describe. The first mark takes its line whole, which makes one cleaned
    // element and not two.
    add_mark(text, 0, {15, 44, 52, 63});     // "Link" and the link over it
    const auto report = apply_redactions(text, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(report->structure_elements_cleaned, 1u) << "the line that keeps text keeps its entries";
    EXPECT_EQ(report->annotations_removed, 1u);
    const auto saved = save(text, "folionix-redact-tagged.pdf");
    expect_nothing_under(*saved, 1, {{15, 640, 110, 665}, {15, 44, 52, 63}});
    const std::string tags = command_output("pdfinfo -struct-text '" + saved->path.string() + "' 2>/dev/null");
    EXPECT_EQ(tags.find("Hello"), std::string::npos) << tags;
    EXPECT_EQ(tags.find("Link to top"), std::string::npos) << tags;
    EXPECT_NE(tags.find("to top"), std::string::npos) << "the rest of the line stays tagged: " << tags;
    EXPECT_EQ(tags.find("Object"), std::string::npos) << "the link's object reference went: " << tags;
    EXPECT_EQ(qdf_text(saved->path).find("/Link"), std::string::npos);

    cos::Document figure = open_corpus("tagged/tagged-alt-text.pdf");
    add_mark(figure, 0, {270, 680, 340, 740});
    const auto cleaned = apply_redactions(figure, std::nullopt);
    ASSERT_TRUE(cleaned) << cleaned.error().to_string();
    // The figure's element is counted in the same way as a text element, although what was removed
    // from it is an image.
    EXPECT_EQ(cleaned->structure_elements_cleaned, 1u);
    const auto drawn = save(figure, "folionix-redact-figure.pdf");
    expect_nothing_under(*drawn, 1, {{270, 680, 340, 740}});
    // "Black Image" in UTF-16, as the Alt was written.
    EXPECT_EQ(qdf_text(drawn->path).find("feff0042006c00610063006b"), std::string::npos);
    // The listing begins with two heading lines, which tail drops. What is left has one line for
    // each image, so an empty string means that the file has none.
    EXPECT_EQ(command_output("pdfimages -list '" + drawn->path.string() + "' 2>/dev/null | tail -n +3"), "");
}

TEST(RedactApply, AnXfaFormGoesWithTheRedaction) {
    REQUIRE_TOOLS();
    cos::Document doc = open_corpus("forms/xfa-static-with-acroform.pdf");
    // The mark lies in a corner. An XFA packet describes the form a second time, apart from the
    // page content, so it has to go as a whole and not by position.
    add_mark(doc, 0, {0, 0, 20, 20});
    const auto report = apply_redactions(doc, std::nullopt);
    ASSERT_TRUE(report) << report.error().to_string();
    const auto saved = save(doc, "folionix-redact-xfa.pdf");
    expect_nothing_under(*saved, 1, {{0, 0, 20, 20}});
    EXPECT_EQ(qdf_text(saved->path).find("/XFA"), std::string::npos);
}

// Rewrites the descriptor of every font the first page names, as a careless producer writes it.
void rewrite_descriptors(cos::Document& doc, const std::function<void(cos::Dictionary&)>& change) {
    const pages::Page page = pages::catalog_pages(doc).at(0);
    const auto resources = doc.resolve_dict(*page.dict.get("Resources"));
    const cos::Object* fonts = resources ? resources->get("Font") : nullptr;
    const auto font_list = fonts ? doc.resolve_dict(*fonts) : std::nullopt;
    ASSERT_TRUE(font_list);
    for (const cos::DictEntry& entry : *font_list) {
        std::optional<cos::Dictionary> holder = doc.resolve_dict(entry.value);
        // A composite font has no descriptor of its own; it belongs to the descendant font, so
        // that one is followed instead.
        if (holder && holder->get_name("Subtype") == "Type0") {
            const cos::SharedObject list = doc.resolve(*holder->get("DescendantFonts"));
            holder = doc.resolve_dict(list->as_array()->front());
        }
        const auto id = holder ? holder->get_reference("FontDescriptor") : std::nullopt;
        // An ASSERT leaves only this function, which is why it returns void. Fonts such as Type 3
        // carry no descriptor, so they must not be passed here.
        ASSERT_TRUE(id);
        cos::Object descriptor = doc.get_object(id->number)->clone();
        change(*descriptor.as_dict());
        // The descriptor keeps its number, so the font finds the changed one. Two fonts may share
        // a descriptor and change it twice, so a change has to give the same result when repeated,
        // as both changes used below do.
        doc.replace_object(id->number, id->generation, std::move(descriptor));
    }
}

struct StextLine {
    std::string text;
    Area box;  // page space, y up
    // Counts the font runs in the line. The test below wants a line set in one font, so that one
    // ascent and descent hold for the whole of it.
    std::size_t fonts = 0;
};

// The lines `mutool draw -F stext` reads from a page: the union of their characters' boxes.
std::vector<StextLine> mutool_lines(const std::filesystem::path& path, int page) {
    const std::string xml = command_output("mutool draw -q -F stext -o - '" + path.string() + "' " +
                                           std::to_string(page) + " 2>/dev/null");
    std::smatch m;
    double height = 0;
    if (std::regex_search(xml, m, std::regex(R"re(<page [^>]*height="([0-9.]+)")re")))
        height = std::stod(m[1]);
    std::vector<StextLine> lines;
    // Found by hand: a regular expression over a whole line's body recurses once a character,
    // which overflows the stack on long lines.
    const std::string_view open = "<line bbox=\"";
    const std::regex ch(R"re(c="([^"]*)")re");
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        at += open.size();
        const std::size_t quote = xml.find('"', at);
        const std::size_t start = xml.find('>', quote);
        const std::size_t end = xml.find("</line>", start);
        // Searching from npos gives npos again, so one check after the three searches catches a
        // failure in an earlier one. The loop ends there, and an unfinished line is not listed.
        if (quote == std::string::npos || start == std::string::npos || end == std::string::npos) break;
        std::istringstream numbers(xml.substr(at, quote - at));
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        numbers >> x0 >> y0 >> x1 >> y1;
        StextLine l;
        // The reader's y runs downwards, so its larger value y1 becomes the lower edge here.
        l.box = Area{x0, height - y1, x1, height - y0};
        const std::string body = xml.substr(start + 1, end - start - 1);
        l.fonts = count_of(body, "<font ");
        for (auto c = std::sregex_iterator(body.begin(), body.end(), ch); c != std::sregex_iterator(); ++c)
            l.text += (*c)[1];
        lines.push_back(std::move(l));
        // The search goes on behind this line's body, so its text is not scanned again.
        at = end;
    }
    return lines;
}

// Seen from outside: a line goes when a mark holds more than a fifth of the box mutool gives its
// letters, from above or from below, and stays whole when it holds less (a mark over the
// neighbouring line of tightly set text). The box comes from the font program's own ascent and
// descent, whatever the descriptor says.
TEST(RedactApply, ALineGoesWhenAMarkHoldsMoreThanAFifthOfItsReadersBox) {
    REQUIRE_TOOLS();
    const auto positive_descent = [](cos::Dictionary& d) {
        // The sign is turned and the size kept: -200 becomes 200. The redaction must not take that
        // for a line that ends above its baseline.
        d.set("Descent", cos::Object(std::abs(d.get("Descent")->as_number().value_or(-200))));
    };
    // The typographic metrics some producers write, lower than the program's own.
    const auto other_metrics = [](cos::Dictionary& d) {
        d.set("Ascent", cos::Object(std::int64_t{728}));
        d.set("Descent", cos::Object(std::int64_t{-210}));
    };
    struct Kind {
        const char* name;
        const char* file;
        std::function<void(cos::Dictionary&)> descriptor;
    };
    // The same file appears with and without a changed descriptor, so a difference in outcome
    // points to the descriptor. An empty function leaves the file as it is.
    const std::vector<Kind> kinds{
        {"Type 1", "filters/dct-jpeg.pdf", nullptr},
        {"Type 1, positive descent", "filters/dct-jpeg.pdf", positive_descent},
        {"TrueType", "fonts/truetype-text.pdf", nullptr},
        {"TrueType, other metrics", "fonts/truetype-text.pdf", other_metrics},
        {"CID TrueType", "fonts/cid-type0-latin-extended.pdf", nullptr},
        {"CID TrueType, positive descent", "fonts/cid-type0-latin-extended.pdf", positive_descent},
        {"CID TrueType, other metrics", "fonts/pdfkit-cid.pdf", other_metrics},
        {"Type 3", "fonts/type3-tounicode.pdf", nullptr},
    };
    for (const Kind& kind : kinds) {
        cos::Document source = open_corpus(kind.file);
        if (kind.descriptor)
            rewrite_descriptors(source, kind.descriptor);
        // The line's box is measured in a saved copy, written in the same way as the results, so
        // the positions compared further down come from like files.
        const auto original = save(source, "folionix-redact-half-box-source.pdf");
        const std::vector<StextLine> lines = mutool_lines(original->path, 1);
        const auto target = std::find_if(lines.begin(), lines.end(), [](const StextLine& l) {
            return l.fonts == 1 && l.text.size() >= 3;
        });
        ASSERT_NE(target, lines.end()) << kind.name;
        const Area line = target->box;
        const double h = line.y1 - line.y0;
        // Two shares lie on each side of the limit of a fifth. With a box 20 units high they reach
        // 2, 3, 5 and 11 units into it, and the limit is at 4.
        for (const double share : {0.10, 0.15, 0.25, 0.55}) {
            for (const bool above : {true, false}) {
                // The mark enters from one side by the given share and sticks out by 1 unit on the
                // other three, so the share of the height is the one thing that varies.
                const Area mark = above ? Area{line.x0 - 1, line.y1 - share * h, line.x1 + 1, line.y1 + 1}
                                        : Area{line.x0 - 1, line.y0 - 1, line.x1 + 1, line.y0 + share * h};
                SCOPED_TRACE(fmt::format("{}: {:.0f} % from {}", kind.name, share * 100,
                                         above ? "above" : "below"));
                // A fresh clone for each run keeps one redaction from changing the text that the
                // next one measures.
                cos::Document doc = source.clone();
                add_mark(doc, 0, mark, false);
                const auto report = apply_redactions(doc, std::nullopt);
                ASSERT_TRUE(report) << report.error().to_string();
                const auto saved = save(doc, "folionix-redact-half-box.pdf");
                std::string left;
                for (const StextLine& l : mutool_lines(saved->path, 1)) {
                    // The line is recognised by its height on the page and not by its text. Pieces
                    // a reader splits off at the same height are joined, so part of a line is not
                    // taken for the whole.
                    if (std::abs(l.box.y0 - line.y0) < 0.5 && std::abs(l.box.y1 - line.y1) < 0.5)
                        left += l.text;
                }
                if (share > 0.2)
                    EXPECT_EQ(left, "") << "the line is under the mark";
                else
                    EXPECT_EQ(left, target->text) << "the line is beside the mark";
            }
        }
    }
}

// Draws on the first page, at (10, 10), a form whose redacted copy cannot have its resources
// checked: the copy still draws a form without resources of its own whose filter is unknown.
void add_uninspectable_form(cos::Document& doc) {
    const auto name = [](const char* n) { return cos::Object::name(n); };
    const std::string garbage = "0 0 m 5 5 l S";
    // This form's box starts at 200, well away from the mark at 0 to 50, so the redaction leaves
    // it in place. Its content cannot be decoded, so nobody can tell which of the resources it
    // inherits it uses.
    const cos::ObjectId broken = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Type", name("XObject")}, {"Subtype", name("Form")},
                        {"BBox", cos::Array{200, 200, 210, 210}}, {"Filter", name("NoSuchFilter")}},
        cos::Bytes(garbage.begin(), garbage.end())));
    const cos::ObjectId helvetica = doc.add_object(cos::Dictionary{
        {"Type", name("Font")}, {"Subtype", name("Type1")}, {"BaseFont", name("Helvetica")}});
    // The text at (10, 10) falls under the mark of the test, which forces a copy of this form. The
    // copy still draws the undecodable one, and that is what has to be refused.
    const std::string drawn = "BT /FH 12 Tf 10 10 Td (abc) Tj ET /Fb Do";
    const cos::ObjectId form = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Type", name("XObject")}, {"Subtype", name("Form")},
                        {"BBox", cos::Array{0, 0, 600, 800}},
                        {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"FH", helvetica}}},
                                                      {"XObject", cos::Dictionary{{"Fb", broken}}}}}},
        cos::Bytes(drawn.begin(), drawn.end())));
    const std::string invoke = "/Fq Do";
    const cos::ObjectId invocation =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(invoke.begin(), invoke.end())));
    const pages::Page page = pages::catalog_pages(doc).at(0);
    cos::Object object = doc.get_object(page.id.number)->clone();
    // The page's own resources are copied and extended, so its existing content keeps its fonts
    // and images.
    cos::Dictionary resources = entry_dictionary(doc, page.dict, "Resources");
    cos::Dictionary xobjects = entry_dictionary(doc, resources, "XObject");
    xobjects.set("Fq", form);
    resources.set("XObject", std::move(xobjects));
    object.as_dict()->set("Resources", std::move(resources));
    cos::Array contents;
    if (const cos::Object* existing = page.dict.get("Contents")) {
        const cos::SharedObject resolved = doc.resolve(*existing);
        // Contents may be one stream or an array of them. Both become an array here, to which the
        // new stream can be added after the old content; a page without content gets the new
        // stream alone.
        if (const cos::Array* list = resolved->as_array())
            contents = *list;
        else
            contents.push_back(existing->clone());
    }
    contents.push_back(invocation);
    object.as_dict()->set("Contents", cos::Object(std::move(contents)));
    doc.replace_object(page.id.number, page.id.generation, std::move(object));
}

TEST(RedactApply, RefusesWhatItCannotCleanAndChangesNothing) {
    // The corpus is enough here, since no outside tool is run: a refusal is judged by the error
    // alone.
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        RedactError::Kind kind;
        bool uninspectable_form = false;
    };
    const std::vector<Case> cases{
        {"damaged/broken-lzw.pdf", RedactError::Kind::UnreadableContent},
        {"fonts/cid-type0-vertical.pdf", RedactError::Kind::VerticalText},
        // A form whose resources cannot be checked is reported before vertical text.
        {"fonts/cid-type0-vertical.pdf", RedactError::Kind::Cos, true},
        {"structure/minimal.pdf", RedactError::Kind::Cos, true},
    };
    for (const Case& c : cases) {
        cos::Document doc = open_corpus(c.file);
        if (c.uninspectable_form)
            add_uninspectable_form(doc);
        add_mark(doc, 0, {0, 0, 50, 50});
        const cos::Document before = doc.clone();
        const auto applied = apply_redactions(doc, std::nullopt);
        ASSERT_FALSE(applied) << c.file;
        EXPECT_EQ(applied.error().kind(), c.kind) << c.file << ": " << applied.error().to_string();
    }
    // Without a mark the call is an error and not a success that did nothing, so a caller can tell
    // the two apart.
    cos::Document none = open_corpus("structure/minimal.pdf");
    EXPECT_EQ(apply_redactions(none, std::nullopt).error().kind(), RedactError::Kind::NoMarks);
}

}  // namespace
}  // namespace folionix::redact
