/*
 * Stands in front of the global commands' executor and logs a command's number, name and whether
 * it has a handler before passing it on. The object handed to the caller is the hook itself:
 * making it installs it, destroying it puts the earlier executor back. Hooks laid over one another
 * must therefore go in reverse order.
 */
#include "app_kavrel/global_command_log.h"

#include <QString>
#include <string>

#include "app_script/execute_script.h"
#include "app_script/global_command_names.h"
#include "app_script/global_commands.h"
#include "app_script/script_stack.h"
#include "foundation/message_log.h"

namespace kavrel {

namespace {

// Left out of the log but still passed on for execution.
constexpr int32_t kIdle_Command = 276;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

bool Hook_Asked() { return qEnvironmentVariable("VELDARO_LOG_GLOBAL_COMMANDS") == "1"; }

class Tlogging_executor final : public TGlobal_Command_Log, public app_script::TScript_Executor {
 public:
  Tlogging_executor() { before_ = app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, this); }
  ~Tlogging_executor() override { app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, before_); }

  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override {
    if (number != kIdle_Command)
      Log("Global command " + std::to_string(number) + " (" + app_script::Global_Script_Name(number) +
          (app_script::Has_Global_Command_Handler(number) ? "): handled" : "): no handler"));
    if (before_ != nullptr)
      before_->Execute(number, control, data);
    else
      app_script::Execute_Global_Script(number, control, data);
  }

 private:
  // Not owned: it must outlive this object, which calls it and gives it back. Null sends commands
  // straight to Execute_Global_Script.
  app_script::TScript_Executor* before_ = nullptr;
};

}  // namespace

std::unique_ptr<TGlobal_Command_Log> Start_Global_Command_Log() {
  if (!Hook_Asked()) return nullptr;
  return std::make_unique<Tlogging_executor>();
}

void Log_Script_Stack_After_Start_Up() {
  if (!Hook_Asked()) return;
  Log("Script stack after the start-up work: " + std::to_string(app_script::Script_Stack().Count()) + " entries");
}

}  // namespace kavrel
