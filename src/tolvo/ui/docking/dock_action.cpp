#include "tolvo/ui/docking/dock_action.hpp"

#include "tolvo/ui/docking/dock_json.hpp"
#include "tolvo/ui/json_read.hpp"

namespace folionix::tolvo_ui::docking {

namespace {

using K = DockAction::Kind;
using read::number_or_null;

// Field keys in the order missing ones are reported.
constexpr std::array<std::string_view, 8> kFieldKeys = {"panel", "anchor", "placement", "rect",
                                                        "path",  "size",   "open",      "height"};
enum Field : std::size_t { kPanel, kAnchor, kPlacement, kRect, kPath, kSize, kOpen, kHeight };

std::vector<Field> fields_of(K kind) {
    switch (kind) {
        case K::Move:
        case K::OpenAt:
            return {kPanel, kAnchor, kPlacement};
        case K::Float:
        case K::MoveFloating:
            return {kPanel, kRect};
        case K::Close:
        case K::Activate:
            return {kPanel};
        case K::Open:
            return {kPanel, kAnchor};
        case K::ResizeSplit:
            return {kPath, kSize};
        case K::SetStackOpen:
            return {kPanel, kOpen};
        case K::ResizeStack:
            return {kPanel, kHeight};
    }
    return {};
}

bool optional_field(K kind, Field f) {
    return (kind == K::Open && f == kAnchor) || (kind == K::ResizeStack && f == kHeight);
}

read::Result<void> read_field(DockAction& a, Field f, const Json& v) {
    switch (f) {
        case kPanel:
            return read::assign(a.panel, panel_from_value(v));
        case kAnchor:
            if (a.kind == K::Open && v.is_null())
                return a.anchor.reset(), read::Result<void>{};
            {
                auto p = panel_from_value(v);
                if (!p)
                    return std::unexpected(p.error());
                a.anchor = *p;
                return {};
            }
        case kPlacement:
            return read::assign(a.placement, placement_from_value(v));
        case kRect:
            return read::assign(a.rect, rect_from_value(v));
        case kPath:
            return read::assign(a.path, node_path_from_value(v));
        case kSize:
            return read::assign(a.size, split_size_from_value(v));
        case kOpen:
            return read::assign(a.open, read::boolean(v));
        case kHeight:
            return read::assign(a.height, read::optional_f32(v));
    }
    return {};
}

}  // namespace

DockAction DockAction::move(PanelId panel, PanelId anchor, Placement placement) {
    DockAction a = of(Kind::Move, panel);
    a.anchor = anchor;
    a.placement = placement;
    return a;
}

DockAction DockAction::open_at(PanelId panel, PanelId anchor, Placement placement) {
    DockAction a = move(panel, anchor, placement);
    a.kind = Kind::OpenAt;
    return a;
}

DockAction DockAction::of(Kind kind, PanelId panel) {
    DockAction a;
    a.kind = kind;
    a.panel = panel;
    return a;
}

Json DockAction::to_value() const {
    Json fields = Json::object();
    for (Field f : fields_of(kind)) {
        const std::string key(kFieldKeys[f]);
        switch (f) {
            case kPanel:
                fields[key] = docking::to_value(panel);
                break;
            case kAnchor:
                fields[key] = anchor ? docking::to_value(*anchor) : Json(nullptr);
                break;
            case kPlacement:
                fields[key] = docking::to_value(placement);
                break;
            case kRect:
                fields[key] = rect_to_value(rect);
                break;
            case kPath: {
                Json p = Json::array();
                for (bool b : path)
                    p.push_back(b);
                fields[key] = std::move(p);
                break;
            }
            case kSize:
                fields[key] = docking::to_value(size);
                break;
            case kOpen:
                fields[key] = open;
                break;
            case kHeight:
                fields[key] = height ? number_or_null(*height) : Json(nullptr);
                break;
        }
    }
    Json out = Json::object();
    out[std::string(kDockActionNames[static_cast<std::size_t>(kind)])] = std::move(fields);
    return out;
}

read::Result<DockAction> DockAction::from_value(const Json& v) {
    auto variant = read::split_variant(v);
    if (!variant)
        return std::unexpected(variant.error());
    auto index = read::variant_index(variant->name, kDockActionNames);
    if (!index)
        return std::unexpected(index.error());
    auto content = read::struct_payload(variant->payload);
    if (!content)
        return std::unexpected(content.error());
    DockAction a;
    a.kind = static_cast<K>(*index);
    const auto fields = fields_of(a.kind);
    std::uint32_t seen = 0;
    for (const auto& [key, value] : (*content)->items()) {
        for (Field f : fields) {
            if (key == kFieldKeys[f]) {
                if (auto ok = read_field(a, f, value); !ok)
                    return std::unexpected(ok.error());
                seen |= 1u << f;
            }
        }
    }
    for (Field f : fields) {
        if (!(seen & (1u << f)) && !optional_field(a.kind, f)) {
            return std::unexpected(read::missing_field(kFieldKeys[f]));
        }
    }
    return a;
}

}  // namespace folionix::tolvo_ui::docking
