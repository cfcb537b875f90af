/*
 * Collects a document's facts in stages, from the session's record, then the loaded document, then
 * its inspection report. When the document or the report is absent it returns early, and the
 * fields not yet reached keep their defaults. The id and revision are set first, so even a partial
 * result tells which document state it belongs to.
 */
#include "ui/dialogs/properties_facts.hpp"

#include "cos/bulk_reading.hpp"

namespace folionix::ui::dialogs {

namespace {

FontFacts font_facts(const folionix::render::inspect::FontInfo& font) {
    // Filled by position, so the order must follow FontFacts. The last two are both bool, and
    // swapping them would still compile.
    return FontFacts{font.name, font.subtype, font.encoding, font.embedded, font.subset};
}

}  // namespace

DocumentFacts read_document_facts(const engine::OpenDocument& doc) {
    DocumentFacts facts;
    facts.document_id = doc.id;
    facts.revision = doc.revision();
    facts.file_size = doc.file_bytes ? doc.file_bytes->size() : 0;
    for (const engine::PageInfo& page : doc.pages)
        facts.page_sizes.emplace_back(page.width, page.height);
    // Sizes come from the session's page list, so they are present even when the document is not
    // loaded.
    if (!doc.document)
        return facts;
    facts.revisions = cos::revision_ends(*doc.document).size();
    // The rest was read when the document took up its current objects.
    const auto report = doc.report();
    if (!report)
        return facts;
    facts.version = report->version;
    for (const auto& font : report->fonts)
        facts.fonts.push_back(font_facts(font));
    facts.fonts_not_gathered = report->fonts_not_gathered;
    facts.title = report->title;
    facts.author = report->author;
    facts.subject = report->subject;
    facts.keywords = report->keywords;
    facts.creator = report->creator;
    facts.producer = report->producer;
    facts.tagged = report->tagged;
    facts.has_javascript = report->has_javascript;
    facts.comments = report->comments.size();
    facts.form_fields = report->fields.size();
    facts.layers = report->layers.size();
    facts.attachments = report->attachments.size();
    return facts;
}

}  // namespace folionix::ui::dialogs
