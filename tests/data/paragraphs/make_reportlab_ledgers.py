"""Justified ReportLab paragraphs in a SimpleDocTemplate: two in the standard Times (not
embedded, as ReportLab writes its standard fonts) with an italic word, and one in DejaVu Serif
registered from its TrueType file (embedded as a subset). Usage: make_reportlab_ledgers.py OUT.pdf"""
import sys

from reportlab.lib.enums import TA_JUSTIFY
from reportlab.lib.pagesizes import A5
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import cm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.platypus import Paragraph, SimpleDocTemplate, Spacer

pdfmetrics.registerFont(TTFont("DejaVuSerif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))

times = ParagraphStyle("times", fontName="Times-Roman", fontSize=11, leading=14,
                       alignment=TA_JUSTIFY)
dejavu = ParagraphStyle("dejavu", parent=times, fontName="DejaVuSerif", fontSize=10, leading=14)
heading = ParagraphStyle("heading", fontName="Times-Bold", fontSize=14, leading=18)

story = [
    Paragraph("The harbour ledgers", heading),
    Spacer(1, 6),
    Paragraph(
        "The ferry across the estuary ran only when the tide allowed, and the ferrymen knew by "
        "heart the hours of the flow and the ebb. They marked them in chalk on the floor of the "
        "waiting room by the landing, where travellers stood for hours in the winter and watched "
        "the water rise slowly along the posts of the old wooden pier.", times),
    Spacer(1, 8),
    Paragraph(
        "The harbour master kept a <i>careful</i> register of every crossing, and the figures he "
        "wrote down were filed in the office beside the quay. The clerks copied them each week "
        "into the great ledgers of the town, which were read again every winter when the council "
        "set the fares for the year that followed.", times),
    Spacer(1, 8),
    Paragraph(
        "Nobody remembers when the last crossing was made. The boat was sold to a merchant from "
        "the northern coast, the landing stage was taken down, and the waiting room became a "
        "storehouse for the nets and ropes of the fishermen who still worked from the little "
        "beach below the town walls.", dejavu),
]

SimpleDocTemplate(sys.argv[1], pagesize=A5, leftMargin=2 * cm, rightMargin=2 * cm,
                  topMargin=2 * cm, bottomMargin=2 * cm, invariant=1).build(story)
