#pragma once

// A print server of the test's own: cupsd in a temporary folder, listening on a socket there,
// with its queues, logs and spool files inside the folder. CUPS_SERVER points this process (and
// the queue tools it runs) at it; the machine's own print server is never asked. HOME and
// CUPS_SERVERROOT point into the folder too, so that neither the user's ~/.cups/lpoptions (a
// default printer set with `lpoptions -d`) nor the machine's /etc/cups/lpoptions and client.conf
// reach the tests' clients.

#include <cups/cups.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace folionix::testing {

inline bool have_cupsd() {
    return std::filesystem::exists("/usr/sbin/cupsd") &&
           std::filesystem::exists("/usr/sbin/lpadmin");
}

// A PPD for a queue whose PDF arrives as it was sent (gziptoany copies what is not compressed;
// with no filter at all the server would drop the job): three papers, a two-sided option and
// settings of the printer's own in two groups (finish and stapling, print quality).
inline constexpr const char* kPassThroughPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FILE.PPD"
*Manufacturer: "Test"
*Product: "(File)"
*ModelName: "File"
*ShortNickName: "File"
*NickName: "File"
*PSVersion: "(3010.000) 0"
*ColorDevice: True
*DefaultColorSpace: RGB
*cupsFilter2: "application/pdf application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*ImageableArea A4: "0 0 595 842"
*ImageableArea A3: "0 0 842 1191"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
*PaperDimension A4: "595 842"
*PaperDimension A3: "842 1191"
*OpenUI *Duplex/2-Sided Printing: PickOne
*DefaultDuplex: None
*Duplex None/Off: ""
*Duplex DuplexNoTumble/Long Edge: ""
*Duplex DuplexTumble/Short Edge: ""
*CloseUI: *Duplex
*OpenGroup: Finishing/Finishing
*OpenUI *Finish/Finish: PickOne
*DefaultFinish: Matte
*Finish Matte/Matte: ""
*Finish Glossy/Glossy: ""
*CloseUI: *Finish
*OpenUI *Staple/Staple: Boolean
*DefaultStaple: False
*Staple False/Off: ""
*Staple True/On: ""
*CloseUI: *Staple
*CloseGroup: Finishing
*OpenGroup: Quality/Print Quality
*OpenUI *PrintQuality/Quality: PickOne
*DefaultPrintQuality: Normal
*PrintQuality Draft/Draft: ""
*PrintQuality Normal/Normal: ""
*PrintQuality Best/Best: ""
*CloseUI: *PrintQuality
*CloseGroup: Quality
)ppd";

// One attribute of every job the server (CUPS_SERVER) holds, as text, through a Get-Jobs request.
inline std::vector<std::string> job_attribute(const char* name) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 name);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::vector<std::string> values;
    for (ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO); a;
         a = ippFindNextAttribute(response, name, IPP_TAG_ZERO)) {
        char text[256];
        ippAttributeString(a, text, sizeof text);
        values.emplace_back(text);
    }
    ippDelete(response);
    return values;
}

class PrivateCups {
  public:
    // Starts the server; `ok()` tells whether it came up.
    // `settings`: lines added to the server's configuration.
    explicit PrivateCups(std::string_view settings = "") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "folionix-cups-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        dir_ = pattern;
        for (const char* sub : {"spool", "cache", "state", "logs", "out", "ppd"})
            std::filesystem::create_directories(dir_ / sub);
        std::filesystem::permissions(dir_ / "out", std::filesystem::perms::all);
        std::filesystem::permissions(
            dir_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
        const std::string d = dir_.string();
        std::ofstream(dir_ / "cups-files.conf") << fmt::format(
            "ServerRoot {0}\nRequestRoot {0}/spool\nTempDir {0}/spool\n"
            "CacheDir {0}/cache\nStateDir {0}/state\nAccessLog {0}/logs/access_log\n"
            "ErrorLog {0}/logs/error_log\nPageLog {0}/logs/page_log\n"
            "FileDevice Yes\nSystemGroup root\n",
            d);
        std::ofstream(dir_ / "cupsd.conf") << fmt::format(
            "Listen {}/cups.sock\nBrowsing No\nWebInterface No\nLogLevel warn\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
            "</Policy>\n{}",
            d, settings);
        std::ofstream(dir_ / "ppd" / "file.ppd") << kPassThroughPpd;
        const std::string conf = (dir_ / "cupsd.conf").string();
        const std::string files = (dir_ / "cups-files.conf").string();
        std::string program = "/usr/sbin/cupsd";
        std::string f = "-f", c = "-c", s = "-s";
        char* argv[] = {program.data(), f.data(),
                        c.data(),       const_cast<char*>(conf.c_str()),
                        s.data(),       const_cast<char*>(files.c_str()),
                        nullptr};
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        for (const char* name : kClientSettings) {
            const char* before = std::getenv(name);
            before_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        }
        std::filesystem::create_directories(dir_ / "home");
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
        ::setenv("CUPS_SERVERROOT", d.c_str(), 1);
        ::setenv("CUPS_SERVER", socket().c_str(), 1);
        // The client library keeps, per thread, the server it read first and its connection to
        // it: this thread's (the test's own requests) is pointed here too.
        cupsSetServer(nullptr);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~PrivateCups() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            // A later server of the program's, or the machine's, is not met through this one.
            for (const auto& [name, value] : before_) {
                if (value)
                    ::setenv(name, value->c_str(), 1);
                else
                    ::unsetenv(name);
            }
            cupsSetServer(nullptr);
        }
        std::error_code ignored;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ignored);
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ok() const { return pid_ > 0 && std::filesystem::exists(socket()); }
    std::string socket() const { return (dir_ / "cups.sock").string(); }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file_queue_output() const { return dir_ / "out" / "job.pdf"; }

    // A shell command run against this server, its exit status.
    int run(const std::string& command) const {
        return std::system(
            fmt::format("CUPS_SERVER='{}' {} >/dev/null 2>&1", socket(), command).c_str());
    }
    // The queues of the tests: "Duplex" and "Plain" on the sample driver (with and without its
    // two-sided unit), "File" writing what it receives into out/job.pdf.
    bool add_standard_queues() const {
        return run("lpadmin -p Duplex -E -v file:///dev/null -m drv:///sample.drv/generic.ppd "
                   "-o Option1=True") == 0 &&
               run("lpadmin -p Plain -E -v file:///dev/null -m drv:///sample.drv/generic.ppd") ==
                   0 &&
               run(fmt::format("lpadmin -p File -E -v 'file://{}' -P '{}'",
                               file_queue_output().string(),
                               (dir_ / "ppd" / "file.ppd").string())) == 0;
    }

  private:
    std::filesystem::path dir_;
    pid_t pid_ = 0;
    // What the client side reads its settings from, as it was before the server started.
    static constexpr const char* kClientSettings[] = {"CUPS_SERVER", "CUPS_SERVERROOT", "HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> before_;
};

}  // namespace folionix::testing
