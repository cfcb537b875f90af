/*
 * Chooses the graphics adapter to draw with by matching the offered adapters against the cards
 * that have a display attached. display_devices reads the cards from sysfs and passes their ids to
 * the table as a bus identifier, which device_id_field takes apart again. choose_adapter then
 * looks each candidate up in that table by vendor and device and takes the one with the smallest
 * sort key.
 */
#include "app/adapter_choice.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <tuple>

#include "log/log.hpp"

namespace folionix::app {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::uint32_t> hex_number(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const char l = lower(c);
        int digit = -1;
        if (l >= '0' && l <= '9') digit = l - '0';
        if (l >= 'a' && l <= 'f') digit = l - 'a' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Tested after every digit, so the 64-bit value cannot wrap however long the text is.
        // "10de" runs through 1, 16 and 269 to 4318.
        if (value > 0xffffffffu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// A file that cannot be opened or is empty gives an empty string, which callers treat as not
// connected, not primary or without an id.
std::string read_line(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string_view type_name(DeviceType type) {
    // Indexed by the enum's value, so the names must stay in the order of DeviceType.
    static constexpr std::array<std::string_view, 5> names = {"Other", "IntegratedGpu", "DiscreteGpu",
                                                              "VirtualGpu", "Cpu"};
    return names[static_cast<std::size_t>(type)];
}

}  // namespace

std::optional<std::uint32_t> device_id_field(std::string_view identifier, std::string_view prefix) {
    std::size_t start = 0;
    while (start <= identifier.size()) {
        std::size_t end = identifier.find_first_of("\\&", start);
        if (end == std::string_view::npos) end = identifier.size();
        const std::string_view part = identifier.substr(start, end - start);
        if (part.size() > prefix.size() &&
            std::equal(prefix.begin(), prefix.end(), part.begin(),
                       [](char a, char b) { return lower(a) == lower(b); })) {
            // A part with the right prefix but no valid hex number after it does not end the
            // search; later parts are still tried.
            if (auto n = hex_number(part.substr(prefix.size()))) return n;
        }
        start = end + 1;
    }
    return std::nullopt;
}

void DisplayDeviceTable::add(std::string_view identifier, bool primary) {
    const auto vendor = device_id_field(identifier, "VEN_");
    const auto device = device_id_field(identifier, "DEV_");
    if (!vendor || !device) return;
    for (Entry& e : entries_) {
        if (e.vendor == *vendor && e.device == *device) {
            // Cards of the same model share one entry, and once one of them is primary the entry
            // stays primary whatever order they arrive in.
            e.primary = e.primary || primary;
            return;
        }
    }
    entries_.push_back({*vendor, *device, primary});
}

// The pointer leads into the table's own vector, so a later add may invalidate it.
const DisplayDeviceTable::Entry* DisplayDeviceTable::find(std::uint32_t vendor,
                                                          std::uint32_t device) const {
    for (const Entry& e : entries_) {
        if (e.vendor == vendor && e.device == device) return &e;
    }
    return nullptr;
}

DisplayDeviceTable display_devices(const std::filesystem::path& drm) {
    DisplayDeviceTable table;
    std::error_code ec;
    std::vector<std::filesystem::path> cards;
    for (std::filesystem::directory_iterator it(drm, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Names with a hyphen, such as card0-HDMI-A-1, are connectors and not cards.
        if (name.starts_with("card") && name.find('-') == std::string::npos) cards.push_back(it->path());
    }
    // An unreadable folder is only logged; the cards collected so far, perhaps none, are still
    // used.
    if (ec) log::debug("folionix", "display devices: {}", ec.message());
    // Directory order is unspecified, so sorting makes the table's order, and which cards survive
    // the limit, repeatable. The order is by text: card10 comes before card2.
    std::sort(cards.begin(), cards.end());
    if (cards.size() > 256) cards.resize(256);
    for (const auto& card : cards) {
        bool connected = false;
        // The hyphen keeps card1 from claiming the connectors of card10.
        const std::string prefix = card.filename().string() + "-";
        for (std::filesystem::directory_iterator it(drm, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename().string().starts_with(prefix) &&
                read_line(it->path() / "status") == "connected") {
                connected = true;
            }
        }
        if (!connected) continue;
        // sysfs gives "0x10de"; the identifier form keeps one way of reading the ids.
        auto id = [&](const char* file) {
            std::string v = read_line(card / "device" / file);
            return v.starts_with("0x") ? v.substr(2) : v;
        };
        const std::string identifier = "PCI\\VEN_" + id("vendor") + "&DEV_" + id("device");
        table.add(identifier, read_line(card / "device" / "boot_vga") == "1");
    }
    return table;
}

std::expected<std::size_t, std::string> choose_adapter(const std::vector<AdapterInfo>& adapters,
                                                       bool has_surface,
                                                       const DisplayDeviceTable& table) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        if (!has_surface || adapters[i].can_present) candidates.push_back(i);
    }
    if (candidates.empty()) {
        log::warn("folionix", "no GPU can draw to this window; {} were considered", adapters.size());
        return std::unexpected(std::string("no GPU can draw to this window"));
    }
    // Counts table entries, so two cards of the same model are one and do not make several.
    const bool no_primary_among_several =
        table.entries().size() >= 2 &&
        std::none_of(table.entries().begin(), table.entries().end(),
                     [](const DisplayDeviceTable::Entry& e) { return e.primary; });
    auto key = [&](const AdapterInfo& a) {
        const DisplayDeviceTable::Entry* entry = table.find(a.vendor, a.device);
        int rank = 3;
        switch (a.type) {
        case DeviceType::IntegratedGpu: rank = 1; break;
        // A discrete GPU normally ranks behind an integrated one. It goes first only if it has a
        // display and none of several display cards is marked primary: the keys are then (0, 1, 0)
        // against (0, 1, 1).
        case DeviceType::DiscreteGpu: rank = entry && no_primary_among_several ? 0 : 2; break;
        case DeviceType::Other: rank = 3; break;
        case DeviceType::VirtualGpu: rank = 4; break;
        case DeviceType::Cpu: rank = 5; break;
        }
        // Compared left to right, smaller first: having a display outweighs being primary, and
        // both outweigh the type. A primary integrated GPU at (0, 0, 1) beats a discrete one
        // without a display at (1, 1, 2).
        return std::tuple(entry ? 0 : 1, entry && entry->primary ? 0 : 1, rank);
    };
    std::size_t best = candidates.front();
    for (std::size_t i : candidates) {
        // Strictly smaller, so among equal keys the adapter offered first is kept.
        if (key(adapters[i]) < key(adapters[best])) best = i;
    }
    const AdapterInfo& chosen = adapters[best];
    log::info("folionix", "drawing on {} ({}, {})", chosen.name, type_name(chosen.type), chosen.backend);
    return best;
}

}  // namespace folionix::app
