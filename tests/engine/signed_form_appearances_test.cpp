// A form that leaves its fields' looks to the viewer (NeedAppearances) is signed with every
// field's appearance in the signed bytes and without the flag, so poppler and mutool both draw
// the signature box. A file without an identifier gets the one the session's saves give.
#include <gtest/gtest.h>

#include <fstream>

#include "cos/trailer_id.hpp"
#include "engine/session/document_save_options.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "support/command_output.hpp"
#include "support/page_ink.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

TEST(SignedFormAppearances, SigningAFormThatAsksForAppearancesWritesThemAll) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("need-appearances.pdf", std::nullopt,
                                      testing::read_file(testing::kCorpus / "forms/need-appearances.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    // A value with a character no font draws (private use) leaves the field to the viewer again.
    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::FillField{"text", {FieldValue::Text{"Signed \xF4\x8F\xBF\xBD"}}}}));
    ASSERT_TRUE(forms::need_appearances(*engine.find(*id)->document));

    const auto signer = sign::pkcs12::load_digital_id(
        testing::read_file(testing::kCorpus / "signatures/pki/testing-ca/interm/signer1-long.pfx")->storage(), "");
    ASSERT_TRUE(signer);
    sign::SignRequest request;
    const std::array<double, 4> box{300, 600, 540, 680};
    request.rect = box;
    request.certify = true;
    request.certify_level = 2;
    const auto signed_file = engine.sign_document(*id, *signer, request);
    ASSERT_TRUE(signed_file) << signed_file.error().to_string();

    const auto back = cos::Document::open(*signed_file, cos::Credentials{});
    ASSERT_TRUE(back);
    EXPECT_FALSE(forms::need_appearances(*back));
    for (const forms::Field& field : forms::fields(*back).fields) {
        if (field.kind != forms::FieldKind::Text) continue;
        for (const forms::Widget& widget : field.widgets) {
            const cos::SharedObject dict = back->get_object(widget.id.number);
            EXPECT_NE(dict->as_dict()->get("AP"), nullptr) << field.name;
        }
    }

    const folionix::testing::TempFile file((*signed_file)->bytes(), "signed.pdf");
    const std::string pdfsig = folionix::testing::command_output("pdfsig '" + file.path() + "' 2>&1");
    EXPECT_NE(pdfsig.find("Signature is Valid."), std::string::npos) << pdfsig;
    const auto ink = folionix::testing::box_ink(file.path(), box, 792);
    // The box holds the signer's name and the date: well over a few stray pixels of ink.
    EXPECT_GT(ink.poppler, 200u) << "poppler";
    EXPECT_GT(ink.mutool, 200u) << "mutool";
}

TEST(SignedFormAppearances, ASignedFileWithoutAnIdentifierGetsTheOneTheSessionsSavesGive) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    Engine engine = testing::fixed_clock_engine();
    const cos::SharedBuffer original =
        testing::read_file(testing::kCorpus / "structure/page-labels-and-outlines.pdf");
    const auto id = engine.open_bytes("plain.pdf", std::nullopt, original);
    ASSERT_TRUE(id);
    ASSERT_EQ(engine.find(*id)->document->trailer.get("ID"), nullptr) << "the file has an /ID";
    const auto signer = sign::pkcs12::load_digital_id(
        testing::read_file(testing::kCorpus / "signatures/pki/testing-ca/interm/signer1-long.pfx")->storage(), "");
    ASSERT_TRUE(signer);
    const auto signed_file = engine.sign_document(*id, *signer, sign::SignRequest{});
    ASSERT_TRUE(signed_file) << signed_file.error().to_string();
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*signed_file)->bytes()));

    cos::Dictionary saved;
    cos::ensure_trailer_id(saved, document_save_options(engine.clock, *id).id_seed, original->bytes());
    const auto back = cos::Document::open(*signed_file, cos::Credentials{});
    ASSERT_TRUE(back);
    const cos::Object* signed_id = back->trailer.get("ID");
    ASSERT_NE(signed_id, nullptr);
    EXPECT_EQ(*signed_id, *saved.get("ID"));
}

}  // namespace
}  // namespace folionix::engine
