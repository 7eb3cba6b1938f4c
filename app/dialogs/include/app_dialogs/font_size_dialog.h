#pragma once
// The "Font Size Selection" dialog of global command 170: one of three font-size schemes (Small,
// Medium, Large) is applied to every text and paragraph type of the work of default styles at
// once, and a fixed example (a chapter heading, a verse, a reference, Greek and Hebrew) shows the
// result. A scheme chosen in the group is applied at once but stays uncommitted in the engine's
// type managers until OK; Cancel discards it. "Set to Default" applies the default scheme with
// every attribute and commits it at once. OK stores the choice as "Font Size" and "Setup Font
// Size" ("Small", "Default" or "Large").
//
// Global command 170 shows the dialog (made on first use and kept); after OK the display's default
// background follows the "Normal" text type's background (a change is broadcast as
// VLDR_Message_Reset_Display_Options), then every window reloads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app_shell/dialog.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace app_shell {
class TExample_Display;
}

namespace app_dialogs {

// What the dialog does to the styles and the stored choice; the program's face works on the
// engine's work of default styles and the persistent data manager.
class TFont_Size_Face {
 public:
  virtual ~TFont_Size_Face() = default;
  // A program-wide persistent string ("" when absent) and its writing.
  virtual std::string Read_String(const std::string& name) = 0;
  virtual void Write_String(const std::string& name, const std::string& value) = 0;
  // Applies the scheme ("Small", "Default", "Large") to the work of default styles: sizes only,
  // or every attribute. False when it could not be applied (already reported).
  virtual bool Apply_Scheme(const std::string& scheme, bool all_attributes) = 0;
  // Commits (true) or discards (false) the uncommitted changes of the text-type and the
  // paragraph-type manager.
  virtual void Update_Types(bool commit) = 0;
  virtual void Fill_Example(app_shell::TExample_Display& example) = 0;
};

class TFont_Size_Dialog : public app_shell::TDialog {
 public:
  // The face is not owned; nullptr: the program's face.
  explicit TFont_Size_Dialog(TFont_Size_Face* face = nullptr, QWidget* parent = nullptr);
  ~TFont_Size_Dialog() override;

  // Selects the stored choice without applying it, then shows the dialog modally.
  int32_t Run();
  // The index of the selected scheme: 0 Small, 1 Medium (the default scheme), 2 Large; -1 none.
  int32_t Selected_Scheme() const;
  void Select_Scheme(int32_t index);

  QGroupBox* Font_Size_Selection_Group = nullptr;
  QRadioButton* Scheme_Buttons[3] = {};
  QButtonGroup* Scheme_Group = nullptr;
  app_shell::TExample_Display* Example = nullptr;
  QPushButton* Default_Button = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;
  QPushButton* Advanced_Button = nullptr;

  void done(int result) override;

 private:
  void scheme_clicked(int32_t index);
  void set_to_default();
  void ok_clicked();

  TFont_Size_Face* face_;
  std::unique_ptr<TFont_Size_Face> own_face_;
  // Set while the stored choice is being shown: the group's clicks then apply nothing.
  bool showing_ = false;
};

// The face over the program itself (its persistent values, its work of default styles and its
// type managers).
std::unique_ptr<TFont_Size_Face> Program_Font_Size_Face();

// The fixed example of the font sizes of the engine work (a chapter heading, verse 1:1, a Bible
// reference, Greek and Hebrew), each in its type as the work resolves it.
void Fill_Font_Size_Example(app_shell::TExample_Display& example, int32_t engine_work);

// Global command 170: the dialog (made on first use and kept); after OK the default background
// check and the reload of every window. Answers whether OK was chosen.
bool Show_Font_Size_Dialog();

// The display's default background takes the colour (0xFFFFFFFF: the window colour) when its
// brush has another; true when it changed.
bool Match_Default_Background(uint32_t colour);

// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Font_Size_Dialog_Watcher(std::function<void(TFont_Size_Dialog&)> watcher);
// Forgets the kept dialog (the program's end).
void Free_Font_Size_Dialog();

}  // namespace app_dialogs
