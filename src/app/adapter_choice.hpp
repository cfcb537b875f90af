#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which graphics adapter draws the window when the back end offers several: the one that drives
// the primary display first.
namespace folionix::app {

// The number after `prefix` ("VEN_", "DEV_", any case) in a bus identifier such as
// "PCI\VEN_10DE&DEV_1C82&SUBSYS_..."; parts are split at "\" and "&".
std::optional<std::uint32_t> device_id_field(std::string_view identifier, std::string_view prefix);

// The display adapters in the order first seen, one entry per (vendor, device).
class DisplayDeviceTable {
public:
    struct Entry {
        std::uint32_t vendor = 0;
        std::uint32_t device = 0;
        bool primary = false;
        bool operator==(const Entry&) const = default;
    };

    // A device attached to the desktop, by its bus identifier; left out without both ids.
    void add(std::string_view identifier, bool primary);
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(std::uint32_t vendor, std::uint32_t device) const;

private:
    std::vector<Entry> entries_;
};

// The table of the cards under a DRM folder (/sys/class/drm): a card counts when one of its
// connectors is connected; "boot_vga" marks the one that drives the primary display. At most 256.
DisplayDeviceTable display_devices(const std::filesystem::path& drm = "/sys/class/drm");

enum class DeviceType : std::uint8_t { Other, IntegratedGpu, DiscreteGpu, VirtualGpu, Cpu };

struct AdapterInfo {
    std::string name;
    std::uint32_t vendor = 0;
    std::uint32_t device = 0;
    DeviceType type = DeviceType::Other;
    std::string backend;
    bool can_present = true;  // can draw to the window's surface
};

// The index of the adapter to draw with, or "no GPU can draw to this window". Without a surface
// every adapter is a candidate.
std::expected<std::size_t, std::string> choose_adapter(const std::vector<AdapterInfo>& adapters,
                                                       bool has_surface,
                                                       const DisplayDeviceTable& table);

}  // namespace folionix::app
