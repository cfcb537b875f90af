/*
 * Builds the page by appending to one string in reading order: head and style, file details, a
 * summary, then a table for each rule group. The results are walked once to tally statuses,
 * because the summary needs the totals before any row is written, and then once more per group to
 * fill the tables. Wording from the translator, the caller and the findings goes through
 * escape_html on its way in, while the style sheet, the status class names and the numbers go in
 * unchanged.
 */
#include "a11y/report/html_report.hpp"

#include <array>

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace folionix::a11y::report {

namespace {

// The .Failed and .Passed selectors take effect only where checker::status_class returns those
// exact names. The text is appended as it is and never used as a format string, so its braces are
// not doubled.
constexpr std::string_view kStyle =
    "body{font:14px/1.45 system-ui,sans-serif;margin:24px;color:#1d1d1f}h1{font-size:22px}"
    "h2{font-size:17px;margin-top:28px}table{border-collapse:collapse;width:100%}th,td{border:1px "
    "solid #ccc;padding:6px 8px;text-align:left;vertical-align:top}th{background:#f2f2f2}"
    ".Failed{color:#b3261e;font-weight:600}.Passed{color:#1e7b34}ul{margin:4px 0 "
    "0;padding-left:18px}\n";

using checker::RuleStatus;

}  // namespace

// Because the apostrophe is left alone, an attribute filled from this result has to be written in
// double quotes, as lang is in write_html.
std::string escape_html(std::string_view text) {
    // Invalid UTF-8 from the document or a translation must not break the page's encoding.
    const std::string valid = base::to_valid_utf8(text);
    std::string out;
    out.reserve(valid.size());
    // Going byte by byte cannot split a character: the bytes of a multi-byte UTF-8 sequence are
    // all 0x80 or higher, so they never equal one of the four ASCII cases. For example, a<b
    // becomes a&lt;b.
    for (char c : valid) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string write_html(const checker::Report& report, std::string_view file_name,
                       std::string_view created, std::string_view language,
                       const Translator& translate) {
    // The translator gets the plain English text, and its answer is escaped here, so what t
    // returns must not be escaped a second time.
    const auto t = [&](std::string_view english) { return escape_html(translate(english)); };
    // Indexed by the numeric value of RuleStatus, so the values have to stay within 0 to 3; a
    // further status needs a larger array.
    std::array<std::size_t, 4> counts{};
    for (const checker::RuleResult& result : report) {
        ++counts[static_cast<std::size_t>(result.status)];
    }
    const auto count_of = [&](RuleStatus s) { return counts[static_cast<std::size_t>(s)]; };

    const std::string title = t("Accessibility Report");
    std::string html = "<!doctype html>\n";
    html += fmt::format("<html lang=\"{}\"><head><meta charset=\"utf-8\"><title>{}</title>\n",
                        escape_html(language), title);
    html += "<style>\n";
    html += kStyle;
    html += "</style></head><body>\n";
    html += fmt::format("<h1>{}</h1>\n", title);
    html += fmt::format("<p>{}: <b>{}</b><br>{}: {}</p>\n", t("Filename"), escape_html(file_name),
                        t("Report created"), escape_html(created));
    html += fmt::format("<h2>{}</h2>\n", t("Summary"));
    std::string summary;
    // The first status present decides the sentence, in the order Failed, Manual, Skipped. With 0
    // failed, 2 manual and 3 skipped results it is the Manual label followed by ": 2", and the
    // skipped ones appear only in the list below. An empty report ends in the last branch.
    if (count_of(RuleStatus::Failed) > 0) {
        summary = t("The checker found problems which may prevent the document from being fully "
                    "accessible.");
    } else if (count_of(RuleStatus::Manual) > 0) {
        summary = fmt::format("{}: {}", t(checker::status_label(RuleStatus::Manual)),
                              count_of(RuleStatus::Manual));
    } else if (count_of(RuleStatus::Skipped) > 0) {
        summary = fmt::format("{}: {}", t(checker::status_label(RuleStatus::Skipped)),
                              count_of(RuleStatus::Skipped));
    } else {
        summary = t("The checker found no problems in this document.");
    }
    html += fmt::format("<p>{}</p>\n", summary);
    html += "<ul>\n";
    for (RuleStatus s : {RuleStatus::Manual, RuleStatus::Skipped, RuleStatus::Passed, RuleStatus::Failed}) {
        html += fmt::format("<li>{}: {}</li>\n", t(checker::status_label(s)), count_of(s));
    }
    html += "</ul>\n";
    html += fmt::format("<h2>{}</h2>\n", t("Detailed Report"));

    const std::string header = fmt::format("<table><tr><th>{}</th><th>{}</th><th>{}</th></tr>\n",
                                           t("Rule Name"), t("Status"), t("Description"));
    // Each group gets its heading and table header even when no result belongs to it. Within a
    // group the rows keep the order of the report.
    for (std::uint8_t g = 0; g < checker::kGroupCount; ++g) {
        const auto group = static_cast<checker::RuleGroup>(g);
        html += fmt::format("<h3>{}</h3>\n", t(checker::group_name(group)));
        html += header;
        for (const checker::RuleResult& result : report) {
            if (checker::rule_group(result.rule) != group) continue;
            // The description cell is left open so that the list of findings can go inside it; the
            // cell and the row are closed after that list.
            html += fmt::format("<tr><td>{}</td><td class=\"{}\">{}</td><td>{}",
                                t(checker::rule_name(result.rule)),
                                checker::status_class(result.status),
                                t(checker::status_label(result.status)),
                                t(checker::rule_passed_text(result.rule)));
            if (!result.findings.empty()) {
                html += "<ul>";
                for (const Message& finding : result.findings) {
                    html += "<li>";
                    // Escaping comes after rendering, so it also covers whatever the finding puts
                    // into its translated sentence.
                    html += escape_html(finding.render(translate));
                    html += "</li>";
                }
                html += "</ul>";
            }
            html += "</td></tr>\n";
        }
        html += "</table>\n";
    }
    html += "</body></html>\n";
    return html;
}

}  // namespace folionix::a11y::report
