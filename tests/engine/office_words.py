"""Share of a PDF's words that come back in an exported text, each flow in its own order.

usage: office_words.py ORIGINAL.pdf EXPORTED.txt -> prints the share (0..1)

The original is read by pdftotext in the order its producer wrote the text (-raw): for the
documents of the tests, made by word processors, browsers and typesetters, that is a reader's
order, where pdftotext's own layout analysis reads two columns line by line across the gutter.
Runs of words that match in order count; a run of at least MOVED words that matches elsewhere
(a side box read before or after the paragraph it floats beside) counts too, since a reader
may read it at either place. Words are compared after Unicode compatibility folding, with a
word broken at a line end read as one word.
"""
import difflib
import re
import subprocess
import sys
import unicodedata

MOVED = 8


def words(text):
    text = unicodedata.normalize("NFKC", text).replace("\ufeff", "")
    # A word broken at a line end is one word, as a reflowed export writes it; a hyphen at a
    # line end before anything else stays.
    text = re.sub(r"(?<=[^\W\d_])-\s*\n\s*(?=[a-z])", "", text)
    text = re.sub(r"-\s*\n\s*", "-", text)
    return text.split()


def kept_words(original, exported):
    matcher = difflib.SequenceMatcher(None, original, exported, autojunk=False)
    blocks = [b for b in matcher.get_matching_blocks() if b.size]
    kept = sum(b.size for b in blocks)
    # What is left on both sides, matched again: whole flows read at another place. Each gap
    # ends in a mark of its own, equal to nothing, so no run spans two gaps.
    left_a, left_b, a_at, b_at = [], [], 0, 0
    for b in blocks:
        left_a += original[a_at:b.a] + [object()]
        left_b += exported[b_at:b.b] + [object()]
        a_at, b_at = b.a + b.size, b.b + b.size
    left_a += original[a_at:]
    left_b += exported[b_at:]
    again = difflib.SequenceMatcher(None, left_b, left_a, autojunk=False)
    for block in again.get_matching_blocks():
        if block.size >= MOVED:
            kept += block.size
    return kept


original = words(subprocess.run(["pdftotext", "-raw", sys.argv[1], "-"], capture_output=True,
                                text=True, check=True).stdout)
with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
    exported = words(f.read())
print(f"{kept_words(original, exported) / max(len(original), 1):.4f}")
