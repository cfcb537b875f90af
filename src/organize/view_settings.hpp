#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

enum class PageMode : std::uint8_t { UseNone, UseOutlines, UseThumbs, UseAttachments, UseOC };

enum class PageLayout : std::uint8_t {
    Default,
    SinglePage,
    OneColumn,
    TwoPageLeft,
    TwoColumnLeft,
    TwoPageRight,
    TwoColumnRight,
};

struct Magnification {
    enum class Kind : std::uint8_t {
        Default,
        ActualSize,
        FitPage,
        FitWidth,
        FitHeight,
        FitVisible,
        Percent,
    };
    Kind kind = Kind::Default;
    double percent = 100;  // for Percent: 100 means 100 %

    bool operator==(const Magnification& other) const {
        return kind == other.kind && (kind != Kind::Percent || percent == other.percent);
    }
};

// How the document asks to be shown when opened: the catalog's PageMode, PageLayout,
// OpenAction, Lang and ViewerPreferences as one record.
struct ViewSettings {
    PageMode page_mode = PageMode::UseNone;
    bool full_screen = false;
    PageLayout page_layout = PageLayout::Default;
    Magnification magnification;
    std::uint64_t open_page = 0;
    bool fit_window = false;
    bool center_window = false;
    bool display_doc_title = false;
    bool hide_menubar = false;
    bool hide_toolbar = false;
    bool hide_window_ui = false;
    bool right_to_left = false;
    std::optional<std::string> language;

    bool operator==(const ViewSettings&) const = default;
};

// The catalog's id and a copy of its dictionary; NoPageTree when there is none.
Result<std::pair<cos::ObjectId, cos::Dictionary>> catalog(const cos::Document& document);

// Never fails: what cannot be read keeps its default.
ViewSettings read_view_settings(const cos::Document& document);

// Makes the catalog express the settings. When the opening page and magnification are what
// reading gives, the opening action is kept as it is.
Result<void> write_view_settings(cos::Document& document, const ViewSettings& settings);

// Whether the viewer preferences ask for the document title in place of the file name.
bool shows_document_title(const cos::Document& document);

}  // namespace folionix::organize
