/*
 * Signs a copy of a document and returns the finished file. sign_document first checks permissions
 * and whether the file can be appended to, then adds the signature dictionary with placeholders,
 * binds it to a field, draws the appearance and saves. From there on it works on bytes alone: it
 * patches the byte range, hashes all but the /Contents gap, builds the CMS container, has it
 * time-stamped if asked and writes it into the gap as hex. The reserved size ties the two halves
 * together: the dictionary, the search and the final length check must use the same number.
 */
#include "sign/pdf/sign_document.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "annot/comment_address.hpp"
#include "base/try.hpp"
#include "base/white_space.hpp"
#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "sign/cms/builder.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/pdf/field_binding.hpp"
#include "sign/pdf/hex_text.hpp"
#include "sign/pdf/placeholders.hpp"
#include "sign/pdf/signature_field_ops.hpp"
#include "sign/pdf/signature_fields.hpp"
#include "sign/tsa/timestamp.hpp"

namespace folionix::sign::pdf {
namespace {

// Room for the signature container besides its certificates, and for a time-stamp token.
constexpr std::size_t kContainerRoom = 8192;
constexpr std::size_t kTimestampRoom = 16384;

// Permission flags as the encryption dictionary's /P holds them: bits 4, 6 and 9, counted from 1.
constexpr std::int32_t kModifyContents = 0x8;
constexpr std::int32_t kModifyAnnotations = 0x20;
constexpr std::int32_t kFillForms = 0x100;

Result<void> check_permissions(const cos::Document& document, const SignRequest& request) {
    // Tested before the handler, so that a document without a read handler is refused too when its
    // encryption was changed.
    if (document.encryption_changed) {
        return std::unexpected(
            Error::document("save the document's new security settings before signing it"));
    }
    if (!document.read_handler) {
        return {};
    }
    const crypt::Permissions permissions = document.read_handler->permissions();
    if (permissions.owner) {
        return {};
    }
    // All the bits asked for must be set: with only 0x20 granted, a request for 0x8 | 0x20 = 0x28
    // fails.
    const auto allows = [&](std::int32_t bits) { return (permissions.bits & bits) == bits; };
    const auto refused = [](std::string_view what) {
        return std::unexpected(Error::document(fmt::format(
            "the document's security settings don't allow {}; open it with the permissions "
            "password, or sign an existing signature field",
            what)));
    };
    // For an existing field either right is enough; a new field changes both the page's
    // annotations and the document, so it needs both.
    if (request.field_name) {
        if (!allows(kModifyAnnotations) && !allows(kFillForms)) {
            return std::unexpected(Error::document(
                "the document's security settings don't allow filling in form fields or "
                "signing; open it with the permissions password to sign it"));
        }
    } else if (!allows(kModifyContents | kModifyAnnotations)) {
        return refused("adding new signature fields");
    }
    if (request.certify && !allows(kModifyContents)) {
        return refused("certifying it");
    }
    return {};
}

// A document written anew loses the byte ranges its signatures cover.
Result<void> check_incremental(const cos::Document& document) {
    // With a stored revision and no need to rewrite, the save can append and the bytes under
    // earlier signatures stay as they are, so the fields needn't be read.
    if (!document.revisions->empty() && !document.rewrite_required) {
        return {};
    }
    const auto fields = signature_fields(document);
    if (std::ranges::any_of(fields, [](const SignatureField& f) { return f.is_signed; })) {
        return std::unexpected(Error::document(std::string(kSignedRewriteRefusal)));
    }
    return {};
}

// A text of white space alone counts as none and gets no entry in the signature dictionary.
bool has_text(const std::optional<std::string>& text) {
    return text && !base::trim_white_space(*text).empty();
}

cos::Dictionary signature_dictionary(const SignRequest& request, const std::string& signer_name,
                                     std::size_t reserved) {
    cos::Dictionary dict;
    dict.set("Type", cos::Object::name("Sig"));
    dict.set("Filter", cos::Object::name("Adobe.PPKLite"));
    dict.set("SubFilter", cos::Object::name("ETSI.CAdES.detached"));
    cos::Array range;
    for (const std::int64_t n : kByteRangePlaceholder) {
        range.push_back(cos::Object(n));
    }
    // The placeholders come before every text the user gives: their search relies on it.
    dict.set("ByteRange", cos::Object(std::move(range)));
    // Must come out as a hex string of 2 * reserved zeros, the exact text find_placeholders looks
    // for.
    dict.set("Contents", cos::Object::string(std::string(reserved, '\0'), true));
    dict.set("M", cos::Object::string(request.signing_time));
    dict.set("Name", cos::Object(cos::text_string(signer_name)));
    const std::pair<std::string_view, const std::optional<std::string>*> texts[] = {
        {"Reason", &request.reason},
        {"Location", &request.location},
        {"ContactInfo", &request.contact_info},
    };
    for (const auto& [key, text] : texts) {
        if (has_text(*text)) {
            dict.set(key, cos::Object(cos::text_string(**text)));
        }
    }
    cos::Dictionary app;
    app.set("Name", cos::Object::name("Quib"));
    cos::Dictionary build;
    build.set("App", cos::Object(std::move(app)));
    dict.set("Prop_Build", cos::Object(std::move(build)));
    // A certifying signature states what may change later. The level is forced into 1 to 3, so 0
    // becomes 1 and 7 becomes 3; sign_document adds the catalog's /Perms entry that points back to
    // this dictionary.
    if (request.certify) {
        cos::Dictionary params;
        params.set("Type", cos::Object::name("TransformParams"));
        params.set("P", cos::Object(std::clamp<int>(request.certify_level, 1, 3)));
        params.set("V", cos::Object::name("1.2"));
        cos::Dictionary reference;
        reference.set("Type", cos::Object::name("SigRef"));
        reference.set("TransformMethod", cos::Object::name("DocMDP"));
        reference.set("TransformParams", cos::Object(std::move(params)));
        dict.set("Reference", cos::Object(cos::Array{cos::Object(std::move(reference))}));
    }
    return dict;
}

// The page's /Rotate (inherited ones included) in quarter turns clockwise, 0 to 3.
int quarter_turns(const cos::Document& document, std::optional<cos::ObjectId> page) {
    if (!page) {
        return 0;
    }
    for (const pages::Page& candidate : pages::catalog_pages(document)) {
        if (candidate.id == *page) {
            // The remainder of a negative number is negative in C++, hence the + 4: -90 gives -1
            // and then 3, and 450 gives 5 and then 1.
            const std::int64_t turns = candidate.dict.get_integer("Rotate").value_or(0) / 90;
            return static_cast<int>((turns % 4 + 4) % 4);
        }
    }
    return 0;
}

// The appearance of a widget on a turned page, laid out as the reader sees it and turned back
// against the page's rotation, so that it reads upright.
Result<cos::Stream> upright_appearance(cos::Document& document, const BoundWidget& bound,
                                       const AppearanceTexts& texts,
                                       const x509::Certificate& signer,
                                       const AppearanceOptions& options) {
    // A new field's widget keeps the rectangle as asked; its appearance needs the corners in
    // order.
    std::array<double, 4> box = normalized_rect(bound.rect);
    const int turns = quarter_turns(document, bound.page);
    // On a page turned by a quarter the reader sees width and height swapped: [100 100 300 150] is
    // laid out as [100 100 150 300]. The new array is complete before it is assigned, so it is
    // computed from the old corners.
    if (turns % 2 == 1) {
        box = {box[0], box[1], box[0] + (box[3] - box[1]), box[1] + (box[2] - box[0])};
    }
    cos::Stream appearance = FOLIONIX_TRY(build_appearance(document, box, texts, signer, options));
    // The first four numbers of a PDF matrix, indexed by quarter turns; each row turns
    // counterclockwise by as much as the page turns clockwise. The offsets can stay 0 because a
    // viewer fits the transformed box into the widget's /Rect.
    static constexpr std::array<std::array<int, 4>, 4> kTurnedBack = {
        {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}}};
    if (turns != 0) {
        const auto& m = kTurnedBack[static_cast<std::size_t>(turns)];
        appearance.dict.set("Matrix", cos::Object(cos::Array{cos::Object(m[0]), cos::Object(m[1]),
                                                             cos::Object(m[2]), cos::Object(m[3]),
                                                             cos::Object(0), cos::Object(0)}));
    }
    return appearance;
}

// The container with the authority's token over its signature value as an unsigned attribute.
Result<Bytes> with_timestamp(const Bytes& container, const TimestampProvider& provider) {
    const cms::SignedData data = FOLIONIX_TRY(cms::parse_signed_data(container));
    // The token covers the signature value, not the document, so the container must be built
    // first. Adding the token as an unsigned attribute leaves that signature valid.
    const Bytes imprint = digest(DigestAlgorithm::Sha256, data.signer.signature);
    const auto request =
        FOLIONIX_TRY(tsa::TimestampRequest::create(DigestAlgorithm::Sha256, imprint));
    const Bytes response = FOLIONIX_TRY(provider(FOLIONIX_TRY(request.encode())));
    const tsa::TimestampInfo token = FOLIONIX_TRY(tsa::parse_response(response, request));
    return cms::add_timestamp_token(container, token.token);
}

}  // namespace

Result<Bytes> sign_document(const cos::Document& original, const DigitalId& identity,
                            const SignRequest& request, const TimestampProvider* provider) {
    FOLIONIX_TRY_VOID(check_permissions(original, request));
    FOLIONIX_TRY_VOID(check_incremental(original));
    // All changes from here on go to the copy, so a failure at any later step leaves the caller's
    // document as it was.
    cos::Document document = original.clone();
    const auto catalog = document.trailer.get_reference("Root");
    if (!catalog) {
        return std::unexpected(Error::document("the document has no catalog"));
    }
    // The size must be fixed before the container exists. With a certificate of 1500 bytes, one
    // chain certificate of 1200 and a provider, it is 8192 + 1500 + 16384 + 1200 = 27276 bytes, or
    // 54552 hex digits in the file.
    std::size_t reserved = kContainerRoom + identity.certificate.der.size() +
                           (provider != nullptr ? kTimestampRoom : 0);
    for (const x509::Certificate& certificate : identity.chain) {
        reserved += certificate.der.size();
    }
    // Used both for the hash of the file and for the container, which must name the same
    // algorithm.
    const DigestAlgorithm algorithm = signing_digest(identity.certificate.public_key);
    const std::string signer_name = identity.certificate.subject.display_name();

    // Added first because /Perms and the field both refer to it by its number.
    const std::uint32_t signature =
        add_object(document, cos::Object(signature_dictionary(request, signer_name, reserved)));
    if (request.certify) {
        cos::Dictionary perms;
        perms.set("DocMDP", cos::Object(cos::ObjectId{signature, 0}));
        FOLIONIX_TRY_VOID(set_entry(document, *catalog, "Perms", cos::Object(std::move(perms))));
    }
    auto pages = annot::page_refs(document);
    if (!pages) {
        return std::unexpected(Error::document(pages.error().to_string()));
    }
    BoundWidget bound;
    if (request.field_name) {
        bound =
            FOLIONIX_TRY(bind_existing_field(document, *catalog, *request.field_name, signature));
    } else {
        // The page index counts from 0, the message from 1.
        if (request.page >= pages->size()) {
            return std::unexpected(
                Error::document(fmt::format("page {} does not exist", request.page + 1)));
        }
        bound = FOLIONIX_TRY(bind_new_field(
            document, *catalog, {(*pages)[request.page], request.new_field_name, request.rect},
            signature));
    }
    const AppearanceTexts texts{signer_name, request.signing_time, request.reason,
                                request.location};
    // Has to follow the binding, which supplies the widget's rectangle and page.
    cos::Stream appearance = FOLIONIX_TRY(
        upright_appearance(document, bound, texts, identity.certificate, request.appearance));
    const std::uint32_t appearance_number =
        add_object(document, cos::Object(std::move(appearance)));
    cos::Dictionary ap;
    ap.set("N", cos::Object(cos::ObjectId{appearance_number, 0}));
    FOLIONIX_TRY_VOID(set_widget_appearance(document, bound.widget, std::move(ap)));

    cos::SaveOptions options;
    options.modification_date = request.signing_time;
    options.id_seed = request.id_seed;
    auto saved = document.save(options);
    if (!saved) {
        return std::unexpected(Error::pdf(saved.error()));
    }
    Bytes file = std::move(*saved);
    // The search runs on the saved bytes, as the offsets are known only once the file is written.
    const Placeholders found = FOLIONIX_TRY(find_placeholders(file, reserved));
    // Must come before the hashing: the four numbers lie in the signed part, and changing them
    // later would break the signature.
    FOLIONIX_TRY_VOID(patch_byte_range(file, found));
    const ByteView bytes(file);
    // The gap left out includes both angle brackets. With contents from 1000 to 3002 in a file of
    // 5000 bytes, bytes 0 to 999 and 3002 to 4999 are hashed, as the patched range says.
    const ByteView signed_ranges[] = {bytes.first(found.contents_start),
                                      bytes.subspan(found.contents_end)};
    const Bytes message_digest = digest(algorithm, signed_ranges);
    Bytes container = FOLIONIX_TRY(cms::build_signed_data(
        identity.key, identity.certificate, identity.chain, algorithm, message_digest));
    if (provider != nullptr) {
        container = FOLIONIX_TRY(with_timestamp(container, *provider));
    }
    // Tested after the time-stamp, which makes the container longer. A longer one would run over
    // the closing bracket into signed bytes.
    if (container.size() > reserved) {
        return std::unexpected(Error::document("the signature does not fit its placeholder"));
    }
    const std::string hex = hex_upper(container);
    // Starts just after the "<". A shorter container leaves the remaining zeros as padding, and
    // since only the gap is written, the hash still holds.
    std::ranges::copy(hex, file.begin() + static_cast<std::ptrdiff_t>(found.contents_start + 1));
    return file;
}

}  // namespace folionix::sign::pdf
