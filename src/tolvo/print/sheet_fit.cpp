/*
 * Works in two steps: a plan that compares each page's box with the paper, and a writer that turns
 * the plan into an incremental update. The plan holds records only for sheets that have to change,
 * each pointing at its page by index, so the writer must get the same document the plan was made
 * from. The writer appends new streams and replaced page objects while noting their offsets, then
 * closes the update with a cross-reference section in the form the newest one already has. Lengths
 * are in points, 72 to the inch.
 */
#include "tolvo/print/sheet_fit.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "tolvo/print/writer.hpp"

namespace folionix::tolvo_print {

namespace {

// Sizes this close count as the same.
constexpr double kSizeTolerance = 0.5;
// Stands for object numbers having run out. It is never given to an object, so counting up can't
// wrap round to 0.
constexpr std::uint32_t kNoNumber = 0xFFFFFFFFu;

SpoolError unfittable(std::string_view reason) {
    return SpoolError{fmt::format("the print-ready PDF can't be fitted to the paper: {}", reason)};
}

// One object written by the update; the offset counts from the first byte of the whole output, not
// from the start of the update.
struct XrefEntry {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint64_t offset = 0;
};

Object number_object(double value) {
    return Object(Number{format_number(value)});
}

}  // namespace

Result<std::vector<SheetFit>> plan_sheet_fits(std::span<const ReadyPage> pages, double W, double H,
                                              bool fit, double margin) {
    if (!(std::isfinite(W) && std::isfinite(H) && W > 0 && H > 0))
        return std::unexpected(SpoolError{"the printer reported a paper size that is not usable"});
    // The margins of two opposite sides together. A margin that is not finite, not positive or
    // leaves no room counts as 0: on 612 x 792 paper 18 gives 36, but 306 gives 0, because 612 is
    // not below 612.
    const double m =
        std::isfinite(margin) && margin > 0 && 2 * margin < std::min(W, H) ? 2 * margin : 0;
    std::vector<SheetFit> fits;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageBox& box = pages[i].page_box;
        const double w = box.x1 - box.x0;
        const double h = box.y1 - box.y0;
        const std::uint32_t r = pages[i].rotate;
        const bool sideways = r == 90 || r == 270;
        // The sheet's size as shown, after its own rotation.
        const double pw = sideways ? h : w;
        const double ph = sideways ? w : h;
        // A sheet is turned only when it and the paper clearly lie different ways; if either is
        // square within the tolerance, it stays. On 792 x 612 paper a sheet shown as 612 x 792
        // gets 90, and its size after the turn is 792 x 612, which matches.
        std::uint32_t turn = 0;
        if (W > H + kSizeTolerance && ph > pw + kSizeTolerance)
            turn = 90;
        else if (H > W + kSizeTolerance && pw > ph + kSizeTolerance)
            turn = 270;
        const double fw = turn ? ph : pw;
        const double fh = turn ? pw : ph;
        const bool matches =
            std::abs(fw - W) <= kSizeTolerance && std::abs(fh - H) <= kSizeTolerance;
        // The turn adds to the page's own rotation: 270 with a turn of 90 comes to 0.
        const std::uint32_t rotation = (r + turn) % 360;
        SheetFit turned;
        turned.page = i;
        turned.rotation = rotation;
        if (!fit && !matches)
            return std::unexpected(SpoolError{fmt::format(
                "The printer prints one paper size per job: sheet {} is {:.2f} \u00d7 {:.2f} in, "
                "the job's paper {:.2f} \u00d7 {:.2f} in; print the sheets of each size separately",
                i + 1, fw / 72, fh / 72, W / 72, H / 72)});
        // Capped at 1, so a small sheet is centred but not enlarged. A 792 x 1224 sheet on 612 x
        // 792 paper with m = 36 has 576 / 792 = 0.727 and 756 / 1224 = 0.618; the smaller one lets
        // both sides fit.
        const double s = std::min({1.0, (W - m) / fw, (H - m) / fh});
        // A sheet that needs no scaling gets a record only if it is turned.
        if (!fit || (s >= 1 && matches)) {
            if (turn)
                fits.push_back(turned);
            continue;
        }
        SheetFit record = turned;
        record.kind = SheetFit::Kind::Fit;
        const bool sideways_now = rotation == 90 || rotation == 270;
        // The matrix and the boxes are in the page's unrotated space, so for a quarter turn the
        // paper's sides swap.
        const double X = sideways_now ? H : W;
        const double Y = sideways_now ? W : H;
        record.scale = s;
        // Centres the scaled box and cancels its origin. With X = 612, w = 1224, s = 0.5 and x0 =
        // 100, e is 0 - 50 = -50, and the box's left edge lands at 100 * 0.5 - 50 = 0.
        record.e = (X - w * s) / 2 - box.x0 * s;
        record.f = (Y - h * s) / 2 - box.y0 * s;
        record.clip = {box.x0, box.y0, w, h};
        record.media_width = X;
        record.media_height = Y;
        fits.push_back(record);
    }
    return fits;
}

Result<std::vector<std::uint8_t>> write_fitted_pdf(const ReadyPdf& ready,
                                                   std::span<const SheetFit> fits) {
    std::vector<std::uint8_t> out(ready.bytes.begin(), ready.bytes.end());
    if (fits.empty())
        return out;
    // Keeps the first new object off the last line of the old bytes.
    if (out.empty() || out.back() != '\n')
        out.push_back('\n');
    std::uint32_t next = ready.next_object_number;
    std::vector<XrefEntry> entries;
    // Appends one stream object and gives its reference, or nullopt with nothing written once the
    // numbers run out. The offset is noted before the object's header goes out, since the
    // cross-reference must point at that header.
    const auto write_stream = [&](std::string_view data) -> std::optional<Reference> {
        if (next == kNoNumber)
            return std::nullopt;
        entries.push_back({next, 0, out.size()});
        append_text(out, fmt::format("{} 0 obj\n<</Length {}\n>>\nstream\n", next, data.size()));
        append_text(out, data);
        append_text(out, "\nendstream\nendobj\n");
        return Reference{next++, 0};
    };
    for (const SheetFit& record : fits) {
        if (record.page >= ready.pages.size())
            return std::unexpected(unfittable("no such sheet"));
        const ReadyPage& page = ready.pages[record.page];
        // The update replaces a page by writing its object number again, so a page reached without
        // a reference has nothing to replace.
        if (!page.id)
            return std::unexpected(unfittable("a page is not an object of its own"));
        Dictionary dict = page.dict;
        dict.remove("Rotate");
        if (record.kind == SheetFit::Kind::Fit) {
            // The streams added below are plain text, which a reader of an encrypted file would
            // try to decrypt.
            if (ready.trailer.get("Encrypt"))
                return std::unexpected(unfittable("it is encrypted"));
            // The clip rectangle follows cm, so it is given in the page's old coordinates and is
            // scaled along with the content.
            const std::string prefix = fmt::format(
                "q {} 0 0 {} {} {} cm {} {} {} {} re W n\n", format_number(record.scale),
                format_number(record.scale), format_number(record.e), format_number(record.f),
                format_number(record.clip.x0), format_number(record.clip.y0),
                format_number(record.clip.x1), format_number(record.clip.y1));
            const auto before = write_stream(prefix);
            const auto after = before ? write_stream("\nQ\n") : std::nullopt;
            if (!after)
                return std::unexpected(unfittable("too many objects"));
            // A reader joins the streams of /Contents in order, so q and the matrix go first, the
            // old parts stay untouched between, and Q comes last. A page without contents gets
            // just the two new streams.
            Array contents{Object(*before)};
            if (const Object* old = dict.get("Contents")) {
                if (const Array* parts = old->as_array())
                    contents.insert(contents.end(), parts->begin(), parts->end());
                else
                    contents.push_back(*old);
            }
            contents.push_back(Object(*after));
            // The old boxes are in coordinates that no longer hold once the content is scaled.
            // Annotations go too: their rectangles are not moved by a matrix in the content
            // stream.
            for (const char* key : {"CropBox", "TrimBox", "MediaBox", "BleedBox", "Contents",
                                    "ArtBox", "Rotate", "Annots"})
                dict.remove(key);
            const Array box{number_object(0), number_object(0), number_object(record.media_width),
                            number_object(record.media_height)};
            dict.append("MediaBox", Object(box));
            dict.append("CropBox", Object(box));
            dict.append("Contents", Object(std::move(contents)));
        }
        dict.append("Rotate", Object(Number{std::to_string(record.rotation)}));
        // Same number and generation as the old page, so references to it from the page tree now
        // find the new object.
        entries.push_back({page.id->number, page.id->generation, out.size()});
        append_text(out, fmt::format("{} {} obj\n", page.id->number, page.id->generation));
        write_dictionary(dict, out);
        append_text(out, "\nendobj\n");
    }
    // A page's new streams are written before the page itself, so the entries are not yet in the
    // ascending order the sections below list them in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const XrefEntry& a, const XrefEntry& b) { return a.number < b.number; });
    Dictionary trailer;
    for (const char* key : {"Root", "Info", "ID", "Encrypt"})
        if (const Object* value = ready.trailer.get(key))
            trailer.append(key, *value);
    // Leads readers to the older sections for every object this update does not replace.
    trailer.append("Prev", Object(Number{std::to_string(ready.startxref)}));
    if (!ready.xref_is_stream) {
        const std::uint64_t table = out.size();
        append_text(out, "xref\n");
        // Each entry is a subsection of one object. Its line is exactly 20 bytes, as the format
        // demands: 10 + 1 + 5 + 1 + 1 and the two-byte line end.
        for (const XrefEntry& entry : entries)
            append_text(out, fmt::format("{} 1\n{:010} {:05} n\r\n", entry.number, entry.offset,
                                         entry.generation));
        trailer.append("Size", Object(Number{std::to_string(next)}));
        append_text(out, "trailer\n");
        write_dictionary(trailer, out);
        append_text(out, fmt::format("\nstartxref\n{}\n%%EOF\n", table));
        return out;
    }
    if (next == kNoNumber)
        return std::unexpected(unfittable("too many objects"));
    // The cross-reference stream is an object itself, so it takes a number and lists its own
    // offset.
    const std::uint32_t xref = next++;
    const std::uint64_t table = out.size();
    entries.push_back({xref, 0, table});
    // Bytes needed for the largest offset, which is the stream's own, as it is written last. For
    // 70000 the shifts give 273, 1 and 0, so the width is 3.
    int width = 1;
    while (width < 8 && (table >> (8 * width)) != 0)
        ++width;
    std::string data;
    Array index;
    for (const XrefEntry& entry : entries) {
        // One record: type 1 for an object in use, the offset with its high byte first, and two
        // bytes of generation. With width 3, offset 70000 is stored as 01 11 70 in hex, and the
        // record takes 6 bytes.
        data.push_back('\x01');
        for (int k = width - 1; k >= 0; --k)
            data.push_back(static_cast<char>((entry.offset >> (8 * k)) & 0xFF));
        data.push_back(static_cast<char>(entry.generation >> 8));
        data.push_back(static_cast<char>(entry.generation & 0xFF));
        index.push_back(Object(Number{std::to_string(entry.number)}));
        index.push_back(Object(Number{"1"}));
    }
    trailer.append("Type", Object(Name{"XRef"}));
    trailer.append("Size", Object(Number{std::to_string(std::uint64_t{xref} + 1)}));
    trailer.append("W", Object(Array{Object(Number{"1"}), Object(Number{std::to_string(width)}),
                                     Object(Number{"2"})}));
    trailer.append("Index", Object(std::move(index)));
    trailer.append("Length", Object(Number{std::to_string(data.size())}));
    append_text(out, fmt::format("{} 0 obj\n", xref));
    write_dictionary(trailer, out);
    append_text(out, "\nstream\n");
    append_text(out, data);
    append_text(out, fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", table));
    return out;
}

}  // namespace folionix::tolvo_print
