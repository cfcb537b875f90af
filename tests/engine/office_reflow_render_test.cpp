// Exports whose paragraphs flow anew in another program: LibreOffice draws no word of a slide
// over another (each paragraph's box holds its text in the reader's own face), and reads the
// letters of ligatures and the words broken at line ends as words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include <fmt/format.h>

#include "codec/encode.hpp"
#include "engine/office/export_office.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render_mupdf/pdf_builder.hpp"
#include "opened_for_export.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine::office_reflow {
namespace {

namespace fs = std::filesystem;

cos::SharedBuffer read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

// The document exported as `kind` into `folder`, named after `stem`.
fs::path exported(const fs::path& document, OfficeKind kind, const fs::path& folder,
                  std::string_view extension) {
    Engine engine;
    const cos::SharedBuffer bytes = read_bytes(document);
    const auto id = engine.open_bytes(document.filename().string(), std::nullopt, bytes);
    if (!id) return {};
    const OpenDocument& open = *engine.find(*id);
    const PageRenderSource text = renderer_text(open.pages.size(), bytes);
    const auto file = export_office_document(open, kind, &text);
    if (!file) return {};
    const fs::path out = folder / fmt::format("{}.{}", document.stem().string(), extension);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    return out;
}

// LibreOffice's PDF of an exported file, or its text.
fs::path converted(const fs::path& file, std::string_view to) {
    const fs::path folder = file.parent_path();
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && HOME='{0}' soffice -env:UserInstallation=file://{0}/profile --headless "
        "--convert-to '{1}' --outdir out '{2}' >/dev/null 2>&1",
        folder.string(), to, file.filename().string()));
    return folder / "out" / file.stem().concat(to.starts_with("pdf") ? ".pdf" : ".txt");
}

struct Overprint {
    double share = 1;
    int words = 0;
};

Overprint overprint(const fs::path& rendered) {
    std::istringstream out(folionix::testing::command_output(
        fmt::format("python3 tests/engine/office_overlap.py '{}'", rendered.string())));
    Overprint o;
    out >> o.share >> o.words;
    return o;
}

// A few pages of a document, cut out by qpdf.
fs::path pages_of(const fs::path& document, std::string_view range, const fs::path& folder) {
    const fs::path out = folder / fmt::format("{}-{}.pdf", document.stem().string(), range);
    folionix::testing::command_output(fmt::format("qpdf --empty --pages '{}' {} -- '{}'",
                                                  document.string(), range, out.string()));
    return out;
}

// pdfeTeX breaks the compound "mixed-mode" at its own hyphen at a line's end, beside words it
// hyphenated there ("per-formance", "se-quence"): reflowed, the compound keeps its hyphen and
// the hyphenated words come together. Its text read as the HTML shows it, tags taken out.
TEST(OfficeWords, ACompoundBrokenAtALineEndKeepsItsHyphen) {
    const fs::path paper = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    if (!fs::exists(paper)) GTEST_SKIP() << "shared corpus not found";
    if (!fs::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-compound");
    fs::create_directories(folder);
    const fs::path page = pages_of(paper, "1", folder);
    std::ifstream html(exported(page, OfficeKind::Html, folder, "html"));
    std::string text;
    bool tag = false;
    for (std::istreambuf_iterator<char> c(html), end; c != end; ++c) {
        if (*c == '<') tag = true;
        else if (*c == '>') tag = false;
        else if (!tag) text.push_back(*c);
    }
    EXPECT_NE(text.find("a mixed-mode execution"), std::string::npos) << text;
    EXPECT_EQ(text.find("mixedmode"), std::string::npos);
    EXPECT_NE(text.find("excellent performance"), std::string::npos);
    EXPECT_NE(text.find("a sequence of instructions"), std::string::npos);
    fs::remove_all(folder);
}

// pdfeTeX hyphenates names and terms no dictionary holds ("Spi-derMonkey", "TraceMon-key",
// "nano-jit") and words the dictionary lists with a hyphen ("pre-empt") at line ends, all of which
// the paper writes whole elsewhere: each comes out whole in every format, while the compound it
// writes with its hyphen keeps it. Word, RTF and HTML read back by LibreOffice as text, the
// slides' own text (a reader's line ends there are no hyphens of the file's).
TEST(OfficeWords, AWordTheDocumentWritesWholeLosesItsLineEndHyphen) {
    const fs::path paper = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    if (!fs::exists(paper)) GTEST_SKIP() << "shared corpus not found";
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-written-whole");
    fs::create_directories(folder);
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::map<std::string, std::string> texts;
    for (const auto& [kind, extension] : {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Rtf, "rtf"},
                                          {OfficeKind::Html, "html"}}) {
        // A folder each, since LibreOffice names its text after the file's stem.
        fs::create_directories(folder / extension);
        const fs::path file = exported(paper, kind, folder / extension, extension);
        texts[extension] = read(converted(file, "txt:Text (encoded):UTF8"));
        if (kind == OfficeKind::Docx) {
            const std::string paragraphs = folionix::testing::command_output(fmt::format(
                "/usr/bin/python3 -c \"import docx, sys\nfor p in docx.Document(sys.argv[1]).paragraphs: "
                "print(p.text)\" '{}' 2>&1", file.string()));
            if (paragraphs.find("No module named") == std::string::npos) texts["docx, python-docx"] = paragraphs;
        }
    }
    texts["pptx"] = folionix::testing::command_output(fmt::format(
        "python3 -c \"import re, sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); print(''.join("
        "re.sub(r'<[^>]+>', '', z.read(n).decode()) for n in z.namelist() if "
        "n.startswith('ppt/slides/slide')))\" '{}'",
        exported(paper, OfficeKind::Pptx, folder, "pptx").string()));
    const std::pair<const char*, const char*> broken[] = {
        {"Spi-derMonkey", "SpiderMonkey"}, {"TraceMon-key", "TraceMonkey"}, {"SunSpi-der", "SunSpider"},
        {"nano-jit", "nanojit"},           {"pre-empt", "preempt"}};
    for (const auto& [format, text] : texts) {
        SCOPED_TRACE(format);
        ASSERT_GT(text.size(), 10000u);
        for (const auto& [hyphenated, whole] : broken) {
            EXPECT_EQ(text.find(hyphenated), std::string::npos) << hyphenated;
            EXPECT_NE(text.find(whole), std::string::npos) << whole;
        }
        EXPECT_NE(text.find("a mixed-mode execution"), std::string::npos);
    }
    fs::remove_all(folder);
}

// Maths set from pieces (a label over an arrow, a tall bracket) overlaps on its own page: the
// slides may overprint no more words than the page does.
TEST(OfficeSlides, NoWordIsDrawnOverAnother) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-overprint");
    fs::create_directories(folder);
    std::vector<fs::path> documents = {"tests/data/paragraphs/libreoffice-narrow-face.pdf",
                                       "tests/data/paragraphs/libreoffice-narrow-gutter.pdf",
                                       "tests/data/paragraphs/libreoffice-two-column.pdf",
                                       "tests/data/paragraphs/tex-times-abstract.pdf",
                                       "tests/data/paragraphs/chromium-float-box.pdf",
                                       "tests/data/paragraphs/chromium-sidebar.pdf",
                                       "tests/data/paragraphs/groff-justified.pdf",
                                       pages_of("tests/data/tex-paper-14.pdf", "1-2", folder)};
    const fs::path maths = folionix::testing::kCorpus / "big/geotopo-117-pages.pdf";
    if (fs::exists(maths)) documents.push_back(pages_of(maths, "9-16", folder));
    // A paper whose reference list comes in paragraphs holding one entry's last line and the
    // next one's first, spaced as far apart as the entries: the second line must not run into
    // the box below it.
    const fs::path paper = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    if (fs::exists(paper)) documents.push_back(paper);
    std::string table;
    for (const fs::path& document : documents) {
        const fs::path slides = exported(document, OfficeKind::Pptx, folder, "pptx");
        ASSERT_FALSE(slides.empty()) << document;
        const Overprint page = overprint(document);
        const Overprint o = overprint(converted(slides, "pdf"));
        table += fmt::format("| {} | {:.4f} | {:.4f} | {} |\n", document.filename().string(), page.share,
                             o.share, o.words);
        EXPECT_GT(o.words, 0) << document;
        EXPECT_LE(o.share, page.share) << document;
    }
    std::cout << table;
    fs::remove_all(folder);
}

// A browser's report sets its headings and the last lines of its columns in faces of its own
// that the slides name Arial: LibreOffice, whose Arial is wider, shrinks each text box that no
// longer holds its line, so the slides must leave each single line the room its named face needs.
TEST(OfficeSlides, ASingleLineKeepsItsSizeInTheNamedFace) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path report = folionix::testing::kCorpus / "from-users/chrome-text-selection-markedContent.pdf";
    if (!fs::exists(report)) GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("office-word-sizes");
    fs::create_directories(folder);
    const fs::path slides = converted(exported(report, OfficeKind::Pptx, folder, "pptx"), "pdf");
    std::istringstream out(folionix::testing::command_output(fmt::format(
        "python3 tests/engine/office_word_sizes.py '{}' '{}'", report.string(), slides.string())));
    double smaller = 1;
    int words = 0;
    out >> smaller >> words;
    EXPECT_GT(words, 400);
    EXPECT_EQ(smaller, 0) << words << " words";
    fs::remove_all(folder);
}

// A single line gets room for the widest face a reader may set it in, but its box ends before
// the words of the box beside it: the report's heading beside its next column, a float box's
// lines beside the text they float in, a list item's last line at a column's foot. Read from the
// slides as written, so whatever faces this machine has.
TEST(OfficeSlides, NoBoxReachesOverTheWordsBesideIt) {
    const fs::path report = folionix::testing::kCorpus / "from-users/chrome-text-selection-markedContent.pdf";
    if (!fs::exists(report)) GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("office-box-reach");
    fs::create_directories(folder);
    for (const fs::path& document : {report, fs::path("tests/data/paragraphs/chromium-float-box.pdf"),
                                     fs::path("tests/data/paragraphs/libreoffice-flush-list-across-columns.pdf")}) {
        const fs::path slides = exported(document, OfficeKind::Pptx, folder, "pptx");
        ASSERT_FALSE(slides.empty()) << document;
        const std::string reach = folionix::testing::command_output(
            fmt::format("python3 tests/engine/office_box_reach.py '{}'", slides.string()));
        EXPECT_EQ(std::atoi(reach.c_str()), 0) << document << "\n" << reach;
    }
    fs::remove_all(folder);
}

// pdfTeX breaks "fla-vor", "Pro-cessors" and "com-pilers" at line ends of the abstract; the
// maths notes set "Definition", "Hausdorff" and "offen" with ligatures their text extraction
// keeps. Reflowed, each is one word of letters.
TEST(OfficeWords, LigaturesAndBrokenWordsReadAsLetters) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-letters");
    fs::create_directories(folder);
    std::vector<std::pair<fs::path, std::vector<std::string>>> cases = {
        {"tests/data/paragraphs/tex-times-abstract.pdf", {"flavor", "Processors", "compilers."}}};
    const fs::path maths = folionix::testing::kCorpus / "big/geotopo-117-pages.pdf";
    if (fs::exists(maths))
        cases.push_back({pages_of(maths, "9-16", folder), {"Definition", "Hausdorff", "offen"}});
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& [document, words] : cases) {
        const std::string docx = read(converted(exported(document, OfficeKind::Docx, folder, "docx"),
                                                "txt:Text (encoded):UTF8"));
        // The slides' own text: pdftotext would join a broken word and spell a ligature out itself.
        const std::string slides = folionix::testing::command_output(fmt::format(
            "python3 -c \"import re, sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); print(''.join("
            "re.sub(r'<[^>]+>', '', z.read(n).decode()) for n in z.namelist() if "
            "n.startswith('ppt/slides/slide')))\" '{}'",
            exported(document, OfficeKind::Pptx, folder, "pptx").string()));
        for (const auto& [format, text] : {std::pair{"docx", docx}, {"pptx", slides}}) {
            ASSERT_FALSE(text.empty()) << document << " " << format;
            for (const std::string& word : words)
                EXPECT_NE(text.find(word), std::string::npos) << format << " lacks " << word;
            for (const char* ligature : {"\uFB00", "\uFB01", "\uFB02", "\uFB03", "\uFB04"})
                EXPECT_EQ(text.find(ligature), std::string::npos) << document << " " << format;
        }
    }
    fs::remove_all(folder);
}

// The ink of one hue on the first page of a PDF as pdftoppm draws it at 36 pixels an inch:
// how many pixels, and their mean place in points from the top left.
struct Ink {
    std::size_t pixels = 0;
    double x = 0, y = 0;
};

template <typename Hue>
Ink ink_of(const fs::path& pdf, const fs::path& folder, Hue hue) {
    const fs::path ppm = folder / (pdf.stem().string() + pdf.extension().string() + "-ink");
    folionix::testing::command_output(fmt::format("pdftoppm -r 36 -f 1 -l 1 -singlefile '{}' '{}'",
                                                  pdf.string(), ppm.string()));
    std::ifstream in(ppm.string() + ".ppm", std::ios::binary);
    std::string magic;
    std::size_t width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    std::vector<unsigned char> rgb(width * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    Ink ink;
    for (std::size_t p = 0; p < width * height && in; ++p) {
        if (!hue(rgb[p * 3], rgb[p * 3 + 1], rgb[p * 3 + 2])) continue;
        ++ink.pixels;
        ink.x += static_cast<double>(p % width) * 2;
        ink.y += static_cast<double>(p / width) * 2;
    }
    if (ink.pixels > 0) {
        ink.x /= static_cast<double>(ink.pixels);
        ink.y /= static_cast<double>(ink.pixels);
    }
    return ink;
}

Ink blue_ink(const fs::path& pdf, const fs::path& folder) {
    return ink_of(pdf, folder, [](int r, int, int b) { return b - r >= 40; });
}

// A diagram drawn with paths comes out as a picture where it stood: as much of its blue as the
// page has, on the slide at its place, and in the Word file.
TEST(OfficeFigures, AVectorDiagramIsAPictureAtItsPlace) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-figure");
    fs::create_directories(folder);
    const fs::path document = "tests/data/paragraphs/libreoffice-figure.pdf";
    const Ink page = blue_ink(document, folder);
    ASSERT_GT(page.pixels, 1000u);
    const Ink slide =
        blue_ink(converted(exported(document, OfficeKind::Pptx, folder, "pptx"), "pdf"), folder);
    EXPECT_GT(slide.pixels, page.pixels * 8 / 10);
    EXPECT_LT(slide.pixels, page.pixels * 12 / 10);
    EXPECT_NEAR(slide.x, page.x, 6);
    EXPECT_NEAR(slide.y, page.y, 6);
    const Ink word =
        blue_ink(converted(exported(document, OfficeKind::Docx, folder, "docx"), "pdf"), folder);
    EXPECT_GT(word.pixels, page.pixels * 8 / 10);
    EXPECT_LT(word.pixels, page.pixels * 12 / 10);
    fs::remove_all(folder);
}


// The pictures of a PDF as pdfimages lists them, soft masks left out.
std::size_t picture_count(const fs::path& pdf) {
    std::istringstream list(folionix::testing::command_output(
        fmt::format("pdfimages -list '{}' 2>/dev/null", pdf.string())));
    std::size_t count = 0;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string page, number, type;
        if (fields >> page >> number >> type && type == "image") ++count;
    }
    return count;
}

// The pixels darker than 60 of 255 in a box of a PDF's first page (points from the top left)
// as pdftoppm draws it in grey at 72 pixels an inch.
std::size_t dark_pixels(const fs::path& pdf, int x, int y, int width, int height) {
    const std::string pgm = folionix::testing::command_output(
        fmt::format("pdftoppm -gray -r 72 -f 1 -l 1 -x {} -y {} -W {} -H {} '{}' 2>/dev/null", x, y,
                    width, height, pdf.string()));
    std::istringstream in(pgm);
    std::string magic;
    std::size_t w = 0, h = 0, most = 0;
    in >> magic >> w >> h >> most;
    in.get();
    std::size_t dark = 0;
    for (char c; in.get(c);) dark += static_cast<unsigned char>(c) < 60 ? 1 : 0;
    return dark;
}

// A TeX paper's state diagram: rounded boxes over drop shadows, each shadow a black picture
// under a blurred soft mask. The figure is one picture of the page as drawn, shadows and labels
// in it; the shadow pictures are not written again beside it (a column of black blobs in Word)
// or over it (dark boxes on the slide).
TEST(OfficeFigures, AFigureOverShadowPicturesIsOnePicture) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path paper = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    if (!fs::exists(paper)) GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("office-shadows");
    fs::create_directories(folder);
    const fs::path document = pages_of(paper, "2", folder);
    ASSERT_EQ(picture_count(document), 10u);
    // The figure's place on the page and on its slide (the slide is as large as the page).
    const auto figure_dark = [](const fs::path& pdf) { return dark_pixels(pdf, 310, 130, 302, 270); };
    const std::size_t page = figure_dark(document);
    ASSERT_GT(page, 500u);
    const fs::path slides = converted(exported(document, OfficeKind::Pptx, folder, "pptx"), "pdf");
    EXPECT_EQ(picture_count(slides), 1u);
    EXPECT_LE(figure_dark(slides), page);
    const fs::path word = converted(exported(document, OfficeKind::Docx, folder, "docx"), "pdf");
    EXPECT_EQ(picture_count(word), 1u);
    std::ifstream html(exported(document, OfficeKind::Html, folder, "html"));
    const std::string web(std::istreambuf_iterator<char>(html), {});
    std::size_t images = 0;
    for (std::size_t at = web.find("<img"); at != std::string::npos; at = web.find("<img", at + 1))
        ++images;
    EXPECT_EQ(images, 1u);
    fs::remove_all(folder);
}

// A page that is a grid of 384 small pictures, each in a ruled frame: the frames make one figure
// of the whole grid, and the grid is written once, as that figure, not again picture by picture.
TEST(OfficeFigures, AGridOfPicturesIsWrittenOnce) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    std::string content = "0.5 w 0 0 1 RG\n";
    constexpr int kColumns = 16, kRows = 24;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int x = 50 + column * 32, y = 100 + row * 27;
            content += fmt::format("q 30 25 0 0 {} {} cm /Im1 Do Q {} {} 30 25 re S\n", x, y, x, y);
        }
    }
    render::testing::FixtureExtras extras;
    extras.resources = "/XObject << /Im1 8 0 R >>";
    std::string samples;
    for (int i = 0; i < 4 * 4; ++i) samples += i % 2 == 0 ? "CC3311" : "1133CC";
    extras.objects = {fmt::format("<< /Type /XObject /Subtype /Image /Width 4 /Height 4 "
                                  "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter "
                                  "/ASCIIHexDecode /Length {} >>\nstream\n{}>\nendstream",
                                  samples.size() + 1, samples)};
    const fs::path folder = folionix::testing::unique_temp_path("office-grid");
    fs::create_directories(folder);
    const fs::path document = folder / "grid.pdf";
    std::ofstream(document, std::ios::binary)
        << render::testing::make_pdf({render::testing::FixturePage(content)}, extras);
    ASSERT_EQ(picture_count(document), 384u);
    for (const auto& [kind, extension] :
         {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Pptx, "pptx"}}) {
        SCOPED_TRACE(extension);
        const fs::path file = exported(document, kind, folder, extension);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(picture_count(converted(file, "pdf")), 1u);
    }
    std::ifstream html(exported(document, OfficeKind::Html, folder, "html"));
    const std::string web(std::istreambuf_iterator<char>(html), {});
    EXPECT_EQ(web.find("<use"), std::string::npos);
    fs::remove_all(folder);
}

// A small photo of a dark scene with a light patch whose place and hue differ with `i`, as a
// JPEG image object; `extra` adds to its dictionary.
std::string photo(int i, const std::string& extra = {}) {
    constexpr int kWide = 40, kHigh = 30;
    std::uint32_t seed = 7 + static_cast<std::uint32_t>(i) * 7919u;
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>(seed >> 27);
            const bool patch = std::abs(x - (i * 7) % kWide) + std::abs(y - (i * 3) % kHigh) < 9;
            const int light = patch ? 200 : 20 + (x + y) / 2;
            for (const int share : {8, i % 5 + 3, 8 - i % 4})
                samples.push_back(static_cast<std::uint8_t>(std::min(255, light * share / 8 + noise)));
        }
    const auto jpeg = codec::encode_jpeg_samples(kWide, kHigh, 3, samples, 75);
    const std::string bytes = jpeg ? std::string(jpeg->begin(), jpeg->end()) : std::string();
    return fmt::format(
        "<< /Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /DCTDecode {}/Length {} >>\nstream\n{}\nendstream",
        kWide, kHigh, extra, bytes.size(), bytes);
}

// A photo contact sheet: 384 small photos in a grid, each with its file name under it, a
// quarter drawn multiplied onto the sheet's grey, a quarter screened onto it (lighter than the
// sheet wherever the photo is dark) and a quarter through a soft mask that fades their edges.
// `mounted` sets each photo on a white mount, whose paths join into one drawing of the grid.
std::string contact_sheet(bool mounted) {
    constexpr int kColumns = 16, kRows = 24, kWide = 40, kHigh = 30;  // photos' samples
    render::testing::FixtureExtras extras;
    extras.objects.push_back("<< /Type /ExtGState /BM /Multiply >>");
    extras.objects.push_back("<< /Type /ExtGState /BM /Screen >>");
    std::string fade;
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x) {
            const int edge = std::min({x, y, kWide - 1 - x, kHigh - 1 - y});
            fade += fmt::format("{:02X}", std::min(255, edge * 40));
        }
    extras.objects.push_back(fmt::format(
        "<< /Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /ASCIIHexDecode /Length {} >>\nstream\n{}>\nendstream",
        kWide, kHigh, fade.size() + 1, fade));
    const std::size_t first = render::testing::first_extra_object(1);
    const std::size_t mask = first + 2, photos = first + 3;
    std::string xobjects;
    std::string content = "0.93 g 0 0 612 792 re f\n";
    for (int i = 0; i < kColumns * kRows; ++i) {
        extras.objects.push_back(photo(i, i % 4 == 3 ? fmt::format("/SMask {} 0 R ", mask) : ""));
        xobjects += fmt::format("/P{} {} 0 R ", i, photos + static_cast<std::size_t>(i));
        const double x = 36 + (i % kColumns) * 34.5, y = 726 - (i / kColumns) * 29.5;
        if (mounted) content += fmt::format("1 g {} {} 32 24.5 re f\n", x - 1, y + 4.5);
        const char* blend = i % 4 == 1 ? "/Gm gs " : i % 4 == 2 ? "/Gs gs " : "";
        content += fmt::format("q {}30 0 0 22.5 {} {} cm /P{} Do Q\n", blend, x, y + 5.5, i);
        content += fmt::format("0 g BT /F1 3.5 Tf {} {} Td (IMG_{:04}.JPG) Tj ET\n", x + 4, y + 1, i + 1);
    }
    extras.resources = fmt::format("/ExtGState << /Gm {} 0 R /Gs {} 0 R >> /XObject << {}>>",
                                   first, first + 1, xobjects);
    return render::testing::make_pdf({render::testing::FixturePage(content)}, extras);
}

// The pages LibreOffice lays an exported file out on.
int page_count(const fs::path& pdf) {
    std::istringstream info(folionix::testing::command_output(
        fmt::format("pdfinfo '{}' 2>/dev/null", pdf.string())));
    for (std::string line; std::getline(info, line);)
        if (line.starts_with("Pages:")) return std::stoi(line.substr(6));
    return 0;
}

// The pictures of an exported web page, as its own markup holds them.
std::size_t html_pictures(const fs::path& html) {
    std::ifstream in(html);
    const std::string web(std::istreambuf_iterator<char>(in), {});
    std::size_t count = 0;
    for (const char* tag : {"<img", "<use"})
        for (std::size_t at = web.find(tag); at != std::string::npos; at = web.find(tag, at + 1))
            ++count;
    return count;
}

// A contact sheet is written once, as one picture of the sheet as drawn: not as 384 pictures a
// paragraph each (LibreOffice laid the Word file out on 24 pages and the web page on 41), nor
// with the screened photos as their dark samples (the slide's blocks of photos darker than the
// page's), nor in files far larger than the PDF (mounted photos made PNG figures, the web page
// 3.4 times the PDF).
TEST(OfficeFigures, AContactSheetIsWrittenOnceAsTheSheetShowsIt) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (const bool mounted : {false, true}) {
        SCOPED_TRACE(mounted ? "photos on mounts" : "photos on the sheet");
        const fs::path folder = folionix::testing::unique_temp_path("office-contact-sheet");
        fs::create_directories(folder);
        const fs::path document = folder / "sheet.pdf";
        std::ofstream(document, std::ios::binary) << contact_sheet(mounted);
        ASSERT_EQ(picture_count(document), 384u);
        const auto pdf_size = fs::file_size(document);
        const auto small_enough = [&](const fs::path& file) {
            EXPECT_LE(fs::file_size(file), 3 * pdf_size) << file.extension();
        };
        const fs::path slides = exported(document, OfficeKind::Pptx, folder, "pptx");
        const fs::path word = exported(document, OfficeKind::Docx, folder, "docx");
        const fs::path web = exported(document, OfficeKind::Html, folder, "html");
        const fs::path rtf = exported(document, OfficeKind::Rtf, folder, "rtf");
        for (const fs::path& file : {slides, word, web, rtf}) small_enough(file);
        // LibreOffice names each PDF after the sheet: each is read before the next is made.
        const fs::path slides_pdf = converted(slides, "pdf");
        EXPECT_EQ(picture_count(slides_pdf), 1u);
        // Blocks of four by four photos: on the slide, as large as the page, none darker than on
        // the page; in Word, scaled into its column, the sheet no darker as a whole.
        for (int top = 40; top < 760; top += 118)
            for (int left = 30; left < 580; left += 138)
                EXPECT_LE(dark_pixels(slides_pdf, left, top, 138, 118),
                          dark_pixels(document, left, top, 138, 118) * 11 / 10 + 40)
                    << "block at " << left << ", " << top;
        EXPECT_EQ(html_pictures(web), 1u);
        EXPECT_LE(page_count(converted(web, "pdf")), 2);
        const fs::path word_pdf = converted(word, "pdf");
        EXPECT_EQ(picture_count(word_pdf), 1u);
        EXPECT_LE(page_count(word_pdf), 2);
        EXPECT_LE(dark_pixels(word_pdf, 0, 0, 612, 792), dark_pixels(document, 0, 0, 612, 792));
        fs::remove_all(folder);
    }
}

// Photos drawn onto a grey page under a blend mode or a constant alpha are written as the page
// shows them: a photo screened onto the grey, or drawn at a fifth of its strength, is pale,
// where its own samples are dark.
TEST(OfficeFigures, BlendedPhotosAreWrittenAsThePageShowsThem) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-blended-photos");
    fs::create_directories(folder);
    render::testing::FixtureExtras extras;
    const std::size_t first = render::testing::first_extra_object(1);
    extras.objects = {"<< /Type /ExtGState /BM [/Screen /Normal] >>",
                      "<< /Type /ExtGState /ca 0.2 >>", photo(1), photo(2), photo(3)};
    extras.resources = fmt::format(
        "/ExtGState << /Gs {} 0 R /Ga {} 0 R >> /XObject << /P1 {} 0 R /P2 {} 0 R /P3 {} 0 R >>",
        first, first + 1, first + 2, first + 3, first + 4);
    // Each 200 by 150 pt, the screened one and the faint one in a saved state of their own, the
    // last drawn as it is after them.
    const std::string content =
        "0.93 g 0 0 612 792 re f\n"
        "q /Gs gs 200 0 0 150 60 560 cm /P1 Do Q\n"
        "q /Ga gs 200 0 0 150 330 560 cm /P2 Do Q\n"
        "q 200 0 0 150 60 330 cm /P3 Do Q\n"
        "0 g BT /F1 11 Tf 60 300 Td (Three photos of the harbour at dusk.) Tj ET\n";
    const fs::path document = folder / "photos.pdf";
    std::ofstream(document, std::ios::binary)
        << render::testing::make_pdf({render::testing::FixturePage(content)}, extras);
    // Points from the top left: the screened photo, the faint one, the plain one.
    const auto dark = [](const fs::path& pdf, int left, int top) {
        return dark_pixels(pdf, left, top, 200, 150);
    };
    ASSERT_EQ(dark(document, 60, 82), 0u);
    ASSERT_EQ(dark(document, 330, 82), 0u);
    ASSERT_GT(dark(document, 60, 312), 5000u);
    const fs::path slides = converted(exported(document, OfficeKind::Pptx, folder, "pptx"), "pdf");
    EXPECT_EQ(picture_count(slides), 3u);
    EXPECT_LE(dark(slides, 60, 82), 100u);
    EXPECT_LE(dark(slides, 330, 82), 100u);
    EXPECT_GT(dark(slides, 60, 312), 5000u);
    fs::remove_all(folder);
}

// The paragraphs of a Word file as python-docx reads them, one per line.
std::string docx_paragraphs(const fs::path& docx) {
    return folionix::testing::command_output(
        "/usr/bin/python3 -c \"import docx, sys\n"
        "print('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs if p.text))\" '" +
        docx.string() + "' 2>&1");
}

// A TeX paper's figures: a plot's tick figures and axis titles, set outside its frame, go into
// its picture and leave the text; a shaded ball, painted by a shading and no path, is drawn.
TEST(OfficeFigures, APlotTakesItsLabelsAndAShadingIsDrawn) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-tex-figures");
    fs::create_directories(folder);
    const fs::path document = "tests/data/paragraphs/tex-figures.pdf";
    // The ball's green, apart from the pale green of a node's fill.
    const auto green = [](int r, int g, int b) { return g - r > 100 && g - b > 100; };
    const Ink page = ink_of(document, folder, green);
    ASSERT_GT(page.pixels, 20u);
    const Ink slide = ink_of(converted(exported(document, OfficeKind::Pptx, folder, "pptx"), "pdf"),
                             folder, green);
    EXPECT_GT(slide.pixels, page.pixels * 7 / 10);
    EXPECT_NEAR(slide.x, page.x, 6);
    EXPECT_NEAR(slide.y, page.y, 6);
    const fs::path docx = exported(document, OfficeKind::Docx, folder, "docx");
    const Ink word = ink_of(converted(docx, "pdf"), folder, green);
    EXPECT_GT(word.pixels, page.pixels * 7 / 10);
    const std::string paragraphs = docx_paragraphs(docx);
    if (paragraphs.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python-docx is not installed";
    std::istringstream lines(paragraphs);
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);) read.push_back(line);
    for (const char* label :
         {"month", "catch", "0 2 4 6 8 10 12", "10 8 6 4 2 0", "office", "fleet"})
        EXPECT_EQ(std::count(read.begin(), read.end(), label), 0) << label << "\n" << paragraphs;
    const std::string caption = "Figure 1: Catch per month, a filled plot over a grid.";
    EXPECT_EQ(std::count(read.begin(), read.end(), caption), 1) << paragraphs;
    fs::remove_all(folder);
}


// A TikZ drawing beside a shaded ball: a scope clips a grey rectangle and hatch lines far larger
// than the clip, a brown edge runs along its foot and a node's white box holds its label, wider
// than half the drawing. The drawing is a picture as the ball is, its grey and brown where the
// page has them, and its label is in the picture, not a paragraph of its own.
TEST(OfficeFigures, AClippedDrawingWithAWideLabelIsAPicture) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-clipped-drawing");
    fs::create_directories(folder);
    const fs::path document = "tests/data/paragraphs/tex-clipped-drawing.pdf";
    const auto grey = [](int r, int g, int b) {
        return std::abs(r - g) < 4 && std::abs(g - b) < 4 && r > 180 && r < 200;
    };
    const auto brown = [](int r, int g, int b) { return r - b > 50 && g - b > 20 && r > 120; };
    const auto blue = [](int r, int, int b) { return b - r >= 60; };
    const Ink page_grey = ink_of(document, folder, grey);
    const Ink page_brown = ink_of(document, folder, brown);
    ASSERT_GT(page_grey.pixels, 300u);
    ASSERT_GT(page_brown.pixels, 10u);
    // Each file is converted and measured before the next: LibreOffice names its PDF after the
    // file's stem.
    const fs::path docx = exported(document, OfficeKind::Docx, folder, "docx");
    for (const fs::path& file : {exported(document, OfficeKind::Pptx, folder, "pptx"), docx}) {
        SCOPED_TRACE(file.string());
        const fs::path pdf = converted(file, "pdf");
        const Ink g = ink_of(pdf, folder, grey);
        EXPECT_GT(g.pixels, page_grey.pixels * 8 / 10);
        EXPECT_GT(ink_of(pdf, folder, brown).pixels, page_brown.pixels / 2);
        EXPECT_GT(ink_of(pdf, folder, blue).pixels, 100u);
        if (file.extension() != ".pptx") continue;
        // A slide keeps the page's places.
        EXPECT_NEAR(g.x, page_grey.x, 6);
        EXPECT_NEAR(g.y, page_grey.y, 6);
    }
    const std::string html = [&] {
        std::ifstream in(exported(document, OfficeKind::Html, folder, "html"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::size_t pictures = 0;
    for (std::size_t at = html.find("<img"); at != std::string::npos; at = html.find("<img", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 2u) << html.substr(0, 2000);
    EXPECT_EQ(html.find("Stained zone"), std::string::npos);
    const std::string paragraphs = docx_paragraphs(docx);
    if (paragraphs.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python-docx is not installed";
    EXPECT_EQ(paragraphs.find("Stained zone"), std::string::npos) << paragraphs;
    EXPECT_NE(paragraphs.find("Figure 2: The buoy and the stained zone of the quay wall."),
              std::string::npos)
        << paragraphs;
    fs::remove_all(folder);
}

// tracemonkey's bar chart (page 10): bars drawn as paths, the benchmarks' names beside them and
// the percentages set far apart along the axis under them, all in a face whose codes read as
// no letters. The chart is one picture in every format and none of its labels is a paragraph;
// its caption, at the top of the right column, is a paragraph of its own, not the end of the
// left column's last one.
TEST(OfficeFigures, ABarChartWithTicksAlongItsAxisIsAPicture) {
    const fs::path paper = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    if (!fs::exists(paper)) GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("office-bar-chart");
    fs::create_directories(folder);
    const fs::path document = pages_of(paper, "10", folder);
    const std::string html = [&] {
        std::ifstream in(exported(document, OfficeKind::Html, folder, "html"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::size_t pictures = 0;
    for (std::size_t at = html.find("<img"); at != std::string::npos; at = html.find("<img", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 1u);
    const fs::path slides = exported(document, OfficeKind::Pptx, folder, "pptx");
    const std::string media = folionix::testing::command_output(
        fmt::format("unzip -l '{}' | grep -c 'ppt/media/'", slides.string()));
    EXPECT_EQ(media, "1\n");
    const std::string paragraphs = docx_paragraphs(exported(document, OfficeKind::Docx, folder, "docx"));
    if (paragraphs.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python-docx is not installed";
    // The legend's "Interpret" and "Native", and the axis's percentages, as the face codes them.
    for (const char* label : {"KA>29:92>#", "L<ID2#", "!\"# $!\"#"})
        EXPECT_EQ(paragraphs.find(label), std::string::npos) << label << "\n" << paragraphs;
    EXPECT_NE(paragraphs.find("type-unstable\nFigure 11. Fraction of dynamic bytecodes"),
              std::string::npos)
        << paragraphs;
    fs::remove_all(folder);
}

// The words of a text, a word broken at a line end ("offi-" "cially") read as one.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        const bool joins = !words.empty() && words.back().size() > 1 &&
                           words.back().back() == '-' &&
                           std::isalpha(static_cast<unsigned char>(words.back().end()[-2])) &&
                           std::islower(static_cast<unsigned char>(word.front()));
        if (joins) {
            words.back().pop_back();
            words.back() += word;
        } else {
            words.push_back(word);
        }
    }
    return words;
}

// The share of `original`'s words that `read` gives in the same order (longest common run).
double ordered_share(const std::vector<std::string>& original, const std::vector<std::string>& read) {
    std::vector<std::size_t> row(read.size() + 1, 0), next(read.size() + 1, 0);
    for (const std::string& word : original) {
        for (std::size_t j = 0; j < read.size(); ++j)
            next[j + 1] = word == read[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
        std::swap(row, next);
    }
    return original.empty() ? 0.0 : static_cast<double>(row.back()) / static_cast<double>(original.size());
}

// Two TeX columns, the right one ending high, a figure lower in the left one and the page
// number across the gutter: the text reads the left column whole, then the right one (the
// order TeX wrote them, as `pdftotext -raw` gives it), and Word keeps the paragraph that a
// figure interrupts mid-word as one.
TEST(OfficeFigures, ColumnsReadWholeAroundAFigureOfOneColumn) {
    const fs::path document = "tests/data/paragraphs/tex-figures.pdf";
    if (folionix::testing::command_output("command -v pdftotext").empty())
        GTEST_SKIP() << "pdftotext is not installed";
    Engine engine;
    const cos::SharedBuffer bytes = read_bytes(document);
    const auto id = engine.open_bytes(document.filename().string(), std::nullopt, bytes);
    ASSERT_TRUE(id);
    PageRenderSource source;
    source.page_count = engine.find(*id)->pages.size();
    source.context = std::make_shared<render::PdfContext>(render::mupdf::mupdf_engine(), bytes,
                                                          render::RenderSettings{});
    const auto text = export_text(source, std::vector<std::uint64_t>{0});
    ASSERT_TRUE(text) << text.error();
    const std::vector<std::string> original = words_of(folionix::testing::command_output(
        "pdftotext -raw '" + document.string() + "' - 2>/dev/null"));
    ASSERT_GT(original.size(), 200u);
    // Read in the old order, the right column amid the left one, about 0.82 came back.
    EXPECT_GT(ordered_share(original, words_of(*text)), 0.95) << *text;

    const fs::path folder = folionix::testing::unique_temp_path("office-tex-columns");
    fs::create_directories(folder);
    const std::string paragraphs =
        docx_paragraphs(exported(document, OfficeKind::Docx, folder, "docx"));
    fs::remove_all(folder);
    if (paragraphs.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python-docx is not installed";
    EXPECT_NE(paragraphs.find("were officially reaffirmed by the staff"), std::string::npos)
        << paragraphs;
}

// What an office file's reader finds in it (tests/engine/office_paragraphs.py): its paragraphs,
// text boxes too, and how many pictures it holds; empty when the reader is missing.
struct Reading {
    int pictures = -1;
    std::vector<std::string> paragraphs;
};

Reading read_office_file(const fs::path& file) {
    std::istringstream out(folionix::testing::command_output(fmt::format(
        "/usr/bin/python3 tests/engine/office_paragraphs.py '{}' 2>&1", file.string())));
    Reading reading;
    std::string line;
    if (!std::getline(out, line) || !line.starts_with("pictures ")) return reading;
    reading.pictures = std::stoi(line.substr(9));
    while (std::getline(out, line)) reading.paragraphs.push_back(line);
    return reading;
}

// Exports `document` to Word, HTML, PowerPoint and RTF (the last read back by LibreOffice, when
// it is installed) and expects the paragraphs of each to be `expected`.
void expect_paragraphs_in_every_format(const fs::path& document, const char* name,
                                       const std::vector<std::string>& expected) {
    const fs::path folder = folionix::testing::unique_temp_path(name);
    fs::create_directories(folder);
    const bool office = !folionix::testing::command_output("command -v soffice").empty();
    for (const auto& [kind, extension] :
         {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Html, "html"},
          {OfficeKind::Pptx, "pptx"}, {OfficeKind::Rtf, "rtf"}}) {
        SCOPED_TRACE(extension);
        if (kind == OfficeKind::Rtf && !office) continue;
        const fs::path file = exported(document, kind, folder, extension);
        ASSERT_FALSE(file.empty());
        const Reading read = read_office_file(file);
        if (read.pictures < 0) GTEST_SKIP() << "python-docx or lxml is not installed";
        EXPECT_EQ(read.paragraphs, expected);
    }
    fs::remove_all(folder);
}

// A plot's y axis title turned a quarter is part of the plot: it goes into the plot's picture
// and into no paragraph, whether it runs past the axes' height (a short, wide plot) or stands an
// em off the tick figures. The body text beside the plot and its caption stay paragraphs.
TEST(OfficeFigures, AnUprightAxisTitleIsInThePlotsPicture) {
    if (folionix::testing::command_output("command -v pdftotext").empty())
        GTEST_SKIP() << "pdftotext is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-axis-title");
    fs::create_directories(folder);
    for (const char* name : {"plot-upright-label.pdf", "plot-upright-label-apart.pdf"}) {
        SCOPED_TRACE(name);
        const fs::path document = fs::path("tests/data/paragraphs") / name;
        // Where poppler finds the title's last word on the page, y up.
        const std::string boxes = folionix::testing::command_output(
            fmt::format("pdftotext -bbox '{}' - | grep '>(mm)<'", document.string()));
        double x0 = 0, top = 0, x1 = 0, bottom = 0;
        ASSERT_EQ(std::sscanf(boxes.c_str(),
                              " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0,
                              &top, &x1, &bottom),
                  4)
            << boxes;
        Engine engine;
        const cos::SharedBuffer bytes = read_bytes(document);
        const auto id = engine.open_bytes(name, std::nullopt, bytes);
        ASSERT_TRUE(id);
        const PageRenderSource text = renderer_text(engine.find(*id)->pages.size(), bytes);
        const std::vector<office::Page> pages = office_pages(*engine.find(*id), &text);
        ASSERT_EQ(pages.size(), 1u);
        const double height = pages[0].height;
        ASSERT_EQ(pages[0].images.size(), 1u);
        const office::PageImage& plot = pages[0].images[0];
        EXPECT_TRUE(plot.x0 <= x0 && plot.x1 >= x1 && plot.y0 <= height - bottom &&
                    plot.y1 >= height - top)
            << plot.x0 << " " << plot.y0 << " " << plot.x1 << " " << plot.y1;

        for (const auto& [kind, extension] :
             {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Html, "html"}}) {
            SCOPED_TRACE(extension);
            const Reading read = read_office_file(exported(document, kind, folder, extension));
            if (read.pictures < 0) GTEST_SKIP() << "python-docx or lxml is not installed";
            EXPECT_EQ(read.pictures, 1);
            for (const std::string& paragraph : read.paragraphs)
                EXPECT_EQ(paragraph.find("Deflection (mm)"), std::string::npos) << paragraph;
            const auto has = [&](std::string_view start) {
                return std::ranges::any_of(read.paragraphs, [&](const std::string& p) {
                    return p.starts_with(start);
                });
            };
            EXPECT_TRUE(has("The plot beside this paragraph gives the deflection"));
            EXPECT_TRUE(has("Figure 1: Deflection of an oak beam."));
        }
    }
    fs::remove_all(folder);
}

// A browser draws a list's bullets as small discs, not as text: each item, of one line or
// wrapped, is a paragraph of its own in Word, HTML, PowerPoint and RTF (read back by
// LibreOffice), opening with a bullet as the page shows it, and the body paragraphs around the
// lists stay whole.
TEST(OfficeExport, ItemsAfterDrawnBulletsAreParagraphsOfTheirOwn) {
    const fs::path document = "tests/data/paragraphs/chromium-lists.pdf";
    const std::vector<std::string> expected = {
        "Packing list",
        "Each boat takes the same kit on the survey. Check it on the quay before the boat leaves.",
        "\u2022 Lead line", "\u2022 Tallow", "\u2022 Compass", "\u2022 Log book",
        "\u2022 Two pencils", "\u2022 Oilskins",
        "On the longer trips the crew also takes the following, which the harbour office lends "
        "for the season.",
        "\u2022 A chart of the harbour mouth drawn again after the last dredging, folded into its "
        "oilcloth case so that the spray does not reach it.",
        "\u2022 The tide tables for the whole season, with the master's own notes of how far the "
        "water fell short of the printed figures.",
        "\u2022 A spare lead line marked every fathom with leather and cloth, and a lead armed "
        "with tallow to bring up the ground.",
        "Everything is returned to the office at the end of the season."};
    expect_paragraphs_in_every_format(document, "office-drawn-bullets", expected);
}

}  // namespace

// A web page set at a line height of 1.5 leaves half a type size and a little more between the
// lines of its paragraphs, and wider gaps between paragraphs: each paragraph stays whole (every
// line was one), and the one-line paragraph between two others stays apart from them.
TEST(OfficeExport, ParagraphsOfWidelySpacedLinesStayWhole) {
    const fs::path document = "tests/data/paragraphs/chromium-line-height.pdf";
    const std::vector<std::string> expected = {
        "Notes on the harbour",
        "The harbour master keeps a book of every ship that enters the basin, with the hour of its "
        "arrival, the depth of water at the quay and the name of the pilot who brought it in. The "
        "book has been kept without a break since the new quay was opened, and the older volumes "
        "are stored in the archive above the customs house.",
        "In the winter months the basin is dredged twice, once after the first storms and once "
        "before the spring tides, because the silt carried down by the river settles along the "
        "inner wall. The dredger works at night when the traffic is light, and its lamps can be "
        "seen from the lighthouse on the point.",
        "Fishing boats use the eastern steps.",
        "The ferry to the islands leaves from the western pier at seven in the morning and returns "
        "in the late afternoon, weather permitting. On days of heavy swell the crossing is "
        "cancelled and a notice is posted at the harbour office, where the timetable for the "
        "following week is also shown.",
        "Visitors may walk along the breakwater as far as the beacon, but not beyond it, since the "
        "outer rocks are slippery and the sea breaks over them at high water. Children must be "
        "accompanied, and dogs kept on a lead."};
    expect_paragraphs_in_every_format(document, "office-line-height", expected);
}

// Chromium centres a stanza's lines, each of its own length, the first the shortest: they share
// their middle, not their left edge, and make one paragraph between the justified ones.
TEST(OfficeExport, ACentredStanzaIsOneParagraph) {
    const fs::path document = "tests/data/paragraphs/chromium-centred-stanza.pdf";
    const std::vector<std::string> expected{
        "The pilots of the lower harbour kept a song for the long evenings of winter, when no "
        "ship came over the bar and the lamps were lit early in the watch house. Nobody "
        "remembers who made it, and every family sings it a little differently.",
        "Row out, when the tide turns under the lantern and the gulls come in from the bar, we "
        "shall row to the mouth of the river and count every light from afar.",
        "The second verse is sung more rarely. It names the boats lost at the mouth of the river, "
        "and the older pilots would stand while it was sung, their caps in their hands, until "
        "the last name had been called."};
    expect_paragraphs_in_every_format(document, "office-centred-stanza", expected);
}

// The left edge, in points, of every word of a PDF's first pages (up to `last_page`) as pdftotext
// reads them.
std::vector<std::pair<std::string, double>> word_lefts(const fs::path& pdf, int last_page = 1) {
    std::istringstream in(folionix::testing::command_output(
        fmt::format("pdftotext -f 1 -l {} -bbox '{}' - 2>/dev/null", last_page, pdf.string())));
    std::vector<std::pair<std::string, double>> out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t x = line.find("xMin=\""), open = line.find('>'), close = line.rfind("</word>");
        if (line.find("<word") == std::string::npos || x == std::string::npos || close == std::string::npos)
            continue;
        out.emplace_back(line.substr(open + 1, close - open - 1), std::stod(line.substr(x + 6)));
    }
    return out;
}

// A verbatim listing of a TeX page, in its typewriter face (NimbusMonL): in Word each line of
// code is a paragraph of its own, in a fixed-pitch face, and LibreOffice sets its lines as far
// in from one another as the page does.
TEST(OfficeExport, ACodeListingKeepsItsLinesAndIndentsInWord) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("office-listing");
    fs::create_directories(folder);
    const fs::path document = "tests/data/paragraphs/tex-times-listing.pdf";
    const fs::path docx = exported(document, OfficeKind::Docx, folder, "docx");
    // Where "for", the "double" of the loop's body and the closing brace start.
    const auto lefts = [](const fs::path& pdf) {
        const auto words = word_lefts(pdf);
        std::vector<double> out(3, -1);
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (words[i].first == "for" && out[0] < 0) out[0] = words[i].second;
            if (words[i].first == "double" && words[i + 1].first == "now") out[1] = words[i].second;
            if (words[i].first == "}") out[2] = words[i].second;
        }
        return out;
    };
    const std::vector<double> page = lefts(document), word = lefts(converted(docx, "pdf"));
    ASSERT_GT(page[1] - page[0], 20);
    EXPECT_NEAR(word[1] - word[0], page[1] - page[0], 1.5);
    EXPECT_NEAR(word[2] - word[0], page[2] - page[0], 1.5);
    const std::string paragraphs = docx_paragraphs(docx);
    if (paragraphs.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python-docx is not installed";
    for (const char* line : {"\ndouble previous = 0.0;\n", "\nfor (int hour = 0; hour < 24; ++hour) {\n",
                             "\ndouble now = read_gauge(hour);\n", "\n}\n"})
        EXPECT_NE(paragraphs.find(line), std::string::npos) << line << paragraphs;
    const std::string faces = folionix::testing::command_output(
        "/usr/bin/python3 -c \"import docx, sys\n"
        "print(set(r.font.name for p in docx.Document(sys.argv[1]).paragraphs for r in p.runs "
        "if 'previous' in p.text))\" '" + docx.string() + "' 2>&1");
    EXPECT_EQ(faces, "{'Courier New'}\n");
    fs::remove_all(folder);
}

// pdfTeX sets a symbol table's meanings in a column that wraps, breaking a word at its hyphen
// ("Bemer-" / "kung 37"), with a word of a cell's line now and then a text run of its own: each
// cell is read whole, the broken word joined, in every format.
TEST(OfficeWords, ATableCellWrappedAtABrokenWordIsOneCell) {
    const fs::path notes = folionix::testing::kCorpus / "big/geotopo-117-pages.pdf";
    if (!fs::exists(notes)) GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("office-wrapped-cell");
    fs::create_directories(folder);
    const fs::path page = pages_of(notes, "113", folder);
    const bool office = !folionix::testing::command_output("command -v soffice").empty();
    for (const auto& [kind, extension] :
         {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Html, "html"},
          {OfficeKind::Pptx, "pptx"}, {OfficeKind::Rtf, "rtf"}}) {
        SCOPED_TRACE(extension);
        if (kind == OfficeKind::Rtf && !office) continue;
        const Reading read = read_office_file(exported(page, kind, folder, extension));
        if (read.pictures < 0) GTEST_SKIP() << "python-docx or lxml is not installed";
        const auto has = [&](std::string_view text) {
            return std::ranges::find(read.paragraphs, text) != read.paragraphs.end();
        };
        EXPECT_TRUE(has("Lineare Abbildung aus Bemerkung 37"));
        EXPECT_TRUE(has("Abbildung zwischen Fundamentalgruppen (vgl. Seite 49)"));
        for (const std::string& paragraph : read.paragraphs)
            EXPECT_FALSE(paragraph.ends_with("Bemer-") || paragraph.ends_with("Fundamental-"))
                << paragraph;
    }
    fs::remove_all(folder);
}


// pdfTeX cuts a paragraph at a page's foot and goes on with it in a small letter on the next
// page: under the cut, the page's number may stand (the two-column paper); over the rest, the
// next page may set its figures and their caption (tracemonkey's Figure 12). The paragraph is
// one in Word, HTML and RTF, and the page number a paragraph of its own.
TEST(OfficeExport, AParagraphGoesOnOverThePageNumberAndTheNextPagesFigures) {
    const fs::path tracemonkey = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    const struct {
        fs::path document;
        const char* pages;
        const char* joined;      // where the two pages' parts meet
        const char* not_opened;  // no paragraph starts so
        const char* alone;       // a paragraph of its own, when the page has one
    } cases[] = {
        {"tests/data/tex-paper-14.pdf", "1-2",
         "matrix process result method estimate field field section signal", "1 field", "1"},
        {tracemonkey, "12-13",
         "within the inner loops (because inner loops become hot first), leading to much greater "
         "tail duplication.",
         "inner loops become hot first", nullptr},
    };
    const bool office = !folionix::testing::command_output("command -v soffice").empty();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.string());
        if (!fs::exists(c.document)) continue;
        const fs::path folder = folionix::testing::unique_temp_path("office-over-page");
        fs::create_directories(folder);
        const fs::path pages = pages_of(c.document, c.pages, folder);
        for (const auto& [kind, extension] :
             {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Html, "html"},
              {OfficeKind::Rtf, "rtf"}}) {
            SCOPED_TRACE(extension);
            if (kind == OfficeKind::Rtf && !office) continue;
            const Reading read = read_office_file(exported(pages, kind, folder, extension));
            if (read.pictures < 0) GTEST_SKIP() << "python-docx or lxml is not installed";
            EXPECT_TRUE(std::ranges::any_of(read.paragraphs, [&](const std::string& p) {
                return p.find(c.joined) != std::string::npos;
            }));
            if (c.alone != nullptr) {
                EXPECT_NE(std::ranges::find(read.paragraphs, c.alone), read.paragraphs.end());
            }
            for (const std::string& paragraph : read.paragraphs)
                EXPECT_FALSE(paragraph.starts_with(c.not_opened)) << paragraph;
        }
        fs::remove_all(folder);
    }
}

// A listing set with line numbers at its left edge (tracemonkey's Figure 1): each line's code
// keeps its indentation from the numbers' column, read back by python-docx as the page shows it.
TEST(OfficeWords, ANumberedListingKeepsItsIndentationInWord) {
    const fs::path paper = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    if (!fs::exists(paper)) GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("office-listing");
    fs::create_directories(folder);
    const fs::path docx = exported(pages_of(paper, "2", folder), OfficeKind::Docx, folder, "docx");
    ASSERT_FALSE(docx.empty());
    const std::string lines = folionix::testing::command_output(fmt::format(
        "/usr/bin/python3 -c \"import docx,sys\n"
        "for p in docx.Document(sys.argv[1]).paragraphs:\n"
        "    if 'primes' in p.text or 'continue;' in p.text or 'var i = 2' in p.text:\n"
        "        print(repr(p.text), p.paragraph_format.left_indent)\" '{}'",
        docx.string()));
    // Each line's code stands where the page sets it from the numbers' column: "for" one column
    // after its number, "if" three, "continue;" and the assignment five.
    for (const char* line : {"'1 for (var i = 2; i < 100; ++i) {'", "'2   if (!primes[i])'",
                             "'3     continue;'", "'5     primes[k] = false;'"})
        EXPECT_NE(lines.find(line), std::string::npos) << line << "\n" << lines;
    fs::remove_all(folder);
}

// The same listing as the readers set it: its lines' code stands as far in from the first line's
// as on the page (2 and 4 columns of its 4.7 pt pitch), where Courier New's wider 0.6 em a letter,
// or spaces a reader collapses, would move it. Word as python-docx reads it, and Word, RTF, HTML
// and the slides as LibreOffice draws them.
TEST(OfficeWords, ANumberedListingKeepsItsColumnsInEveryFormat) {
    const fs::path paper = folionix::testing::kCorpus / "from-users/tracemonkey.pdf";
    if (!fs::exists(paper)) GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("office-listing-columns");
    fs::create_directories(folder);
    const fs::path page = pages_of(paper, "2", folder);
    // Where the code of lines 1 to 3 and 6 starts: after each line's number (line 6 is "6 }", a
    // line with one gap). LibreOffice may draw the listing on a later page than the first.
    const auto code_lefts = [](const fs::path& pdf) {
        const auto words = word_lefts(pdf, 10);
        std::vector<double> out(4, -1);
        for (std::size_t i = 0; i + 1 < words.size(); ++i)
            for (const auto& [k, number, code] : {std::tuple{std::size_t{0}, "1", "for"}, {1, "2", "if"},
                                                  {2, "3", "continue;"}, {3, "6", "}"}})
                if (out[k] < 0 && words[i].first == number && words[i + 1].first == code)
                    out[k] = words[i + 1].second;
        return out;
    };
    const std::vector<double> on_page = code_lefts(page);
    ASSERT_NEAR(on_page[1] - on_page[0], 9.4, 0.1);
    ASSERT_NEAR(on_page[2] - on_page[0], 18.8, 0.1);
    ASSERT_NEAR(on_page[3] - on_page[0], 0, 0.1);  // the closing brace under "for"

    const fs::path docx = exported(page, OfficeKind::Docx, folder, "docx");
    ASSERT_FALSE(docx.empty());
    std::istringstream read(folionix::testing::command_output(fmt::format(
        "/usr/bin/python3 tests/engine/docx_code_columns.py '{}' for if 'continue;' '}}' 2>&1", docx.string())));
    std::map<std::string, double> in_word;
    for (std::string word; read >> word;) read >> in_word[word];
    ASSERT_EQ(in_word.size(), 4u) << read.str();
    EXPECT_NEAR(in_word["if"] - in_word["for"], on_page[1] - on_page[0], 1);
    EXPECT_NEAR(in_word["continue;"] - in_word["for"], on_page[2] - on_page[0], 1);
    EXPECT_NEAR(in_word["}"] - in_word["for"], on_page[3] - on_page[0], 1);

    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (const auto& [kind, extension] : {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Rtf, "rtf"},
                                          {OfficeKind::Html, "html"}, {OfficeKind::Pptx, "pptx"}}) {
        const fs::path own = folder / extension;
        fs::create_directories(own);
        const std::vector<double> drawn = code_lefts(converted(exported(page, kind, own, extension), "pdf"));
        ASSERT_TRUE(std::ranges::none_of(drawn, [](double x) { return x < 0; })) << extension;
        EXPECT_NEAR(drawn[1] - drawn[0], on_page[1] - on_page[0], 1) << extension;
        EXPECT_NEAR(drawn[2] - drawn[0], on_page[2] - on_page[0], 1) << extension;
        EXPECT_NEAR(drawn[3] - drawn[0], on_page[3] - on_page[0], 1) << extension;
    }
    fs::remove_all(folder);
}

}  // namespace folionix::engine::office_reflow
