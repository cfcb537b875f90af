// A paragraph edit that moves linked words: the link's click area and the underline the
// producer drew as a path of its own go with the words, read back by other programs' readers.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/moved_underlines.hpp"
#include "edit/text/placed_characters.hpp"
#include "edit/text/hide_text_block.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/text_block_edit.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

// Both documents are A4.
constexpr double kPageHeight = 841.9;
constexpr int kDpi = 144;

struct Word {
    std::string text;
    double x0, top, x1, bottom;  // pdftotext's box, y from the page's top
};

std::vector<Word> page_words(const testing::TempFile& file) {
    static const std::regex word_re(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    const std::string xml =
        folionix::testing::command_output("pdftotext -f 1 -l 1 -bbox " + file.path() + " -");
    std::vector<Word> out;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word_re); it != std::sregex_iterator();
         ++it)
        out.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                       std::stod((*it)[4])});
    return out;
}

// The areas of the page's links by address (quadrilaterals' bounds, else the Rect), in page
// space, as a reader of the saved file finds them.
std::multimap<std::string, Box> link_areas(const cos::Bytes& saved) {
    std::multimap<std::string, Box> out;
    auto doc = cos::Document::open(cos::make_buffer(saved), cos::Credentials{});
    if (!doc)
        return out;
    const auto page = page_at(*doc, 0);
    const cos::Object* annots_entry = page ? page->dict.get("Annots") : nullptr;
    if (!annots_entry)
        return out;
    const cos::SharedObject annots = doc->resolve(*annots_entry);
    for (const cos::Object& element : *annots->as_array()) {
        const auto dict = doc->resolve_dict(element);
        const auto action = dict ? doc->resolve_dict(*dict->get("A")) : std::nullopt;
        const cos::Object* uri = action ? action->get("URI") : nullptr;
        if (!uri || !uri->as_string())
            continue;
        const std::string address = uri->as_string()->bytes;
        const std::vector<double> quads = read_number_array(*doc, dict->get("QuadPoints"));
        const std::vector<double> rect = read_number_array(*doc, dict->get("Rect"));
        for (std::size_t q = 0; q + 8 <= quads.size(); q += 8)
            out.emplace(address, Box{std::min(quads[q], quads[q + 4]), std::min(quads[q + 1], quads[q + 5]),
                                     std::max(quads[q + 2], quads[q + 6]),
                                     std::max(quads[q + 3], quads[q + 7])});
        if (quads.empty() && rect.size() == 4)
            out.emplace(address, Box{rect[0], rect[1], rect[2], rect[3]});
    }
    return out;
}

bool inside(const Word& w, const Box& area) {
    const double mx = (w.x0 + w.x1) / 2;
    const double my = kPageHeight - (w.top + w.bottom) / 2;
    // A comma after the linked word is no part of the link.
    const bool punctuated = !w.text.empty() && std::ispunct(static_cast<unsigned char>(w.text.back()));
    return mx > area[0] && mx < area[2] && my > area[1] && my < area[3] && w.x0 > area[0] - 1 &&
           (punctuated || w.x1 < area[2] + 1);
}

// How much of a word's width has link-blue ink in the band under its baseline (the lower sixth
// of its box, below the baseline, where only descenders reach besides an underline).
double underlined_share(const testing::Picture& page, const Word& w) {
    const double scale = kDpi / 72.0;
    const int y0 = int((w.bottom - (w.bottom - w.top) / 6) * scale);
    const int y1 = int(w.bottom * scale);
    int columns = 0, blue = 0;
    for (int x = int(w.x0 * scale) + 1; x < int(w.x1 * scale) - 1; ++x) {
        ++columns;
        for (int y = y0; y <= y1; ++y) {
            const std::uint8_t* p = page.at(x, y);
            if (p[2] > p[0] + 60 && p[2] > p[1] + 60) {
                ++blue;
                break;
            }
        }
    }
    return columns ? double(blue) / columns : 0;
}

// Whether any of the word's letters (its box above the underline band) has link-blue ink.
bool drawn_in_link_blue(const testing::Picture& page, const Word& w) {
    const double scale = kDpi / 72.0;
    const int y0 = int(w.top * scale) + 1;
    const int y1 = int((w.bottom - (w.bottom - w.top) / 4) * scale);
    for (int x = int(w.x0 * scale) + 1; x < int(w.x1 * scale) - 1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const std::uint8_t* p = page.at(x, y);
            if (p[2] > p[0] + 60 && p[2] > p[1] + 60)
                return true;
        }
    }
    return false;
}

struct LinkedWords {
    const char* address;
    std::vector<std::string> words;  // in reading order, next to each other
};

// A printed web page (links as annotations per line, underlines as filled rectangles with
// holes for descenders) and a word processor's export (underlines as stroked lines).
struct Producer {
    const char* path;
    std::vector<LinkedWords> links;
};
const Producer kChromium{"tests/data/paragraphs/chromium-picture-beside.pdf",
                         {{"https://example.org/station", {"railway", "station"}},
                          {"https://example.org/lighthouse", {"lighthouse,"}},
                          {"https://example.org/islands", {"outer", "islands,"}},
                          {"https://example.org/boatyard", {"old", "boatyard"}}}};
const Producer kLibreOffice{"tests/data/paragraphs/libreoffice-links.pdf",
                            {{"https://example.org/hall", {"village", "hall"}},
                             {"https://example.org/parish", {"parish", "and", "the", "farms"}}}};

// Where the words of a link stand in the page's words, when they are there in a row.
std::optional<std::size_t> run_of(const std::vector<Word>& words, const std::vector<std::string>& run) {
    for (std::size_t i = 0; i + run.size() <= words.size(); ++i) {
        bool all = true;
        for (std::size_t k = 0; k < run.size() && all; ++k)
            all = words[i + k].text == run[k];
        if (all)
            return i;
    }
    return std::nullopt;
}

TEST(WordDecorations, LinksAndUnderlinesFollowTheirWords) {
    if (!testing::have_tools())
        GTEST_SKIP() << "needs qpdf, pdftotext and mutool";
    struct Case {
        const Producer* producer;
        const char* paragraph;  // how it begins
        const char* before;
        const char* after;
        const char* gone;  // the link whose words the edit deletes, if any
    };
    const Case cases[] = {
        // Words typed earlier in the line carry "old" down beside "boatyard".
        {&kChromium, "Beyond the lighthouse", "take the lower", "take the much steeper and lower",
         nullptr},
        // A word deleted before a link in its line: the line is set again, the link moves left.
        {&kChromium, "The walk starts", "The walk starts", "The starts", nullptr},
        // Typed in the first line: the link moves right, the lines below are set again.
        {&kChromium, "The walk starts", "starts at the railway", "starts at the old railway", nullptr},
        // The link's words pushed apart onto two lines: one area on each, under one Rect.
        {&kChromium, "The walk starts", "starts at the railway",
         "starts at the old, much loved and very famous railway", nullptr},
        // The linked words replaced: the link and its underline go.
        {&kChromium, "Beyond the lighthouse", "the old boatyard instead", "the harbour road instead",
         "https://example.org/boatyard"},
        // A link moving along its line; one carried down beside the rest of its words.
        {&kLibreOffice, "The committee", "the roof of", "the old roof of", nullptr},
        {&kLibreOffice, "The committee", "in the newsletter", "in the weekly printed newsletter",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.producer->path) + ": " + c.before + " -> " + c.after);
        const cos::Bytes original = folionix::testing::read_file_bytes(c.producer->path);
        ASSERT_FALSE(original.empty());
        auto doc = cos::Document::open(cos::make_buffer(original), cos::Credentials{});
        ASSERT_TRUE(doc);
        const auto blocks = page_text_blocks(*doc, 0).value();
        const auto block = std::ranges::find_if(
            blocks, [&](const TextBlock& b) { return b.text.starts_with(c.paragraph); });
        ASSERT_NE(block, blocks.end());
        std::string text = block->text;
        const std::size_t at = text.find(c.before);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::strlen(c.before), c.after);
        ASSERT_TRUE(edit_text_block(*doc, 0, std::size_t(block - blocks.begin()), text, {}));

        const cos::Bytes saved = testing::saved(*doc);
        const testing::TempFile file(saved);
        EXPECT_TRUE(testing::qpdf_accepts(file));
        const std::vector<Word> words = page_words(file);
        const auto areas = link_areas(saved);
        const testing::Picture page = testing::render_pages(file, 1, kDpi).front();
        std::vector<bool> linked(words.size(), false);
        for (const LinkedWords& link : c.producer->links) {
            SCOPED_TRACE(link.address);
            const auto [first, end] = areas.equal_range(link.address);
            if (c.gone && std::string_view(link.address) == c.gone) {
                EXPECT_EQ(first, end) << "a link over deleted words stays";
                continue;
            }
            const auto start = run_of(words, link.words);
            ASSERT_TRUE(start);
            for (std::size_t k = 0; k < link.words.size(); ++k) {
                const Word& w = words[*start + k];
                linked[*start + k] = true;
                EXPECT_TRUE(std::any_of(first, end, [&](const auto& a) { return inside(w, a.second); }))
                    << w.text << " at " << w.x0 << "," << w.bottom << " lies outside its link";
                EXPECT_GT(underlined_share(page, w), 0.8) << w.text << " lost its underline";
            }
            // No area of the link is left over none of its words.
            for (auto a = first; a != end; ++a) {
                bool any = false;
                for (std::size_t k = 0; k < link.words.size(); ++k)
                    any = any || inside(words[*start + k], a->second);
                EXPECT_TRUE(any) << "an area at " << a->second[0] << "," << a->second[1]
                                 << " covers none of its words";
            }
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (linked[i])
                continue;
            EXPECT_LT(underlined_share(page, words[i]), 0.15)
                << words[i].text << " at " << words[i].x0 << "," << words[i].bottom
                << " has an underline left under it";
            // A word typed over a linked one takes no letter of the link's look.
            EXPECT_FALSE(drawn_in_link_blue(page, words[i]))
                << words[i].text << " at " << words[i].x0 << "," << words[i].bottom
                << " is drawn in link blue";
        }
    }
}

// While a paragraph is open the preview draws the page without its words, and the overlay sets
// them anew: an underline the producer drew as a path of its own must not stay behind at the
// words' old place. Underlines of other paragraphs stay.
TEST(WordDecorations, ThePreviewLeavesOutTheOpenParagraphsUnderlines) {
    if (!testing::have_tools())
        GTEST_SKIP() << "needs mutool and pdftotext";
    struct Case {
        const Producer* producer;
        const char* paragraph;  // how the open one begins
    };
    const Case cases[] = {
        {&kChromium, "Beyond the lighthouse"},
        {&kChromium, "The walk starts"},
        {&kLibreOffice, "The committee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.producer->path) + ": " + c.paragraph);
        const cos::Bytes original = folionix::testing::read_file_bytes(c.producer->path);
        ASSERT_FALSE(original.empty());
        const std::vector<Word> words = page_words(testing::TempFile(original));
        auto doc = cos::Document::open(cos::make_buffer(original), cos::Credentials{});
        ASSERT_TRUE(doc);
        const auto blocks = page_text_blocks(*doc, 0).value();
        const auto block = std::ranges::find_if(
            blocks, [&](const TextBlock& b) { return b.text.starts_with(c.paragraph); });
        ASSERT_NE(block, blocks.end());
        ASSERT_TRUE(hide_text_block_for_preview(*doc, 0, std::size_t(block - blocks.begin())));

        const testing::TempFile file(testing::saved(*doc));
        const testing::Picture page = testing::render_pages(file, 1, kDpi).front();
        std::size_t open = 0;
        for (const LinkedWords& link : c.producer->links) {
            const auto start = run_of(words, link.words);
            ASSERT_TRUE(start) << link.address;
            for (std::size_t k = 0; k < link.words.size(); ++k) {
                const Word& w = words[*start + k];
                const double y = kPageHeight - (w.top + w.bottom) / 2;
                const bool in_open = w.x0 >= block->bounds[0] - 1 && w.x1 <= block->bounds[2] + 1 &&
                                     y >= block->bounds[1] && y <= block->bounds[3];
                open += in_open ? 1 : 0;
                if (in_open)
                    EXPECT_LT(underlined_share(page, w), 0.15) << w.text << " keeps its old underline";
                else
                    EXPECT_GT(underlined_share(page, w), 0.8) << w.text << " lost its underline";
            }
        }
        EXPECT_GT(open, 0u);
    }
}

// A line in Helvetica 12 with "blue" underlined twice (a thin filled rectangle and a thin stroked
// line) and linked, a thick box behind it and a rule across the column under the line: the two
// underlines, the link and the box (a highlight behind the word) follow the word; the rule
// across the column stays.
TEST(WordDecorations, OnlyClearUnderlinesFollow) {
    // "The " is 24.01 wide, "blue" 22.68.
    const std::string content =
        "BT /F1 12 Tf 72 700 Td (The blue boat sails on) Tj ET "
        "96 697.5 22.68 0.8 re f "
        "94 696 27 14 re f "
        "72 697 300 0.8 re f "
        "0.5 w 96 698.6 m 118.68 698.6 l S";
    struct Case {
        const char* text;
        std::optional<double> blue_x;  // where "blue" starts now; none when deleted
    };
    const Case cases[] = {
        {"The big blue boat sails on", 96 + 19.344},
        {"The boat sails on", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::TextPage page({content});
        cos::Dictionary dict = *page.doc().resolve_dict(cos::Object(page.page));
        dict.set("Annots", cos::Array{cos::Dictionary{{"Type", cos::Object::name("Annot")},
                                                      {"Subtype", cos::Object::name("Link")},
                                                      {"Rect", cos::Array{95.5, 696, 119.5, 710}}}});
        page.doc().replace_object(page.page.number, page.page.generation, std::move(dict));
        ASSERT_TRUE(edit_text_block(page.doc(), 0, testing::block_with(page.doc(), 0, "blue"),
                                    std::string(c.text), {}));

        const auto ops = testing::page_ops(page.doc(), 0);
        std::vector<std::vector<double>> rects, points;
        for (const content::Operation& op : ops) {
            std::vector<double> v;
            for (const cos::Object& o : op.operands)
                v.push_back(o.as_number().value_or(-1));
            if (op.op == "re")
                rects.push_back(v);
            if (op.op == "m" || op.op == "l")
                points.push_back(v);
        }
        const auto has = [](const std::vector<std::vector<double>>& list, std::vector<double> want) {
            return std::ranges::any_of(list, [&](const std::vector<double>& v) {
                if (v.size() != want.size())
                    return false;
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (std::abs(v[i] - want[i]) > 0.05)
                        return false;
                return true;
            });
        };
        if (c.blue_x) {
            EXPECT_TRUE(has(rects, {*c.blue_x - 2, 696, 27, 14})) << "the box stayed behind";
        }
        EXPECT_TRUE(has(rects, {72, 697, 300, 0.8})) << "the rule under the line moved";
        const auto page_dict = page.doc().resolve_dict(cos::Object(page.page));
        const cos::Object* annots_entry = page_dict->get("Annots");
        const cos::Array* annots = annots_entry ? annots_entry->as_array() : nullptr;
        if (!c.blue_x) {
            EXPECT_EQ(rects.size(), 1u);
            EXPECT_TRUE(points.empty());
            EXPECT_TRUE(!annots || annots->empty());
            continue;
        }
        const double x = *c.blue_x;
        EXPECT_TRUE(has(rects, {x, 697.5, 22.68, 0.8}));
        EXPECT_TRUE(has(points, {x, 698.6}));
        EXPECT_TRUE(has(points, {x + 22.68, 698.6}));
        ASSERT_TRUE(annots && annots->size() == 1);
        EXPECT_EQ(read_number_array(page.doc(), annots->front().as_dict()->get("Rect")),
                  (std::vector<double>{std::round((x - 0.5) * 1000) / 1000, 696,
                                       std::round((x + 23.5) * 1000) / 1000, 710}));
    }
}

// The lines the open paragraph's preview draws where the page under it leaves them out: a
// filled underline in RGB blue and a stroked one in CMYK red under "blue", each with its box and
// colour; the box behind the word and the rule across the column are no underlines of its.
TEST(WordDecorations, UnderlinesOfTheCharactersAsThePagePaintsThem) {
    const std::string content =
        "BT /F1 12 Tf 72 700 Td (The blue boat sails on) Tj ET "
        "0 0 1 rg 96 697.5 22.68 0.8 re f "
        "0.9 g 94 696 27 14 re f "
        "72 697 300 0.8 re f "
        "0 1 1 0 K 0.5 w 96 698.6 m 118.68 698.6 l S";
    testing::TextPage page({content});
    const auto runs = collect_text_runs(page.doc(), 0);
    ASSERT_TRUE(runs);
    const std::vector<TextBlock> blocks = group_text_runs(*runs, true);
    ASSERT_EQ(blocks.size(), 1u);
    const TextBlock* shown[] = {&blocks.front()};
    const std::vector<PageBand> lines =
        lines_under_characters(page.doc(), 0, placed_characters(shown, *runs));
    ASSERT_EQ(lines.size(), 2u);
    const auto near = [](const Box& a, const Box& b) {
        for (std::size_t i = 0; i < 4; ++i)
            if (std::abs(a[i] - b[i]) > 0.01)
                return false;
        return true;
    };
    EXPECT_TRUE(near(lines[0].box, {96, 697.5, 118.68, 698.3}));
    EXPECT_EQ(lines[0].colour, (Rgb{0, 0, 1}));
    EXPECT_TRUE(near(lines[1].box, {96, 698.35, 118.68, 698.85}));
    EXPECT_EQ(lines[1].colour, (Rgb{1, 0, 0}));
}

}  // namespace
}  // namespace folionix::edit
