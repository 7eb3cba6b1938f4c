#pragma once
// The study-note editing commands (global numbers 114 to 138, and 141) on the current pane's editor. Each
// does nothing when there is no current pane or its content is not the program's editor control;
// every command that changes the text marks the editor modified and refreshes the pane's
// auto-tag command.
//   114 auto-tag toggled and saved; 115 the selection tagged as a Bible reference; 116 and 129 a
//   text type or paragraph type chosen and given to the selection; 117 the article deleted after
//   asking; 119 and 120 editing ended with or without saving; 124 and 125 the text saved to or
//   loaded from a file; 128 the date inserted; 141 a topic inserted; 130 the editing tools shown or hidden; 131 to 134
//   delete, cut, copy and paste; 136 a symbol inserted; 137 the word count; 138 the spelling walk.
// Changes that add tags go through the scratch work: the changed paragraphs are turned into
// compiler source, rewritten, compiled into the scratch work and rendered back in their place, so
// that what the editor shows is what the compiler makes of the source. Source the scratch work
// refuses leaves the paragraphs as they were.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_script/note_edit_texts.h"

namespace display {
class TAbstract_Virtual_Editor;
class TGeneric_Iterator;
}

namespace app_script {

class TVLDR_Control;

// The windows these commands open, registered by the dialogs library; tests answer them.
class TNote_Edit_Dialogs_Face {
 public:
  // A name chosen from the list under the caption; empty when cancelled.
  virtual std::string Choose_Name(const std::string& caption, const std::vector<std::string>& names) = 0;
  // An input box: the text typed; empty when cancelled or left empty.
  virtual std::string Ask_Text(const std::string& caption, const std::string& prompt) = 0;
  // A file name for saving or opening; empty when cancelled.
  virtual std::string File_Name(bool for_saving) = 0;
  // The "Symbol" dialog: the character code chosen; -1 when cancelled.
  virtual int32_t Choose_Symbol() = 0;
  // The "Edit link" dialog over the link's text and address; false when cancelled.
  virtual bool Edit_Link(std::string& text, std::string& address) = 0;
  // The "Word count" dialog.
  virtual void Show_Word_Count(const TWord_Count& count) = 0;
  // The "Spelling" form (made once, modeless): its judge, and whether its options ask to pass over
  // Bible book abbreviations.
  virtual TSpell_Judge& Spelling_Judge() = 0;
  virtual bool Ignore_Book_Abbreviations() = 0;

 protected:
  ~TNote_Edit_Dialogs_Face() = default;
};
TNote_Edit_Dialogs_Face* Set_Note_Edit_Dialogs_Face(TNote_Edit_Dialogs_Face* face);

// The source of the editor's text between two positions, in the work's terms. Its links are
// written as the tags they are: each one's target is found through `tags` (the iterator the note
// came from; without one the links that name the note's own work name none).
std::string Editor_Source_Text(display::TAbstract_Virtual_Editor& ve, int32_t work, int32_t start, int32_t end,
                               display::TGeneric_Iterator* tags = nullptr);

// The plain text between two positions of the editor, paragraphs joined by CR LF (objects count none).
std::string Editor_Plain_Text(display::TAbstract_Virtual_Editor& ve, int32_t start, int32_t end);

// The commands on a pane (each false when the pane has no editor or the command did nothing).
bool Mark_Bible_Reference(TVLDR_Control& pane);
bool Set_Text_Type(TVLDR_Control& pane, const std::string& name);
bool Set_Paragraph_Type(TVLDR_Control& pane, const std::string& name);
// 141: with a selection its text is the topic's name and becomes a link to the topic; without one
// the name is asked for (`ask`) and inserted at the caret as a link. An empty name changes nothing.
bool Insert_Topic(TVLDR_Control& pane, const std::function<std::string()>& ask);
// 142: a link to an address in place of the selection (its text, on one line, the link's text at
// first) or at the caret. `ask` edits the text and the address ("http://" at first) and answers
// false when cancelled. The entry "text;address" is registered in the pane's work's launch names
// and the link, showing its text, goes in through the scratch work; the caret ends behind it.
bool Insert_Link(TVLDR_Control& pane, const std::function<bool(std::string& text, std::string& address)>& ask);
bool Delete_Article(TVLDR_Control& pane);
// 118: the article moved to a reference asked for (pending edits saved first when the user
// agrees); a key the work already has is refused (message 1250). The article's source is compiled
// at the new key, the old key deleted, and the pane edits the article at its new key (another
// kind of article opens in a window of its own).
bool Change_Article_Reference(TVLDR_Control& pane);
bool Save_Note_To_File(TVLDR_Control& pane, const std::string& file);
bool Load_Note_From_File(TVLDR_Control& pane, const std::string& file);
bool Replace_Selection(TVLDR_Control& pane, const std::string& text);
bool Delete_Selection(TVLDR_Control& pane);
bool Copy_Selection(TVLDR_Control& pane);
bool Cut_Selection(TVLDR_Control& pane);
bool Paste_Clipboard(TVLDR_Control& pane);
bool Insert_Symbol(TVLDR_Control& pane, int32_t code);
// The counts of every key of the pane's work for its kind rendered as plain text.
TWord_Count Work_Word_Count(TVLDR_Control& pane);
// The walk over the editor's text; at its end (or when the form closes) message 1313.
void Spell_Check(TVLDR_Control& pane, TSpell_Judge& judge, bool ignore_book_abbreviations);

// Runs one of the numbers above on the pane given, or on the current pane without one; false for a
// number that is not one of them.
bool Run_Note_Edit_Command(int32_t number, TVLDR_Control* on = nullptr);

}  // namespace app_script
