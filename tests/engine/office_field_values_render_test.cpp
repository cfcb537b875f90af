// Office exports hold a form's values as the text export does, also where a field's appearance
// draws nothing of its value: LibreOffice reads each export back as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/office/export_office.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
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

TEST(OfficeFieldValues, AValueItsAppearanceLeavesToReadersIsInEveryExport) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path form = folionix::testing::kCorpus / "forms/field-types.pdf";
    if (!fs::exists(form)) GTEST_SKIP() << "shared corpus not found";
    // Without installed faces no appearance of "salad πʬ" can be made: the form keeps its own
    // empty one and leaves the field to its readers.
    const NoInstalledFaces faces;
    std::ifstream in(form, std::ios::binary);
    const cos::SharedBuffer bytes =
        cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
    Engine engine;
    const auto id = engine.open_bytes("field-types.pdf", std::nullopt, bytes);
    ASSERT_TRUE(id) << id.error().to_string();
    const OpenDocument& open = *engine.find(*id);
    const auto shown = open.current_bytes();
    ASSERT_TRUE(shown);
    PageRenderSource text;
    text.page_count = open.pages.size();
    text.context = std::make_shared<render::PdfContext>(render::mupdf::mupdf_engine(), *shown,
                                                        render::RenderSettings{});
    text.field_values = field_texts_by_page(*open.document, text.page_count);
    const auto plain = export_text(text, std::vector<std::uint64_t>{0});
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_NE(plain->find("Potato salad"), std::string::npos) << *plain;

    const fs::path folder = folionix::testing::unique_temp_path("office-field-values");
    fs::create_directories(folder);
    for (const auto& [kind, extension] :
         {std::pair{OfficeKind::Docx, "docx"}, {OfficeKind::Rtf, "rtf"}, {OfficeKind::Html, "html"},
          {OfficeKind::Pptx, "pptx"}}) {
        const auto file = export_office_document(open, kind, &text);
        ASSERT_TRUE(file) << file.error().to_string();
        std::ofstream(folder / fmt::format("form.{}", extension), std::ios::binary)
            .write(reinterpret_cast<const char*>(file->data()),
                   static_cast<std::streamsize>(file->size()));
    }
    // Word processing files straight to text; slides to PDF, then to text.
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && for f in form.docx form.rtf form.html; do mkdir -p \"t-$f\" && HOME='{0}' "
        "soffice -env:UserInstallation=file://{0}/profile --headless --convert-to "
        "'txt:Text (encoded):UTF8' --outdir \"t-$f\" \"$f\" >/dev/null 2>&1; done; HOME='{0}' "
        "soffice -env:UserInstallation=file://{0}/profile --headless --convert-to pdf --outdir "
        "slides form.pptx >/dev/null 2>&1; pdftotext -raw slides/form.pdf slides/form.txt",
        folder.string()));
    for (const fs::path& read : {folder / "t-form.docx/form.txt", folder / "t-form.rtf/form.txt",
                                folder / "t-form.html/form.txt", folder / "slides/form.txt"}) {
        SCOPED_TRACE(read.string());
        const std::string back = file_text(read);
        ASSERT_FALSE(back.empty());
        EXPECT_NE(back.find("Potato salad"), std::string::npos) << back;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace folionix::engine
