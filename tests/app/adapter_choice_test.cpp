/*
 * Checks how display hardware is matched to the graphics adapters on offer. Hexadecimal ids are
 * cut out of device identifiers and gathered into a table of vendor and device pairs with a
 * primary flag, and that table then steers the choice among adapters. The tables are filled by
 * hand or from a made-up DRM folder, so no real hardware is consulted. A choice comes back as an
 * index into the offered list, or as an error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/adapter_choice.hpp"

namespace folionix::app {
namespace {

// A plus sign before the digits is accepted, but a stray letter spoils the number: 10XE gives
// nothing rather than 0x10. 1FFFFFFFF needs 33 bits, so it gives nothing instead of a truncated
// id.
TEST(DeviceIdField, FindsTheNumberAfterThePrefixInAnyCase) {
    struct Case {
        const char* identifier;
        const char* prefix;
        std::optional<std::uint32_t> id;
    };
    const Case cases[] = {
        {"PCI\\VEN_10DE&DEV_1C82&SUBSYS_37131458", "VEN_", 0x10de},
        {"PCI\\VEN_10DE&DEV_1C82&SUBSYS_37131458", "DEV_", 0x1c82},
        {"pci\\ven_10de&dev_1c82", "DEV_", 0x1c82},
        {"PCI\\VEN_+8086&DEV_3E92", "VEN_", 0x8086},
        {"PCI\\VEN_&VEN_1002", "VEN_", 0x1002},         // an empty number is passed over
        {"PCI\\VEN_1FFFFFFFF&DEV_1", "VEN_", std::nullopt},  // more than 32 bits
        {"PCI\\VEN_10XE&DEV_1", "VEN_", std::nullopt},
        {"ROOT\\BasicDisplay", "VEN_", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(device_id_field(c.identifier, c.prefix), c.id) << c.identifier;
}

// Five adds leave two entries, in the order the pairs were first seen. 8086:3e92 rises from false
// to true, 10de:1c82 stays true after a later false, and the ROOT identifier adds nothing because
// it carries no ids.
TEST(DisplayDeviceTable, OneEntryPerPairAndThePrimaryFlagIsNeverCleared) {
    DisplayDeviceTable table;
    table.add("PCI\\VEN_8086&DEV_3E92", false);
    table.add("PCI\\VEN_10DE&DEV_1C82", true);
    table.add("PCI\\VEN_10DE&DEV_1C82", false);
    table.add("PCI\\VEN_8086&DEV_3E92", true);
    table.add("ROOT\\BasicDisplay", true);
    EXPECT_EQ(table.entries(), (std::vector<DisplayDeviceTable::Entry>{{0x8086, 0x3e92, true},
                                                                       {0x10de, 0x1c82, true}}));
}

TEST(DisplayDeviceTable, ReadsConnectedCardsFromADrmFolder) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto drm = std::filesystem::temp_directory_path() / ("folionix-drm-" + std::to_string(::getpid()));
    auto write = [&](const std::filesystem::path& file, const char* text) {
        std::filesystem::create_directories((drm / file).parent_path());
        std::ofstream(drm / file) << text << "\n";
    };
    write("card0/device/vendor", "0x8086");
    write("card0/device/device", "0x3e92");
    write("card0/device/boot_vga", "1");
    write("card0-eDP-1/status", "connected");
    write("card1/device/vendor", "0x10de");
    write("card1/device/device", "0x1c82");
    write("card1/device/boot_vga", "0");
    write("card1-HDMI-A-1/status", "disconnected");
    // card1 has readable ids but its one connector is disconnected, so it gets no entry.
    EXPECT_EQ(display_devices(drm).entries(),
              (std::vector<DisplayDeviceTable::Entry>{{0x8086, 0x3e92, true}}));
    std::filesystem::remove_all(drm);
}

TEST(ChooseAdapter, PrimaryDisplayFirstThenTypeThenOfferOrder) {
    const AdapterInfo intel{"Intel UHD", 0x8086, 0x3e92, DeviceType::IntegratedGpu, "gl", true};
    const AdapterInfo nvidia{"GeForce", 0x10de, 0x1c82, DeviceType::DiscreteGpu, "gl", true};
    const AdapterInfo cpu{"llvmpipe", 0x10005, 0, DeviceType::Cpu, "gl", true};

    DisplayDeviceTable laptop;  // the integrated GPU drives the screen, the discrete one nothing
    laptop.add("PCI\\VEN_8086&DEV_3E92", true);
    // The answer is a position in the offered list: 1 is the integrated GPU, which wins over the
    // discrete one offered before it.
    EXPECT_EQ(choose_adapter({nvidia, intel}, true, laptop), 1u);

    DisplayDeviceTable both;  // both listed, neither primary: the discrete one
    both.add("PCI\\VEN_8086&DEV_3E92", false);
    both.add("PCI\\VEN_10DE&DEV_1C82", false);
    EXPECT_EQ(choose_adapter({intel, nvidia}, true, both), 1u);

    // The same adapter offered twice: the first offer wins.
    AdapterInfo second = intel;
    second.backend = "vulkan";
    EXPECT_EQ(choose_adapter({intel, second}, true, laptop), 0u);

    // Only a software adapter that can present: chosen.
    EXPECT_EQ(choose_adapter({cpu}, true, DisplayDeviceTable{}), 0u);
    AdapterInfo blind = nvidia;
    blind.can_present = false;
    // The discrete GPU is listed in the table, yet it loses to the software adapter because the
    // second argument demands an adapter that can present.
    EXPECT_EQ(choose_adapter({blind, cpu}, true, both), 1u);
    EXPECT_EQ(choose_adapter({blind}, false, both), 0u);
    EXPECT_EQ(choose_adapter({blind}, true, both).error(), "no GPU can draw to this window");
}

}  // namespace
}  // namespace folionix::app
