/*
 * Imposes documents into print-ready PDFs and checks the results mostly from outside: the bytes
 * are saved in a temporary file, and command-line tools validate it, read its words or draw it.
 * Where a page should appear is taken from plan_sheets run on the same layout, so the text checks
 * compare the drawing with the plan. Grey sheets are judged by drawing them next to the colour
 * sheet of the same layout and comparing luminance. Page numbers in a layout count from 0, while
 * the tools count sheets and pages from 1. Tests that read the corpus call FOLIONIX_REQUIRE_CORPUS
 * before opening anything.
 */
#include "print/impose.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "cos/credentials.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"
#include "print/plan_sheets.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/pdf_text.hpp"
#include "support/temp_path.hpp"

namespace folionix::print {
namespace {

namespace fs = std::filesystem;

// A file that does not open marks the test as failed through EXPECT, which does not stop it; the
// empty document returned then only lets the caller carry on with a valid object.
cos::Document open_corpus(const std::string& name) {
    const auto bytes = testing::read_file_bytes(testing::kCorpus / name);
    auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    EXPECT_TRUE(doc) << name;
    return doc ? std::move(*doc) : cos::Document::new_document();
}

// Sizes follow the order of the catalog's pages, so a layout's page number is also the index into
// this list when it goes to plan_sheets.
std::vector<pages::DisplaySize> sizes_of(const cos::Document& doc) {
    std::vector<pages::DisplaySize> sizes;
    for (const pages::Page& page : pages::catalog_pages(doc))
        sizes.push_back(pages::page_display_size(page.dict, doc));
    return sizes;
}

// The print-ready PDF in a file of its own, removed at the end of the test.
struct SavedPdf {
    // Pass this struct by reference: a copy would share the path, and its destructor would delete
    // the file while the first object still needs it.
    fs::path path;
    explicit SavedPdf(const cos::Bytes& bytes, std::string_view name = "print-ready.pdf")
        : path(testing::unique_temp_path(name)) {
        // The stream is local to the constructor, so it is flushed and closed before any tool can
        // be started on the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    ~SavedPdf() {
        // The overload taking an error code keeps a failed removal, such as a file already gone,
        // from throwing out of the destructor.
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    // Single quotes make the shell take a path with spaces as one argument. Commands that use this
    // must not add quotes of their own.
    std::string quoted() const { return "'" + path.string() + "'"; }
};

// qpdf exits with 0 only when it finds neither errors nor warnings, so a file that merely draws a
// warning fails too.
bool qpdf_checks(const SavedPdf& pdf) {
    return std::system(("qpdf --check " + pdf.quoted() + " >/dev/null 2>&1").c_str()) == 0;
}

// Reads one value from pdfinfo's "name:   value" lines: the padding after the colon is skipped and
// the value ends at the line break, so "Pages:    3" gives "3". A field that isn't printed gives
// an empty string.
std::string pdfinfo_field(const SavedPdf& pdf, const std::string& field) {
    const std::string out = testing::command_output("pdfinfo " + pdf.quoted() + " 2>/dev/null");
    const auto at = out.find(field + ":");
    if (at == std::string::npos)
        return {};
    auto start = out.find_first_not_of(' ', at + field.size() + 1);
    return out.substr(start, out.find('\n', start) - start);
}

// The words pdftotext reads inside a rectangle of sheet space on one sheet (1-based).
std::string text_in(const SavedPdf& pdf, std::size_t sheet, const Rect& r, double sheet_height) {
    // pdftotext measures from the top left corner and sheet space from the bottom left, so the top
    // edge is the sheet height less y1. For the rectangle 18, 18, 396, 594 on a sheet 612 high
    // that is -x 18 -y 18 -W 378 -H 576. Its default resolution of 72 makes its pixels equal to
    // points.
    const std::string command =
        fmt::format("pdftotext -f {0} -l {0} -x {1} -y {2} -W {3} -H {4} {5} - 2>/dev/null", sheet,
                    static_cast<int>(r.x0), static_cast<int>(sheet_height - r.y1),
                    static_cast<int>(r.x1 - r.x0), static_cast<int>(r.y1 - r.y0), pdf.quoted());
    std::string text = testing::command_output(command);
    // pdftotext ends lines with a newline and pages with a form feed; without them a cell compares
    // directly with its words, and a blank cell with an empty string.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\f'; });
    return text;
}

// Maps all four corners of the clip through the matrix and takes their bounds, because a rotation
// changes which corner is lowest or leftmost. With a quarter turn (a 0, b 1, c -1, d 0, e and f 0)
// a clip from 0, 0 to 10, 20 lands on -20, 0 to 0, 10.
Rect placed_cell(const Placement& p) {
    const PlacementMatrix& m = p.matrix;
    const double xs[4] = {p.clip.x0, p.clip.x1, p.clip.x0, p.clip.x1};
    const double ys[4] = {p.clip.y0, p.clip.y0, p.clip.y1, p.clip.y1};
    // Starts inside out, so the first corner replaces all four bounds.
    Rect r{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.e;
        const double y = m.b * xs[i] + m.d * ys[i] + m.f;
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    }
    return r;
}

Layout imposed_layout(LayoutMode mode, std::vector<std::uint64_t> pages) {
    Layout layout;
    layout.mode = mode;
    layout.pages = std::move(pages);
    return layout;
}

TEST(Impose, EveryModeDrawsThePlannedPageInEachCell) {
    FOLIONIX_REQUIRE_CORPUS();
    // A source whose pages each carry words that tell their number, so the text found in a cell
    // proves which page was drawn there. The first file's words count from 0 and the second's from
    // 1, hence the + 1 in its function.
    struct Source {
        std::string file;
        std::string (*text)(std::uint64_t page);
    };
    const std::vector<Source> sources = {
        {"structure/page-labels-and-outlines.pdf",
         [](std::uint64_t page) { return fmt::format("Potato {}", page); }},
        {"pages/page-labels-11.pdf",
         [](std::uint64_t page) { return fmt::format("Original page {}", page + 1); }},
    };
    // One layout for each mode, with some page counts that do not fill the last sheet: six pages
    // at four to a sheet, and five in a booklet.
    const std::vector<std::pair<std::string, Layout>> layouts = {
        {"fit", imposed_layout(SizeMode{}, {1, 2})},
        {"actual size", imposed_layout(SizeMode{Fit::ActualSize}, {4})},
        {"two-up", imposed_layout(MultipleMode{1, 2, 2}, {1, 2, 3, 4})},
        {"four, cut and stack",
         imposed_layout(MultipleMode{2, 2, 4, PageOrder::CutAndStack, true}, {0, 1, 2, 3, 4, 5})},
        {"booklet", imposed_layout(BookletMode{}, {0, 1, 2, 3, 4})},
        {"label", imposed_layout(LabelMode{true}, {6})},
        {"poster", imposed_layout(PosterMode{200, 10, true}, {2})},
    };
    for (const Source& source : sources) {
        const cos::Document doc = open_corpus(source.file);
        const auto sizes = sizes_of(doc);
        for (const auto& [name, layout] : layouts) {
            SCOPED_TRACE(source.file + ", " + name);
            auto bytes = impose(doc, layout);
            ASSERT_TRUE(bytes) << bytes.error().to_string();
            const SavedPdf pdf(*bytes);
            EXPECT_TRUE(qpdf_checks(pdf));
            // The same sizes and layout are planned again here, which gives both the expected
            // number of sheets and the cells to read.
            const auto plan = plan_sheets(sizes, layout);
            ASSERT_TRUE(plan);
            // Checked before the poster is skipped, so a poster still has its number of tiles
            // verified.
            EXPECT_EQ(pdfinfo_field(pdf, "Pages"), std::to_string(plan->size()));
            if (std::holds_alternative<PosterMode>(layout.mode))
                continue;  // a tile shows part of a page
            for (std::size_t s = 0; s < plan->size(); ++s) {
                const Sheet& sheet = (*plan)[s];
                for (const Placement& placement : sheet.placements)
                    EXPECT_EQ(text_in(pdf, s + 1, placed_cell(placement), sheet.height),
                              source.text(placement.page))
                        << "sheet " << s + 1;
            }
        }
    }
}

TEST(Impose, BookletOfFiveReadsInFoldedOrder) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document doc = open_corpus("structure/page-labels-and-outlines.pdf");
    auto bytes = impose(doc, imposed_layout(BookletMode{}, {1, 2, 3, 4, 5}));
    ASSERT_TRUE(bytes);
    const SavedPdf pdf(*bytes);
    // The two halves of a landscape Letter sheet, 792 by 612, divided at the fold at x = 396 and
    // kept 18 points from the outer edges.
    const Rect left{18, 18, 396, 594};
    const Rect right{396, 18, 774, 594};
    // Five pages are rounded up to eight booklet positions, the last three blank. The sides pair 8
    // with 1, 2 with 7, 6 with 3 and 4 with 5, so 6, 7 and 8 show up as the empty halves.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", "Potato 1"}, {"Potato 2", ""}, {"", "Potato 3"}, {"Potato 4", "Potato 5"}};
    for (std::size_t s = 0; s < expected.size(); ++s) {
        EXPECT_EQ(text_in(pdf, s + 1, left, 612), expected[s].first) << "sheet " << s + 1;
        EXPECT_EQ(text_in(pdf, s + 1, right, 612), expected[s].second) << "sheet " << s + 1;
    }
    EXPECT_EQ(pdfinfo_field(pdf, "Page size"), "792 x 612 pts (letter)");
}

TEST(Impose, ActualSizeDrawsAsThePageDoes) {
    FOLIONIX_REQUIRE_CORPUS();
    // mutool opens this file itself, so the path is spelled out relative to the working directory
    // instead of going through the corpus helper.
    const std::string source = "../shared/corpus/structure/page-labels-and-outlines.pdf";
    const cos::Document doc = open_corpus("structure/page-labels-and-outlines.pdf");
    auto bytes = impose(doc, imposed_layout(SizeMode{Fit::ActualSize}, {3}));
    ASSERT_TRUE(bytes);
    const SavedPdf pdf(*bytes);
    const auto draw = [](const std::string& file, int page) {
        return testing::command_output(fmt::format(
            "mutool draw -q -r 72 -c gray -F pgm -o - '{}' {} 2>/dev/null", file, page));
    };
    const std::string sheet = draw(pdf.path.string(), 1);
    // Page 4 for mutool is page 3 in the layout above.
    const std::string page = draw(source, 4);
    // Without this, two failed drawings would both be empty and would pass as equal.
    ASSERT_FALSE(page.empty());
    // Equal sizes are needed before the loop reads both drawings by one index, and they also show
    // that the sheet is as large as the page.
    ASSERT_EQ(sheet.size(), page.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < page.size(); ++i)
        differing += std::abs(sheet[i] - page[i]) > 8;
    EXPECT_LT(differing, page.size() / 1000);
}

TEST(Impose, APageShownTwiceIsStoredOnce) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document doc = open_corpus("structure/page-labels-and-outlines.pdf");
    auto bytes = impose(doc, imposed_layout(MultipleMode{1, 2, 2}, {3, 3, 3}));
    ASSERT_TRUE(bytes);
    auto out = cos::Document::open(cos::make_buffer(*bytes), cos::Credentials{});
    ASSERT_TRUE(out);
    // Object ids gathered over all sheets. A set drops repeats, so its size is the number of
    // separate page forms stored in the file, however many cells draw them.
    std::set<cos::ObjectId> forms;
    for (const pages::Page& page : pages::catalog_pages(*out)) {
        const auto resources = out->resolve_dict(*page.dict.get("Resources"));
        ASSERT_TRUE(resources);
        const auto names = out->resolve_dict(*resources->get("XObject"));
        ASSERT_TRUE(names);
        // Each XObject entry has to be a reference, as its object id is what gets compared; the
        // names may differ between sheets.
        for (const auto& entry : *names)
            forms.insert(*entry.value.as_reference());
    }
    EXPECT_EQ(forms.size(), 1u);
}

TEST(Impose, TheFileIsNewUnencryptedAndWithoutInformation) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document doc = open_corpus("encrypted/R4-RC4.pdf");
    // Makes sure the source really is encrypted, or the checks on the new file would prove
    // nothing.
    ASSERT_TRUE(doc.trailer.contains_key("Encrypt"));
    auto bytes = impose(doc, imposed_layout(SizeMode{}, {0}));
    ASSERT_TRUE(bytes);
    const SavedPdf pdf(*bytes);
    EXPECT_TRUE(qpdf_checks(pdf));
    EXPECT_EQ(pdfinfo_field(pdf, "Encrypted"), "no");
    auto out = cos::Document::open(cos::make_buffer(*bytes), cos::Credentials{});
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->trailer.contains_key("Info"));
    EXPECT_GE(out->version, "1.5");
    // Readable words show that the page's content was decrypted on its way into the unencrypted
    // file, not copied as it was stored.
    EXPECT_EQ(text_in(pdf, 1, Rect{0, 0, 612, 792}, 792), "Potato 0");
}

// The RGB samples of a PPM file as a renderer writes it (binary, maximum 255; comment lines in
// its header, as Ghostscript writes one, skipped).
std::string ppm_samples(const std::string& ppm) {
    // Steps over four fields, the P6 mark, width, height and maximum, with any whitespace between
    // them. For "P6\n200 100\n255\n" the loop stops at offset 14, on the newline after 255, and
    // the samples start at 15.
    std::size_t at = 0;
    for (int fields = 0; fields < 4 && at < ppm.size();) {
        while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at])))
            ++at;
        // A comment is not counted as a field; the search resumes at its newline, which the next
        // round skips as whitespace.
        if (at < ppm.size() && ppm[at] == '#') {
            at = ppm.find('\n', at);
            if (at == std::string::npos)
                return {};
            continue;
        }
        while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at])))
            ++at;
        ++fields;
    }
    // Exactly one whitespace byte ends the header. Skipping more would eat samples whose values
    // happen to be those of a space or a newline. A drawing cut off in its header gives an empty
    // string.
    return at < ppm.size() ? ppm.substr(at + 1) : std::string();
}

TEST(Impose, GrayscaleSheetsKeepLightnessAndLoseColour) {
    // Red, green and blue squares on a 200 x 100 page, and a grey one that must stay as it is.
    const std::string content =
        "1 0 0 rg 0 0 50 100 re f 0 1 0 rg 50 0 50 100 re f 0 0 1 rg 100 0 50 100 re f "
        "0.5 g 150 0 50 100 re f";
    const std::string file = testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
        fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content),
    });
    auto doc = cos::Document::open(
        cos::make_buffer(cos::Bytes(file.begin(), file.end())), cos::Credentials{});
    ASSERT_TRUE(doc);
    Layout layout = imposed_layout(SizeMode{Fit::ActualSize}, {0});
    // The paper is as large as the page, so at 72 dpi one point is one pixel and the squares lie
    // at the same coordinates in the drawing.
    layout.paper = {200, 100};
    layout.grayscale = true;
    auto grey = impose(*doc, layout);
    ASSERT_TRUE(grey);
    const SavedPdf pdf(*grey);
    EXPECT_TRUE(qpdf_checks(pdf));
    // Both renderers read the blend the same way.
    for (const std::string& command :
         {fmt::format("mutool draw -q -r 72 -c rgb -F ppm -o - {} 1 2>/dev/null", pdf.quoted()),
          fmt::format("pdftoppm -r 72 -f 1 -l 1 {} 2>/dev/null", pdf.quoted())}) {
        SCOPED_TRACE(command);
        const std::string samples = ppm_samples(testing::command_output(command));
        // This has to hold before anything is indexed below: 200 by 100 pixels of three bytes are
        // 60000.
        ASSERT_EQ(samples.size(), 200u * 100 * 3);
        const auto pixel = [&](int x, int y) {
            // Rows are stored one after the other, three bytes a pixel: pixel 25, 50 starts at (50
            // * 200 + 25) * 3 = 30075. The casts keep samples above 127 from turning negative
            // where char is signed.
            const std::size_t at = (static_cast<std::size_t>(y) * 200 + x) * 3;
            return std::array<int, 3>{static_cast<unsigned char>(samples[at]),
                                      static_cast<unsigned char>(samples[at + 1]),
                                      static_cast<unsigned char>(samples[at + 2])};
        };
        // Every pixel must be neutral, its channels at most 2 apart, which leaves room for a
        // renderer's rounding.
        for (std::size_t i = 0; i + 2 < samples.size(); i += 3) {
            const int r = static_cast<unsigned char>(samples[i]);
            const int g = static_cast<unsigned char>(samples[i + 1]);
            const int b = static_cast<unsigned char>(samples[i + 2]);
            ASSERT_LE(std::max({r, g, b}) - std::min({r, g, b}), 2) << "pixel " << i / 3;
        }
        // Green is lighter than red, red than blue; none turned white or black.
        const int red = pixel(25, 50)[0], green = pixel(75, 50)[0], blue = pixel(125, 50)[0];
        // With luminance weights of 0.30, 0.59 and 0.11, full green comes to about 150, red to 77
        // and blue to 28. Only the order and the outer limits are tested, since renderers need not
        // agree on exact values.
        EXPECT_GT(green, red);
        EXPECT_GT(red, blue);
        EXPECT_GT(blue, 0);
        EXPECT_LT(green, 255);
        // A grey of 0.5 is 127.5 of 255, so it should come out as it went in.
        EXPECT_NEAR(pixel(175, 50)[0], 128, 3);
    }
    // Without the choice the colours stay.
    layout.grayscale = false;
    auto colour = impose(*doc, layout);
    ASSERT_TRUE(colour);
    const SavedPdf coloured(*colour, "print-ready-colour.pdf");
    const std::string samples = ppm_samples(testing::command_output(fmt::format(
        "mutool draw -q -r 72 -c rgb -F ppm -o - {} 1 2>/dev/null", coloured.quoted())));
    ASSERT_EQ(samples.size(), 200u * 100 * 3);
    // The + 1 picks the green sample of a pixel in the middle of the red square; any grey version
    // of it would be above 0.
    EXPECT_EQ(static_cast<unsigned char>(samples[(50 * 200 + 25) * 3 + 1]), 0) << "red has no green";
}

// The mean luminance of each RGB pixel (the weights the Saturation blend keeps).
std::vector<double> luminances(const std::string& samples) {
    // One value for each pixel, so the length is the pixel count. The weights add up to 1, which
    // keeps white at 255 and puts full red at 76.5.
    std::vector<double> out;
    out.reserve(samples.size() / 3);
    for (std::size_t i = 0; i + 2 < samples.size(); i += 3)
        out.push_back(0.30 * static_cast<unsigned char>(samples[i]) +
                      0.59 * static_cast<unsigned char>(samples[i + 1]) +
                      0.11 * static_cast<unsigned char>(samples[i + 2]));
    return out;
}

// The readers that draw a sheet in RGB, in the form fmt fills with the file's quoted path.
const char* const kRgbReaders[] = {
    "mutool draw -q -r 72 -c rgb -F ppm -o - {} 1",
    "pdftoppm -r 72 -f 1 -l 1 {}",
    "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dFirstPage=1 -dLastPage=1 "
    "-sOutputFile=- {}",
};

// Two sheets drawn by `reader` (its command with "{}" for the file) compared by luminance.
struct SheetComparison {
    // Look at this before the means: 0 says that nothing was compared, and the difference of 0
    // that goes with it would otherwise look like a perfect match.
    std::size_t pixels = 0;
    double mean_difference = 0;
    double mean_lightness = 0;  // of the second sheet
};

// Empty (no pixels) when either drawing is missing or the two differ in size.
SheetComparison compare_sheets(const std::string& reader, const SavedPdf& a, const SavedPdf& b) {
    // The reader is chosen at run time, so fmt::runtime is needed to pass it as a format string. A
    // reader that prints nothing ends up as an empty list here.
    const auto render = [&](const SavedPdf& pdf) {
        return luminances(ppm_samples(testing::command_output(
            fmt::format(fmt::runtime(reader), pdf.quoted()) + " 2>/dev/null")));
    };
    const std::vector<double> first = render(a);
    const std::vector<double> second = render(b);
    if (first.empty() || first.size() != second.size())
        return {};
    SheetComparison out;
    out.pixels = first.size();
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Absolute differences are summed, so a pixel 10 too light and one 10 too dark average to
        // 10 and do not cancel out.
        out.mean_difference += std::abs(first[i] - second[i]);
        out.mean_lightness += second[i];
    }
    out.mean_difference /= static_cast<double>(out.pixels);
    out.mean_lightness /= static_cast<double>(out.pixels);
    return out;
}

// Whether the page forms drawn on the first sheet are transparency groups: none when the file
// can't be read or the sheet draws no form.
std::optional<bool> first_sheet_forms_grouped(const cos::Bytes& bytes) {
    auto out = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    if (!out)
        return std::nullopt;
    const auto sheets = pages::catalog_pages(*out);
    // Each step down, from sheet to resources to XObject names, yields null or none when the one
    // before it did, so a sheet lacking any of them ends at the single check below.
    const cos::Object* resources = sheets.empty() ? nullptr : sheets[0].dict.get("Resources");
    const auto names = resources ? out->resolve_dict(*resources) : std::nullopt;
    const cos::Object* xobjects = names ? names->get("XObject") : nullptr;
    const auto forms = xobjects ? out->resolve_dict(*xobjects) : std::nullopt;
    if (!forms || forms->empty())
        return std::nullopt;
    const auto form = out->resolve_dict(forms->begin()->value);
    // Only the first form is looked at, and it stands for the whole sheet. One that does not
    // resolve to a dictionary gives false, not none.
    return form && form->get("Group") != nullptr;
}

TEST(Impose, GreySheetsOfPapersMatchTheColourSheetsTurnedGrey) {
    // A pdfTeX page of text and a colour photograph on paper nothing was painted on (which the
    // grey cover once turned black), a paper's title page of text and rules, both opaque and so
    // drawn as they are (a reader draws hairlines lighter inside a transparency group), and the
    // paper's bar chart, whose bars are soft-masked images: they blend with nothing beneath, so
    // that page is drawn as it is too (poppler draws it lighter inside an isolated group).
    FOLIONIX_REQUIRE_CORPUS();
    const struct {
        const char* name;
        std::size_t page;
        bool grouped;
    } pages[] = {
        {"filters/dct-jpeg.pdf", 0, false},
        {"from-users/tracemonkey.pdf", 0, false},
        {"from-users/tracemonkey.pdf", 10, false},
    };
    for (const auto& [name, page, grouped] : pages) {
        SCOPED_TRACE(fmt::format("{} page {}", name, page + 1));
        const cos::Document doc = open_corpus(name);
        Layout layout = imposed_layout(SizeMode{Fit::ActualSize}, {page});
        layout.paper = {612, 792};
        auto colour = impose(doc, layout);
        // The second run differs from the first only in this flag, so any difference between the
        // drawings comes from the grey conversion.
        layout.grayscale = true;
        auto grey = impose(doc, layout);
        ASSERT_TRUE(colour && grey);
        const SavedPdf coloured(*colour, "print-colour.pdf");
        const SavedPdf greyed(*grey, "print-grey.pdf");
        EXPECT_TRUE(qpdf_checks(greyed));
        // None equals neither true nor false, so a sheet without forms fails here as well.
        EXPECT_EQ(first_sheet_forms_grouped(*grey), grouped);
        for (const std::string reader : kRgbReaders) {
            SCOPED_TRACE(reader);
            const SheetComparison sheets = compare_sheets(reader, coloured, greyed);
            // One pixel for each point of the Letter sheet. The assertion stops the test before
            // the means of a comparison that never took place are used.
            ASSERT_EQ(sheets.pixels, 612u * 792);
            // Puts the measured difference in the test report under the document, page and tool
            // name, so a drift below the limit can still be seen.
            RecordProperty(
                fmt::format("{} p{} {}", name, page + 1, reader.substr(0, reader.find(' '))),
                fmt::format("{:.2f}", sheets.mean_difference));
            // On average a pixel may be off by one step of 255.
            EXPECT_LE(sheets.mean_difference, 1.0);
            // Two sheets that both came out dark would also match each other; this rules that out.
            EXPECT_GT(sheets.mean_lightness, 200) << "the sheet is mostly white paper";
        }
    }
}

TEST(Impose, GreySheetsOfBlendedPagesMatchTheirColourSheetsTurnedGrey) {
    // Pages whose colours blend with what lies under them, over painted ground and over bare
    // paper: a page blends inside its own group, so bare paper is no backdrop to blend with.
    // Both sheets are drawn in RGB and taken to grey with the weights the grey cover keeps: a
    // renderer drawing straight to grey also blends in grey, which no RGB page group asks for.
    for (const char* name : {"blend-difference.pdf", "knockout-group.pdf", "soft-mask.pdf"}) {
        SCOPED_TRACE(name);
        // These pages are read relative to the working directory and not from the corpus, so this
        // test has no corpus requirement.
        const auto bytes = testing::read_file_bytes(fs::path("tests/data/print") / name);
        auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
        ASSERT_TRUE(doc);
        Layout layout = imposed_layout(SizeMode{Fit::ActualSize}, {0});
        layout.paper = {200, 150};
        auto colour = impose(*doc, layout);
        layout.grayscale = true;
        auto grey = impose(*doc, layout);
        ASSERT_TRUE(colour && grey);
        const SavedPdf coloured(*colour, "print-colour.pdf");
        const SavedPdf greyed(*grey, "print-grey.pdf");
        EXPECT_TRUE(qpdf_checks(greyed));
        // Pages that blend must be wrapped in a group, the opposite of the opaque pages in the
        // test before.
        EXPECT_EQ(first_sheet_forms_grouped(*grey), true);
        for (const std::string reader : kRgbReaders) {
            SCOPED_TRACE(reader);
            const SheetComparison sheets = compare_sheets(reader, coloured, greyed);
            // If a reader draws nothing, this is the line that reports it, as the difference is
            // then 0 and passes the check below.
            EXPECT_EQ(sheets.pixels, 200u * 150);
            RecordProperty(fmt::format("{} {}", name, reader.substr(0, reader.find(' '))),
                           fmt::format("{:.2f}", sheets.mean_difference));
            EXPECT_LE(sheets.mean_difference, 1.0);
        }
    }
}

TEST(Impose, PlannerRefusalsComeBackUnchanged) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document doc = open_corpus("structure/page-labels-and-outlines.pdf");
    // An overlap of 1000 cannot fit the tile, and the planner's message has to reach the caller
    // word for word.
    auto refused = impose(doc, imposed_layout(PosterMode{100, 1000, false}, {0}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the overlap is larger than the tile");
    // The only page asked for is number 30, and the expected answer is the planner's error for
    // having no pages, not a file without sheets.
    EXPECT_EQ(impose(doc, imposed_layout(SizeMode{}, {30})).error(), PrintError::no_pages());
}

}  // namespace
}  // namespace folionix::print
