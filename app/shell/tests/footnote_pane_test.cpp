// The footnote pane's owner key: the owner's key box as typed while the owner's window has the
// focus, else the owner's reference text, read as a key of the pane's work in the owner's kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_panes/footnote_pane.h"
#include "app_script/script_class.h"
#include "app_shell/selection_box.h"
#include "catalogue_test_support.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using app_script::TVLDR_Control;

class FootnoteOwner : public pane_test::Panes {
 protected:
  FootnoteOwner() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    kjv = road_test::Catalogue_Work(works, "King James Version", "KJV",
                                    {uint32_t(foundation::Data_Kind_Section(foundation::DK_Bible))});
    auto made = std::make_unique<app_script::TScript_Class>();
    made->Name = "Owner Pane";
    made->Base_Code = 41 * app_script::CODES_PER_CATEGORY;
    made->Data_Kind = foundation::DK_Bible;
    made->Key_Box = &keys;
    made->Has_Key_Box = true;
    app_script::Register_Class(std::move(made));
  }
  ~FootnoteOwner() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  Tfixture_works works;
  int32_t kjv = -1;
  app_shell::TVLDR_Selection_Box keys{nullptr};
};

TEST_F(FootnoteOwner, TheOwnersKeyAsTypedWhileItsWindowHasTheFocus) {
  QWidget window;
  auto* owner = new TVLDR_Control(&window);
  owner->Set_Script_Name("Owner Pane");
  owner->Data_Kind = foundation::DK_Bible;
  owner->Reference_Text = "Genesis 1:1";
  owner->setFocusPolicy(Qt::StrongFocus);
  TVLDR_Control pane;
  pane.Set_Pane_Reference_Work(kjv);
  keys.Set_Box_Text("John 3:16");
  const int32_t genesis = int32_t(app_core::Parse_Bible_Reference("Genesis 1:1"));
  const int32_t john = int32_t(app_core::Parse_Bible_Reference("John 3:16"));
  ASSERT_NE(genesis, john);
  // No owner: no key.
  EXPECT_EQ(app_panes::Footnote_Owner_Key(pane), -1);
  pane.Popup_Owner = owner;
  // The owner's window without the focus: its reference text.
  EXPECT_EQ(app_panes::Footnote_Owner_Key(pane), genesis);
  // With the focus: the key box as typed.
  window.show();
  QApplication::setActiveWindow(&window);
  owner->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), owner);
  EXPECT_EQ(app_panes::Footnote_Owner_Key(pane), john);
  // A typed text that names nothing.
  keys.Set_Box_Text("Nowhere 99");
  EXPECT_EQ(app_panes::Footnote_Owner_Key(pane), -1);
}

}  // namespace
