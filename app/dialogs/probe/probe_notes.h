#pragma once
// script_probe --note: a document window with a KJV pane on John 3:16 beside a pane of the
// installed study-notes work ("VELdrin") on its note for John 3:16, and the steps given run on
// them in order, each printing one line:
//   show             "note <text>" ("|" between paragraphs), "markup <source>" and "bible tags
//                    <count>"; "note none" (before the steps: "key found" or "key none")
//   new              the note's verse range is added to the work when missing ("new note")
//   begin            the note pane begins editing ("begin editing" / "begin refused")
//   begin-second     a second pane on the same note tries the same
//   type TEXT        the text is typed into the note pane
//   auto-tag, no-ask the auto-tag and save-without-asking preferences are set
//   alias-text-type NAME=SHOWN  the text type NAME is shown to the reader as SHOWN
//   answer yes|no|cancel  the answer of the boxes that ask
//   save             "compiling", then "compiled 1" (or 0)
//   end              Query_Save_Note with restore: "query save <go on> <restore>"
//   close            the pane's close query: "close closes" / "close stays"
//   lost-key         Script_Lost_Key
//   state            "state editing <0|1> modified <0|1> source <0|1>"
//   copy-verse       the KJV pane's verse copied: "clipboard text ..." and "clipboard rtf ..."
//   commands         "commands bookmark <0|1> next <0|1> previous <0|1> control-keys <0|1>": the
//                    note pane's states of commands 241, 27 and 28, and the control-keys switch
//   save-source FILE Script_Save_Source on the note pane, the save dialog answered with the file:
//                    "dialog <title>", "saved <0|1>" (whether the file is there)
//   full-window      Script_Open_To_Full_Window on the KJV pane, then on the note pane: the open
//                    requests as "open <command> <work> <kind> <key text>" (none is carried out)
// Every box shown goes to standard error. Exit status 0, or 1 when the works are missing or a
// step is unknown.
#include <string>
#include <vector>

namespace script_probe {

int Note_Steps(const std::vector<std::string>& steps);

}  // namespace script_probe
