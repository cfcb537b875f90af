// Comparing two open documents: the older state of a file (cut at its first end-of-file mark)
// against the whole file, whose update replaced the page's one word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/output/compare_documents.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;
using folionix::testing::command_output;

constexpr const char* kUpdated = "../shared/corpus/structure/incremental-1.pdf";

cos::Bytes read_all(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes(std::istreambuf_iterator<char>(in), {});
}

fs::path write_temp(std::span<const std::uint8_t> bytes, const std::string& name) {
    const fs::path path = folionix::testing::unique_temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

class CompareDocuments : public ::testing::Test {
  protected:
    void SetUp() override {
        FOLIONIX_REQUIRE_CORPUS();
        const cos::Bytes whole = read_all(kUpdated);
        const std::string text(whole.begin(), whole.end());
        const std::size_t end = text.find("%%EOF");
        ASSERT_NE(end, std::string::npos);
        older = *engine.open_bytes("before.pdf", std::nullopt,
                                   cos::make_buffer(cos::Bytes(whole.begin(), whole.begin() + end + 5)));
        newer = *engine.open_bytes("after.pdf", std::nullopt, cos::make_buffer(cos::Bytes(whole)));
        same = *engine.open_bytes("again.pdf", std::nullopt, cos::make_buffer(cos::Bytes(whole)));
    }
    // The words of two open documents compared, as the compare window has them compared.
    Result<compare::TextComparison> compared_words(std::uint64_t a, std::uint64_t b) {
        auto found = compare_documents(compare_source(engine, a).value(),
                                       compare_source(engine, b).value(), 72, pages);
        if (!found) return std::unexpected(std::move(found).error());
        return std::move(found->text);
    }

    Engine engine;
    std::uint64_t older = 0, newer = 0, same = 0;
    std::shared_ptr<render::PageEngine> pages = render::mupdf::mupdf_engine();
};

TEST_F(CompareDocuments, FindsTheReplacedWordAndMarksItAsOneUndoableHighlight) {
    auto found = compared_words(older, newer);
    ASSERT_TRUE(found) << found.error().to_string();
    ASSERT_EQ(found->changes.size(), 1u);
    const compare::Change& change = found->changes[0];
    EXPECT_EQ(change.kind, compare::ChangeKind::Replaced);
    EXPECT_EQ(change.old_side.text, "Potato");
    EXPECT_EQ(change.new_side.text, "Salad");
    ASSERT_FALSE(change.new_side.boxes.empty());

    auto marked = mark_differences(engine, newer, found->changes);
    ASSERT_TRUE(marked) << marked.error().to_string();
    EXPECT_EQ(*marked, 1u);
    EXPECT_EQ(engine.find(newer)->undo.size(), 1u);
    EXPECT_EQ(engine.find(newer)->undo.back().label, "Mark differences");
    const fs::path saved = write_temp(engine.write_document(newer).value()->bytes(), "marked.pdf");
    EXPECT_EQ(command_output("qpdf --check '" + saved.string() + "' >/dev/null 2>&1; echo $?"), "0\n");
    const auto json = nlohmann::json::parse(
        command_output("qpdf --json=2 --json-key=qpdf '" + saved.string() + "'"));
    // pdftotext's box of the word, from the top of the page, turned into user space.
    std::smatch page_size, word;
    const std::string boxes = command_output("pdftotext -bbox '" + saved.string() + "' -");
    ASSERT_TRUE(std::regex_search(boxes, page_size, std::regex(R"re(height="([0-9.]+)")re")));
    ASSERT_TRUE(std::regex_search(
        boxes, word,
        std::regex(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">Salad)re")));
    const double height = std::stod(page_size[1]);
    const double x0 = std::stod(word[1]), x1 = std::stod(word[3]);
    const double y0 = height - std::stod(word[4]), y1 = height - std::stod(word[2]);
    int highlights = 0;
    for (const auto& [key, object] : json["qpdf"][1].items()) {
        const auto& value = object.contains("value") ? object["value"] : nlohmann::json();
        if (!value.is_object() || value.value("/Subtype", "") != "/Highlight") continue;
        ++highlights;
        EXPECT_EQ(value.value("/Contents", ""), "u:Replaced: \"Potato\" with \"Salad\"");
        EXPECT_EQ(value.value("/T", ""), "u:Compare");
        // The quadrilateral (upper left, upper right, lower left, lower right) lies over the word.
        const auto& quad = value["/QuadPoints"];
        ASSERT_EQ(quad.size(), 8u);
        EXPECT_NEAR(quad[0].get<double>(), x0, 2);
        EXPECT_NEAR(quad[2].get<double>(), x1, 2);
        EXPECT_NEAR(quad[1].get<double>(), y1, 3);
        EXPECT_NEAR(quad[5].get<double>(), y0, 3);
    }
    EXPECT_EQ(highlights, 1);
    fs::remove(saved);

    // The same text on both sides: nothing to mark and no change made.
    auto unchanged = compared_words(newer, same);
    ASSERT_TRUE(unchanged);
    auto none = mark_differences(engine, same, unchanged->changes);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, 0u);
    EXPECT_TRUE(engine.find(same)->undo.empty());
}

TEST_F(CompareDocuments, TheTextHalfAloneFindsWhatTheWindowsComparisonFinds) {
    // The benchmark times the words compared without the pictures; they must be the same words.
    auto alone = compare_text(engine, older, newer, pages);
    auto window = compared_words(older, newer);
    ASSERT_TRUE(alone) << alone.error().to_string();
    ASSERT_TRUE(window);
    EXPECT_EQ(alone->old_words, window->old_words);
    EXPECT_EQ(alone->new_words, window->new_words);
    ASSERT_EQ(alone->changes.size(), window->changes.size());
    for (std::size_t i = 0; i < alone->changes.size(); ++i) {
        EXPECT_EQ(alone->changes[i].kind, window->changes[i].kind);
        EXPECT_EQ(alone->changes[i].old_side.text, window->changes[i].old_side.text);
        EXPECT_EQ(alone->changes[i].new_side.boxes, window->changes[i].new_side.boxes);
    }
    EXPECT_TRUE(compare_text(engine, newer, same, pages)->changes.empty());
    EXPECT_EQ(compare_text(engine, older, 999, pages).error(), Error::no_such_document());
    EXPECT_EQ(compare_text(engine, 999, newer, pages).error(), Error::no_such_document());
}

TEST_F(CompareDocuments, ReportsAndFindsWherePagesLookDifferent) {
    auto found = compared_words(older, newer);
    ASSERT_TRUE(found) << found.error().to_string();
    // The report is finished as the session's new files are: dated by its clock.
    engine.clock.now = [] { return std::int64_t{1'700'000'000}; };
    auto report = compare_report(engine, *found, engine.find(older)->name, engine.find(newer)->name);
    ASSERT_TRUE(report) << report.error().to_string();
    const std::string_view report_text(reinterpret_cast<const char*>((*report)->bytes().data()),
                                       (*report)->bytes().size());
    EXPECT_NE(report_text.find("D:20231114221320Z"), std::string_view::npos);
    const fs::path path = write_temp((*report)->bytes(), "report.pdf");
    EXPECT_EQ(command_output("qpdf --check '" + path.string() + "' >/dev/null 2>&1; echo $?"), "0\n");
    const std::string text = command_output("pdftotext '" + path.string() + "' -");
    EXPECT_NE(text.find("Compare Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Old: Potato"), std::string::npos) << text;
    EXPECT_NE(text.find("New: Salad"), std::string::npos) << text;
    EXPECT_EQ(engine.find(older)->undo.size(), 0u);
    fs::remove(path);

    const auto source = [this](std::uint64_t id) { return compare_source(engine, id).value(); };
    EXPECT_TRUE(compare_documents(source(newer), source(same), 72, pages)->visual.empty());
    // Any resolution is held to the supported range, and the word's place is found at each.
    for (const float dpi : {0.0f, 72.0f, 600.0f}) {
        auto found = compare_documents(source(older), source(newer), dpi, pages);
        ASSERT_TRUE(found) << dpi;
        ASSERT_EQ(found->text.changes.size(), 1u);
        const std::vector<VisualDifference>& regions = found->visual;
        ASSERT_FALSE(regions.empty()) << dpi;
        const compare::Box word = found->text.changes[0].new_side.boxes[0];
        EXPECT_EQ(word, compared_words(older, newer)->changes[0].new_side.boxes[0]);
        // The regions are in the page's user space (y up), the words from the shown page's top.
        const double height = engine.find(newer)->pages[0].height;
        bool covers = false;
        for (const VisualDifference& region : regions) {
            EXPECT_EQ(region.page, 0u);
            covers = covers || (region.rect[0] <= word[2] && word[0] <= region.rect[2] &&
                                region.rect[1] <= height - word[1] && height - word[3] <= region.rect[3]);
        }
        EXPECT_TRUE(covers) << dpi;
    }
    EXPECT_FALSE(compare_source(engine, 999));
}

TEST_F(CompareDocuments, RegionsOfATurnedPageAreInItsUserSpace) {
    // Both files turned a quarter (qpdf): the changed word, wide on the shown page, stands tall
    // in the page's own space, where the page's text is upright, inside the page's box.
    const auto turned = [this](std::uint64_t id, const std::string& name) {
        const fs::path flat = write_temp(engine.find(id)->current_bytes().value()->bytes(), name);
        const fs::path out = folionix::testing::unique_temp_path("turned-" + name);
        command_output("qpdf --rotate=+90 '" + flat.string() + "' '" + out.string() + "'");
        const std::string path = out.string();
        const std::uint64_t opened =
            *engine.open_bytes(name, std::nullopt, cos::make_buffer(read_all(path.c_str())));
        fs::remove(flat);
        fs::remove(out);
        return opened;
    };
    const std::uint64_t old_turned = turned(older, "before.pdf");
    const std::uint64_t new_turned = turned(newer, "after.pdf");
    const PageInfo page = engine.find(new_turned)->pages.at(0);
    ASSERT_EQ(page.rotation, 90);
    auto found = compare_documents(compare_source(engine, old_turned).value(),
                                   compare_source(engine, new_turned).value(), 72, pages);
    ASSERT_TRUE(found);
    ASSERT_FALSE(found->visual.empty());
    const auto upright = compare_documents(compare_source(engine, older).value(),
                                           compare_source(engine, newer).value(), 72, pages);
    ASSERT_TRUE(upright);
    ASSERT_EQ(upright->visual.size(), found->visual.size());
    for (std::size_t i = 0; i < found->visual.size(); ++i) {
        const auto& r = found->visual[i].rect;
        const auto& level = upright->visual[i].rect;
        EXPECT_GE(r[0], page.x0 - 1e-6);
        EXPECT_GE(r[1], page.y0 - 1e-6);
        EXPECT_LE(r[2], page.x1 + 1e-6);
        EXPECT_LE(r[3], page.y1 + 1e-6);
        // The same region as on the upright page, to within a pixel at 72 dpi.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(r[k], level[k], 1.0) << i << " " << k;
    }
}

TEST_F(CompareDocuments, ReportsEachPageAndStopsWhenAskedWithNoResult) {
    // The sources are taken once: the comparison reads them, not the session's documents.
    const CompareSource old_source = compare_source(engine, older).value();
    const CompareSource new_source = compare_source(engine, newer).value();
    ASSERT_TRUE(engine.close(older));
    auto found = compare_documents(old_source, new_source, 72, pages);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text.changes.size(), 1u);

    // Seven pages beside eleven: every page of the longer one is a step.
    const auto open = [this](const char* path) {
        return compare_source(engine, *engine.open_bytes(path, std::nullopt,
                                                         cos::make_buffer(read_all(path))))
            .value();
    };
    const CompareSource seven = open("../shared/corpus/pages/duplicate-pages.pdf");
    const CompareSource eleven = open("../shared/corpus/pages/page-labels-11.pdf");
    std::vector<std::uint64_t> done;
    found = compare_documents(seven, eleven, 72, pages, [&done](std::uint64_t at, std::uint64_t total) {
        EXPECT_EQ(total, 11u);
        done.push_back(at);
        return true;
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(done, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    done.clear();
    auto stopped = compare_documents(seven, eleven, 72, pages, [&done](std::uint64_t at, std::uint64_t) {
        done.push_back(at);
        return at < 3;
    });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().kind(), Error::Kind::Cancelled);
    EXPECT_EQ(done, (std::vector<std::uint64_t>{1, 2, 3}));
}

// A one-page file with lines of the standard Times-Roman, 14 points apart, its codes read in
// the face's standard encoding (octal 256 is the "fi" ligature).
cos::Bytes lines_pdf(const std::vector<std::string>& lines) {
    std::string content = "BT /F1 12 Tf 14 TL 72 700 Td";
    for (const std::string& line : lines) content += " (" + line + ") Tj T*";
    content += " ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
        "/Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"};
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t n = 0; n < objects.size(); ++n) {
        offsets.push_back(out.size());
        out += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       objects.size() + 1, xref);
    return cos::Bytes(out.begin(), out.end());
}

// A word a TeX page sets with the "fi" ligature is the word a page spelling it letter by letter
// has: the one edited word is the only change, and no change shows the ligature's character
// (which a report's face may lack: "identi?es").
TEST(CompareLigatures, AWordSetWithALigatureEqualsItsLetters) {
    Engine engine;
    const auto older = engine.open_bytes(
        "ligature.pdf", std::nullopt,
        cos::make_buffer(lines_pdf({"The gauge identi\\256es the tide at the quay."})));
    const auto newer = engine.open_bytes(
        "letters.pdf", std::nullopt,
        cos::make_buffer(lines_pdf({"The gauge identifies the tide at the pier."})));
    ASSERT_TRUE(older && newer);
    const auto found = compare_documents(compare_source(engine, *older).value(),
                                         compare_source(engine, *newer).value(), 72,
                                         render::mupdf::mupdf_engine());
    ASSERT_TRUE(found) << found.error().to_string();
    ASSERT_EQ(found->text.changes.size(), 1u);
    EXPECT_EQ(found->text.changes[0].old_side.text, "quay.");
    EXPECT_EQ(found->text.changes[0].new_side.text, "pier.");
    const auto alone = compare_text(engine, *older, *newer, render::mupdf::mupdf_engine());
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->changes.size(), 1u);
}

// One word edited in a paragraph moves a line's break: the word the old line end broke
// ("en-" "ters") stands whole on the new line. The edited word is the only change.
TEST(CompareLineBreaks, AWordBrokenAtALineEndEqualsTheWholeWord) {
    Engine engine;
    const auto older = engine.open_bytes(
        "broken.pdf", std::nullopt,
        cos::make_buffer(lines_pdf({"The harbour master keeps a book of every ship that en-",
                                    "ters the basin."})));
    const auto newer = engine.open_bytes(
        "whole.pdf", std::nullopt,
        cos::make_buffer(lines_pdf({"The harbour master keeps a log of every ship that enters",
                                    "the basin."})));
    ASSERT_TRUE(older && newer);
    const auto found = compare_text(engine, *older, *newer, render::mupdf::mupdf_engine());
    ASSERT_TRUE(found) << found.error().to_string();
    ASSERT_EQ(found->changes.size(), 1u);
    EXPECT_EQ(found->changes[0].old_side.text, "book");
    EXPECT_EQ(found->changes[0].new_side.text, "log");
}

}  // namespace
}  // namespace folionix::engine
