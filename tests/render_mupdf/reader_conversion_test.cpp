/*
 * Checks the conversion of MuPDF objects into the program's own `cos` objects. The fixture makes a
 * context and an empty document per test, and the tests build objects in memory, so no PDF file is
 * read. They pass through the value, entry and loader conversions, and the results are compared
 * with expected `cos` values or error texts. Objects a test still owns must be dropped before the
 * fixture tears down the document and context.
 */
#include "render/mupdf/reader_conversion.hpp"

#include <gtest/gtest.h>

#include "render/inspect_tree.hpp"

namespace folionix::render::inspect {
namespace {

// A context and an empty document of the page parser, for objects made in memory.
class ReaderConversion : public ::testing::Test {
protected:
    ReaderConversion()
        : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)),
          doc_(pdf_create_document(ctx_)) {
        fz_set_error_callback(ctx_, nullptr, nullptr);  // the errors thrown here are expected
    }
    // The document goes first because dropping it still needs the context.
    ~ReaderConversion() override {
        pdf_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }

    // The integer 7 inside `levels` arrays: [[...[7]...]].
    pdf_obj* nested(std::size_t levels) {
        // Built from the inside out: `nested(0)` is the bare 7 and `nested(2)` is [[7]]. The
        // caller owns the result and must drop it.
        pdf_obj* object = pdf_new_int(ctx_, 7);
        for (std::size_t i = 0; i < levels; ++i) {
            pdf_obj* array = pdf_new_array(ctx_, doc_, 1);
            // The push hands the inner object's reference to the array, so dropping the outermost
            // array frees the whole chain.
            pdf_array_push_drop(ctx_, array, object);
            object = array;
        }
        return object;
    }

    // Declared before `doc_`, whose initializer uses it; members are initialized in declaration
    // order.
    fz_context* ctx_;
    pdf_document* doc_;
};

TEST_F(ReaderConversion, NestingPastTheTreeDepthFailsTheWholeConversion) {
    // The limit is inclusive: with 100 arrays the 7 lies at depth 100 and converts, with 101 it
    // fails.
    for (const std::size_t levels : {max_tree_depth, max_tree_depth + 1}) {
        pdf_obj* object = nested(levels);
        const auto converted = convert_value(ctx_, object, 0);
        pdf_drop_obj(ctx_, object);
        if (levels == max_tree_depth) {
            ASSERT_TRUE(converted) << converted.error();
            const cos::Object* inner = &*converted;
            // Each step enters one array, so after `levels` steps `inner` is the integer itself.
            for (std::size_t i = 0; i < levels; ++i) inner = &inner->as_array()->front();
            EXPECT_EQ(inner->as_integer(), 7);
        } else {
            ASSERT_FALSE(converted);
            EXPECT_EQ(converted.error(), "objects are nested more than 100 levels deep");
        }
    }
}

// An entry keeps its key; a failure goes to the shared slot, replacing an earlier one, and stops
// the dictionary's conversion.
TEST_F(ReaderConversion, AnEntryKeepsItsKeyOrLeavesItsFailureInTheSlot) {
    pdf_obj* key = pdf_new_name(ctx_, "Kids");
    pdf_obj* shallow = nested(2);
    // Converts when started at depth 0, but as an entry's value it starts at depth 1, which puts
    // its 7 at depth 101.
    pdf_obj* deep = nested(max_tree_depth);
    std::optional<std::string> failure;
    const auto entry = convert_entry(failure, 0, ctx_, key, shallow);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->key, "Kids");
    EXPECT_EQ(entry->value, cos::Object(cos::Array{cos::Array{std::int64_t{7}}}));
    EXPECT_FALSE(failure);

    failure = "an earlier failure";
    EXPECT_FALSE(convert_entry(failure, 0, ctx_, key, deep)) << "one level below the entry";
    EXPECT_EQ(failure, "objects are nested more than 100 levels deep");

    pdf_obj* dict = pdf_new_dict(ctx_, doc_, 2);
    // `pdf_dict_puts` takes a reference of its own, so the test still drops `shallow` and `deep`
    // itself.
    pdf_dict_puts(ctx_, dict, "A", shallow);
    pdf_dict_puts(ctx_, dict, "B", deep);
    // "A" alone would convert; "B" fails the dictionary as a whole instead of being left out.
    EXPECT_FALSE(convert_value(ctx_, dict, 0));
    for (pdf_obj* object : {dict, deep, shallow, key}) pdf_drop_obj(ctx_, object);
}

TEST_F(ReaderConversion, TheLoaderGivesObjectsByNumberAndLeavesOutWhatItCannotConvert) {
    // Both additions return indirect references, from which `pdf_to_num` reads the number given to
    // the loader.
    pdf_obj* plain = pdf_add_new_dict(ctx_, doc_, 1);
    pdf_dict_puts_drop(ctx_, plain, "Type", pdf_new_name(ctx_, "Catalog"));
    pdf_obj* too_deep = pdf_add_object_drop(ctx_, doc_, nested(max_tree_depth + 1));

    const auto loaded = load_object_callback(ctx_, doc_, pdf_to_num(ctx_, plain));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->first, 0);
    EXPECT_EQ(loaded->second, cos::Object(cos::Dictionary{{"Type", cos::Name{"Catalog"}}}));
    EXPECT_FALSE(load_object_callback(ctx_, doc_, pdf_to_num(ctx_, too_deep)));
    EXPECT_FALSE(load_object_callback(ctx_, doc_, 0)) << "the free head of the table";
    pdf_drop_obj(ctx_, too_deep);
    pdf_drop_obj(ctx_, plain);
}

TEST_F(ReaderConversion, AnErrorOfTheReaderIsGivenInItsOwnWords) {
    // Declared outside `fz_try` because the throw leaves by longjmp, which runs no C++
    // destructors.
    std::string text;
    fz_try(ctx_) {
        fz_throw(ctx_, FZ_ERROR_GENERIC, "object %d is missing", 12);
    }
    fz_catch(ctx_) {
        text = error_text(ctx_);
    }
    EXPECT_EQ(text, "object 12 is missing");
}

}  // namespace
}  // namespace folionix::render::inspect
