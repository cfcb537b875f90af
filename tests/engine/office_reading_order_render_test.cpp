// Office exports keep every word of multi-column pages in the order a reader reads them:
// LibreOffice turns each export back into text, which is compared with pdftotext's reading of
// the original.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "engine/office/export_office.hpp"
#include "engine/output/page_export.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "engine/session/engine.hpp"
#include "opened_for_export.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;

// One row per file written by the test: the export loop fills the list, and the scoring loop reads
// it after all the conversions have run. `name` is relative to the shared temporary folder, and
// its extension later tells where the text read back lies. `bytes` is only printed in the table;
// no expectation rests on it.
struct Exported {
    std::string name;
    fs::path original;
    std::size_t bytes = 0;
};

cos::SharedBuffer read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The script's path is relative, so the test has to run from the repository root. A script that
// prints nothing scores 0 and so fails the 0.99 threshold, while output that does not begin with a
// number makes `std::stod` throw.
double share(const fs::path& original, const fs::path& text) {
    const std::string out = folionix::testing::command_output(
        fmt::format("python3 tests/engine/office_words.py '{}' '{}'", original.string(), text.string()));
    return out.empty() ? 0 : std::stod(out);
}

// Works in three stages: write each export of each document into one folder, convert them all in a
// single shell command, then score each resulting text against its own PDF.
TEST(OfficeReadingOrder, EveryWordComesBackInOrder) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // The stems must differ from one another, since each export is named after its document's stem
    // in the same folder.
    std::vector<fs::path> documents = {"tests/data/paragraphs/libreoffice-two-column.pdf",
                                       "tests/data/paragraphs/libreoffice-narrow-gutter.pdf",
                                       "tests/data/paragraphs/libreoffice-narrow-gutter-on-picture.pdf",
                                       "tests/data/paragraphs/chromium-sidebar.pdf",
                                       "tests/data/paragraphs/groff-justified.pdf"};
    // The corpus document is an extra: without it the test still runs on the documents above.
    if (fs::exists(folionix::testing::kCorpus / "fonts/type1-embedded-latex.pdf"))
        documents.push_back(folionix::testing::kCorpus / "fonts/type1-embedded-latex.pdf");
    const fs::path folder = folionix::testing::unique_temp_path("office-words");
    fs::create_directories(folder);
    std::vector<Exported> exported;
    for (const fs::path& document : documents) {
        // A new engine for each document; it stays alive to the end of the iteration, while `open`
        // is in use.
        Engine engine;
        const cos::SharedBuffer bytes = read_bytes(document);
        const auto id = engine.open_bytes(document.filename().string(), std::nullopt, bytes);
        ASSERT_TRUE(id) << document;
        const OpenDocument& open = *engine.find(*id);
        const PageRenderSource text = renderer_text(open.pages.size(), bytes);
        const std::string stem = document.stem().string();
        // Export to text reads the same extraction.
        std::vector<std::uint64_t> all(open.pages.size());
        // Page indices count from zero, so a document of three pages gives 0, 1, 2.
        for (std::size_t p = 0; p < all.size(); ++p) all[p] = p;
        const auto plain = export_text(text, all);
        ASSERT_TRUE(plain) << plain.error();
        // The temporary stream closes at the end of the statement, so the text is fully on disk
        // before the script reads it.
        std::ofstream(folder / fmt::format("{}.plain.txt", stem)) << *plain;
        exported.push_back({fmt::format("{}.plain.txt", stem), document, plain->size()});
        for (const auto& [kind, extension] :
             {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Rtf, "rtf"},
              {OfficeKind::Html, "html"}, {OfficeKind::Pptx, "pptx"}}) {
            auto file = export_office_document(open, kind, &text);
            ASSERT_TRUE(file) << file.error().to_string();
            write_bytes(folder / fmt::format("{}.{}", stem, extension), *file);
            exported.push_back({fmt::format("{}.{}", stem, extension), document, file->size()});
        }
    }
    // Word processing files straight to text; slides to PDF, then to text in the order the
    // slide draws its shapes (pdftotext leaves out what lies off the slide). One LibreOffice run
    // per kind of file, since its start takes most of a conversion's time.
    const std::string dir = folder.string();
    // Each word processing kind gets its own output folder because LibreOffice names its text
    // after the stem: a.docx and a.rtf would both become a.txt. HOME and the profile lie in the
    // temporary folder, which keeps the user's own settings out of the run.
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && for kind in docx rtf html; do HOME='{0}' soffice "
        "-env:UserInstallation=file://{0}/profile --headless --convert-to 'txt:Text (encoded):UTF8' "
        "--outdir \"t-$kind\" *.$kind >/dev/null 2>&1; done; HOME='{0}' soffice "
        "-env:UserInstallation=file://{0}/profile --headless --convert-to pdf --outdir slides "
        "*.pptx >/dev/null 2>&1; for f in slides/*.pdf; do pdftotext -raw \"$f\" \"$f.txt\"; done",
        dir));
    std::string table;
    for (const Exported& file : exported) {
        const fs::path name = file.name;
        const std::string stem = name.stem().string();
        const std::string kind = name.extension().string().substr(1);
        // For groff-justified, the pptx is read from slides/groff-justified.pdf.txt, the docx from
        // t-docx/groff-justified.txt and the plain export from where it was written. The plain
        // case has to come before the last one, which would look for it in a t-txt folder.
        const fs::path text = kind == "pptx"                      ? folder / "slides" / (stem + ".pdf.txt")
                              : file.name.ends_with(".plain.txt") ? folder / file.name
                                                                  : folder / ("t-" + kind) / (stem + ".txt");
        const double kept = share(file.original, text);
        table += fmt::format("| {} | {:.3f} | {} |\n", file.name, kept, file.bytes);
        // Does not stop at a low share, so the remaining files are still scored and the whole
        // table is printed.
        EXPECT_GE(kept, 0.99) << file.name;
    }
    std::cout << table;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace folionix::engine
