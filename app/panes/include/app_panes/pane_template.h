#pragma once
// The pattern every content-pane template follows over the command road: one executor for the
// template's block of 500 codes (category -(base div 500) - 1), registered with the road, that
// turns Script_Init into the template's builder, Script_Done into freeing the pane's template
// data, Script_Install into the registration routine and every other number into the template's
// own handler. A number the template does not handle goes, with the same control and argument,
// to the parent template's executor when it has one (whose reports then carry the parent's
// name); otherwise it is reported: 500 to 32767 as an invalid script (message 356), anything else
// as unimplemented (message 520, with the command's name).
//
// The registry of classes stays the command road's (app_script/script_class.h); a template only
// adds its class there through Register_Class from its registration routine.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_script/execute_script.h"

namespace app_script {
class TScript_Control;
}

namespace app_panes {

class TPane_Template : public app_script::TScript_Executor {
 public:
  // The report name is the one the road's reports carry (the template's name); the parent, when
  // given, receives what this template does not handle and must outlive it.
  TPane_Template(std::string report_name, int32_t base_code, TPane_Template* parent = nullptr);
  virtual ~TPane_Template();
  TPane_Template(const TPane_Template&) = delete;
  TPane_Template& operator=(const TPane_Template&) = delete;

  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

  const std::string& Report_Name() const { return report_name_; }
  int32_t Base_Code() const { return base_code_; }
  int32_t Category() const { return -(base_code_ / 500) - 1; }
  TPane_Template* Parent() const { return parent_; }

  // Makes this the executor of the template's category, and gives the category back to the one
  // before (the road's reporting executor) when it ends or is freed.
  void Start();
  void Finish();

 protected:
  // Script_Install: the registration routine (the cell refers to the main form). False: the
  // template has none and the command falls through like any other.
  virtual bool Register(app_script::TScript_Cell& main_form);
  // Script_Init: the builder, with the pane. False: no builder of its own.
  virtual bool Build(app_script::TScript_Control* pane);
  // Script_Done: frees the pane's template data. False: not handled here.
  virtual bool Free_Pane_Data(app_script::TScript_Control* pane);
  // Every other number; false when the template does not handle it.
  virtual bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data);
  // A bound built-in command (below the template's own numbers) of a pane runs as the pane's
  // built-in handling; true when it ran.
  static bool Run_Built_In(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data);

 private:
  std::string report_name_;
  int32_t base_code_;
  TPane_Template* parent_;
  bool started_ = false;
  app_script::TScript_Executor* before_ = nullptr;
};

// A template whose registration, builder and handling are routines given at its making (one not
// given handles nothing), for templates that keep nothing of their own.
class TRoutine_Template final : public TPane_Template {
 public:
  struct TRoutines {
    std::function<bool(app_script::TScript_Cell& main_form)> Register;
    std::function<bool(app_script::TScript_Control* pane)> Build;
    std::function<bool(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data)> Handle;
  };
  TRoutine_Template(std::string report_name, int32_t base_code, TRoutines routines, TPane_Template* parent = nullptr);

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* pane) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

 private:
  TRoutines routines_;
};

// Routes built-in commands of one pane (0 to 155) to the template's block: each number n becomes
// the script id (-1, base + n).
void Bind_Template_Commands(app_script::TScript_Control& pane, int32_t base_code, const std::vector<int32_t>& numbers);

// One row of the template table as the registry holds it after start-up.
struct TTemplate_Row {
  std::string Name;
  int32_t Base_Code = 0;
  int32_t Category = 0;
  std::string Data_Kind;  // "DK_Bible", "" for none
  std::string Default_Pane;
  std::string Parent;     // the template that receives what this one does not handle; "" none
  int32_t Parent_Base_Code = 0;
};

// The registered templates in registration order ("Unknown" left out). The parent of a template
// whose class names a parent base code is the first class of that base; the templates that fall
// through to a parent without counting its codes as their own are listed in Template_Parents().
std::vector<TTemplate_Row> Registered_Templates();
// The rows as text, one a line: name | base | category | data kind | default pane | parent
// (with " (base N)" when the class counts the parent's codes as its own).
std::string Template_Table_Text(const std::vector<TTemplate_Row>& rows);

// The templates that extend another one: (template, parent template).
struct TTemplate_Parent {
  const char* Name;
  const char* Parent;
};
const std::vector<TTemplate_Parent>& Template_Parents();

}  // namespace app_panes
