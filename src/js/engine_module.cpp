// The JavaScript engine is a C++ library (data symbols, inline functions), so it cannot be
// forwarded function by function like the C libraries loaded late: the files that see its
// headers (js/host) are a module of our own, linked against the engine and loaded here by the
// first JavaScript run, so that no other run maps and relocates the engine at start. The module
// gives one table of function pointers (js/engine_entry.hpp); the few program functions the
// host calls by name (util formatting, field values, the XFA arena, normal forms, the tests'
// native step) are exported by every program that links js (js/host_imports.list), and the
// table below links their files into each of them.
#include "js/engine_module.hpp"

#include <tuple>

#include "base/shared_library.hpp"
#include "js/clip_text.hpp"
#include "js/field_values.hpp"
#include "js/native_test_step.hpp"
#include "js/normal_forms.hpp"
#include "js/util_format.hpp"
#include "js/xfa/scope_names.hpp"

namespace folionix::js {
namespace {

const char* module_file = kEngineModuleFile;

[[gnu::used]] const auto kHostImports =
    std::make_tuple(&util_printd, &util_printf, &util_printx, &printd_fixed_format, &value_number,
                    &decimal_number, &clip_to_4096_chars, &normal_forms_available,
                    &normal_form_segment_end, &append_segment_normal_form, &native_test_step,
                    &xfa::scope_names);

}  // namespace

std::expected<const EngineEntry*, std::string> engine_module() {
    static base::SharedLibrary library(module_file);
    static const EngineEntry* const entry = [] {
        EngineEntryFunction get = nullptr;
        library.bind(get, kEngineEntrySymbol);
        return get ? get() : nullptr;
    }();
    if (entry == nullptr) {
        return std::unexpected("the script engine could not be loaded: " + library.failure());
    }
    return entry;
}

void use_engine_module_file_for_tests(const char* file_name) { module_file = file_name; }

}  // namespace folionix::js
