// Documents whose owner password forbids changes and printing, opened with the empty user
// password: every kind of edit and signing are refused with the security message, printing is
// refused, the file on disk keeps its bytes and its encryption; low-resolution printing prints
// pictures only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/commands/command_permissions.hpp"
#include "engine/output/print_ready.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render_mupdf/pdf_builder.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "support/command_output.hpp"
#include "support/document_saving.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;
using render::testing::FixturePage;

constexpr const char* kDenyAll =
    "--print=none --modify=none --extract=n --annotate=n --form=n --assemble=n";

// A one-page document with readable text, encrypted by qpdf with an empty user password.
fs::path restricted_file(const std::string& name, const std::string& encrypt_args) {
    const fs::path plain = testing::unique_temp_path(name + "-plain.pdf");
    std::ofstream(plain, std::ios::binary)
        << render::testing::make_pdf({FixturePage("BT /F1 24 Tf 72 700 Td (Secret words) Tj ET")});
    const fs::path out = testing::unique_temp_path(name + ".pdf");
    testing::command_output("qpdf --allow-weak-crypto --encrypt '' " + encrypt_args + " -- '" +
                            plain.string() + "' '" + out.string() + "' 2>&1");
    fs::remove(plain);
    return out;
}

std::string sha256_of(const fs::path& path) {
    return testing::command_output("sha256sum '" + path.string() + "' | cut -d' ' -f1");
}

cos::SharedBuffer read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

// One operation of every kind, each with its fields left empty: the permission check comes
// before anything reads them. A batch carries one tagging operation.
template <std::size_t... I>
std::vector<EditOp> every_kind(std::index_sequence<I...>) {
    std::vector<EditOp> ops;
    (ops.emplace_back(std::variant_alternative_t<I, EditOp::Kind>{}), ...);
    return ops;
}

std::vector<EditOp> one_of_every_kind() {
    std::vector<EditOp> ops = every_kind(std::make_index_sequence<edit_op_kinds>{});
    EditOp::Batch batch;
    batch.operations.push_back(EditOp::AutoTagText{});
    ops.back() = EditOp(std::move(batch));
    return ops;
}

struct Protection {
    const char* name;
    std::string encrypt_args;
};

class RestrictedDocument : public ::testing::TestWithParam<Protection> {};

TEST_P(RestrictedDocument, RefusesEveryEditAndPrintingAndKeepsTheFile) {
    const fs::path path = restricted_file(GetParam().name, GetParam().encrypt_args);
    const std::string before = sha256_of(path);
    ASSERT_FALSE(before.empty());
    Engine engine;
    auto id = engine.open_bytes(path.filename().string(), std::nullopt, read_file(path));
    ASSERT_TRUE(id) << "qpdf's file did not open";

    for (const EditOp& op : one_of_every_kind()) {
        const Result<void> applied = engine.apply_change(*id, op);
        ASSERT_FALSE(applied) << kind_name(op.kind()) << " was applied";
        const std::string text = applied.error().to_string();
        EXPECT_TRUE(text.starts_with("the document's security settings don't allow "))
            << kind_name(op.kind()) << ": " << text;
    }
    EXPECT_EQ(engine.apply_change(*id, EditOp::ConvertToPdfA{}).error().to_string(),
              "the document's security settings don't allow changing the document; open it with "
              "the owner password to make this change");
    EXPECT_FALSE(engine.find(*id)->modified);

    // Signing is refused too, with the signing flow's own words for a new and an existing field.
    auto key = sign::PrivateKey::generate_p256();
    ASSERT_TRUE(key);
    const sign::DigitalId signer{std::move(*key), {}, {}, std::nullopt};
    sign::SignRequest existing_field;
    existing_field.field_name = "Signature1";
    const std::pair<sign::SignRequest, std::string> signings[] = {
        {sign::SignRequest{},
         "the document's security settings don't allow adding new signature fields; open it "
         "with the permissions password, or sign an existing signature field"},
        {existing_field,
         "the document's security settings don't allow filling in form fields or signing; open "
         "it with the permissions password to sign it"},
    };
    for (const auto& [request, refusal] : signings) {
        const auto signed_file = engine.sign_document(*id, signer, request);
        ASSERT_FALSE(signed_file);
        EXPECT_EQ(signed_file.error().to_string(), refusal);
    }

    const auto printed =
        print_ready_pdf(engine, *id, print::Layout{{0}}, render::mupdf::mupdf_engine());
    ASSERT_FALSE(printed);
    EXPECT_EQ(printed.error().to_string(),
              "the document's security settings don't allow printing; open it with the owner "
              "password to make this change");

    // File > Save afterwards writes nothing new: the file keeps its bytes and its encryption.
    const auto saved = folionix::testing::save_to(engine, *id, path);
    ASSERT_TRUE(saved) << saved.error().to_string();
    EXPECT_EQ(sha256_of(path), before);
    EXPECT_NE(testing::command_output("qpdf --show-encryption '" + path.string() + "'")
                  .find("P = "),
              std::string::npos);
    EXPECT_EQ(testing::command_output("qpdf --check '" + path.string() + "' >/dev/null 2>&1; echo $?"),
              "0\n");
    fs::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    QpdfProtections, RestrictedDocument,
    ::testing::Values(Protection{"aes256", std::string("Own3r-256 256 ") + kDenyAll},
                      Protection{"rc4-128",
                                 std::string("Own3r-128 128 --use-aes=n ") + kDenyAll}),
    [](const auto& info) { return std::string(info.param.name == std::string("aes256") ? "Aes256" : "Rc4_128"); });

TEST(RestrictedPrinting, LowResolutionPrintsPicturesOfTheCappedResolution) {
    const fs::path path = restricted_file("low-print", "Own3r-256 256 --print=low --modify=none");
    Engine engine;
    auto id = engine.open_bytes("low.pdf", std::nullopt, read_file(path));
    ASSERT_TRUE(id);
    EXPECT_EQ(print_permission(*engine.find(*id)), PrintPermission::LowResolution);
    print::Layout vector;
    vector.pages = {0};
    print::Layout pictures = vector;
    pictures.as_image = print::ImagePrintOptions{600, false};  // asked above the cap
    for (const print::Layout& asked : {vector, pictures}) {
        auto ready = print_ready_pdf(engine, *id, asked, render::mupdf::mupdf_engine());
        ASSERT_TRUE(ready) << ready.error().to_string();
        const fs::path out = testing::unique_temp_path("low-print-ready.pdf");
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(ready->data()),
                   static_cast<std::streamsize>(ready->size()));
        // No text to read, one picture of the page at 150 dpi (612 x 792 points).
        EXPECT_EQ(testing::command_output("pdftotext '" + out.string() + "' - 2>/dev/null")
                      .find("Secret"),
                  std::string::npos);
        const std::string images =
            testing::command_output("pdfimages -list '" + out.string() + "' 2>/dev/null");
        EXPECT_NE(images.find("1275  1650"), std::string::npos) << "[" << images << "]";
        fs::remove(out);
    }
    // With the owner password the same document prints as it is.
    Engine owner;
    auto full = owner.open_bytes("low.pdf", "Own3r-256", read_file(path));
    ASSERT_TRUE(full);
    EXPECT_EQ(print_permission(*owner.find(*full)), PrintPermission::Full);
    fs::remove(path);
}

}  // namespace
}  // namespace folionix::engine
