/* Three justified paragraphs about the wharves through libharu, set line by line the way a
 * program using the library does: words measured with HPDF_Page_TextWidth, broken greedily,
 * each line but a paragraph's last stretched to the measure by word spacing (Tw), a bold word
 * shown in a font of its own inside its line, the second paragraph's first line indented.
 * DejaVu Serif and its bold are embedded as simple TrueType fonts in WinAnsi.
 * Usage: make_haru_wharves OUT.pdf FONT.ttf BOLD.ttf */
#include <hpdf.h>
#include <stdio.h>
#include <string.h>

enum { kMaxWords = 128 };

typedef struct {
    const char* text;
    HPDF_REAL indent;
} Paragraph;

static HPDF_Font g_regular, g_bold;

/* A word written *like this* is bold; the stars are not shown. */
static HPDF_Font font_of(const char* word, char* shown) {
    size_t n = strlen(word);
    if (n > 2 && word[0] == '*' && word[n - 1] == '*') {
        memcpy(shown, word + 1, n - 2);
        shown[n - 2] = '\0';
        return g_bold;
    }
    strcpy(shown, word);
    return g_regular;
}

static HPDF_REAL word_width(HPDF_Page page, const char* word, HPDF_REAL size) {
    char shown[64];
    HPDF_Page_SetFontAndSize(page, font_of(word, shown), size);
    return HPDF_Page_TextWidth(page, shown);
}

/* Shows words [from, to) as one line from x, y with `spacing` added at each space. */
static void show_line(HPDF_Page page, char words[][64], int from, int to, HPDF_REAL x,
                      HPDF_REAL y, HPDF_REAL size, HPDF_REAL spacing) {
    HPDF_Page_BeginText(page);
    HPDF_Page_MoveTextPos(page, x, y);
    HPDF_Page_SetWordSpace(page, spacing);
    for (int i = from; i < to; ++i) {
        char shown[66];
        HPDF_Font font = font_of(words[i], shown);
        if (i + 1 < to)
            strcat(shown, " ");
        HPDF_Page_SetFontAndSize(page, font, size);
        HPDF_Page_ShowText(page, shown);
    }
    HPDF_Page_EndText(page);
}

static HPDF_REAL set_paragraph(HPDF_Page page, const Paragraph* p, HPDF_REAL left,
                               HPDF_REAL measure, HPDF_REAL y, HPDF_REAL size,
                               HPDF_REAL leading) {
    char words[kMaxWords][64];
    int count = 0;
    char copy[2048];
    strcpy(copy, p->text);
    for (char* w = strtok(copy, " \n"); w && count < kMaxWords; w = strtok(NULL, " \n"))
        strcpy(words[count++], w);
    HPDF_Page_SetFontAndSize(page, g_regular, size);
    const HPDF_REAL space = HPDF_Page_TextWidth(page, " ");
    int start = 0;
    HPDF_REAL indent = p->indent;
    while (start < count) {
        HPDF_REAL width = word_width(page, words[start], size);
        int end = start + 1;
        while (end < count) {
            HPDF_REAL next = width + space + word_width(page, words[end], size);
            if (next > measure - indent)
                break;
            width = next;
            ++end;
        }
        const int gaps = end - start - 1;
        const HPDF_REAL spacing =
            end < count && gaps > 0 ? (measure - indent - width) / gaps : 0;
        show_line(page, words, start, end, left + indent, y, size, spacing);
        y -= leading;
        start = end;
        indent = 0;
    }
    return y;
}

static void on_error(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    (void)data;
    fprintf(stderr, "libharu error %04X (%u)\n", (unsigned)error, (unsigned)detail);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s OUT.pdf FONT.ttf BOLD.ttf\n", argv[0]);
        return 2;
    }
    static const Paragraph paragraphs[] = {
        {"The wharves along the north bank were built for the timber trade, and the long sheds "
         "behind them held the planks that came down the river on rafts every spring, when the "
         "snow melted in the hills and the water ran high and fast past the town.", 0},
        {"The merchants who owned the sheds kept a *separate* ledger for each raft, with the "
         "number of planks it carried, the name of the man who had steered it and the price "
         "the buyers paid for its wood at the sales held on the quay each month.", 18},
        {"Most of the sheds have been taken down since the trade ended, but the oldest of them "
         "still stands at the end of the wharf, where the rowing club keeps its boats and the "
         "children of the town learn to swim in the summer.", 0},
    };
    HPDF_Doc pdf = HPDF_New(on_error, NULL);
    if (!pdf)
        return 1;
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    const char* regular = HPDF_LoadTTFontFromFile(pdf, argv[2], HPDF_TRUE);
    const char* bold = HPDF_LoadTTFontFromFile(pdf, argv[3], HPDF_TRUE);
    g_regular = HPDF_GetFont(pdf, regular, "WinAnsiEncoding");
    g_bold = HPDF_GetFont(pdf, bold, "WinAnsiEncoding");
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetWidth(page, 420);
    HPDF_Page_SetHeight(page, 595);
    HPDF_REAL y = 540;
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, g_bold, 14);
    HPDF_Page_MoveTextPos(page, 50, y);
    HPDF_Page_ShowText(page, "Notes on the wharves");
    HPDF_Page_EndText(page);
    y -= 26;
    for (size_t i = 0; i < sizeof paragraphs / sizeof paragraphs[0]; ++i)
        y = set_paragraph(page, &paragraphs[i], 50, 320, y, 10.5, 14) - 7;
    const HPDF_STATUS saved = HPDF_SaveToFile(pdf, argv[1]);
    HPDF_Free(pdf);
    return saved == HPDF_OK ? 0 : 1;
}
