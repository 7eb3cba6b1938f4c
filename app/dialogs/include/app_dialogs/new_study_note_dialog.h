#pragma once
// The new-note dialog's window: the "Verse Reference" dialog (not in verse-only mode) with the
// label "Reference Work:" and its work box listing the short names offered, the granularity fixed
// by the note range flag (0 a book, 1 a chapter, 2 a verse range) and the range text given; the
// box enabled and its panel shown only with the preference "New Note Reference Work". Registered
// with the study-note panes as their new-note chooser.
namespace app_panes {
struct TNew_Note_Request;
}

namespace app_dialogs {

// Shows the dialog for the request; true on OK, the request then holding the confirmed range and
// the chosen work's position in the list.
bool Ask_New_Note(app_panes::TNew_Note_Request& request);

// Registers (and takes back) the dialog as the study-note panes' new-note chooser and as the
// program's reference dialog (app_core/query_reference.h), where the caption given becomes the
// window's title.
void Start_New_Study_Note_Dialog();
void Finish_New_Study_Note_Dialog();

}  // namespace app_dialogs
