"""Writes scribus-two-columns.pdf with Scribus 1.5 itself: one text frame of two columns, 18 pt
apart, holding seven justified paragraphs in DejaVu Sans 10/12.5 (subset), no indent and no space
between them, so that a paragraph's end shows only by its short last line; the fourth runs from
the first column into the second, which then holds three whole paragraphs.

    Xvfb :77 & DISPLAY=:77 scribus -g -ns -py tests/data/paragraphs/make_scribus_two_columns.py
"""
import os

import scribus

# Scribus runs the script without __file__: from the repository root.
HERE = "tests/data/paragraphs"
PARAGRAPHS = [
    "The harbour board met every second Tuesday in the room above the weighhouse, where the clerk kept the minutes in a tall ledger bound in green cloth. Each meeting began with the tide tables for the coming fortnight and the list of vessels expected, and ended with the accounts, which the treasurer read aloud while the members smoked.",
    "In the winter of the great storm the board sat almost every day. The east pier had lost forty feet of its parapet, two lighters had sunk at their moorings and the dredger was aground on the bar. The minutes of those weeks are short and hurried, written in pencil and inked over later by a careful hand.",
    "By the spring the pier was mended with stone from the old quarry, the lighters were raised and sold, and the dredger worked again through the summer months. The board thanked the masons, the divers and the pilots in a resolution that was printed in the town paper and pinned up in the harbour office for a year.",
    "The ledger of that year is the thickest on the shelf. Beside the minutes it holds the letters of the merchants who asked for lower dues while the pier was closed, the replies of the board, and a small map of the bar drawn by the pilot who had found the new channel after the storm had moved the sand.",
    "The pilots kept their own book in the lookout on the headland. It records the ships they brought in, the draught of each, the state of the tide and the name of the pilot on duty, and in the margins the weather, the sea and now and then a remark about a captain who would not take advice.",
    "When the railway reached the quay the board built a shed for the wagons and laid a line along the east pier. The first train of coal came down on a wet morning in October, and the whole town turned out to watch the wagons tipped into the hold of a collier from the north.",
    "The weighhouse was pulled down long ago, but its bell hangs in the porch of the harbour office, and the ledgers stand on their shelf in the room behind the counter, where anybody may ask to read them on a weekday morning.",
]

scribus.newDocument(scribus.PAPER_A4, (56, 56, 56, 56), scribus.PORTRAIT, 1, scribus.UNIT_POINTS,
                    scribus.NOFACINGPAGES, scribus.FIRSTPAGERIGHT, 1)
frame = scribus.createText(56, 80, 483, 420, "body")
scribus.setText("\r".join(PARAGRAPHS), frame)
scribus.setColumns(2, frame)
scribus.setColumnGap(18, frame)
scribus.setFontSize(10, frame)
scribus.setLineSpacing(12.5, frame)
scribus.setTextAlignment(scribus.ALIGN_BLOCK, frame)
pdf = scribus.PDFfile()
pdf.file = os.path.join(HERE, "scribus-two-columns.pdf")
pdf.subsetList = ["DejaVu Sans Book"]
pdf.fontEmbedding = 0
pdf.save()
scribus.closeDoc()
