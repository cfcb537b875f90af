#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/document/content_facts.hpp"
#include "engine/error.hpp"
#include "engine/session/open_document.hpp"
#include "organize/page_boxes_list.hpp"

namespace folionix::engine {

// The standard user-access bits of a security handler.
inline constexpr std::uint32_t kPermitPrint = 4;
inline constexpr std::uint32_t kPermitModify = 8;
inline constexpr std::uint32_t kPermitCopy = 16;
inline constexpr std::uint32_t kPermitAnnotate = 32;
inline constexpr std::uint32_t kPermitFillForms = 256;
inline constexpr std::uint32_t kPermitAccessibility = 512;
inline constexpr std::uint32_t kPermitAssemble = 1024;
inline constexpr std::uint32_t kPermitHighQualityPrint = 2048;

// Permission questions about an open document. They read the handler the file was opened with
// (changes of security in this session bind only once saved) and answer false for a document
// that holds no parsed file. "Unrestricted" means no handler, or opened with the owner password.
bool has_full_permissions(const OpenDocument& doc);
bool can_modify(const OpenDocument& doc);
// Assembling is allowed by its own bit or by the broader modify bit.
bool can_assemble(const OpenDocument& doc);
bool can_comment(const OpenDocument& doc);
bool can_fill_forms(const OpenDocument& doc);  // annotate or fill-forms bit
// Copying is never refused for an unparsed document: its text is shown but not protected by us.
bool can_copy(const OpenDocument& doc);

// Fails with the security refusal for "copying text and images" when copying is not allowed.
Result<void> check_copy_allowed(const OpenDocument& doc);

// How the document is (or, after a change of security in this session, will be) encrypted.
struct EncryptionInfo {
    std::string label;  // "RC4, 40-bit", "RC4, 128-bit", "AES, 128-bit", "AES, 256-bit" or
                        // "Attachments only"
    std::uint32_t permissions = 0;
    bool owner_unlocked = false;    // opened with the owner password, security unchanged since
    bool security_changed = false;  // the label describes what the next save writes

    bool operator==(const EncryptionInfo&) const = default;
};

// None when unparsed or when the handler in force is absent (never encrypted, or removed).
std::optional<EncryptionInfo> encryption_label(const OpenDocument& doc);

// What a tab shows when set to show document titles: the information dictionary's title when the
// viewer preferences ask for it and it looks like a real title, else the file name.
std::string document_title(const OpenDocument& doc);

// The counts of the document as it stands, kept per document state. After an edit only the
// pages whose objects the edit changed are read again.
ContentFacts content_facts(const OpenDocument& doc);
// The same for a frame: none when answering would read many pages not read yet (the first ask
// after opening or saving a large document). Those are then read on a thread of their own, and
// asking again in a later frame answers.
std::optional<ContentFacts> content_facts_now(const OpenDocument& doc);

// The boxes in force on every page, in page order; none for a document not parsed for editing
// or whose page tree can't be read.
std::vector<organize::boxes::PageBoxes> page_boxes(const OpenDocument& doc);

inline std::uint64_t redaction_mark_count(const OpenDocument& doc) {
    return content_facts(doc).redaction_marks;
}

}  // namespace folionix::engine
