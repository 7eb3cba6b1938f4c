#!/usr/bin/env python3
"""Writes the 24 x 24 SVG pictures of the buttons the toolbar editor offers (the pool): a framed
tile in the colour of the button's kind with a small sign, one file per button name. Run it in
data/glyphs after changing the table; the SVG files are kept beside it."""

TILE = {"file": "#FFFFE0", "print": "#E0F0FF", "window": "#E0FFE0", "help": "#FFF0E0", "edit": "#F0E0FF"}

# name: (kind, sign)
POOL = {
    "BOOKMARKS_BUTTON": ("file", "flag"), "ADD_BOOKMARK_BUTTON": ("file", "plus"),
    "SAVE_AS_BUTTON": ("file", "disk"), "LPL_BUTTON": ("file", "lines"),
    "MAIL_BUTTON": ("file", "envelope"), "RW_MANAGER_BUTTON": ("file", "books"),
    "PRINT_SETUP_BUTTON": ("print", "gear"), "PRINT_SELECTION_BUTTON": ("print", "lines"),
    "PRINT_PAGE_BUTTON": ("print", "page"), "PRINT_RW_BUTTON": ("print", "books"),
    "PRINT_QA_ALL_BUTTON": ("print", "qa"), "PRINT_QA_ANSWER_BUTTON": ("print", "a"),
    "PRINT_QA_QUESTION_BUTTON": ("print", "q"), "EXIT_BUTTON": ("file", "door"),
    "VIEW_DISPATCH_BUTTON": ("help", "lines"), "PREFERENCES_BUTTON": ("help", "gear"),
    "VIEW_STARTUP_ERRORS_BUTTON": ("help", "cross"), "COPYRIGHT_BUTTON": ("help", "circle"),
    "CASCADE_BUTTON": ("window", "cascade"), "ARRANGE_BUTTON": ("window", "lines"),
    "TILE_BUTTON": ("window", "tile"), "CLOSE_BUTTON": ("window", "cross"),
    "CLOSE_ALL_BUTTON": ("window", "crosses"), "ABOUT_BUTTON": ("help", "dot"),
    "WWW_BUTTON": ("help", "globe"), "ZELVO_BUTTON": ("help", "books"),
    "CHECK_UPDATES_BUTTON": ("help", "arrow"), "HELP_STATE_BUTTON": ("help", "q"),
    "STICKY_HELP_STATE_BUTTON": ("help", "qa"), "RESTORE_CLIPBOARD_BUTTON": ("edit", "arrow"),
    "COPY_QA_ALL_BUTTON": ("edit", "qa"), "COPY_QA_ANSWER_BUTTON": ("edit", "a"),
    "COPY_QA_QUESTION_BUTTON": ("edit", "q"), "ZERERUZOD_BUTTON": ("help", "circle"),
    "VIEW_HIGHLIGHTED_TOPIC_BUTTON": ("help", "flag"), "VIEW_STARTUP_HINT_BUTTON": ("help", "dot"),
    "SEARCH_BUTTON_NEXT": ("edit", "arrow"), "SAVE_KEY_AS_BUTTON": ("edit", "disk"),
    "LOAD_FROM_FILE_BUTTON": ("edit", "page"), "INSERT_DATE_TIME_BUTTON": ("edit", "clock"),
    "DELETE_TEXT_BUTTON": ("edit", "cross"), "VIEW_SOURCE_BUTTON": ("edit", "lines"),
    "INSERT_SYMBOL_BUTTON": ("edit", "plus"), "WORD_COUNT_BUTTON": ("edit", "tile"),
    "SPELL_CHECK_BUTTON": ("edit", "check"), "AUTO_TAG_BUTTON": ("edit", "flag"),
}

INK = "#000080"
SIGN = {
    "flag": '<polygon points="8,5 17,8 8,11" fill="#C00000"/><line x1="8" y1="5" x2="8" y2="19" stroke="#000000"/>',
    "plus": '<rect x="11" y="6" width="2" height="12" fill="#008000"/><rect x="6" y="11" width="12" height="2" fill="#008000"/>',
    "disk": f'<rect x="6" y="6" width="12" height="12" fill="{INK}"/><rect x="8" y="6" width="8" height="5" fill="#FFFFFF"/>',
    "lines": "".join(f'<line x1="6" y1="{y}" x2="18" y2="{y}" stroke="{INK}"/>' for y in (7, 10, 13, 16)),
    "envelope": f'<rect x="5" y="7" width="14" height="10" fill="#FFFFFF" stroke="{INK}"/><polyline points="5,7 12,13 19,7" fill="none" stroke="{INK}"/>',
    "books": "".join(f'<rect x="{x}" y="6" width="3" height="12" fill="{c}" stroke="#000000"/>' for x, c in ((6, "#C00000"), (10, "#008000"), (14, "#000080"))),
    "gear": f'<circle cx="12" cy="12" r="5" fill="#808080" stroke="#000000"/><circle cx="12" cy="12" r="2" fill="#FFFFFF"/>',
    "page": '<polygon points="7,5 14,5 17,8 17,19 7,19" fill="#FFFFFF" stroke="#000000"/>',
    "qa": f'<rect x="5" y="7" width="6" height="10" fill="{INK}"/><rect x="13" y="7" width="6" height="10" fill="#008000"/>',
    "a": '<rect x="9" y="7" width="6" height="10" fill="#008000"/>',
    "q": f'<rect x="9" y="7" width="6" height="10" fill="{INK}"/>',
    "door": '<rect x="8" y="5" width="8" height="14" fill="#C08040" stroke="#000000"/><rect x="13" y="12" width="1" height="1" fill="#000000"/>',
    "cross": '<line x1="7" y1="7" x2="17" y2="17" stroke="#C00000" stroke-width="2"/><line x1="17" y1="7" x2="7" y2="17" stroke="#C00000" stroke-width="2"/>',
    "crosses": '<line x1="5" y1="7" x2="12" y2="14" stroke="#C00000" stroke-width="2"/><line x1="12" y1="7" x2="5" y2="14" stroke="#C00000" stroke-width="2"/>'
               '<line x1="12" y1="10" x2="19" y2="17" stroke="#C00000" stroke-width="2"/><line x1="19" y1="10" x2="12" y2="17" stroke="#C00000" stroke-width="2"/>',
    "circle": f'<circle cx="12" cy="12" r="6" fill="none" stroke="{INK}" stroke-width="2"/>',
    "cascade": "".join(f'<rect x="{5 + d}" y="{5 + d}" width="9" height="7" fill="#FFFFFF" stroke="#000000"/>' for d in (0, 3, 6)),
    "tile": "".join(f'<rect x="{x}" y="{y}" width="6" height="6" fill="#FFFFFF" stroke="#000000"/>' for x in (5, 13) for y in (5, 13)),
    "dot": f'<circle cx="12" cy="12" r="3" fill="{INK}"/>',
    "globe": f'<circle cx="12" cy="12" r="7" fill="#80C0FF" stroke="{INK}"/><line x1="5" y1="12" x2="19" y2="12" stroke="{INK}"/><line x1="12" y1="5" x2="12" y2="19" stroke="{INK}"/>',
    "arrow": '<polygon points="18,12 12,6 12,10 6,10 6,14 12,14 12,18" fill="#008000"/>',
    "clock": f'<circle cx="12" cy="12" r="7" fill="#FFFFFF" stroke="#000000"/><polyline points="12,7 12,12 16,12" fill="none" stroke="{INK}"/>',
    "check": '<polyline points="6,12 10,16 18,7" fill="none" stroke="#008000" stroke-width="2"/>',
}

for name, (kind, sign) in POOL.items():
    with open(name + ".svg", "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24">\n'
                  f"  <title>A {kind} tile with a {sign} sign (make_pool_glyphs.py)</title>\n"
                  '  <rect x="0" y="0" width="24" height="24" fill="#C0C0C0"/>\n'
                  f'  <rect x="2" y="2" width="20" height="20" fill="{TILE[kind]}" stroke="#808080"/>\n'
                  f"  {SIGN[sign]}\n</svg>\n")
