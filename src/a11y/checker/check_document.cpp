/*
 * Runs the accessibility rules over a document and returns one result per rule, in rule order. The
 * selected pages are scanned once into a shared summary, and the structure tree is walked once for
 * all requested element rules; both happen before the loop that builds the report, because that
 * loop only reads what they gathered. Each rule then ends as skipped, manual, passed or failed.
 * Findings of alternate-text rules also get the area of the figure they name, and long lists are
 * cut to a limit with a closing line that gives the remainder.
 */
#include "a11y/checker/check_document.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "a11y/checker/content_scan.hpp"
#include "a11y/checker/document_rules.hpp"
#include "a11y/checker/page_rules.hpp"
#include "a11y/checker/structure_walk.hpp"
#include "a11y/content_bytes.hpp"
#include "a11y/figures.hpp"
#include "a11y/structure.hpp"
#include "pages/page.hpp"

namespace folionix::a11y::checker {

namespace {

// Rules 19 to 31 are answered by the single structure walk. Rules below 19 that are neither manual
// nor document rules, which are 8 to 12, 17 and 18, go to the page rules.
constexpr RuleId kFirstElementRule = 19;
constexpr RuleId kLastElementRule = 31;

// Rules 3, 7 and 13 to 16 are reported as manual without any findings. This is tested before the
// other groups, so rule 7 never reaches the page rules.
bool is_manual(RuleId rule) {
    return rule == 3 || rule == 7 || (rule >= 13 && rule <= 16);
}
bool is_document_rule(RuleId rule) { return rule <= 6 && rule != 3; }
bool is_alt_rule(RuleId rule) { return rule >= 19 && rule <= 23; }

struct Placement {
    std::uint64_t page;
    alt::Rect bbox;
};

// Figure areas, read the first time an alternate-text finding names an element.
class FigurePlacements {
public:
    explicit FigurePlacements(const cos::Document& document) : document_(document) {}

    const std::unordered_map<cos::ObjectId, Placement>& placements() {
        if (!loaded_) load();
        return placements_;
    }

private:
    void load() {
        // Set before reading, and regardless of the outcome, so a document without usable figures
        // is not read again for each alternate-text rule.
        loaded_ = true;
        for (const alt::Figure& figure : alt::figures(document_)) {
            if (!figure.page || !figure.bbox) continue;
            const alt::Rect& r = *figure.bbox;
            // Drops boxes with infinite or NaN edges and boxes without area, such as one where x0
            // equals x1. Findings for those figures keep their page but get no area from here.
            if (!std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) ||
                !std::isfinite(r.y1) || !(r.x0 < r.x1) || !(r.y0 < r.y1)) {
                continue;
            }
            placements_[figure.id] = {*figure.page, r};
        }
    }

    // Held by reference, so the document must outlive this object.
    const cos::Document& document_;
    bool loaded_ = false;
    std::unordered_map<cos::ObjectId, Placement> placements_;
};

// An alternate-text rule's findings about figures take the figure's area on its page.
void place_figure_findings(std::vector<Message>& findings, FigurePlacements& figures) {
    const bool names_element =
        std::any_of(findings.begin(), findings.end(), [](const Message& m) { return m.element.has_value(); });
    // Reading the figures is put off until a finding needs them, so a document with no such
    // findings never pays for it.
    if (!names_element) return;
    const auto& placements = figures.placements();
    for (Message& m : findings) {
        if (!m.element || !m.page) continue;
        auto found = placements.find(*m.element);
        // A finding may name an element on another page than the one the figure was placed on. The
        // box would then mark the wrong spot, so the area is left unset.
        if (found == placements.end() || found->second.page != *m.page) continue;
        const alt::Rect& r = found->second.bbox;
        m.area = std::array<double, 4>{r.x0, r.y0, r.x1, r.y1};
    }
}

void scan_pages(const cos::Document& document, const std::vector<pages::Page>& page_list,
                const std::vector<std::uint64_t>& selected, ContentSummary& summary) {
    // Indexes are used unchecked here; check_document has already dropped those beyond the page
    // list.
    for (std::uint64_t index : selected) {
        const cos::Dictionary& page = page_list[index].dict;
        const cos::Dictionary resources = child_dictionary(document, page, "Resources");
        const PageContent content = page_content(document, page);
        ScanContext context{document, summary, index};
        // The page's own content has already used part of the page's decode budget, so the scan
        // gets only the rest, or nothing if reading the content exhausted it.
        context.decode_budget = content.exhausted ? 0 : kPageDecodeBudget - content.bytes.size();
        scan_page_content(context, content.bytes, resources, false, 0);
    }
}

}  // namespace

// The count is the true total and may exceed the number of findings held. With a total 12 above
// the limit, the list is cut to the limit and gains one last line, "… and 12 more", so it can be
// one longer than the limit.
void limit_findings(std::vector<Message>& findings, std::uint64_t count) {
    if (count <= kMaxListedFindings) return;
    if (findings.size() > kMaxListedFindings) findings.resize(kMaxListedFindings);
    findings.push_back(
        Message::plain("\u2026 and {n} more", {{"{n}", fmt::format("{}", count - kMaxListedFindings)}}));
}

Report check_document(const cos::Document& document, const Options& options) {
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    std::vector<std::uint64_t> selected;
    if (options.pages) {
        for (std::uint64_t index : *options.pages) {
            // Page indexes outside the document are dropped silently; order and repeats are kept.
            // For a document of 3 pages, a request for 4, 2, 2 becomes 2, 2.
            if (index < page_list.size()) selected.push_back(index);
        }
    } else {
        for (std::uint64_t i = 0; i < page_list.size(); ++i) selected.push_back(i);
    }
    const bool has_structure_tree = load_struct_tree_root(document) != nullptr;

    ContentSummary summary;
    scan_pages(document, page_list, selected, summary);

    ElementRules element_rules;
    for (RuleId rule = kFirstElementRule; rule <= kLastElementRule; ++rule) {
        // The subscript alone inserts an empty entry, which marks the rule as requested. If none
        // is inserted, the structure walk is skipped altogether.
        if (options.rules.contains(rule)) element_rules.findings[rule];
    }
    if (!element_rules.findings.empty()) walk_structure(document, page_list, element_rules);

    FigurePlacements placements(document);
    Report report;
    report.reserve(kRuleCount);
    // Every rule gets an entry, even when skipped, so a result's position in the report equals its
    // rule number.
    for (RuleId rule = 0; rule < kRuleCount; ++rule) {
        RuleResult result;
        result.rule = rule;
        if (!options.rules.contains(rule)) {
            result.status = RuleStatus::Skipped;
            report.push_back(std::move(result));
            continue;
        }
        if (is_manual(rule)) {
            result.status = RuleStatus::Manual;
            report.push_back(std::move(result));
            continue;
        }
        std::uint64_t count = 0;
        if (is_document_rule(rule)) {
            // Document rules get the page count of the whole document, but the summary covers just
            // the selected pages.
            result.findings = document_rule_findings(document, rule, page_list.size(), summary);
            count = result.findings.size();
        } else if (rule < kFirstElementRule) {
            result.findings = page_rule_findings(document, rule, page_list, selected, summary,
                                                 has_structure_tree);
            count = result.findings.size();
        } else if (auto found = element_rules.findings.find(rule);
                   found != element_rules.findings.end()) {
            // The messages are moved out, which works because each rule comes up once in this
            // loop.
            for (auto& [sequence, message] : found->second.kept) {
                result.findings.push_back(std::move(message));
            }
            // The walk's own total is used rather than the size of the kept list, so the closing
            // line counts findings that were not kept.
            count = found->second.total;
        }
        if (is_alt_rule(rule)) place_figure_findings(result.findings, placements);
        limit_findings(result.findings, count);
        result.status = result.findings.empty() ? RuleStatus::Passed : RuleStatus::Failed;
        report.push_back(std::move(result));
    }
    return report;
}

}  // namespace folionix::a11y::checker
