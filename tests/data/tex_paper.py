#!/usr/bin/env python3
"""Writes tex-paper-14.pdf: a plain 14-page two-column article set by pdfLaTeX, for the find
tests. The word "quokka" stands 19 times on 12 of the pages (never hyphenated); pages 1 and 8
have none, page 12 has three, pages 3, 5, 7, 10 and 14 two, the others one. The filler is drawn from a fixed word list, so the file is the same on every run.

    tests/data/tex_paper.py    (needs pdflatex: texlive-latex-base)
"""

import os
import random
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "tex-paper-14.pdf")
WORDS = ("model layer measure result method sample signal value system process section figure "
         "table energy surface sequence pattern network region average estimate error change "
         "limit order rate factor weight field point curve shape level matrix vector graph").split()
# Paragraph numbers that carry the word, and how often; chosen so that the pages come out as
# the docstring says (checked below with pdftotext).
CARRIERS = {11: 1, 21: 2, 30: 1, 41: 2, 46: 1, 57: 2, 77: 1, 85: 2, 92: 1, 101: 3, 111: 1,
            118: 2}
PARAGRAPHS = 122
EXPECTED = [0, 1, 2, 1, 2, 1, 2, 0, 1, 2, 1, 3, 1, 2]


def paragraph(rng, n):
    words = [rng.choice(WORDS) for _ in range(95)]
    for k in range(CARRIERS.get(n, 0)):
        words[20 + 30 * k] = "quokka"
    words[0] = words[0].capitalize()
    return " ".join(words) + "."


def main():
    rng = random.Random(108)
    body = []
    for n in range(PARAGRAPHS):
        if n % 12 == 0:
            body.append("\\section{Part %d}" % (n // 12 + 1))
        body.append(paragraph(rng, n) + "\n")
    tex = ("\\pdfinfoomitdate=1 \\pdftrailerid{} \\pdfsuppressptexinfo=-1\n"
           "\\documentclass[twocolumn,10pt]{article}\n"
           "\\usepackage[margin=2cm]{geometry}\n"
           "\\hyphenation{quokka}\n"
           "\\title{Measures of Layered Models}\\author{A. Writer}\\date{}\n"
           "\\begin{document}\\maketitle\n" + "\n".join(body) + "\\end{document}\n")
    with tempfile.TemporaryDirectory() as temp:
        with open(os.path.join(temp, "paper.tex"), "w") as f:
            f.write(tex)
        env = dict(os.environ, SOURCE_DATE_EPOCH="0", FORCE_SOURCE_DATE="1")
        subprocess.run(["pdflatex", "-interaction=batchmode", "paper.tex"], cwd=temp, env=env,
                       check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(temp, "paper.pdf"), OUT)
    pages = []
    for page in range(1, 15):
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), OUT, "-"],
                              capture_output=True, text=True, check=True).stdout
        pages.append(text.count("quokka"))
    info = subprocess.run(["pdfinfo", OUT], capture_output=True, text=True, check=True).stdout
    count = int(info.split("Pages:")[1].split()[0])
    print(f"{OUT}: {count} pages, quokka per page {pages}, {sum(pages)} in all")
    if count != 14 or pages != EXPECTED:
        raise SystemExit(f"the layout moved: expected {EXPECTED} on 14 pages")


if __name__ == "__main__":
    main()
