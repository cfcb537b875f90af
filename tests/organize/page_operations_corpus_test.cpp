// Every page operation on a few corpus files of different make (labels and outlines, page boxes,
// a form, thumbnails and linearization, object streams with shared content): the written file
// satisfies qpdf and has the page count the operation implies.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "cos/save_options.hpp"
#include "fixtures.hpp"
#include "organize/delete_pages.hpp"
#include "organize/page_box_edit.hpp"
#include "organize/page_copies.hpp"
#include "organize/page_order.hpp"
#include "organize/page_tree.hpp"
#include "support/corpus.hpp"

namespace folionix::organize {
namespace {

// One row of the table the test loops over. The run function gets the page count from before the
// edit, so a row can name the last page as n - 1 for any file.
struct Operation {
    const char* what;
    std::function<Result<void>(cos::Document&, std::uint64_t pages)> run;
    std::int64_t added;  // pages the operation adds (negative: removes), given n >= 2
};

std::vector<std::uint64_t> all(std::uint64_t n) {
    std::vector<std::uint64_t> p(n);
    std::iota(p.begin(), p.end(), std::uint64_t{0});
    return p;
}

const std::vector<Operation>& operations() {
    static const std::vector<Operation> list = {
        {"rotate", [](cos::Document& d, std::uint64_t n) { return rotate_pages(d, all(n), 270); },
         0},
        {"delete",
         [](cos::Document& d, std::uint64_t n) {
             // The last page is listed before the first. The two positions differ only because the
             // test insists on n >= 2; with n = 1 both would be 0 and the count could not drop by
             // two.
             return delete_pages(d, {n - 1, 0});
         },
         -2},
        {"move", [](cos::Document& d, std::uint64_t n) { return move_pages(d, {n - 1}, 0); }, 0},
        {"reverse", [](cos::Document& d, std::uint64_t n) { return reverse_pages(d, all(n)); }, 0},
        {"blank",
         [](cos::Document& d, std::uint64_t n) {
             // Positions count from 0, so n lies one past the last page and the new page goes to
             // the end. The call yields the page's id, which run has no place for: only success or
             // the error is passed on.
             auto id = insert_blank_page(d, n, 200, 300);
             return id ? Result<void>{} : std::unexpected(id.error());
         },
         1},
        {"duplicate",
         [](cos::Document& d, std::uint64_t n) {
             return duplicate_pages(d, {n - 1, 0}, std::nullopt);
         },
         2},
        {"crop",
         [](cos::Document& d, std::uint64_t n) {
             return boxes::set_page_boxes(d, all(n), boxes::BoxKind::CropBox,
                                          boxes::BoxMargins{5, 5, 5, 5});
         },
         0},
    };
    return list;
}

TEST(PageOperationsCorpus, WrittenFilesSatisfyQpdfWithTheExpectedPageCount) {
    const std::vector<std::string> files = {"structure/page-labels-and-outlines.pdf",
                                            "pages/boxes.pdf", "structure/lin5-thumbnails.pdf",
                                            "filters/scan-jbig2-jpx-linearized.pdf",
                                            "structure/outlines-with-actions.pdf"};
    const bool qpdf = testing::have_tool("qpdf --version");
    std::size_t checked = 0;
    for (const std::string& name : files) {
        const auto path = folionix::testing::kCorpus / name;
        if (!std::filesystem::exists(path))
            continue;
        auto opened = cos::Document::open(testing::read_file(path), cos::Credentials{});
        ASSERT_TRUE(opened) << name;
        const std::uint64_t n = page_count(*opened).value();
        ASSERT_GE(n, 2u) << name;
        for (const Operation& op : operations()) {
            // Each operation starts from a clone of the file as opened. On one shared document the
            // delete row would leave n too large for the rows after it.
            cos::Document doc = opened->clone();
            auto done = op.run(doc, n);
            ASSERT_TRUE(done) << name << " " << op.what << ": " << done.error().to_string();
            auto bytes = doc.write_full(cos::SaveOptions{});
            ASSERT_TRUE(bytes) << name << " " << op.what;
            // The count comes from the written bytes parsed anew, not from the document in memory,
            // so a page lost in writing shows up here.
            auto reread = cos::Document::open(cos::make_buffer(*bytes), cos::Credentials{});
            ASSERT_TRUE(reread) << name << " " << op.what;
            // The sum is signed because added can be negative: 5 pages with -2 added give 3.
            const auto expected =
                static_cast<std::uint64_t>(static_cast<std::int64_t>(n) + op.added);
            EXPECT_EQ(page_count(*reread).value_or(0), expected) << name << " " << op.what;
            if (!qpdf)
                continue;
            const testing::TempFile file(*bytes);
            EXPECT_TRUE(testing::qpdf_accepts(file)) << name << " " << op.what;
            // qpdf ends the number with a newline, which the comparison includes; stderr is
            // dropped so that messages cannot mix with the number.
            const std::string shown = folionix::testing::command_output(
                "qpdf --show-npages '" + file.path() + "' 2>/dev/null");
            EXPECT_EQ(shown, std::to_string(expected) + "\n") << name << " " << op.what;
            ++checked;
        }
    }
    // The counter rises only after the qpdf steps, so it stays 0 when qpdf or all the corpus files
    // are absent. Without qpdf the reread counts above have still been compared.
    if (checked == 0)
        GTEST_SKIP() << "corpus or qpdf not present";
}

}  // namespace
}  // namespace folionix::organize
