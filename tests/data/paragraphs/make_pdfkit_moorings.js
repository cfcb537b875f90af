// Makes pdfkit-moorings.pdf beside this script: PDFKit (npm `pdfkit`) justifying two
// paragraphs in Times-Roman (a standard face, not embedded), with an italic word on a middle
// line and a paragraph in DejaVu Serif embedded as a CID subset. PDFKit writes each line as one
// TJ in a text object of its own, with no space glyphs: a justified line's word gaps are TJ
// offsets, one after the line's last word too, beside the kerning offsets.
// Run by make_documents.sh, which installs pdfkit from npm first.
const fs = require("fs");
const path = require("path");
const PDFDocument = require("pdfkit");

const out = process.argv[2] || path.join(__dirname, "pdfkit-moorings.pdf");
const doc = new PDFDocument({size: [420, 520], margin: 48, compress: true,
                             info: {Title: "Moorings"}});
doc.pipe(fs.createWriteStream(out));
doc.font("Times-Bold").fontSize(14).text("The moorings", {align: "left"});
doc.moveDown(0.6);
doc.font("Times-Roman").fontSize(11)
    .text("The moorings along the north wall were let by the year, and the harbour master " +
          "kept the list of their holders in a ledger of his own. Every spring the holders " +
          "came to the office to pay their dues and to sign the book, and the clerk wrote " +
          "beside each name the length of the boat and the berth it was given. ",
          {align: "justify", continued: true, lineGap: 2})
    .font("Times-Italic").text("Visiting ", {continued: true})
    .font("Times-Roman")
    .text("boats were put wherever there was room, which in the busy weeks of summer often " +
          "meant a raft of five or six hulls tied together beside the steps.",
          {align: "justify", lineGap: 2});
doc.moveDown(0.8);
doc.font("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf").fontSize(10)
    .text("The oldest ledgers are kept in the town museum, where anybody may read them on " +
          "a weekday afternoon. Their pages show how the harbour grew from a handful of " +
          "fishing boats into a busy port for the coastal trade, and how it shrank again " +
          "when the railway came.", {align: "justify", lineGap: 2});
doc.end();
