#include "engine/session/open_document.hpp"

#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <future>

#include <fmt/format.h>

#include "cos/incremental_save.hpp"
#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "crypt/secret_bytes.hpp"
#include "engine/document/page_list.hpp"
#include "engine/document/permissions.hpp"
#include "engine/exchange/form_data_files.hpp"
#include "engine/exchange/xfa_form_data.hpp"
#include "engine/session/open_inspection.hpp"
#include "engine/session/xfa_layout_on_open.hpp"
#include "forms/appearance_refresh.hpp"
#include "organize/page_tree_repair.hpp"
#include "organize/view_settings.hpp"
#include "render/inspect_document.hpp"
#include "sign/pdf/document_scan.hpp"
#include "pages/page.hpp"
#include "xfa/packets.hpp"

namespace folionix::engine {
namespace {

OpenError open_error_of(const cos::Error& error, bool password_given) {
    using K = cos::Error::Kind;
    switch (error.kind()) {
        case K::PasswordRequired:
            return OpenError::password_required();
        case K::WrongPassword:
            return password_given ? OpenError::wrong_password() : OpenError::password_required();
        case K::UnsupportedSecurity:
        case K::LockPoisoned:
        case K::DecodeLimitedReadOnly:
            return OpenError::engine(Error::message(error.to_string()));
        default:
            return OpenError::not_pdf(error.to_string());
    }
}

std::optional<std::string> document_title(const cos::Document& document) {
    const cos::Object* info = document.trailer.get("Info");
    const auto dict = info ? document.resolve_dict(*info) : std::nullopt;
    if (!dict) return std::nullopt;
    const cos::Object* title = dict->get("Title");
    const auto value = title ? document.resolve(*title) : nullptr;
    if (!value || !value->as_string()) return std::nullopt;
    std::string text = cos::decode_text_string(value->as_string()->bytes);
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return std::nullopt;
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The engine's word for each refusal of the structure inspection.
OpenError open_error_of(const render::inspect::StructureError& error) {
    using K = render::inspect::StructureError::Kind;
    switch (error.kind) {
        case K::PasswordRequired:
            return OpenError::password_required();
        case K::WrongPassword:
            return OpenError::wrong_password();
        case K::Unsupported:
            return OpenError::engine(Error::message(error.text));
        case K::Unreadable:
            break;
    }
    return OpenError::not_pdf(error.text);
}

}  // namespace

std::uint64_t next_state_serial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

cos::Bytes first_file_id(const cos::Document& document) {
    const cos::Object* id = document.trailer.get("ID");
    if (const cos::Array* ids = id ? id->as_array() : nullptr; ids && !ids->empty()) {
        if (const cos::String* first = (*ids)[0].as_string()) {
            return cos::Bytes(first->bytes.begin(), first->bytes.end());
        }
    }
    return {};
}

std::expected<cos::Document, OpenError> parse_document(cos::SharedBuffer bytes,
                                                       std::optional<std::string_view> password) {
    cos::PasswordCredentials credentials;
    if (password) credentials.password = std::string(*password);
    std::expected<cos::Document, OpenError> result = std::unexpected(OpenError::not_pdf({}));
    try {
        auto opened = cos::Document::open(std::move(bytes), credentials, cos::kFullDecodeLimit);
        if (opened) {
            result = std::move(*opened);
        } else {
            result = std::unexpected(open_error_of(opened.error(), password.has_value()));
        }
    } catch (const std::exception& e) {
        result = std::unexpected(
            OpenError::not_pdf(std::string("reading it failed unexpectedly (") + e.what() + ")"));
    } catch (...) {
        result = std::unexpected(OpenError::not_pdf("reading it failed unexpectedly (unknown error)"));
    }
    if (credentials.password) {
        crypt::cleanse(credentials.password->data(), credentials.password->size());
    }
    return result;
}

namespace {

// A report of this many pages takes a few milliseconds to read: it is read at once when asked
// for. Larger documents are read on a thread, so the window need not wait for them.
constexpr std::size_t kPagesInspectedInAFrame = 32;
// A few pages can still hold megabytes (fields given long values): their reading, which decodes
// every value, goes on a thread too.
constexpr std::size_t kBytesInspectedInAFrame = 4u << 20;

// A damaged file whose page tree gives no pages, though page objects remain, opens with a tree
// rebuilt from those pages in file order, and says so. The rebuilt tree is a change of the
// document: the next save writes it. A repair that fails leaves the document as it was read.
bool rebuild_empty_page_tree(cos::Document& document) {
    // Only when the session itself finds no page: a tree it can read stays as the file has it.
    // The first page settles it; the whole list is read once, after this.
    if (pages::has_pages(document)) return false;
    cos::Document repaired = document.clone();
    const auto pages = organize::repair_page_tree(repaired);
    if (!pages || *pages == 0) return false;
    repaired.add_warning(fmt::format(
        "the page tree listed no pages; rebuilt it from the {} page(s) found in the file", *pages));
    document = std::move(repaired);
    return true;
}

// The page the window shows first: the one it asked for (the last page for one past the end, as
// the window goes there), else the document's opening page (ignored past the end, as the window
// ignores it), else the first.
std::uint64_t first_shown_page(const OpenDocument& doc, std::optional<std::uint64_t> asked) {
    const std::uint64_t pages = doc.page_count();
    if (asked) return std::min(*asked, pages == 0 ? 0 : pages - 1);
    const std::uint64_t opening = organize::read_view_settings(*doc.document).open_page;
    return opening < pages ? opening : 0;
}

// A form that asks viewers to make its fields' appearances (NeedAppearances) is shown with
// appearances made from its values, as a change of the opening that a save writes only with the
// user's own changes. A field whose value no installed face draws whole keeps the appearance it
// has, and the flag stays for it. A signed document is left as it is: any such change would be
// one after signing. A large form gets the page's the window shows first now and the rest later
// (see OpenDocument::appearances_owed), so that its tab need not wait for them all.
bool make_asked_appearances(OpenDocument& doc, const OpenOptions& options) {
    if (!forms::need_appearances(*doc.document) || doc.signed_as_opened()) return false;
    forms::NoScripts no_scripts;
    const std::array<std::uint64_t, 1> shown{first_shown_page(doc, options.shown_page)};
    const auto made = forms::complete_page_appearances(*doc.document, no_scripts, shown,
                                                       options.fields_drawn_at_open,
                                                       &doc.fields_left_to_readers);
    if (!made) return false;
    doc.appearances_owed = made->left > 0;
    if (doc.appearances_owed && shown[0] < doc.pages.size()) {
        doc.owed_pages_made = {doc.pages[shown[0]].id};
        // The window opens there: until it tells otherwise, that is the page shown.
        doc.shown_page = shown[0];
    }
    if (!made->changed) return false;
    doc.refresh_derived();
    return true;
}

}  // namespace

OpenDocument::OpenDocument() = default;
OpenDocument::OpenDocument(const OpenDocument& other) = default;
OpenDocument::OpenDocument(OpenDocument&& other) = default;
OpenDocument& OpenDocument::operator=(const OpenDocument& other) = default;
OpenDocument& OpenDocument::operator=(OpenDocument&& other) noexcept = default;
OpenDocument::~OpenDocument() = default;

std::expected<OpenDocument, OpenError> OpenDocument::open(const OpenOptions& options,
                                                          std::string name,
                                                          std::optional<std::string> path,
                                                          cos::SharedBuffer bytes,
                                                          std::optional<std::string_view> password) {
    // The page parser's reading of the bytes runs beside the session's own parse; its refusal
    // comes first.
    const std::shared_ptr<OpenInspection> inspection = OpenInspection::start(
        options.inspect_structure, bytes,
        password ? std::optional<std::string>(std::string(*password)) : std::nullopt);
    auto parsed = parse_document(bytes, password);
    using StructureKind = render::inspect::StructureError::Kind;
    // A password the page parser does not take but the session's parse opened the file with
    // (an empty owner password: the file opens for anyone) is the parser's limit, not the
    // file's, which the session reads.
    if (const auto refused = inspection ? inspection->load_refusal() : std::nullopt;
        refused && (refused->kind == StructureKind::Unsupported || !parsed))
        return std::unexpected(open_error_of(*refused));
    if (!parsed) return std::unexpected(std::move(parsed).error());
    // Only a repair of the cross-reference index leaves the file without the sections it was
    // read from; other warnings are values passed over while reading the file as it stands.
    const bool index_rebuilt = parsed->revisions->empty() && !parsed->warnings->empty();
    const bool tree_rebuilt = rebuild_empty_page_tree(*parsed);
    // A file the page parser cannot read, or finds no page in, still opens when the session's
    // own parse (with its repair) finds pages: it is drawn from the session's rewrite of it.
    // Only without them does the open wait for the page parser's list.
    if (inspection && !pages::has_pages(*parsed)) {
        if (const auto verdict = inspection->verdict(); !verdict)
            return std::unexpected(open_error_of(verdict.error()));
    }
    XfaOpenLayout laid_out;
    try {
        laid_out = lay_out_xfa_on_open(*parsed);
    } catch (const std::exception& e) {
        laid_out.notes.push_back(fmt::format("the XFA form could not be laid out ({})", e.what()));
    }
    OpenDocument doc;
    doc.conversion_notes = std::move(laid_out.notes);
    doc.xfa_laid_out = laid_out.changed;
    doc.repaired = index_rebuilt || tree_rebuilt;
    doc.name = std::move(name);
    doc.path = std::move(path);
    doc.file_bytes = std::move(bytes);
    if (password) doc.password = SecretText(*password);
    doc.current_passwords = PasswordPair{doc.password, doc.password};
    doc.save_passwords = doc.current_passwords;
    doc.trusted = options.trusted ? options.trusted : no_certificates();
    doc.scripts_off = options.scripts_off;
    doc.document = std::move(*parsed);
    doc.share_renderer_password();
    bool took_data_values = false;
    bool made_appearances = false;
    try {
        // Like the repaired page tree, fields given the data's values are a change the next
        // save writes.
        took_data_values = exchange::take_xfa_data_values(*doc.document);
        doc.form_session = open_form_session(*doc.document);
        doc.refresh_derived();
        made_appearances = make_asked_appearances(doc, options);
        // Reading the fields walks every page's annotations: a document with no form, such as a
        // long manual full of links, is spared it at open. The list is of the opened state, its
        // appearances made: the window's first frame takes it.
        if (forms::acro_form(*doc.document)) {
            doc.fields_read =
                std::make_shared<const forms::FieldList>(document_fields(*doc.document));
            doc.form_too_deep = doc.fields_read->too_deep;
        }
    } catch (const std::exception& e) {
        return std::unexpected(
            OpenError::not_pdf(std::string("reading it failed unexpectedly (") + e.what() + ")"));
    }
    doc.state = next_state_serial();
    if (doc.fields_read) doc.fields_read_state = doc.state;
    // The file lacks the values the fields were given (or the laid-out pages), so its bytes are
    // not this state's.
    doc.saved_state = took_data_values || laid_out.changed || made_appearances ? 0 : doc.state;
    doc.unmodified_state = doc.state;
    // The inspection's report is of the file's bytes: it is the opened state's when the open
    // changed nothing, repaired nothing and both parsers list the same pages; else the state is
    // read when asked for.
    if (inspection && doc.saved_state == doc.state && !doc.repaired) {
        // A small document's report takes a few milliseconds more: it is there when the window
        // first asks, as a small document's report is read at once.
        if (doc.pages.size() <= kPagesInspectedInAFrame &&
            (!doc.file_bytes || doc.file_bytes->size() <= kBytesInspectedInAFrame))
            inspection->wait_finished();
        auto take = doc.report_reading_->expect(doc.file_bytes, doc.state);
        inspection->deliver_to([take = std::move(take), xfa = doc.xfa_dynamic,
                                pages = doc.pages.size()](OpenInspection::Report report) {
            if (report && report->pages.size() != pages) report = nullptr;
            if (report) report->xfa_dynamic = xfa;
            take(std::move(report));
        });
    }
    return doc;
}

std::optional<Error> OpenDocument::held() const {
    if (being_saved) return Error::being_saved();
    if (being_changed) return Error::being_changed();
    return std::nullopt;
}

void OpenDocument::refresh_derived() { refresh_read(true); }

void OpenDocument::refresh_read(bool signatures_too) {
    // The state read so far is superseded: a reading of it on its thread stops.
    if (report_reading_) report_reading_->cancel();
    if (!document) {
        report_reading_ = std::make_shared<ReportReading>();
        pages.clear();
        page_watch_.clear();
        signatures.clear();
        forget_validation();
        title.reset();
        return;
    }
    list_pages_beside_stamp_search();
    // The layers are read at once (the renderer needs their visibility); those already listed
    // keep the visibility the user gave them, which lives here since the report is replaced on
    // every change.
    LayerSet listed = layers_of(render::inspect::inspect_layers(*document));
    for (Layer& layer : listed.layers)
        for (const Layer& known : layer_set.layers)
            if (known.id == layer.id)
                layer.visible = known.visible;
    layer_set = std::move(listed);
    warnings = *document->warnings;
    title = document_title(*document);
    if (signatures_too) signatures = signature_fields(*document);
    if (!has_signatures_to_validate()) {
        forget_validation();
    } else if (document->file_bytes != validated_bytes) {
        validate_signatures();
    }
    xfa_data.document_changed();
    // Whatever changed the objects, the report is read anew when next asked for; copies of this
    // record keep the reading of the objects they hold.
    report_reading_ = std::make_shared<ReportReading>();
    // The kind the form had when it was read stays: edits keep or drop the XFA whole, and a
    // dynamic form laid out on opening has fields of its own afterwards.
    if (!exchange::has_xfa(*document)) xfa_dynamic.reset();
    else if (!xfa_dynamic) xfa_dynamic = xfa::dynamic_form(*document);
}

ReportInput OpenDocument::report_input() const {
    ReportInput input{document->clone(), {}, file_bytes ? file_bytes->size() : 0, xfa_dynamic};
    input.pages.reserve(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageInfo& page = pages[i];
        input.pages.push_back({page.label.empty() ? std::to_string(i + 1) : page.label,
                               {page.x0, page.y0, page.x1, page.y1},
                               page.width,
                               page.height,
                               static_cast<std::int16_t>(page.rotation)});
    }
    return input;
}

std::shared_ptr<const render::inspect::StructureReport> OpenDocument::report() const {
    if (!document) return nullptr;
    return report_reading_->wait(file_bytes, state, [&] { return report_input(); });
}

std::shared_ptr<const render::inspect::StructureReport> OpenDocument::report_now() const {
    if (!document) return nullptr;
    if (auto read = report_reading_->finished(file_bytes, state)) return read;
    // The state's bytes, when they were made already (the renderer asks for them), tell its
    // size; making them only to learn it would cost what the thread saves.
    const cos::SharedBuffer& made = bytes_cache_state_ == state ? bytes_cache_ : file_bytes;
    const bool small = pages.size() <= kPagesInspectedInAFrame &&
                       (!made || made->size() <= kBytesInspectedInAFrame);
    if (small && !report_reading_->under_way(file_bytes, state))
        return report();
    report_reading_->start(file_bytes, state, [&] { return report_input(); });
    return nullptr;
}

void OpenDocument::read_report_aside() const {
    if (!document || report_reading_->finished(file_bytes, state) ||
        report_reading_->under_way(file_bytes, state))
        return;
    report_reading_->start(file_bytes, state, [&] { return report_input(); });
}

bool OpenDocument::font_list_not_gathered() const {
    if (!document) return false;
    const auto read = report_reading_->finished(file_bytes, state);
    return read && read->fonts_not_gathered;
}

void OpenDocument::refresh_font_list(const StructureInspection& inspection) {
    if (!font_list_not_gathered()) return;
    const auto read = report_reading_->finished(file_bytes, state);
    auto gathered = std::make_shared<render::inspect::StructureReport>(*read);
    gathered->fonts_not_gathered = false;
    const Result<cos::SharedBuffer> bytes = current_bytes();
    if (inspection && bytes && *bytes) {
        const std::optional<std::string> password =
            renderer_password ? std::optional<std::string>(std::string(renderer_password->view()))
                              : std::nullopt;
        try {
            if (auto inspected = inspection(*bytes, password, {}))
                gathered->fonts = std::move(inspected->fonts);
        } catch (const std::exception&) {
            // A failed inspection leaves the list as it was.
        }
    }
    report_reading_->replace(file_bytes, state, std::move(gathered));
}

bool OpenDocument::report_under_way() const {
    return document && report_reading_->under_way(file_bytes, state);
}

std::vector<cos::ObjectId> OpenDocument::page_ids() const {
    std::vector<cos::ObjectId> ids;
    ids.reserve(pages.size());
    for (const PageInfo& page : pages)
        ids.push_back(page.id);
    return ids;
}

const crypt::SecurityHandler* OpenDocument::security_handler() const {
    return document ? document->read_handler.get() : nullptr;
}

bool OpenDocument::password_protected() const {
    if (password) return true;
    if (!document) return false;
    return document->encryption_changed ? document->save_handler != nullptr
                                        : document->read_handler != nullptr;
}

bool OpenDocument::has_restrictions() const {
    const crypt::SecurityHandler* handler = security_handler();
    if (!handler) return false;
    const crypt::Permissions permissions = handler->permissions();
    if (permissions.owner) return false;
    return (~static_cast<std::uint32_t>(permissions.bits) & kRestrictionMask) != 0;
}

bool OpenDocument::has_signed_signatures() const {
    for (const SignatureRecord& record : signatures) {
        if (record.is_signed) return true;
    }
    return std::ranges::any_of(signature_reports, &sign::SignatureReport::document_timestamp);
}

bool OpenDocument::has_signatures_to_validate() const {
    for (const SignatureRecord& record : signatures) {
        if (record.is_signed) return true;
    }
    return may_hold_document_timestamp();
}

bool OpenDocument::may_hold_document_timestamp() const {
    if (!document || !document->file_bytes) return false;
    if (stamp_searched_.lock() != document->file_bytes) {
        stamp_possible_ = sign::pdf::may_hold_document_timestamp(document->file_bytes->bytes());
        stamp_searched_ = document->file_bytes;
    }
    return stamp_possible_;
}

void OpenDocument::list_pages_beside_stamp_search() {
    // A file not searched yet (just read or saved) is searched beside the page list: both read
    // much of a large file, and neither waits for the other. A small file is searched here: the
    // search takes less than starting a thread and waking up when it ends.
    constexpr std::size_t searched_beside_from = std::size_t{1} << 20;
    const cos::SharedBuffer& file = document->file_bytes;
    if (file && file->bytes().size() < searched_beside_from) may_hold_document_timestamp();
    std::future<bool> search;
    if (file && stamp_searched_.lock() != file) {
        try {
            search = std::async(std::launch::async, [file] {
                return sign::pdf::may_hold_document_timestamp(file->bytes());
            });
        } catch (const std::exception&) {
            // No thread to be had: the search is made when first asked for.
        }
    }
    page_watch_.refresh(*document, pages);
    if (search.valid()) {
        stamp_possible_ = search.get();
        stamp_searched_ = file;
    }
}

void OpenDocument::take_bytes_of(const OpenDocument& other) {
    if (!other.bytes_cache_ || other.bytes_cache_state_ != state || other.state != state) return;
    bytes_cache_ = other.bytes_cache_;
    bytes_cache_state_ = state;
}

Result<cos::SharedBuffer> OpenDocument::current_bytes() const {
    if (!document) return file_bytes;
    const bool unchanged = state == saved_state && document->file_bytes == file_bytes;
    // A file that opened by repair (no cross-reference section of it was kept) is read from its
    // rewrite: other readers of the file's own bytes, the page interpreter among them, meet the
    // broken cross-reference data that repair passed over and miss pages the page list shows.
    const bool repaired = document->revisions->empty();
    if (unchanged && !repaired) {
        // A copy made before a save would otherwise stay beside the saved file's bytes.
        bytes_cache_.reset();
        return file_bytes;
    }
    if (bytes_cache_ && bytes_cache_state_ == state) return bytes_cache_;
    try {
        // The file and its update stay two pieces: an edit of a large file costs its update,
        // and only a reader that needs one run of bytes joins them.
        auto saved = cos::save_shared(*document, cos::SaveOptions{});
        if (!saved && unchanged) return file_bytes;
        if (!saved) return std::unexpected(Error::write_failed(saved.error().to_string()));
        bytes_cache_ = std::move(*saved);
    } catch (const std::exception& e) {
        return std::unexpected(Error::write_failed(e.what()));
    }
    bytes_cache_state_ = state;
    return bytes_cache_;
}

DocumentSnapshot OpenDocument::snapshot() const {
    DocumentSnapshot snap;
    auto bytes = current_bytes();
    snap.bytes = bytes ? *bytes : file_bytes;
    snap.password = password;
    if (document) {
        snap.document = document->clone();
        snap.security = document->read_handler;
        if (snap.security) snap.permissions = snap.security->permissions();
    }
    for (const PageInfo& page : pages) {
        snap.page_ids.push_back(page.id);
        snap.page_sizes.emplace_back(page.width, page.height);
    }
    snap.page_count = pages.size();
    snap.render_settings = render_settings();
    return snap;
}

const std::vector<std::string>& OpenDocument::repair_notes() const {
    static const std::vector<std::string> none;
    return repaired ? warnings : none;
}

}  // namespace folionix::engine
