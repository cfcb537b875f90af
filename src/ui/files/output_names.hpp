#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The names of the files that splitting, extracting and summarising a document produce.
namespace folionix::ui::files {

// The stem that split and extract names start from: the file name without a final ".pdf" or
// ".PDF" (other letter cases stay, as the name was written). A document no longer in the session
// gives `missing`: "document" for Split, empty for Extract.
std::string output_stem(std::optional<std::string_view> file_name, std::string_view missing);

// The ordinary path stem, for the comment summary: the part before the last "."; a name without
// one, or with only a leading one, whole; ".." stays. Broken UTF-8 becomes U+FFFD.
std::string path_stem(std::optional<std::string_view> file_name);

// A bookmark title as part of a file name: letters, digits (of any script) and " -_.,()" kept,
// every other character one "_".
std::string clean_bookmark_title(std::string_view title);

// "{stem} - {title}.pdf" for a part that starts at a top-level bookmark, else
// "{stem} (page {n}).pdf" or "{stem} (pages {first}-{last}).pdf"; pages count from 1.
std::string split_part_name(std::string_view stem, std::uint64_t first_page,
                            std::uint64_t last_page,
                            const std::optional<std::string_view>& bookmark_title);

// Keeps the names of one split distinct: a name already given becomes "{base} (2).pdf",
// "{base} (3).pdf", ..., with every trailing ".pdf" taken off the base. Comparison is exact.
class DistinctNames {
  public:
    std::string accept(std::string name);

  private:
    std::set<std::string> taken_;
};

// A part of a split as the session returns it: its pages, counted from 1, inclusive.
struct SplitPart {
    std::uint64_t first_page = 1;
    std::uint64_t last_page = 1;
};

// A top-level bookmark that leads to a page (0-based), for splitting by bookmarks.
struct PageBookmark {
    std::uint64_t page = 0;
    std::string title;
};

// The names of all parts of one split, in order and distinct. Only a split by bookmarks passes
// its bookmarks; a part then takes the title of the first one leading to its first page.
std::vector<std::string> split_part_names(std::string_view stem,
                                          const std::vector<SplitPart>& parts,
                                          const std::vector<PageBookmark>& bookmarks);

// What the name field of Extract pages gives: the base of the output names and whether the user
// typed a name of their own (a name left as the stem the dialog preset is not).
struct ExtractBase {
    std::string base;
    bool custom = false;
    bool operator==(const ExtractBase&) const = default;
};
ExtractBase extract_base(std::string_view typed, std::string_view stem);

// The one-document extract: "{base}.pdf" for a custom name, else "{stem} (extract).pdf".
std::string extract_document_name(const ExtractBase& base, std::string_view stem);

// One file per page: "{base}.pdf" for a custom name and a single page, else
// "{base} (page {n}).pdf" with `page` counted from 0.
std::string extract_page_file_name(const ExtractBase& base, std::uint64_t page,
                                   std::size_t page_count);

// "Summary of comments on {stem}.pdf".
std::string summary_document_name(std::string_view stem);

}  // namespace folionix::ui::files
