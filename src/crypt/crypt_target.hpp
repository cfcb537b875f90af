#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace folionix::crypt {

// What is to be encrypted; it decides which crypt filter applies.
struct CryptTarget {
    enum class Kind : std::uint8_t {
        String,        // a string anywhere in an object
        Stream,        // the data of an ordinary stream
        EmbeddedFile,  // the data of a stream whose /Type is /EmbeddedFile
        Named,         // the crypt filter a stream names in its own /Crypt filter
    };

    Kind kind = Kind::String;
    std::string name;  // Named only

    static CryptTarget string() { return {Kind::String, {}}; }
    static CryptTarget stream() { return {Kind::Stream, {}}; }
    static CryptTarget embedded_file() { return {Kind::EmbeddedFile, {}}; }
    static CryptTarget named(std::string_view name) { return {Kind::Named, std::string(name)}; }
};

}  // namespace folionix::crypt
