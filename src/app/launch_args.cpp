#include "app/launch_args.hpp"

#include <filesystem>

#include "base/utf8.hpp"
#include "platform/utf8.hpp"

namespace folionix::app {

namespace fs = std::filesystem;

namespace {

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. For "é"
// (C3 A9), C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, giving 1.
std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

std::string option_name(std::string_view argument) {
    while (argument.starts_with("--")) {
        argument.remove_prefix(2);
    }
    return std::string(argument);
}

}  // namespace

std::string decode_file_url(std::string_view argument) {
    constexpr std::string_view scheme = "file://";
    if (!argument.starts_with(scheme)) {
        return std::string(argument);
    }
    std::string_view rest = argument.substr(scheme.size());
    if (rest.size() >= 9 && rest.starts_with("localhost")) {
        rest.remove_prefix(9);
    }
    // Also catches a longer host that merely begins with "localhost": "localhostx/a" is cut to
    // "x/a", has no leading slash, and the whole argument is returned untouched.
    if (rest.empty() || rest.front() != '/') {
        return std::string(argument);  // a host name: file://server/share/x stays as given
    }
    if (rest.size() > 2 && rest[2] == ':') {
        rest.remove_prefix(1);  // /C:/Docs/a.pdf names C:/Docs/a.pdf
    }
    std::string decoded = base::percent_decode(rest);
    if (!platform::is_valid_utf8(decoded)) {
        return std::string(argument);
    }
    return decoded;
}

// The order of the tests matters: the exact flags come before the general "--" case, which would
// otherwise take them as options and swallow the next argument as their value.
CommandLine parse_command_line(std::span<const std::string> arguments) {
    CommandLine result;
    LaunchArgs& args = result.args;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--create-images") {
            args.create_images = true;
        } else if (arg == "--new-window") {
            // accepted for launchers that pass it; every start opens its own window anyway
        } else if (arg == "--version") {
            result.version = true;
            return result;
        } else if (arg == "--control") {
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with "--".
            if (i + 1 < arguments.size()) {
                args.control = arguments[++i];
            } else {
                args.control.reset();
            }
        } else if (character_count(arg) < 2) {
            args.files.push_back(arg);
        } else if (arg.starts_with("--")) {
            // "--zoom 150 a.pdf" gives the pair ("zoom", "150") and the file a.pdf; an option at
            // the very end gets an empty value. arg still refers to the option after i has moved
            // on.
            std::string value = i + 1 < arguments.size() ? arguments[++i] : std::string();
            args.options.emplace_back(option_name(arg), std::move(value));
        } else if (character_count(arg) >= 7 && arg.starts_with("file://")) {
            args.files.push_back(decode_file_url(arg));
        } else {
            args.files.push_back(arg);
        }
    }
    return result;
}

void rejoin_split_names(std::vector<std::string>& files, const IsRegularFile& is_file) {
    std::vector<std::string> joined;
    std::size_t i = 0;
    while (i < files.size()) {
        // A name that is a file by itself is kept as it is and never starts a join.
        if (is_file(files[i])) {
            joined.push_back(std::move(files[i]));
            ++i;
            continue;
        }
        bool found = false;
        if (files.size() - i >= 2) {
            const std::size_t longest = std::min(i + max_joined_arguments, files.size());
            // j is the end of the join, exclusive. For "my", "big", "plan.pdf" it tries all three,
            // then "my big"; if neither is a file, "my" is kept alone and the search restarts at
            // "big".
            for (std::size_t j = longest; j >= i + 2 && !found; --j) {
                std::string candidate = files[i];
                for (std::size_t k = i + 1; k < j; ++k) {
                    candidate += ' ';
                    candidate += files[k];
                }
                if (is_file(candidate)) {
                    joined.push_back(std::move(candidate));
                    i = j;
                    found = true;
                }
            }
        }
        if (!found) {
            joined.push_back(std::move(files[i]));
            ++i;
        }
    }
    files = std::move(joined);
}

void rejoin_split_names(std::vector<std::string>& files) {
    rejoin_split_names(files, [](const std::string& name) {
        std::error_code ec;
        return fs::is_regular_file(name, ec);
    });
}

void make_absolute(std::vector<std::string>& files) {
    for (std::string& file : files) {
        if (file.empty()) {
            continue;
        }
        std::error_code ec;
        fs::path full = fs::absolute(file, ec);
        // On an error the name stays as given. lexically_normal works on the text alone and does
        // not follow symbolic links.
        if (!ec) {
            file = full.lexically_normal().string();
        }
    }
}

}  // namespace folionix::app
