#pragma once

// The state of one layout run: the template flowed into the page areas' content areas page by
// page, everything placed recorded as page items. One run lives inside lay_out_template; every
// operation of the layout works on it. Lengths are points, y grows downward.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "xfa/data_tree.hpp"
#include "xfa/error.hpp"
#include "xfa/field_values.hpp"
#include "xfa/inherited_style.hpp"
#include "xfa/laid_out_page.hpp"
#include "xfa/template_model.hpp"

namespace folionix::xfa {

inline constexpr std::size_t kMaxLayoutPages = 500;
inline constexpr std::uint64_t kMaxLayoutItems = 400'000;
inline constexpr std::uint64_t kMaxLayoutWork = 2'000'000;
inline constexpr std::uint64_t kMaxLayoutPictureBytes = 256ull << 20;
inline constexpr std::size_t kMaxLayoutNotes = 100;
inline constexpr std::uint64_t kMaxInstances = 50;
// Stands in a text for the page count until the last page is known.
inline constexpr std::string_view kPageCountMark = "\xEE\x80\x80";

struct LayoutResult {
    std::vector<LaidOutPage> pages;
    std::vector<std::string> notes;
    std::uint64_t field_count = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Items of the last page that must stay on one page when a block is split.
struct KeepSpan {
    std::size_t first = 0, end = 0;
    double top = 0, bottom = 0;
};

enum class AreaState : std::uint8_t { Empty, Used, Unpaginated };

// A member of an exclusion group as the field layout sees it.
struct GroupMember {
    std::optional<std::string> tooltip;
    std::string group_name;
    std::string on_value;
    bool selected = false;
};

struct FlowCell {
    std::size_t child = 0;
    std::uint64_t instance = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

struct RowCell {
    std::size_t child = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

struct Size {
    double w = 0, h = 0;
};

class Layout {
  public:
    Layout(const Template& form, std::vector<PageArea> page_areas, const DataElement* data);

    // Recording (layout_state.cpp).
    Result<void> record_item(PageItem item);
    void note(std::string text);
    std::string resolve_embed(std::string_view name) const;
    std::string unique_field_name(std::string_view name) { return names_.unique(name); }
    void record_keep_span(std::size_t first, double top, double height);
    bool count_work();  // false once the run has done too much

    // Pages (pages.cpp).
    std::size_t choose_page_area() const;
    Result<void> new_page(std::size_t page_area);
    Result<void> break_to_new_page() { return new_page(choose_page_area()); }
    Result<void> next_content_area();

    // Blocks (block.cpp).
    Result<void> place_block(const TemplateItem& item, double x, double w, double h,
                             const LayoutContext& context, unsigned depth, std::uint64_t instance);

    // Subform flow (flow.cpp).
    Result<void> flow_subform(const TemplateItem& item,
                              std::optional<std::pair<double, double>> given,
                              const LayoutContext& context, unsigned depth,
                              std::uint64_t instance_base);
    std::uint64_t instance_count(const TemplateItem& item, std::string_view parent_path) const;
    void note_truncated_rows(const TemplateItem& item, std::string_view parent_path,
                             std::uint64_t laid_out);

    // Containers (place.cpp).
    Result<void> place_item(const TemplateItem& item, const Rect& rect,
                            const LayoutContext& context, unsigned depth, std::uint64_t instance);
    std::vector<RowCell> measure_row(const Subform& row, const std::vector<double>& columns,
                                     double available, const LayoutContext& context, unsigned depth,
                                     double& height);
    // The height measure_row gives the row, its cells dropped.
    double row_height(const Subform& row, const std::vector<double>& columns, double available,
                      const LayoutContext& context, unsigned depth);
    Result<void> place_row(const Subform& row, const std::vector<double>& columns, const Rect& rect,
                           const LayoutContext& context, unsigned depth, std::uint64_t instance);
    std::vector<FlowCell> flow_positions(const std::vector<TemplateItem>& children,
                                         double available, const LayoutContext& context,
                                         unsigned depth, std::string_view data_path,
                                         double& height);
    // Whether the content was text and was drawn.
    Result<bool> draw_text_box(const Content& content, const Rect& box,
                               const LayoutContext& context);

    // Drawing (draw.cpp).
    Result<void> draw_border(const Border& border, const Rect& rect);
    Result<void> place_picture(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                               std::string content_type, const Rect& rect);
    Result<void> emit_text_lines(std::vector<TextItem> lines);

    // Measuring (measure.cpp).
    Size measure(const TemplateItem& item, double available, const LayoutContext& context,
                 unsigned depth);
    struct CaptionExtent {
        CaptionPlacement placement;
        double extent;
    };
    std::optional<CaptionExtent> caption_extent(const Field& field, double available,
                                                const LayoutContext& context) const;

    // Fields (field_layout.cpp, exclusion_group.cpp).
    Result<void> place_field(const Field& field, const Rect& rect, const LayoutContext& context,
                             const GroupMember* group, std::uint64_t index);
    Result<void> place_exclusion_group(const ExclGroup& group, const Rect& rect,
                                       const LayoutContext& context, unsigned depth,
                                       std::uint64_t index);

    // The run's result; the page count is filled in.
    LayoutResult finish();

    std::vector<std::uint64_t> use_counts;
    std::vector<LaidOutPage> pages;
    std::vector<KeepSpan> keep_spans;
    std::size_t page_area = 0;
    std::size_t content_area = 0;
    Rect content;
    double cursor = 0;
    AreaState state = AreaState::Unpaginated;
    std::uint64_t field_count = 0;
    std::uint64_t work = 0;

    const std::vector<PageArea>& page_areas() const { return *page_areas_; }
    const DataElement* data() const { return data_; }

  private:
    double positioned_height(const std::vector<TemplateItem>& children, double available,
                             const LayoutContext& context, unsigned depth);
    std::vector<FlowCell> flow_cells(const std::vector<TemplateItem>& children, double available,
                                     const LayoutContext& context, unsigned depth, double& height);
    double field_height(const Field& field, double content_width, const LayoutContext& context);
    // The steps of measure: the width a container's children take, the height inside an
    // item's margins, a subform's by its layout and a draw's by its content.
    double children_width(const std::vector<TemplateItem>& children, const Subform* subform,
                          LayoutKind layout, double available, const LayoutContext& context,
                          unsigned depth);
    double inner_height(const TemplateItem& item, const Subform* subform,
                        const std::vector<TemplateItem>* children, LayoutKind layout,
                        double content_width, const LayoutContext& context, unsigned depth);
    double subform_inner_height(const Subform& subform, double content_width,
                                const LayoutContext& context, unsigned depth);
    double draw_height(const Draw& draw, double content_width, const LayoutContext& context);
    Result<void> place_children_positioned(const std::vector<TemplateItem>& children,
                                           const Rect& box, const LayoutContext& context,
                                           unsigned depth);
    Result<void> place_subform(const Subform& subform, const Rect& rect,
                               const LayoutContext& context, unsigned depth,
                               std::uint64_t instance);
    Result<void> place_draw(const Draw& draw, const Rect& rect, const LayoutContext& context);
    Result<bool> field_as_content(const Field& field, const Rect& ui_box,
                                  const LayoutContext& style, const std::string& som);

    const Template& form_;
    std::shared_ptr<const std::vector<PageArea>> page_areas_;
    const DataElement* data_;
    std::vector<std::string> notes_;
    std::set<std::string> offered_notes_;
    std::map<std::string, std::string> id_texts_;
    FieldNames names_;
    std::uint64_t objects_ = 0;
    std::uint64_t picture_bytes_ = 0;
    struct CachedSize {
        LayoutContext style;
        Size size;
    };
    std::map<std::tuple<const void*, std::uint64_t, unsigned>, CachedSize> measure_cache_;
};

// Lays the template out into pages, with the form's data when it has some.
Result<LayoutResult> lay_out_template(const Template& form, const DataElement* data);

// The column widths of a table or row container for the available width.
std::vector<double> column_widths(const Subform& subform, double available);

// Font and paragraph settings of an inherited style, as the text layout takes them.
FontStyle font_style(const LayoutContext& style);
ParaStyle para_style(const LayoutContext& style);

}  // namespace folionix::xfa
