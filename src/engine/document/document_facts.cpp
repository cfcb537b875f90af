/*
 * Answers questions about an open document: what its permissions allow, how it is encrypted, which
 * title to show, and its annotation counts and page boxes. The permission checks rest on
 * access_of, most of them through granted, which tests a bit mask. The counts come from the
 * document's content watch and are kept in one process-wide cache under the state serial, which
 * content_facts fills and content_facts_now also looks in.
 */
#include "engine/document/document_facts.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "engine/document/permissions.hpp"
#include "i18n/interface_labels.hpp"
#include "organize/view_settings.hpp"
#include "engine/session/state_cache.hpp"

namespace folionix::engine {
namespace {

// The permission bits in force and whether they bind; none when the document is not parsed.
struct Access {
    bool unrestricted = true;
    std::uint32_t bits = 0;
};

// Keeps two cases apart: nullopt for an unparsed document, which makes granted refuse, and a
// default Access for a parsed one without a handler, which makes it pass although no bit is set.
std::optional<Access> access_of(const OpenDocument& doc) {
    if (!doc.document)
        return std::nullopt;
    const crypt::SecurityHandler* handler = doc.security_handler();
    if (!handler)
        return Access{};
    const crypt::Permissions permissions = handler->permissions();
    return Access{permissions.owner, static_cast<std::uint32_t>(permissions.bits)};
}

// One shared bit is enough: can_assemble asks for 1024 | 8, so bits of 8 alone pass. Unrestricted
// access passes whatever the bits.
bool granted(const OpenDocument& doc, std::uint32_t any_of) {
    const auto access = access_of(doc);
    return access && (access->unrestricted || (access->bits & any_of) != 0);
}

std::string label_of(const crypt::EncryptionDict& dict) {
    // Versions 1 to 3 are labelled by key length alone: 40 gives the 40-bit label, 41 or more the
    // 128-bit one. Other versions are labelled by the crypt filter that stm_f names.
    if (dict.v >= 1 && dict.v <= 3)
        return dict.length < 41 ? "RC4, 40-bit" : "RC4, 128-bit";
    for (const crypt::CryptFilter& filter : dict.crypt_filters) {
        if (filter.name != dict.stm_f)
            continue;
        switch (filter.method) {
            case crypt::CryptMethod::None:
                return "Attachments only";
            case crypt::CryptMethod::V2:
                return "RC4, 128-bit";
            case crypt::CryptMethod::AesV2:
                return "AES, 128-bit";
            case crypt::CryptMethod::AesV3:
                return "AES, 256-bit";
        }
    }
    // Streams under the identity filter: only embedded files can be encrypted.
    return "Attachments only";
}

std::optional<cos::Dictionary> dict_entry(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value ? document.resolve_dict(*value) : std::nullopt;
}

bool has_white_space(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    // U8_NEXT moves i past the sequence it reads, so the loop has no step of its own.
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);  // negative for a malformed sequence
        if (c >= 0 && u_isUWhiteSpace(c))
            return true;
    }
    return false;
}

// The title the viewer preferences ask a tab to show, when the document has a usable one.
std::optional<std::string> shown_title(const cos::Document& document) {
    if (!organize::shows_document_title(document))
        return std::nullopt;

    const auto info = dict_entry(document, document.trailer, "Info");
    const cos::Object* title = info ? info->get("Title") : nullptr;
    const auto title_value = title ? document.resolve(*title) : nullptr;
    if (!title_value || !title_value->as_string())
        return std::nullopt;
    const std::string decoded = cos::decode_text_string(title_value->as_string()->bytes);
    // trimmed only views decoded, so decoded has to live until the last return copies the title
    // out.
    const std::string_view trimmed = base::trim_white_space(decoded);
    if (trimmed.empty())
        return std::nullopt;

    // Placeholders that tools write when a document has no real title.
    const std::string lower = i18n::unicode_lower(trimmed);
    if (lower == "untitled")
        return std::nullopt;
    // A scheme prefix counts only in text without white space: "data:text/plain,x" is refused,
    // while "Data: a survey" is kept, in its own case, since lower serves only the comparisons.
    if (!has_white_space(lower)) {
        for (std::string_view scheme : {"about:", "blob:", "data:"}) {
            if (lower.starts_with(scheme))
                return std::nullopt;
        }
    }
    return std::string(trimmed);
}

StateCache<ContentFacts>& facts_cache() {
    static StateCache<ContentFacts> cache;
    return cache;
}

}  // namespace

// Unlike granted, this needs the whole mask: one missing bit of kRestrictionMask gives false
// unless access is unrestricted.
bool has_full_permissions(const OpenDocument& doc) {
    const auto access = access_of(doc);
    return access &&
           (access->unrestricted || (access->bits & kRestrictionMask) == kRestrictionMask);
}

bool can_modify(const OpenDocument& doc) {
    return granted(doc, kPermitModify);
}

bool can_assemble(const OpenDocument& doc) {
    return granted(doc, kPermitAssemble | kPermitModify);
}

bool can_comment(const OpenDocument& doc) {
    return granted(doc, kPermitAnnotate);
}

bool can_fill_forms(const OpenDocument& doc) {
    return granted(doc, kPermitAnnotate | kPermitFillForms);
}

bool can_copy(const OpenDocument& doc) {
    // The test for a missing document comes first because granted answers false for one.
    return !doc.document || granted(doc, kPermitCopy);
}

Result<void> check_copy_allowed(const OpenDocument& doc) {
    if (can_copy(doc))
        return {};
    return std::unexpected(Error::not_permitted("copying text and images"));
}

std::optional<EncryptionInfo> encryption_label(const OpenDocument& doc) {
    if (!doc.document)
        return std::nullopt;
    const cos::Document& document = *doc.document;
    const bool changed = document.encryption_changed;
    // A pending change is read from save_handler, so this label can differ from what the
    // permission checks still go by.
    const crypt::SecurityHandler* handler =
        changed ? document.save_handler.get() : document.read_handler.get();
    if (!handler)
        return std::nullopt;
    const crypt::Permissions permissions = handler->permissions();
    return EncryptionInfo{label_of(handler->dict), static_cast<std::uint32_t>(permissions.bits),
                          permissions.owner && !changed, changed};
}

std::string document_title(const OpenDocument& doc) {
    if (doc.document) {
        if (auto title = shown_title(*doc.document))
            return std::move(*title);
    }
    return doc.name;
}

ContentFacts content_facts(const OpenDocument& doc) {
    if (!doc.document)
        return {};
    // A record made outside a session has no state serial; its watch still reads only changes.
    if (doc.state == 0)
        return doc.content_watch()->facts(*doc.document, doc.page_ids());
    if (auto cached = facts_cache().find(doc.state))
        return *cached;
    const ContentFacts facts = doc.content_watch()->facts(*doc.document, doc.page_ids());
    // Reached only with a non-zero serial: records without a session carry 0 and would otherwise
    // share one entry.
    facts_cache().store(doc.state, facts);
    return facts;
}

std::optional<ContentFacts> content_facts_now(const OpenDocument& doc) {
    // The cache is asked first so that a frame with known counts requests no render bytes. An
    // unparsed document skips both blocks and gets zero counts, not nullopt.
    if (doc.document && doc.state != 0) {
        if (auto cached = facts_cache().find(doc.state))
            return cached;
    }
    // The renderer's bytes need every page's annotations read as well: asking for them starts
    // that reading (on a thread of its own for a large document) or finds it under way, without
    // listing the pages again on every ask of every frame meanwhile.
    if (doc.document) {
        const auto drawn = doc.render_bytes_now();
        // Only bytes that are present but not final postpone the answer; otherwise content_facts
        // gives it in this call.
        if (drawn && !drawn->final)
            return std::nullopt;
    }
    return content_facts(doc);
}

std::vector<organize::boxes::PageBoxes> page_boxes(const OpenDocument& doc) {
    if (!doc.document) return {};
    auto read = organize::boxes::page_boxes(*doc.document);
    // A failed read gives the same empty list as an unparsed document.
    return read ? std::move(*read) : std::vector<organize::boxes::PageBoxes>{};
}

}  // namespace folionix::engine
