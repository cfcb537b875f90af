#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/office/office_model.hpp"

// Runs of a page that line up in columns over several rows, found so the writers can emit real
// tables instead of loose paragraphs.
namespace folionix::engine::office {

struct TableCell {
    std::string text;
    double font_size = 11;
    Rgb color{};
    std::uint64_t span = 1;
    bool bold = false;
    bool italic = false;
    std::string typeface;  // the run's standard face, as `TextRun::typeface`
    double width = 0;      // points the text spans on the page, its pieces' gaps included
};

struct Table {
    std::vector<double> columns;  // left edges, ascending
    std::vector<std::vector<TableCell>> rows;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PageTables {
    std::vector<Table> tables;
    std::vector<bool> consumed;  // one per run: its text went into a table
};

PageTables detect_tables(const std::vector<TextRun>& runs);

// Words of a run's text, parted by spaces and tabs.
std::size_t word_count(std::string_view text);

}  // namespace folionix::engine::office
