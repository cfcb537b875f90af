// Recognising scanned pages into an invisible text layer: the words found on pictures of known
// pages, read back by outside tools, the pages looking the same, and undo restoring the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/commands/ocr_engine.hpp"
#include "engine/commands/recognize_text.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/detached_save.hpp"
#include "engine/session/engine.hpp"
#include "engine_mupdf/readable_check.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;
using folionix::testing::command_output;

const std::string kPotatoes = "../shared/corpus/structure/page-labels-and-outlines.pdf";

cos::SharedBuffer read_ocr_buffer(const fs::path& path) {
    return cos::make_buffer(folionix::testing::read_file_bytes(path));
}

fs::path write_ocr_file(const cos::SharedBuffer& bytes, std::string_view name) {
    const fs::path path = folionix::testing::unique_temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    return path;
}

// The first pages of a PDF drawn at 300 dpi and put together as a PDF of pictures only.
cos::SharedBuffer scanned_copy(const std::string& pdf, int pages) {
    const fs::path folder = folionix::testing::unique_temp_path("ocr-scan");
    fs::create_directories(folder);
    command_output("mutool draw -q -r 300 -c rgb -o " + (folder / "p%d.png").string() + " " + pdf +
                   " 1-" + std::to_string(pages));
    std::vector<ImageInput> images;
    for (int p = 1; p <= pages; ++p) {
        const fs::path png = folder / ("p" + std::to_string(p) + ".png");
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
            folionix::testing::read_file_bytes(png));
        images.push_back({png.filename().string(), bytes});
    }
    auto pdf_bytes = pdf_from_images(images, 300.0, Clock{});
    EXPECT_TRUE(pdf_bytes) << pdf_bytes.error().to_string();
    fs::remove_all(folder);
    return pdf_bytes ? *pdf_bytes : nullptr;
}

struct Word {
    std::string text;
    double x0, y0, x1, y1;
};

// pdftotext's words with their boxes on one page (points, y down).
std::vector<Word> bbox_words(const fs::path& pdf, int page) {
    const std::string xml = command_output("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                           std::to_string(page) + " " + pdf.string() + " - 2>/dev/null");
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4])});
    return words;
}

// The bodies of the text's <line ...>...</line> elements. Found without std::regex: its matcher
// recurses once per character, which a long line's body overflows the stack with under the
// sanitizers.
std::vector<std::string> line_bodies(const std::string& xml) {
    std::vector<std::string> bodies;
    for (std::size_t at = xml.find("<line "); at != std::string::npos; at = xml.find("<line ", at)) {
        const std::size_t open_end = xml.find('>', at);
        const std::size_t close = xml.find("</line>", open_end);
        if (open_end == std::string::npos || close == std::string::npos) break;
        bodies.push_back(xml.substr(open_end + 1, close - open_end - 1));
        at = close;
    }
    return bodies;
}

std::string render_at_72(const fs::path& pdf, int page) {
    const fs::path out = folionix::testing::unique_temp_path("ocr-72.pnm");
    command_output("mutool draw -q -r 72 -o " + out.string() + " " + pdf.string() + " " +
                   std::to_string(page));
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(out);
    return bytes;
}

class Recognition : public ::testing::Test {
protected:
    void SetUp() override {
        FOLIONIX_REQUIRE_CORPUS();
        ASSERT_TRUE(ocr::models_installed());
    }
    std::uint64_t open(cos::SharedBuffer bytes, std::string name = "scan.pdf") {
        auto opened = engine.open_bytes(std::move(name), std::nullopt, std::move(bytes));
        EXPECT_TRUE(opened);
        return opened ? *opened : 0;
    }
    // A scanned picture made a one-page PDF at 300 dpi, recognised and saved as `name`;
    // empty when a step failed (the failure is reported).
    fs::path recognised_scan(const fs::path& png, std::string_view name) {
        auto picture = std::make_shared<const std::vector<std::uint8_t>>(
            folionix::testing::read_file_bytes(png));
        auto scan = pdf_from_images(std::vector<ImageInput>{{"page.png", picture}}, 300.0, Clock{});
        EXPECT_TRUE(scan);
        if (!scan) return {};
        const std::uint64_t id = open(*scan);
        auto results = recognize_text(engine, id, {}, {}, render::mupdf::mupdf_engine());
        if (!results) {
            ADD_FAILURE() << results.error();
            return {};
        }
        auto saved = engine.write_document(id);
        EXPECT_TRUE(saved);
        if (!saved) return {};
        return write_ocr_file(*saved, name);
    }
    Engine engine;
};

TEST_F(Recognition, MakesScannedPagesSearchableWithoutChangingHowTheyLook) {
    constexpr int kPages = 10;
    const cos::SharedBuffer scan = scanned_copy(kPotatoes, kPages);
    ASSERT_TRUE(scan);
    const fs::path before = write_ocr_file(scan, "ocr-before.pdf");
    const std::uint64_t id = open(scan);

    auto results = recognize_text(engine, id, {}, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(results) << results.error();
    ASSERT_EQ(results->size(), std::size_t{kPages});
    EXPECT_EQ(engine.find(id)->undo.back().label, "Recognize text");
    EXPECT_EQ(engine.find(id)->undo.size(), 1u);

    auto saved = engine.write_document(id);
    ASSERT_TRUE(saved);
    const fs::path after = write_ocr_file(*saved, "ocr-after.pdf");
    EXPECT_EQ(command_output("qpdf --check " + after.string() + " >/dev/null 2>&1; echo $?"), "0\n");
    for (int page = 1; page <= kPages; ++page) {
        const std::vector<Word> original = bbox_words(kPotatoes, page);
        const std::vector<Word> found = bbox_words(after, page);
        ASSERT_EQ(found.size(), original.size()) << "page " << page;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].text, original[i].text) << "page " << page;
            // pdftotext boxes a word from its glyphs' origins and the font's ascent and
            // descent, the layer from the ink: the middles agree, and the ink lies inside.
            const Word& ours = found[i];
            const Word& theirs = original[i];
            EXPECT_NEAR((ours.x0 + ours.x1) / 2, (theirs.x0 + theirs.x1) / 2, 2.0)
                << ours.text << " on page " << page;
            EXPECT_GE(ours.y0, theirs.y0 - 2) << ours.text << " on page " << page;
            EXPECT_LE(ours.y1, theirs.y1 + 2) << ours.text << " on page " << page;
            EXPECT_GE(ours.x0, theirs.x0 - 2) << ours.text << " on page " << page;
            EXPECT_LE(ours.x1, theirs.x1 + 2) << ours.text << " on page " << page;
        }
        // The layer is invisible.
        EXPECT_EQ(render_at_72(after, page), render_at_72(before, page)) << "page " << page;
    }

    ASSERT_TRUE(engine.undo(id));
    auto undone = engine.find(id)->current_bytes();
    ASSERT_TRUE(undone);
    EXPECT_TRUE(std::ranges::equal((*undone)->bytes(), scan->bytes()));
    fs::remove(before);
    fs::remove(after);
}

TEST_F(Recognition, SkipsPagesWithTextOrDropsTheWordsTheirTextCovers) {
    const std::uint64_t id = open(read_ocr_buffer(kPotatoes), "potatoes.pdf");
    const std::vector<std::uint64_t> pages = {0, 1, 99};
    auto skipped = recognize_text(engine, id, pages, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(skipped) << skipped.error();
    ASSERT_EQ(skipped->size(), 2u);
    for (const OcrPageResult& page : *skipped) {
        EXPECT_EQ(page.note, kPageHasText);
        EXPECT_FALSE(page.failed);
        EXPECT_TRUE(page.words.empty());
    }
    EXPECT_TRUE(engine.find(id)->undo.empty());

    OcrOptions every_page;
    every_page.skip_pages_with_text = false;
    auto covered = recognize_text(engine, id, pages, every_page, render::mupdf::mupdf_engine());
    ASSERT_TRUE(covered) << covered.error();
    for (const OcrPageResult& page : *covered) {
        EXPECT_GE(page.covered, 2u) << page.page;
        EXPECT_TRUE(page.words.empty()) << page.page;
    }
    EXPECT_TRUE(engine.find(id)->undo.empty());
}

TEST_F(Recognition, RefusesToCommitOntoADocumentThatChangedMeanwhile) {
    const std::uint64_t id = open(scanned_copy(kPotatoes, 1));
    const std::optional<OcrPlan> plan = page_images_for_ocr(engine, id, {}, {});
    ASSERT_TRUE(plan);
    auto recogniser = ocr::shared_engine();
    ASSERT_TRUE(recogniser) << recogniser.error();
    render::PdfContext context = ocr_context(*plan, render::mupdf::mupdf_engine());
    const std::optional<OcrPageResult> page = recognize_page(**recogniser, context, *plan, 0);
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->words.empty());
    EXPECT_FALSE(recognize_page(**recogniser, context, *plan, 1));

    ASSERT_TRUE(engine.apply_change(id, EditOp{EditOp::RotatePages{{0}, 90}}));
    auto refused = add_recognized_text(engine, id, std::vector{*page}, plan->revision);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              "The document changed during text recognition. Run Recognize Text again.");
    EXPECT_EQ(engine.find(id)->undo.size(), 1u);
}

// A save that runs while the pages are recognised changes none of them: the words wait for it
// to end (the session takes no change meanwhile) and are then committed, and the next save holds
// them. A save leaves the same state with a new change count and re-read bytes.
TEST_F(Recognition, KeepsTheWordsOfPagesSavedDuringRecognition) {
    engine.readable_check = engine_mupdf::readable_check();
    const std::uint64_t id = open(scanned_copy(kPotatoes, 1));
    const std::optional<OcrPlan> plan = page_images_for_ocr(engine, id, {}, {});
    ASSERT_TRUE(plan);
    auto recogniser = ocr::shared_engine();
    ASSERT_TRUE(recogniser) << recogniser.error();
    render::PdfContext context = ocr_context(*plan, render::mupdf::mupdf_engine());
    const std::optional<OcrPageResult> page = recognize_page(**recogniser, context, *plan, 0);
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->words.empty());

    const fs::path first = folionix::testing::unique_temp_path("ocr-saved-during.pdf");
    auto save = begin_save(engine, id);
    ASSERT_TRUE(save) << save.error().to_string();
    auto bytes = save->make_bytes(false);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    ASSERT_TRUE(save->check_bytes(*bytes)) << save->check_bytes(*bytes).error().to_string();
    auto during = add_recognized_text(engine, id, std::vector{*page}, plan->revision);
    ASSERT_FALSE(during);
    EXPECT_EQ(during.error().to_string(), Error::being_saved().to_string());
    ASSERT_TRUE(end_save(engine, *save, *bytes, first.string()));

    auto words = add_recognized_text(engine, id, std::vector{*page}, plan->revision);
    ASSERT_TRUE(words) << words.error().to_string();
    EXPECT_EQ(*words, page->words.size());
    EXPECT_EQ(engine.find(id)->undo.back().label, "Recognize text");
    auto saved = engine.write_document(id);
    ASSERT_TRUE(saved);
    const fs::path second = write_ocr_file(*saved, "ocr-saved-after.pdf");
    EXPECT_EQ(command_output("qpdf --check " + second.string() + " >/dev/null 2>&1; echo $?"), "0\n");
    EXPECT_NE(command_output("pdftotext " + second.string() + " -").find("Potato"),
              std::string::npos);
    fs::remove(second);
}

TEST_F(Recognition, PlacesWordsAlongTheTurnOfARotatedPage) {
    // A scan stored sideways and shown upright by the page's rotation.
    const fs::path folder = folionix::testing::unique_temp_path("ocr-sideways");
    fs::create_directories(folder);
    const fs::path png = folder / "page.png";
    command_output("mutool draw -q -r 300 -c rgb -o " + png.string() + " " + kPotatoes + " 4");
    command_output("convert " + png.string() + " -rotate -90 " + png.string());
    auto picture = std::make_shared<const std::vector<std::uint8_t>>(
        folionix::testing::read_file_bytes(png));
    auto sideways = pdf_from_images(std::vector<ImageInput>{{"page.png", picture}}, 300.0, Clock{});
    ASSERT_TRUE(sideways);
    const fs::path stored = write_ocr_file(*sideways, "ocr-sideways.pdf");
    const fs::path turned = folder / "turned.pdf";
    command_output("qpdf --rotate=+90 " + stored.string() + " " + turned.string());
    const std::uint64_t id = open(read_ocr_buffer(turned));
    ASSERT_EQ(engine.find(id)->pages[0].rotation, 90);
    auto results = recognize_text(engine, id, {}, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(results) << results.error();
    ASSERT_EQ(results->size(), 1u);
    ASSERT_EQ(results->front().words.size(), 2u);
    for (const RecognisedWord& word : results->front().words) {
        EXPECT_EQ(word.geometry[2], 0) << word.text;  // along: increasing y
        EXPECT_GT(word.geometry[3], 0) << word.text;
        EXPECT_LT(word.geometry[4], 0) << word.text;  // up: towards smaller x
        EXPECT_EQ(word.geometry[5], 0) << word.text;
    }
    auto saved = engine.write_document(id);
    ASSERT_TRUE(saved);
    const fs::path after = write_ocr_file(*saved, "ocr-turned-after.pdf");
    EXPECT_NE(command_output("pdftotext " + after.string() + " -").find("Potato 3"),
              std::string::npos);
    fs::remove_all(folder);
    fs::remove(stored);
    fs::remove(after);
}

TEST_F(Recognition, WordsOfALineOnAScanTurnedAskewReadInOrder) {
    // A paragraph drawn at 300 dpi and turned 1.5°: each line falls by about 40 pixels across
    // the page, more than a line's x-height.
    const fs::path folder = folionix::testing::unique_temp_path("ocr-askew");
    fs::create_directories(folder);
    const fs::path png = folder / "page.png";
    command_output("mutool draw -q -r 300 -c rgb -o " + png.string() +
                   " ../shared/corpus/fonts/type1-embedded-latex.pdf 1");
    command_output("convert " + png.string() + " -background white -rotate 1.5 " + png.string());
    auto picture = std::make_shared<const std::vector<std::uint8_t>>(
        folionix::testing::read_file_bytes(png));
    auto askew = pdf_from_images(std::vector<ImageInput>{{"page.png", picture}}, 300.0, Clock{});
    ASSERT_TRUE(askew);
    const std::uint64_t id = open(*askew);
    auto results = recognize_text(engine, id, {}, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(results) << results.error();
    ASSERT_EQ(results->size(), 1u);
    std::string recognised;
    for (const RecognisedWord& word : results->front().words) recognised += word.text + " ";
    ASSERT_GT(results->front().words.size(), 80u);

    auto saved = engine.write_document(id);
    ASSERT_TRUE(saved);
    const fs::path after = write_ocr_file(*saved, "ocr-askew-after.pdf");
    std::istringstream read(command_output("pdftotext " + after.string() + " - 2>/dev/null"));
    std::string poppler;
    for (std::string word; read >> word;) poppler += word + " ";
    // pdftotext reads the lines in the order they were recognised, both paragraphs whole: the
    // second one's line starts are no column of their own. It joins the word split at a line
    // end ("taki- mata"), as it does on the page the scan was made from.
    EXPECT_NE(recognised.find("dolores et ea rebum. Stet clita"), std::string::npos) << recognised;
    EXPECT_EQ(poppler, std::regex_replace(recognised, std::regex(R"((\w)- )"), "$1"));

    // Each word lies on the word it was read from: its box in pdftotext overlaps the box the
    // tesseract command finds for the same word in the picture by half (intersection over
    // union), although the lines fall across the page. Words of a line at one level height
    // missed theirs at both ends of every line.
    const std::string hocr = command_output("tesseract " + png.string() + " stdout hocr 2>/dev/null");
    const std::regex hocr_word(
        R"re(class='ocrx_word'[^>]*title='bbox (\d+) (\d+) (\d+) (\d+)[^']*'[^>]*>(?:<[^>]+>)*([^<]*))re");
    std::vector<Word> seen;
    for (auto it = std::sregex_iterator(hocr.begin(), hocr.end(), hocr_word);
         it != std::sregex_iterator(); ++it) {
        const auto points = [&](int i) { return std::stod((*it)[i]) * 72 / 300; };
        seen.push_back({(*it)[5], points(1), points(2), points(3), points(4)});
    }
    ASSERT_GT(seen.size(), 80u);
    const auto overlap = [](const Word& a, const Word& b) {
        const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
        const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        const double both = w > 0 && h > 0 ? w * h : 0;
        return both / ((a.x1 - a.x0) * (a.y1 - a.y0) + (b.x1 - b.x0) * (b.y1 - b.y0) - both);
    };
    const std::vector<Word> placed = bbox_words(after, 1);
    std::size_t on_their_own = 0;
    for (const Word& word : placed) {
        double best = 0;
        for (const Word& other : seen)
            if (other.text == word.text) best = std::max(best, overlap(word, other));
        on_their_own += best >= 0.5;
    }
    EXPECT_GE(static_cast<double>(on_their_own), 0.85 * static_cast<double>(placed.size()))
        << on_their_own << " of " << placed.size();
    fs::remove_all(folder);
    fs::remove(after);
}

// The share of `want`'s words that `got` holds in the same order (the longest common run).
double share_in_order(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    std::vector<std::size_t> row(got.size() + 1, 0), next(got.size() + 1, 0);
    for (const std::string& w : want) {
        for (std::size_t j = 0; j < got.size(); ++j)
            next[j + 1] = w == got[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
        std::swap(row, next);
    }
    return want.empty() ? 0 : static_cast<double>(row.back()) / static_cast<double>(want.size());
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream read(text);
    std::vector<std::string> words;
    for (std::string word; read >> word;) words.push_back(word);
    return words;
}

TEST_F(Recognition, EveryLineOfATurnedTwoColumnScanHasOneSizeAndOneBaseline) {
    // An office two-column page drawn at 300 dpi, turned 1.5° with light noise. Text readers
    // cut a line, and the block it is in, where the size or the baseline changes: each line
    // pdftotext finds has words of one height (one size) whose lower edges lie on one straight
    // line along the slope (one baseline), descenders or x-height letters alone in a word or
    // not. Sized each by its own letters, words with descenders stood higher and smaller than
    // their neighbours and words of small letters larger, in four lines of ten.
    const fs::path folder = folionix::testing::unique_temp_path("ocr-columns");
    fs::create_directories(folder);
    const fs::path png = folder / "page.png";
    const std::string source = "tests/data/paragraphs/libreoffice-two-column.pdf";
    command_output("pdftoppm -r 300 -f 1 -l 1 -singlefile -png " + source + " " +
                   (folder / "page").string());
    command_output("convert " + png.string() +
                   " -background white -rotate 1.5 -attenuate 0.3 +noise Gaussian -colorspace gray " +
                   png.string());
    const fs::path after = recognised_scan(png, "ocr-columns-after.pdf");
    ASSERT_FALSE(after.empty());

    const std::string layout = command_output("pdftotext -bbox-layout " + after.string() + " - 2>/dev/null");
    const std::regex word_re(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::size_t lines = 0;
    for (const std::string& body : line_bodies(layout)) {
        std::vector<Word> words;
        for (auto w = std::sregex_iterator(body.begin(), body.end(), word_re);
             w != std::sregex_iterator(); ++w)
            words.push_back({(*w)[5], std::stod((*w)[1]), std::stod((*w)[2]), std::stod((*w)[3]),
                             std::stod((*w)[4])});
        if (words.size() < 2) continue;
        ++lines;
        const Word& first = words.front();
        const Word& last = words.back();
        const auto middle = [](const Word& w) { return (w.x0 + w.x1) / 2; };
        const double slope = (last.y1 - first.y1) / (middle(last) - middle(first));
        for (const Word& w : words) {
            EXPECT_NEAR(w.y1 - w.y0, first.y1 - first.y0, 0.05) << w.text << " beside " << first.text;
            // Within a pixel of the scan (300 dpi: 0.24 pt): the boxes come from its pixels.
            EXPECT_NEAR(w.y1, first.y1 + slope * (middle(w) - middle(first)), 0.25)
                << w.text << " beside " << first.text;
        }
    }
    EXPECT_GT(lines, 40u);
    // And the page reads column by column, as pdftotext reads the page the scan was made from.
    const double in_order =
        share_in_order(words_of(command_output("pdftotext -raw -l 1 " + source + " - 2>/dev/null")),
                       words_of(command_output("pdftotext " + after.string() + " - 2>/dev/null")));
    EXPECT_GE(in_order, 0.95);
    fs::remove_all(folder);
    fs::remove(after);
}

TEST_F(Recognition, WordsOfATurnedScanKeepTheirBoxesAndStayOneWordEach) {
    // The office page drawn at 300 dpi and turned 2°. Each word is placed from its box in the
    // picture: it runs along the page's x axis and stands up its y axis, however the line it
    // is on slopes. And every word stays one word for pdftotext.
    const fs::path folder = folionix::testing::unique_temp_path("ocr-long-words");
    fs::create_directories(folder);
    const std::string source = "tests/data/paragraphs/libreoffice-two-column.pdf";
    command_output("pdftoppm -r 300 -f 1 -l 1 -singlefile -png " + source + " " +
                   (folder / "level").string());
    const fs::path level = folder / "level.png", png = folder / "turned.png";
    command_output("convert " + level.string() +
                   " -background white -rotate 2 -colorspace gray " + png.string());
    auto picture = std::make_shared<const std::vector<std::uint8_t>>(
        folionix::testing::read_file_bytes(png));
    auto scan = pdf_from_images(std::vector<ImageInput>{{"page.png", picture}}, 300.0, Clock{});
    ASSERT_TRUE(scan);
    const std::uint64_t id = open(*scan);
    auto results = recognize_text(engine, id, {}, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(results) << results.error();
    ASSERT_EQ(results->size(), 1u);
    ASSERT_GT(results->front().words.size(), 100u);
    for (const RecognisedWord& word : results->front().words) {
        EXPECT_GT(word.geometry[2], 0) << word.text;
        EXPECT_EQ(word.geometry[3], 0) << word.text;
        EXPECT_EQ(word.geometry[4], 0) << word.text;
        EXPECT_GT(word.geometry[5], 0) << word.text;
    }
    auto saved = engine.write_document(id);
    ASSERT_TRUE(saved);
    const fs::path after = write_ocr_file(*saved, "ocr-long-words-after.pdf");

    std::vector<std::string> recognised, read;
    for (const RecognisedWord& word : results->front().words) recognised.push_back(word.text);
    for (const Word& word : bbox_words(after, 1)) read.push_back(word.text);
    std::ranges::sort(recognised);
    std::ranges::sort(read);
    EXPECT_EQ(read, recognised);
    fs::remove_all(folder);
    fs::remove(after);
}

TEST_F(Recognition, LongLinesOfAPageScannedAskewReadInOrderOnEveryNoiseDraw) {
    // A Chromium page of long lines 1.56 sizes apart beside a picture, drawn at 300 dpi and
    // turned 1.5° with four draws of light noise. pdftotext cuts each line where a word's
    // baseline leaves half a size of the line's first one (about 210 points along) and reads
    // the piece after the cut as a column of its own unless it overlaps the block of its line;
    // on the third draw the first four lines' ends ("the quay past the", ...) were read after
    // the paragraph's first five lines. Every draw reads as pdftotext reads the page itself,
    // and each word stays on the word it was read from (pdftotext's box over tesseract's).
    const std::string source = "tests/data/paragraphs/chromium-picture-beside.pdf";
    const std::vector<std::string> page =
        words_of(command_output("pdftotext " + source + " - 2>/dev/null"));
    const fs::path folder = folionix::testing::unique_temp_path("ocr-draws");
    fs::create_directories(folder);
    command_output("pdftoppm -r 300 -f 1 -l 1 -singlefile -png " + source + " " +
                   (folder / "page").string());
    for (int seed = 1; seed <= 4; ++seed) {
        const fs::path png = folder / ("turned" + std::to_string(seed) + ".png");
        command_output("convert " + (folder / "page.png").string() + " -seed " +
                       std::to_string(seed) +
                       " -background white -rotate 1.5 -attenuate 0.3 +noise Gaussian"
                       " -colorspace gray " + png.string());
        const fs::path after = recognised_scan(png, "ocr-draw.pdf");
        ASSERT_FALSE(after.empty());
        const std::string read = command_output("pdftotext " + after.string() + " - 2>/dev/null");
        // The engine misreads a word or two ("Small" for "small") on some draws.
        EXPECT_GE(share_in_order(page, words_of(read)), 0.98) << "seed " << seed << ":\n" << read;

        const std::string hocr =
            command_output("tesseract " + png.string() + " stdout hocr 2>/dev/null");
        const std::regex hocr_word(
            R"re(class='ocrx_word'[^>]*title='bbox (\d+) (\d+) (\d+) (\d+)[^']*'[^>]*>(?:<[^>]+>)*([^<]*))re");
        std::vector<Word> seen;
        for (auto it = std::sregex_iterator(hocr.begin(), hocr.end(), hocr_word);
             it != std::sregex_iterator(); ++it) {
            const auto points = [&](int i) { return std::stod((*it)[i]) * 72 / 300; };
            seen.push_back({(*it)[5], points(1), points(2), points(3), points(4)});
        }
        const std::vector<Word> placed = bbox_words(after, 1);
        std::size_t on_their_own = 0;
        for (const Word& word : placed) {
            double best = 0;
            for (const Word& other : seen) {
                if (other.text != word.text) continue;
                const double w = std::min(word.x1, other.x1) - std::max(word.x0, other.x0);
                const double h = std::min(word.y1, other.y1) - std::max(word.y0, other.y0);
                const double both = w > 0 && h > 0 ? w * h : 0;
                best = std::max(best, both / ((word.x1 - word.x0) * (word.y1 - word.y0) +
                                              (other.x1 - other.x0) * (other.y1 - other.y0) - both));
            }
            on_their_own += best >= 0.5;
        }
        EXPECT_GE(static_cast<double>(on_their_own), 0.97 * static_cast<double>(placed.size()))
            << "seed " << seed << ": " << on_their_own << " of " << placed.size();
        fs::remove(after);
    }
    fs::remove_all(folder);
}

TEST_F(Recognition, ReadsAScannedPatentPageAndNothingOnItsBlankPages) {
    const std::uint64_t id = open(read_ocr_buffer("../shared/corpus/encrypted/R2-no-id.pdf"));
    auto results = recognize_text(engine, id, {}, {}, render::mupdf::mupdf_engine());
    ASSERT_TRUE(results) << results.error();
    ASSERT_EQ(results->size(), 3u);
    EXPECT_TRUE((*results)[0].words.empty());
    EXPECT_TRUE((*results)[2].words.empty());
    const auto& words = (*results)[1].words;
    EXPECT_GT(words.size(), 60u);
    std::string text;
    for (const RecognisedWord& word : words) text += word.text + " ";
    EXPECT_NE(text.find("WO 2003/036426"), std::string::npos) << text;
}

TEST(OcrScale, FollowsThePicturesOwnResolutionWithinTheChosenOne) {
    const PageInfo a4{.width = 595, .height = 842};
    const PageInfo a2{.width = 1684, .height = 1191};
    struct Case {
        PageInfo page;
        std::optional<float> image;
        float dpi, scale;
    };
    const std::vector<Case> cases = {
        {a4, 300.0f / 72, 300, 300.0f / 72},     // a 300-dpi scan at its own resolution
        {a4, 600.0f / 72, 300, 300.0f / 72},     // capped by the chosen resolution
        {a4, 50.0f / 72, 300, 1},                // raised to one pixel per point
        {a4, std::nullopt, 1200, 600.0f / 72},   // no picture: the resolution, clamped
        {a4, std::nullopt, 50, 1},
        {a2, 300.0f / 72, 300, 300.0f / 72 / 2}, // larger pages toward 842 points
        {a2, 0.1f, 300, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ocr_render_scale(c.page, c.image, c.dpi), c.scale, 1e-4)
            << c.page.width << " " << c.dpi;
}

}  // namespace
}  // namespace folionix::engine
