"""Where a Word file sets the words of its fixed-pitch lines, as Word lays them out.

Usage: docx_code_columns.py FILE.docx WORD...

For each WORD, the first paragraph set wholly in a fixed-pitch face holding it as a word gives one line "WORD X": X is the
point, from the paragraph's left margin, at which the word starts: the paragraph's left indent
plus each character before it at its run's pitch (Courier New and its metric twins set 0.6 em a
character, plus the run's letter spacing). A word that no paragraph holds prints nothing.
"""
import sys

import docx
from docx.oxml.ns import qn


def run_size(run, paragraph):
    if run.font.size is not None:
        return run.font.size.pt
    style = paragraph.style
    while style is not None:
        if style.font.size is not None:
            return style.font.size.pt
        style = style.base_style
    return 12.0


def run_face(run, paragraph):
    if run.font.name is not None:
        return run.font.name
    style = paragraph.style
    while style is not None:
        if style.font.name is not None:
            return style.font.name
        style = style.base_style
    return ""


def fixed_pitch(paragraph):
    faces = [run_face(run, paragraph) for run in paragraph.runs if run.text.strip()]
    return bool(faces) and all("Courier" in face or "Mono" in face for face in faces)


def run_spacing(run):
    props = run._r.rPr
    if props is None:
        return 0.0
    spacing = props.find(qn("w:spacing"))
    return int(spacing.get(qn("w:val"))) / 20 if spacing is not None else 0.0


def main():
    document = docx.Document(sys.argv[1])
    wanted = sys.argv[2:]
    found = {}
    for paragraph in document.paragraphs:
        if not fixed_pitch(paragraph):
            continue
        indent = paragraph.paragraph_format.left_indent
        x = indent.pt if indent is not None else 0.0
        text = "".join(run.text for run in paragraph.runs)
        at = 0
        for run in paragraph.runs:
            pitch = 0.6 * run_size(run, paragraph) + run_spacing(run)
            for c in run.text:
                if c != " " and (at == 0 or text[at - 1] == " "):
                    word = text[at:].split(" ")[0]
                    if word in wanted and word not in found:
                        found[word] = x
                at += 1
                x += pitch
    for word in wanted:
        if word in found:
            print(word, f"{found[word]:.2f}")


if __name__ == "__main__":
    main()
