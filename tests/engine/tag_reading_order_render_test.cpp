// Automatic tagging in the order a reader reads the page: pdftotext reads the two-column page
// column by column, and pdfinfo's structure text must read the tags the same way, although the
// page draws its lines across the gutter, left and right in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/commands/edit_op.hpp"
#include "engine/commands/tag_reading_order.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

constexpr int kLines = 12;

std::string line_text(bool right, int line) {
    return fmt::format("{} column line {} of the report", right ? "Right" : "Left", line + 1);
}

// Each line its own text object, drawn left, right, left... as some producers write rows.
cos::SharedBuffer interleaved_columns() {
    std::string content;
    for (int line = 0; line < kLines; ++line)
        for (const bool right : {false, true})
            content += fmt::format("BT /F1 10 Tf 1 0 0 1 {} {} Tm ({}) Tj ET\n", right ? 330 : 72,
                                   700 - 14 * line, line_text(right, line));
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >> endobj\n"
        "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content +
        "endstream endobj\n"
        "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
        "trailer << /Root 1 0 R /Size 6 >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

std::vector<std::string> nonempty_lines(const std::string& text, bool quoted_only) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('"');
        if (quoted_only) {
            if (open == std::string::npos) continue;
            line = line.substr(open + 1, line.rfind('"') - open - 1);
        }
        if (!line.empty() && line != "\f") lines.push_back(line);
    }
    return lines;
}

TEST(TagReadingOrder, TwoColumnsAreTaggedColumnByColumn) {
    std::vector<std::string> reading;
    for (const bool right : {false, true})
        for (int line = 0; line < kLines; ++line) reading.push_back(line_text(right, line));

    const auto folder = folionix::testing::unique_temp_path("tag-order");
    std::filesystem::create_directories(folder);
    const cos::SharedBuffer original = interleaved_columns();
    std::ofstream(folder / "original.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(original->bytes().data()),
               static_cast<std::streamsize>(original->bytes().size()));
    // The reader's order, as pdftotext's layout analysis gives it.
    ASSERT_EQ(nonempty_lines(folionix::testing::command_output(
                                 fmt::format("pdftotext '{}' -", (folder / "original.pdf").string())),
                             false),
              reading);

    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("columns.pdf", std::nullopt, original);
    ASSERT_TRUE(id);
    EditOp::AutoTagText tag{"en", tag_reading_order(*engine.find(*id), render::mupdf::mupdf_engine())};
    ASSERT_EQ(tag.reading_order.size(), 1u);
    ASSERT_EQ(tag.reading_order[0].size(), 2u * kLines);
    ASSERT_TRUE(engine.apply_change(*id, EditOp{std::move(tag)}));
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    std::ofstream(folder / "tagged.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>((*saved)->bytes().data()),
               static_cast<std::streamsize>((*saved)->bytes().size()));
    const std::string tagged = (folder / "tagged.pdf").string();
    EXPECT_EQ(folionix::testing::command_output(fmt::format("qpdf --check '{}' >/dev/null 2>&1; echo $?", tagged)),
              "0\n");
    EXPECT_EQ(nonempty_lines(folionix::testing::command_output(fmt::format("pdfinfo -struct-text '{}'", tagged)),
                             true),
              reading);
    // The page still draws in its own order, across the gutter: only the tags are read in the
    // reader's.
    EXPECT_EQ(nonempty_lines(folionix::testing::command_output(fmt::format("pdftotext -raw '{}' -", tagged)),
                             false)[0],
              line_text(false, 0) + " " + line_text(true, 0));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace folionix::engine
