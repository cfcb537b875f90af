// Office exports hold a form's values as the text export does, also where a field's appearance
// draws nothing of its value: LibreOffice reads each export back as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/office/export_office.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine::office_field_values {
namespace {

namespace fs = std::filesystem;

// Turns the installed faces off for one scope, and puts back what was set.
class NoInstalledFaces {
  public:
    NoInstalledFaces() {
        if (const char* old = std::getenv(kName)) old_ = old;
        ::setenv(kName, "0", 1);
    }
    ~NoInstalledFaces() {
        if (old_) ::setenv(kName, old_->c_str(), 1);
        else ::unsetenv(kName);
    }

  private:
    static constexpr const char* kName = "FOLIONIX_SYSTEM_FONTS";
    std::optional<std::string> old_;
};

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The four office files of a document, written into `folder` as form.docx and so on, and
// what LibreOffice reads back of each: the word processing files as text, the slides through a
// PDF of them. The files' own bytes come first, then the texts read back, by extension.
struct Exported {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> read_back;
};

Exported exported_and_read_back(const OpenDocument& open, const PageRenderSource& text,
                                const fs::path& folder) {
    Exported out;
    fs::create_directories(folder);
    for (const auto& [kind, extension] :
         {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Rtf, "rtf"}, {OfficeKind::Html, "html"},
          {OfficeKind::Pptx, "pptx"}}) {
        const auto file = export_office_document(open, kind, &text);
        if (!file) continue;
        out.files[extension] = std::string(file->begin(), file->end());
        std::ofstream(folder / fmt::format("form.{}", extension), std::ios::binary)
            .write(reinterpret_cast<const char*>(file->data()),
                   static_cast<std::streamsize>(file->size()));
    }
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && for f in form.docx form.rtf form.html; do mkdir -p \"t-$f\" && HOME='{0}' "
        "soffice -env:UserInstallation=file://{0}/profile --headless --convert-to "
        "'txt:Text (encoded):UTF8' --outdir \"t-$f\" \"$f\" >/dev/null 2>&1; done; HOME='{0}' "
        "soffice -env:UserInstallation=file://{0}/profile --headless --convert-to pdf --outdir "
        "slides form.pptx >/dev/null 2>&1; pdftotext -raw slides/form.pdf slides/form.txt",
        folder.string()));
    for (const auto& [extension, read] :
         {std::pair{"docx", "t-form.docx/form.txt"}, {"rtf", "t-form.rtf/form.txt"},
          {"html", "t-form.html/form.txt"}, {"pptx", "slides/form.txt"}})
        out.read_back[extension] = file_text(folder / read);
    return out;
}

// The document opened as the program shows it, with its text read by the renderer.
struct Opened {
    Engine engine;
    const OpenDocument* open = nullptr;
    PageRenderSource text;
};

std::unique_ptr<Opened> opened(const fs::path& form) {
    std::ifstream in(form, std::ios::binary);
    const cos::SharedBuffer bytes =
        cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
    auto out = std::make_unique<Opened>();
    const auto id = out->engine.open_bytes(form.filename().string(), std::nullopt, bytes);
    if (!id) return nullptr;
    out->open = out->engine.find(*id);
    const auto shown = out->open->current_bytes();
    if (!shown) return nullptr;
    out->text.page_count = out->open->pages.size();
    out->text.context = std::make_shared<render::PdfContext>(render::mupdf::mupdf_engine(), *shown,
                                                             render::RenderSettings{});
    out->text.field_values = field_texts_by_page(*out->open->document, out->text.page_count);
    return out;
}

TEST(OfficeFieldValues, AValueItsAppearanceLeavesToReadersIsInEveryExport) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path form = folionix::testing::kCorpus / "forms/field-types.pdf";
    if (!fs::exists(form)) GTEST_SKIP() << "shared corpus not found";
    // Without installed faces no appearance of "salad πʬ" can be made: the form keeps its own
    // empty one and leaves the field to its readers.
    const NoInstalledFaces faces;
    const auto document = opened(form);
    ASSERT_TRUE(document);
    const auto plain = export_text(document->text, std::vector<std::uint64_t>{0});
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_NE(plain->find("Potato salad"), std::string::npos) << *plain;

    const fs::path folder = folionix::testing::unique_temp_path("office-field-values");
    const Exported files = exported_and_read_back(*document->open, document->text, folder);
    for (const auto& [extension, back] : files.read_back) {
        SCOPED_TRACE(extension);
        ASSERT_FALSE(back.empty());
        EXPECT_NE(back.find("Potato salad"), std::string::npos) << back;
    }
    fs::remove_all(folder);
}

// Form pages draw the frames of their fields and the labels of their buttons: none of it is a
// figure, so each field's value (a check box's and a radio button's state, a list's items, a
// choice's text) is written as text where the field sits, and no picture is made of the form.
TEST(OfficeFieldValues, WidgetsAreWrittenAsTheirValuesAndNeverAsPictures) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const struct {
        const char* form;
        std::vector<std::string> shown;
    } cases[] = {
        {"forms/need-appearances.pdf",
         {"abc", "six", "elephant", "pi", "delta", fmt::format("{} Check Box 2", kChecked),
          fmt::format("{} Option Button 2", kRadioOn), fmt::format("{} r1-a", kRadioOff)}},
        {"forms/field-types.pdf",
         {"five", "seven", "eight", fmt::format("{} Check Box 2", kChecked),
          fmt::format("{} Check Box 3", kUnchecked), fmt::format("{} r1-a", kRadioOn)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const fs::path form = folionix::testing::kCorpus / c.form;
        if (!fs::exists(form)) GTEST_SKIP() << "shared corpus not found";
        const auto document = opened(form);
        ASSERT_TRUE(document);
        const fs::path folder = folionix::testing::unique_temp_path("office-widgets");
        const Exported files = exported_and_read_back(*document->open, document->text, folder);
        ASSERT_EQ(files.files.size(), 4u);
        EXPECT_EQ(files.files.at("docx").find("word/media/"), std::string::npos);
        EXPECT_EQ(files.files.at("pptx").find("ppt/media/"), std::string::npos);
        EXPECT_EQ(files.files.at("html").find("<img"), std::string::npos);
        for (const auto& [extension, back] : files.read_back) {
            SCOPED_TRACE(extension);
            ASSERT_FALSE(back.empty());
            for (const std::string& value : c.shown)
                EXPECT_NE(back.find(value), std::string::npos) << value << "\n" << back;
        }
        fs::remove_all(folder);
    }
}

// A form read by its rows: each value follows its label on the label's line, also where the
// page reads its labels as a column, and a field's row comes in its place from the top down.
TEST(OfficeFieldValues, EachValueIsWrittenAfterItsLabel) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const struct {
        const char* form;
        std::vector<std::string> in_order;
    } cases[] = {
        {"forms/sample-form-objstm.pdf",
         {"Given Name: ABC", "Family Name: DEF", "Address 1:", "Address 2:", "Man"}},
        {"forms/need-appearances.pdf",
         {"Text Field abc", "radio 2", "Option Button 3", "Potato salad", "List five", "six",
          "Combo as list pi", "Dropdown elephant", "Combo as dropdown delta"}},
        {"forms/field-types.pdf",
         {"radio 2", fmt::format("{} Option Button", kRadioOff), "Option Button 3",
          "Potato salad", "List five", "Dropdown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const fs::path form = folionix::testing::kCorpus / c.form;
        if (!fs::exists(form)) GTEST_SKIP() << "shared corpus not found";
        const auto document = opened(form);
        ASSERT_TRUE(document);
        const fs::path folder = folionix::testing::unique_temp_path("office-form-rows");
        Exported files = exported_and_read_back(*document->open, document->text, folder);
        const auto plain = export_text(document->text, std::vector<std::uint64_t>{0});
        ASSERT_TRUE(plain) << plain.error();
        files.read_back["txt"] = *plain;
        for (const auto& [extension, back] : files.read_back) {
            SCOPED_TRACE(extension);
            ASSERT_FALSE(back.empty());
            std::size_t at = 0;
            for (const std::string& piece : c.in_order) {
                const std::size_t found = back.find(piece, at);
                ASSERT_NE(found, std::string::npos) << piece << "\n" << back;
                at = found + piece.size();
            }
        }
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace folionix::engine::office_field_values
