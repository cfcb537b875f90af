#pragma once

// A frame without fill or stroke that keeps what is drawn inside it off its area's edges.
namespace folionix::ui::widgets {

struct Insets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// While it lives, items start `top` points below the cursor and `left` points in, and the
// area's right edge (what the items' widths, wraps and right-aligned places are measured
// against) stands `right` points further in. When it ends, the cursor continues `bottom` points
// below the lowest item and the area's edges are as they were.
class InsetFrame {
public:
    explicit InsetFrame(Insets insets);
    ~InsetFrame();
    InsetFrame(const InsetFrame&) = delete;
    InsetFrame& operator=(const InsetFrame&) = delete;

private:
    Insets insets_;
    float work_right_ = 0;
    float content_right_ = 0;
};

}  // namespace folionix::ui::widgets
