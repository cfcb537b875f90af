#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sstream>

#include "corpus_tools.hpp"
#include "edit/header_footer.hpp"
#include "edit/mark_removal.hpp"
#include "edit/watermark.hpp"
#include "pages/page.hpp"

namespace folionix::edit {
namespace {

// Odd pages: shared content streams, rotations and user units, a page that is a stream, a
// Contents that is a dictionary, pages without content.
const std::vector<std::string> kFiles = {
    "pages/duplicate-pages.pdf",
    "pages/userunit-rotate.pdf",
    "structure/dialect-dict-is-stream.pdf",
    "damaged/stream-is-dict.pdf",
    "pages/page-no-content.pdf",
};
constexpr std::size_t kPagesChecked = 4;

struct Opened {
    cos::Document doc;
    std::vector<std::uint64_t> pages;        // every page
    std::vector<testing::Picture> pictures;  // of the first kPagesChecked pages, unmarked
    bool qpdf_ok = false;
};

std::optional<Opened> open_unmarked(const std::string& file) {
    auto doc = testing::open_corpus(file);
    if (!doc)
        return std::nullopt;
    Opened o{std::move(*doc), {}, {}, false};
    const std::size_t count = pages::catalog_pages(o.doc).size();
    for (std::uint64_t i = 0; i < count; ++i)
        o.pages.push_back(i);
    const testing::TempFile pdf(testing::saved(o.doc));
    o.qpdf_ok = testing::qpdf_accepts(pdf);
    o.pictures = testing::render_pages(pdf, std::min(count, kPagesChecked));
    return o;
}

// Rows of the picture in which something differs from the unmarked page.
std::vector<int> changed_rows(const testing::Picture& before, const testing::Picture& after) {
    std::vector<int> rows;
    for (int y = 0; y < after.height && before.height == after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            bool differs = false;
            for (int c = 0; c < 3; ++c) {
                differs |= std::abs(int(before.at(x, y)[c]) - int(after.at(x, y)[c])) > 24;
            }
            if (differs) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// Removing the marks of the kinds gives the unmarked pictures back, pixel for pixel.
void expect_removal_restores(Opened& o, const std::vector<PageMarkKind>& kinds,
                             const std::string& file) {
    for (const PageMarkKind kind : kinds) {
        auto removed = remove_page_marks(o.doc, o.pages, kind);
        ASSERT_TRUE(removed) << file;
        EXPECT_EQ(*removed, o.pages.size()) << file;
    }
    const testing::TempFile pdf(testing::saved(o.doc));
    const auto pictures = testing::render_pages(pdf, o.pictures.size());
    for (std::size_t p = 0; p < o.pictures.size(); ++p) {
        EXPECT_EQ(testing::differing_pixels(o.pictures[p], pictures[p], 0), 0u)
            << file << " page " << p + 1;
    }
}

TEST(CorpusMarks, HeadersAndFootersSitInTheMarginsAndGoAgain) {
    if (!testing::have_tools())
        GTEST_SKIP() << "mutool, qpdf or pdftotext missing";
    HeaderFooter settings;
    settings.texts[1] = "HDR <<Page 1 of n>>";
    settings.texts[5] = "<<Bates Number#6#100#DOC->>";
    settings.margin_top = 10;
    settings.margin_bottom = 10;
    for (const std::string& file : kFiles) {
        auto o = open_unmarked(file);
        if (!o)
            continue;
        ASSERT_TRUE(add_header_footer(o->doc, o->pages, settings, false, MarkDate{2024, 3, 5}))
            << file;
        const testing::TempFile pdf(testing::saved(o->doc));
        if (o->qpdf_ok) {
            EXPECT_TRUE(testing::qpdf_accepts(pdf)) << file;
        }
        // Margins of 10 and a size of 10: everything lies within 30 points of the edges.
        const int band = 30 * testing::kRenderDpi / 72;
        const auto pictures = testing::render_pages(pdf, o->pictures.size());
        // pdftotext ends every page with a form feed.
        std::vector<std::string> page_texts;
        std::stringstream all_text(testing::document_text(pdf));
        for (std::string page; std::getline(all_text, page, '\f');)
            page_texts.push_back(page);
        for (std::size_t p = 0; p < o->pictures.size(); ++p) {
            const testing::Picture& before = o->pictures[p];
            const auto rows = changed_rows(before, pictures[p]);
            EXPECT_FALSE(rows.empty()) << file << " page " << p + 1;
            // Only the top and bottom margins change, on turned and scaled pages as well.
            for (const int y : rows) {
                EXPECT_TRUE(y < band || y >= before.height - band)
                    << file << " page " << p + 1 << " row " << y << " of " << before.height;
            }
            // Pages whose structure the text extractor can't read are judged by their pixels.
            if (!o->qpdf_ok)
                continue;
            const std::string text =
                testing::squeezed(p < page_texts.size() ? page_texts[p] : std::string());
            EXPECT_NE(text.find(fmt::format("HDR Page {} of {}", p + 1, o->pages.size())),
                      std::string::npos)
                << file << " page " << p + 1 << ": " << text;
            EXPECT_NE(text.find(fmt::format("DOC-{:06}", 100 + p)), std::string::npos)
                << file << " page " << p + 1 << ": " << text;
        }
        expect_removal_restores(*o, {PageMarkKind::HeaderFooter}, file);
    }
}

TEST(CorpusMarks, WatermarksAndBackgroundsDrawWherePlacedAndGoAgain) {
    if (!testing::have_tools())
        GTEST_SKIP() << "mutool, qpdf or pdftotext missing";
    WatermarkSettings watermark;
    watermark.text = "X";
    watermark.colour = {0, 0, 1};
    watermark.font_size = 60;
    BackgroundSettings background;
    background.colour = {1, 0, 0};
    for (const std::string& file : kFiles) {
        auto o = open_unmarked(file);
        if (!o)
            continue;
        ASSERT_TRUE(add_watermark(o->doc, o->pages, watermark, false)) << file;
        ASSERT_TRUE(add_background(o->doc, o->pages, background, false)) << file;
        const testing::TempFile pdf(testing::saved(o->doc));
        if (o->qpdf_ok) {
            EXPECT_TRUE(testing::qpdf_accepts(pdf)) << file;
        }
        const auto pictures = testing::render_pages(pdf, o->pictures.size());
        for (std::size_t p = 0; p < o->pictures.size(); ++p) {
            const testing::Picture& before = o->pictures[p];
            const testing::Picture& after = pictures[p];
            ASSERT_EQ(after.width, before.width) << file;
            // The blue X covers the page centre; the red background shows where the page was
            // white, since it lies under the page's own content.
            const std::uint8_t* centre = after.at(after.width / 2, after.height / 2);
            EXPECT_TRUE(centre[2] > 150 && centre[0] < 100) << file << " page " << p + 1;
            std::size_t white = 0, now_red = 0;
            for (int y = 0; y < before.height; ++y) {
                for (int x = 0; x < before.width / 8; ++x) {
                    const std::uint8_t* was = before.at(x, y);
                    if (was[0] < 250 || was[1] < 250 || was[2] < 250)
                        continue;
                    ++white;
                    const std::uint8_t* is = after.at(x, y);
                    now_red += is[0] > 200 && is[1] < 60 && is[2] < 60;
                }
            }
            EXPECT_GT(now_red * 10, white * 9) << file << " page " << p + 1;
        }
        expect_removal_restores(*o, {PageMarkKind::Watermark, PageMarkKind::Background}, file);
    }
}

}  // namespace
}  // namespace folionix::edit
