// The exports write a letter the page draws in pieces as one letter, and a symbol face's list
// bullet as a bullet; LibreOffice reads the Word and web files back as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/office/export_office.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "opened_for_export.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine::office_drawn_letters {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What each export gives of the document: the text export itself, the Word and web files
// read back by LibreOffice.
std::vector<std::pair<std::string, std::string>> exports_read_back(const fs::path& pdf,
                                                                    const fs::path& folder) {
    std::ifstream in(pdf, std::ios::binary);
    const cos::SharedBuffer bytes =
        cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
    Engine engine;
    const auto id = engine.open_bytes(pdf.filename().string(), std::nullopt, bytes);
    if (!id) return {};
    const OpenDocument* open = engine.find(*id);
    const auto shown = open->current_bytes();
    if (!shown) return {};
    const PageRenderSource text = renderer_text(open->pages.size(), *shown);
    std::vector<std::pair<std::string, std::string>> out;
    const auto plain = export_text(text, std::vector<std::uint64_t>{0});
    out.emplace_back("txt", plain ? *plain : std::string());
    fs::create_directories(folder);
    for (const auto& [kind, extension] :
         {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Html, "html"}}) {
        const auto file = export_office_document(*open, kind, &text);
        if (!file) continue;
        std::ofstream(folder / fmt::format("doc.{}", extension), std::ios::binary)
            .write(reinterpret_cast<const char*>(file->data()),
                   static_cast<std::streamsize>(file->size()));
        folionix::testing::command_output(fmt::format(
            "cd '{0}' && HOME='{0}' soffice -env:UserInstallation=file://{0}/profile --headless "
            "--convert-to 'txt:Text (encoded):UTF8' --outdir t-{1} doc.{1} >/dev/null 2>&1",
            folder.string(), extension));
        out.emplace_back(extension, file_text(folder / fmt::format("t-{}/doc.txt", extension)));
    }
    return out;
}

TEST(OfficeDrawnLetters, AccentsAndSymbolBulletsAreWrittenAsTheLettersReadersExpect) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const struct {
        const char* pdf;
        std::vector<std::string> present;
        std::string absent;
    } cases[] = {
        // TeX's dieresis over a dotless i, and an acute drawn after its e.
        {"tests/data/paragraphs/tex-accents.pdf", {"na\u00EFve caf\u00E9"}, "\u0131"},
        // LibreOffice's list bullet, OpenSymbol's own code U+F095.
        {"tests/data/paragraphs/libreoffice-opensymbol-bullets.pdf",
         {"\u2022", "Apples", "Plums"},
         "\uF095"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf);
        const fs::path folder = folionix::testing::unique_temp_path("office-drawn-letters");
        const auto exports = exports_read_back(c.pdf, folder);
        ASSERT_EQ(exports.size(), 3u);
        for (const auto& [extension, back] : exports) {
            SCOPED_TRACE(extension);
            ASSERT_FALSE(back.empty());
            for (const std::string& piece : c.present)
                EXPECT_NE(back.find(piece), std::string::npos) << piece << "\n" << back;
            EXPECT_EQ(back.find(c.absent), std::string::npos) << back;
        }
        fs::remove_all(folder);
    }
}

// A word broken at a line's end that only the British dictionary knows whole ("pro-" /
// "gramme", written nowhere else) is joined without its hyphen, as a US one's word would be.
TEST(OfficeDrawnLetters, ALineEndHyphenGoesFromAWordARegionalDictionaryKnows) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    if (!fs::exists("/usr/share/hunspell/en_GB.dic"))
        GTEST_SKIP() << "hunspell-en-gb is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("british-programme");
    const auto exports =
        exports_read_back("tests/data/paragraphs/pdftex-british-programme.pdf", folder);
    ASSERT_EQ(exports.size(), 3u);
    for (const auto& [extension, back] : exports) {
        SCOPED_TRACE(extension);
        if (extension == "txt") continue;  // the text export keeps the page's lines as drawn
        EXPECT_NE(back.find("long programme of repairs"), std::string::npos) << back;
        EXPECT_EQ(back.find("pro-"), std::string::npos) << back;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace folionix::engine::office_drawn_letters
