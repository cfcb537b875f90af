/*
 * Walks the operators of a page's content and, through Do, of the forms it paints, counting paint
 * that lies outside tagged or artifact content and noting the fonts, text and images met.
 * scan_page_content starts a Scanner on the page's content and folds its outcome into the summary
 * under the context's page index. Inside, scan and paint_xobject call each other, one level of
 * depth per form, and merge adds each form's outcome to that of the content painting it. The
 * context carries the open forms, the memo, the decode budget and the remaining form scans through
 * all these calls.
 */
#include "a11y/checker/content_scan.hpp"

#include "a11y/structure.hpp"
#include "content/parse.hpp"

namespace folionix::a11y::checker {

namespace {

// The operator n is left out because it ends a path without painting it.
bool is_path_paint(std::string_view op) {
    return op == "B" || op == "B*" || op == "b" || op == "b*" || op == "F" || op == "f" ||
           op == "f*" || op == "S" || op == "s" || op == "sh";
}

bool is_text_show(std::string_view op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

// The counts add up, so a form painted twice with three untagged operators contributes six. One
// incomplete part makes the whole incomplete. A form that paints no other form has height 0 and
// gives the content painting it a height of at least 1.
void merge(ScanOutcome& into, const ScanOutcome& from) {
    into.untagged += from.untagged;
    into.fonts.insert(from.fonts.begin(), from.fonts.end());
    into.has_text = into.has_text || from.has_text;
    into.has_image = into.has_image || from.has_image;
    into.complete = into.complete && from.complete;
    into.height = std::max(into.height, from.height + 1);
}

class Scanner {
public:
    explicit Scanner(ScanContext& context) : context_(context) {}

    ScanOutcome scan(cos::ByteView content, const cos::Dictionary& resources,
                     std::optional<cos::ObjectId> resource_owner, bool inherited,
                     std::uint64_t depth) {
        ScanOutcome outcome;
        const cos::Document& document = context_.document;
        const cos::Dictionary fonts = child_dictionary(document, resources, "Font");
        const cos::Dictionary xobjects = child_dictionary(document, resources, "XObject");
        const cos::Dictionary properties = child_dictionary(document, resources, "Properties");
        const content::ParsedContent parsed = content::parse(content);
        // One entry per open BMC or BDC. Each entry already includes the cover of those around it,
        // so the top one answers for the whole stack.
        std::vector<bool> marks;
        for (const content::Operation& op : parsed.operations) {
            const bool covered = inherited || (!marks.empty() && marks.back());
            const std::string& o = op.op;
            const auto first_name = [&]() -> std::optional<std::string_view> {
                return op.operands.empty() ? std::nullopt : op.operands[0].as_name();
            };
            if (is_path_paint(o)) {
                if (!covered) ++outcome.untagged;
            } else if (is_text_show(o)) {
                outcome.has_text = true;
                if (!covered) ++outcome.untagged;
            } else if (o == "BI") {
                outcome.has_image = true;
                if (!covered) ++outcome.untagged;
            } else if (o == "Tf") {
                const std::optional<std::string_view> name = first_name();
                if (name && !fonts.empty()) {
                    const cos::Object* entry = fonts.get(*name);
                    // Fonts are identified by object id, so one written directly in the resources
                    // has nothing to record and is passed over.
                    if (entry != nullptr && entry->as_reference()) {
                        outcome.fonts.insert(*entry->as_reference());
                    }
                }
            } else if (o == "Do") {
                const std::optional<std::string_view> name = first_name();
                if (name && !xobjects.empty()) {
                    paint_xobject(xobjects, *name, resources, resource_owner, covered, depth,
                                  outcome);
                }
            } else if (o == "BMC") {
                // An uncovered sequence pushes false rather than nothing, so that its EMC removes
                // its own entry and not that of an outer sequence.
                marks.push_back(covered || first_name() == "Artifact");
            } else if (o == "BDC") {
                marks.push_back(covered || bdc_tagged(op, properties));
            } else if (o == "EMC") {
                // A surplus EMC is ignored. As the stack is local to one scan, a form can't close
                // a sequence opened by the content that paints it.
                if (!marks.empty()) marks.pop_back();
            }
        }
        return outcome;
    }

private:
    // Besides Artifact, what covers is an MCID in the property list, given inline or by name
    // through Properties. So /P <</MCID 3>> BDC covers its content, while /Span with a list that
    // holds just a Lang does not.
    bool bdc_tagged(const content::Operation& op, const cos::Dictionary& properties) const {
        const auto& args = op.operands;
        if (args.empty()) return false;
        if (args[0].is_name("Artifact")) return true;
        if (args.size() < 2) return false;
        if (const cos::Dictionary* inline_list = args[1].as_dict()) {
            return inline_list->contains_key("MCID");
        }
        if (const std::optional<std::string_view> name = args[1].as_name()) {
            const cos::Object* entry = properties.get(*name);
            if (entry == nullptr) return false;
            const cos::SharedObject value = context_.document.resolve(*entry);
            const cos::Dictionary* dict = dict_of(*value);
            return dict != nullptr && dict->contains_key("MCID");
        }
        return false;
    }

    void paint_xobject(const cos::Dictionary& xobjects, std::string_view name,
                       const cos::Dictionary& resources,
                       std::optional<cos::ObjectId> resource_owner, bool covered,
                       std::uint64_t depth, ScanOutcome& outcome) {
        const cos::Object* entry = xobjects.get(name);
        if (entry == nullptr || !entry->as_reference()) return;
        const cos::ObjectId id = *entry->as_reference();
        const cos::SharedObject object = context_.document.get_object(id.number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr) return;
        const std::optional<std::string_view> subtype = stream->dict.get_name("Subtype");
        if (subtype == "Image") {
            outcome.has_image = true;
            if (!covered) ++outcome.untagged;
            return;
        }
        if (subtype != "Form") return;
        // The depth is that of the painting content: at depth 11 a form is still scanned, as depth
        // 12, and forms painted from there are cut.
        if (depth > kMaxFormDepth) {
            outcome.complete = false;
            return;
        }
        if (context_.open_forms.contains(id)) {
            outcome.complete = false;  // a form painting itself is cut off on this path
            return;
        }
        // A form without a usable Resources dictionary looks names up in those of its painter, and
        // the owner is passed on with them. The same form can therefore select different fonts
        // depending on where it is painted.
        const cos::Object* own = stream->dict.get("Resources");
        const cos::SharedObject own_resources = own != nullptr ? context_.document.resolve(*own) : nullptr;
        const bool has_own = own_resources && dict_of(*own_resources) != nullptr;
        const std::optional<cos::ObjectId> owner = has_own ? std::optional(id) : resource_owner;

        // Cover changes the untagged count and the owner changes what names mean, so both belong
        // to the key beside the form.
        const ScanContext::MemoKey key{id, covered, owner};
        // The deepest form inside a reused outcome would sit at depth + 1 + height, which may be
        // at most 12. With height 2, painting from depth 9 reaches 12 and reuses it; from depth 10
        // it would reach 13, so the form is scanned again and cut at the limit.
        if (auto found = context_.memo.find(key); found != context_.memo.end()) {
            // Reused only where a fresh scan would not meet the depth limit inside.
            if (depth + 1 + found->second.height <= kMaxFormDepth + 1) {
                merge(outcome, found->second);
                return;
            }
        }
        if (context_.form_scans_left == 0) {
            outcome.complete = false;
            return;
        }
        --context_.form_scans_left;
        bool exhausted = false;
        const cos::Bytes bytes = decode_within(*stream, context_.decode_budget, exhausted);
        // The form is open just while its own content is scanned, so painting it twice in a row is
        // not taken for a cycle.
        context_.open_forms.insert(id);
        ScanOutcome inner = scan(bytes, has_own ? shared_dict_entries(own_resources) : resources,
                                 owner, covered, depth + 1);
        context_.open_forms.erase(id);
        if (exhausted) inner.complete = false;
        // A cut outcome depends on the depth, the open forms or the budget at that moment, so it
        // is not stored. Through merge, the forms around it become incomplete too and stay out of
        // the memo.
        if (inner.complete) context_.memo[key] = inner;
        merge(outcome, inner);
    }

    ScanContext& context_;
};

}  // namespace

// The missing owner passed to scan stands for the resources given here. Results are added to the
// summary, so several calls for one page accumulate.
void scan_page_content(ScanContext& context, cos::ByteView content,
                       const cos::Dictionary& resources, bool covered, std::uint64_t depth) {
    const ScanOutcome outcome = Scanner(context).scan(content, resources, std::nullopt, covered, depth);
    ContentSummary& summary = context.summary;
    // The index operator would create an entry for the page, so it is used just for counts above
    // zero.
    if (outcome.untagged > 0) summary.untagged_paint[context.page_index] += outcome.untagged;
    if (!outcome.fonts.empty()) {
        summary.page_fonts[context.page_index].insert(outcome.fonts.begin(), outcome.fonts.end());
    }
    summary.has_text = summary.has_text || outcome.has_text;
    summary.has_image = summary.has_image || outcome.has_image;
}

}  // namespace folionix::a11y::checker
