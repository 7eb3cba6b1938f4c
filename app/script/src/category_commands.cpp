/*
 * Hands out the command numbers 277 to 497 one at a time and marks used templates as listed in a
 * category, through one static supply that is registered with app_core at the start and taken off
 * at the stop.
 */
#include "app_script/category_commands.h"

#include "app_core/categories.h"
#include "app_script/script_class.h"

namespace app_script {

namespace {

constexpr int32_t FIRST_CATEGORY_COMMAND = 277;
constexpr int32_t LAST_CATEGORY_COMMAND = 497;

class Tcategory_commands final : public app_core::TCategory_Command_Supply {
 public:
  // 497 is still handed out; after it each call gives -1 until a new start sets the counter back
  // to 277.
  int32_t Next() override { return next > LAST_CATEGORY_COMMAND ? -1 : next++; }
  void Mark_Template_Used(int32_t template_index) override {
    TScript_Class_List& list = Script_Class_List();
    // Index 0 and indexes outside the class list are passed over without an error.
    if (template_index > 0 && template_index < list.Count()) Set_Listed_In_Category(*list.Get_Item(template_index), 1);
  }
  int32_t next = FIRST_CATEGORY_COMMAND;
};

Tcategory_commands supply_;

}  // namespace

void Start_Category_Commands() {
  supply_.next = FIRST_CATEGORY_COMMAND;
  app_core::Set_Category_Command_Supply(&supply_);
}

void Stop_Category_Commands() { app_core::Set_Category_Command_Supply(nullptr); }

}  // namespace app_script
