#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/document/document_facts.hpp"
#include "organize/view_settings.hpp"
#include "settings/enums.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/dialogs/properties_facts.hpp"
#include "ui/dialogs/protection.hpp"

// Document Properties: its working copies and the rules of its tabs, apart from drawing.
namespace folionix::ui::dialogs {

// The editable description as typed, for the document it was read from.
struct DocInfoDraft {
    std::uint64_t document_id = 0;
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
};

// The initial view, binding and language as edited.
struct ViewSettingsDraft {
    std::uint64_t document_id = 0;
    folionix::organize::ViewSettings settings;
};

// Everything the property and protection dialogs keep between frames.
struct PropertyDialogs {
    std::optional<DocInfoDraft> doc_info;
    std::optional<ViewSettingsDraft> view_settings;
    // What the Fonts and Advanced tabs show, read once per document state.
    std::optional<DocumentFacts> facts;
    ProtectForm protect;
};

// The Info keys of the description, in the order of DocInfoDraft's four texts.
inline constexpr std::array<std::string_view, 4> DESCRIPTION_KEYS = {"Title", "Author", "Subject",
                                                                     "Keywords"};

inline constexpr std::array<std::string_view, 5> properties_tab_labels = {
    "Description", "Initial View", "Security", "Fonts", "Advanced"};

// The description as the document holds it; empty texts for a document not loaded.
DocInfoDraft read_doc_info(const engine::OpenDocument& doc);
// The view settings as the document holds them; the defaults for a document not loaded.
ViewSettingsDraft read_view_draft(const engine::OpenDocument& doc);

// The edits OK would make, in order: one SetMetadata for each of Title, Author, Subject and
// Keywords whose text, trimmed, differs from the document's; then one ChangeInitialView when
// the view settings differ from the document's. Drafts of another document give nothing.
std::vector<engine::EditOp> doc_properties_fields(const engine::OpenDocument& doc,
                                                  const std::optional<DocInfoDraft>& info,
                                                  const std::optional<ViewSettingsDraft>& view);

// "512 bytes (512 bytes)", "1.5 KB (1536 bytes)", "1.0 MB (1048576 bytes)".
std::string file_size_text(std::uint64_t bytes);
// "215.9 × 279.4 mm" for a letter page in millimetres.
std::string page_size_text(double width, double height, folionix::settings::Units units);
// "TrueType · WinAnsiEncoding · Embedded subset".
std::string font_description(const FontFacts& font);
// The earlier revisions offered as buttons, newest first, at most twelve.
std::vector<std::uint64_t> revision_buttons(std::uint64_t revisions);

// The magnification's closed text: a named label (English) or a whole percentage ("137%").
std::string magnification_text(const folionix::organize::Magnification& magnification);
inline constexpr std::array<std::string_view, 6> magnification_labels = {
    "Default", "Actual Size", "Fit Page", "Fit Width", "Fit Height", "Fit Visible"};
inline constexpr std::array<int, 5> magnification_percentages = {50, 75, 125, 150, 200};

// The Security tab of a protected document, as English texts.
struct SecurityRows {
    std::string_view opened_with;
    std::string_view printing;
    // "Changing the document", "Document assembly", "Content copying", "Content copying for
    // accessibility", "Commenting", "Filling of form fields", in that order.
    std::array<bool, 6> allowed{};
    bool show_unlock = false;
};
inline constexpr std::array<std::string_view, 6> security_row_labels = {
    "Changing the document", "Document assembly", "Content copying",
    "Content copying for accessibility", "Commenting", "Filling of form fields"};
SecurityRows security_rows(const engine::EncryptionInfo& info);

}  // namespace folionix::ui::dialogs
