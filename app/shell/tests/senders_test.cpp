// The script control's senders: each sends its command with the cell its command carries, the
// built-in handler or the per-command operation receives what was packed, and the senders that
// answer read the answer back from the cell.
#include <cstring>

#include "app_core/program_flags.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;
using road_test::Stack_Text;

// Handle_Command puts this array's address into the cell and text_of reads it only after the send
// has returned, so it needs storage that outlives the handler's call.
const char contents[] = "In the beginning";

// Records what reached the built-in handler ("<number>:<cell>") and, for a command bound to a
// script, what reached the per-command operation ("<number>:<arguments>"); answers as a pane
// would: contents, a translated key, a debugger, yes to printing, no to a navigation.
class Tsender : public TScript_Control {
 public:
  // One line is added for each call of Handle_Command or Run_Command, in the order the calls come.
  // The table tests empty it before each send, so a missing, extra or misplaced call changes what
  // joined returns.
  std::vector<std::string> heard;

  // Both roads describe their cell through this method, so a record reads the same whether it came
  // to the handler or as the operation's value. The command number alone decides how the cell is
  // read; a number with a record here therefore needs a cell that holds the address of that
  // record, still alive.
  std::string Cell_Text(int32_t number, TScript_Cell cell) const {
    // This control's address is tested before the number, so a command that carries its sender
    // reads "this" whatever its number. The cast to the base gives the address as a
    // TScript_Control pointer, the type the cell stands for.
    if (cell && cell == reinterpret_cast<TScript_Cell>(static_cast<const TScript_Control*>(this))) return "this";
    switch (number) {
      case Script_Install: {
        // The cell holds the address of the sender's TInstall_Word, and the word in turn leads to
        // the block, so there are two steps to First and Second. Reading through a const reference
        // leaves the block with its word.
        const auto& word = *reinterpret_cast<const TInstall_Word*>(cell);
        return "install " + std::to_string(word->First) + "," + std::to_string(word->Second);
      }
      case Script_Dispatcher:
      case Script_Test_Dispatch:
      // The three dispatch commands share one record. Its Sender is compared with this control, so
      // a wrong sender shows as "dispatch" without "from this", and each other field is named in
      // the text so that two swapped values cannot pass unnoticed.
      case Script_Set_And_Focus: {
        const auto& record = *reinterpret_cast<const TDispatch_Script_Record*>(cell);
        const TDispatch& d = record.Dispatch;
        return std::string(record.Sender == this ? "dispatch from this" : "dispatch") + " work " +
               std::to_string(d.Work) + " kind " + std::to_string(d.Kind) + " key " + std::to_string(d.Key) +
               " offset " + std::to_string(d.Offset) + " paragraph " + std::to_string(d.Paragraph) + " link " +
               std::to_string(d.Link_Kind) + " flag " + std::to_string(d.Flag) + " text '" + d.Text + "'";
      }
      case Script_Translate_Key: {
        const auto& r = *reinterpret_cast<const TTranslate_Key_Record*>(cell);
        return "translate " + std::to_string(r.Work) + "," + std::to_string(r.Kind) + "," + std::to_string(r.Key);
      }
      case Script_Query_Pathmark_Reference_Info:
        return "pathmark work " + std::to_string(reinterpret_cast<const TPathmark_Reference_Info*>(cell)->Work);
      case Script_Display_Missing_Key: {
        const auto& r = *reinterpret_cast<const TMissing_Key_Record*>(cell);
        return "missing " + r.Text_1 + "|" + r.Text_2 + "|" + std::to_string(r.Flag);
      }
      case Script_Navigate:
        // The cell is itself the address of the text, with no record around it.
        return std::string("text ") + reinterpret_cast<const char*>(cell);
      case Script_Search_For_SubKey: {
        const auto& r = *reinterpret_cast<const TSub_Key_Info*>(cell);
        return "subkey " + std::to_string(r.Value) + " " + r.Text;
      }
      default:
        // Other cells are written as signed numbers: 1015 stays 1015, a true sent as -1 reads
        // "-1", and an empty cell reads "0".
        return std::to_string(cell);
    }
  }

  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    // The line is written before the switch because the answers below overwrite the cell or its
    // record. Send_Create_Debugger is thus heard as "57:0" although the cell holds 7 when the
    // handler returns.
    heard.push_back(std::to_string(code) + ":" + Cell_Text(code, cell));
    switch (code) {
      case Script_Contents:
        cell = reinterpret_cast<TScript_Cell>(contents);
        break;
      case Script_Translate_Key:
        // This answer goes into the record and the cell keeps its address, so the sender has to
        // read Key back from its record: 77 goes out and 99 comes back.
        reinterpret_cast<TTranslate_Key_Record*>(cell)->Key = 99;
        break;
      case Script_Create_Debugger:
      case Script_Get_Next_Pane_Reference_Work:
        cell = 7;
        break;
      case Script_Query_Print:
        cell = -1;
        break;
      case Script_Navigate:
        // The cell arrives as a nonzero text address, and leaving it alone counts as yes; only
        // clearing it says no. "Gen 1:1" therefore answers yes and "xyz" answers no.
        if (reinterpret_cast<const char*>(cell)[0] == 'x') cell = 0;
        break;
      default:
        break;
    }
  }

 protected:
  // This is reached in place of the handler when the command is bound to a script. Only arguments
  // that are set are written, so "23:" with nothing after it means that the operation got neither
  // value, flag, cell, text nor fields. The space after the colon tells these lines from the
  // handler's.
  void Run_Command(int32_t number, const TCommand_Arguments& a, TCommand_Answer& answer) override {
    std::string text = std::to_string(number) + ":";
    // For Script_Search_For_SubKey the value is the plain number, 5 in the test, and the text
    // comes separately in Text_1. Cell_Text would take that 5 for a record's address, so this
    // command must not go through it.
    if (a.Value)
      text += " value=" + (number == Script_Search_For_SubKey ? std::to_string(a.Value) : Cell_Text(number, a.Value));
    if (a.Flag) text += " flag";
    if (a.Cell) text += " cell=" + std::to_string(*a.Cell);
    if (a.Text) text += std::string(" text=") + a.Text;
    if (!a.Text_1.empty() || !a.Text_2.empty() || a.Byte)
      text += " fields=" + a.Text_1 + "|" + a.Text_2 + "|" + std::to_string(a.Byte);
    // As in the handler, the line comes before the answers; otherwise the debugger's row would
    // show "cell=7" instead of "cell=0".
    heard.push_back(text);
    // The two further contents commands are answered here but not in Handle_Command, so the same
    // send gives the text when bound and an empty string when unbound.
    if (number == Script_Contents || number == Script_RTF_Contents || number == Script_Kavrel_Contents)
      answer.Text = contents;
    // The operations answer in different places: a translated key in the record behind Value, a
    // debugger through the Cell pointer, and the others in the answer's Text, Yes or Value. Each
    // must be carried back to where its sender looks for it.
    if (number == Script_Translate_Key) reinterpret_cast<TTranslate_Key_Record*>(a.Value)->Key = 99;
    if (number == Script_Create_Debugger) *a.Cell = 7;
    if (number == Script_Query_Print) answer.Yes = true;
    if (number == Script_Get_Next_Pane_Reference_Work) answer.Value = 7;
    // The same rule as in the handler, but the answer is set outright: here a yes has to be
    // stated, while there an untouched cell is enough.
    if (number == Script_Navigate) answer.Yes = a.Text[0] != 'x';
  }
};

// The separator goes only between lines, so one comparison checks both the number of calls and
// their order: two calls give "23:this / 23:0", and no call gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " / ") + line;
  return text;
}

// Every sender without an answer, in the order of the control's operations: the command it sends
// and the cell the built-in handler receives (this control, the integer, or nothing).
TEST_F(Road, EachPlainSenderSendsItsCommandWithItsCell) {
  // A sender that takes a value gets 1000 plus its command number, such as 1015 for 15 and 1112
  // for 112, so a value that reaches the wrong command shows up. Number 74 stands twice because
  // Send_Lost_Key and Send_Lost_Key_2 send the same command.
  const struct Tcase {
    const char* heard;
    std::function<void(Tsender&)> send;
  } cases[] = {
      {"0:this", [](Tsender& c) { c.Send_Init(); }},
      {"1:this", [](Tsender& c) { c.Send_Done(); }},
      {"65:0", [](Tsender& c) { c.Send_Next_Strongs_Reference(); }},
      {"66:0", [](Tsender& c) { c.Send_Prior_Strongs_Reference(); }},
      {"67:0", [](Tsender& c) { c.Send_Information(); }},
      {"3:this", [](Tsender& c) { c.Send_Deinstall(); }},
      {"5:this", [](Tsender& c) { c.Send_Windows(); }},
      {"8:this", [](Tsender& c) { c.Send_Focus(); }},
      {"9:0", [](Tsender& c) { c.Send_Defocus(); }},
      {"10:0", [](Tsender& c) { c.Send_Size(); }},
      {"11:0", [](Tsender& c) { c.Send_Close_Window(); }},
      {"40:0", [](Tsender& c) { c.Send_Focus_Reference(); }},
      {"41:0", [](Tsender& c) { c.Send_Focus_Reference_Work(); }},
      {"14:this", [](Tsender& c) { c.Send_Preferences(); }},
      {"15:1015", [](Tsender& c) { c.Send_Dialog(1015); }},
      {"16:1016", [](Tsender& c) { c.Send_Delegation(1016); }},
      {"17:1017", [](Tsender& c) { c.Send_Activate_Text(1017); }},
      {"18:1018", [](Tsender& c) { c.Send_Properties(1018); }},
      {"19:1019", [](Tsender& c) { c.Send_Select(1019); }},
      {"20:1020", [](Tsender& c) { c.Send_Close_Button(1020); }},
      {"22:this", [](Tsender& c) { c.Send_Set_Reference_Work(); }},
      {"24:this", [](Tsender& c) { c.Send_Set_SubReference(); }},
      {"25:this", [](Tsender& c) { c.Send_Next_Reference_Work(); }},
      {"26:this", [](Tsender& c) { c.Send_Previous_Reference_Work(); }},
      {"27:this", [](Tsender& c) { c.Send_Next_Reference(); }},
      {"28:this", [](Tsender& c) { c.Send_Previous_Reference(); }},
      {"29:this", [](Tsender& c) { c.Send_Next_SubReference(); }},
      {"30:this", [](Tsender& c) { c.Send_Previous_SubReference(); }},
      {"31:1031", [](Tsender& c) { c.Send_Child_Reference_Work_Change(1031); }},
      {"91:1091", [](Tsender& c) { c.Send_Child_Reference_Change(1091); }},
      {"32:1032", [](Tsender& c) { c.Send_Reference_Edit_Focus(1032); }},
      {"33:1033", [](Tsender& c) { c.Send_Caret_Moved(1033); }},
      {"34:1034", [](Tsender& c) { c.Send_Scrolled(1034); }},
      {"35:1035", [](Tsender& c) { c.Send_New_Child(1035); }},
      {"36:1036", [](Tsender& c) { c.Send_Alignment(1036); }},
      {"37:1037", [](Tsender& c) { c.Send_Attach(1037); }},
      {"38:1038", [](Tsender& c) { c.Send_Detach(1038); }},
      {"39:this", [](Tsender& c) { c.Send_Visibility(); }},
      {"42:1042", [](Tsender& c) { c.Send_Child_Caption_Change(1042); }},
      {"43:this", [](Tsender& c) { c.Send_Align(); }},
      {"44:0", [](Tsender& c) { c.Send_Clipboard_Change(); }},
      {"45:0", [](Tsender& c) { c.Send_Next_Embedding(); }},
      {"46:0", [](Tsender& c) { c.Send_Prior_Embedding(); }},
      {"47:0", [](Tsender& c) { c.Send_Next_Like_Embedding(); }},
      {"48:0", [](Tsender& c) { c.Send_Prior_Like_Embedding(); }},
      {"49:0", [](Tsender& c) { c.Send_Next_Bible_Reference(); }},
      {"50:0", [](Tsender& c) { c.Send_Prior_Bible_Reference(); }},
      {"51:1051", [](Tsender& c) { c.Send_Child_Size_Change_Notice(1051); }},
      {"52:0", [](Tsender& c) { c.Send_Save_Source(); }},
      {"62:0", [](Tsender& c) { c.Send_Show_Info_Panel(); }},
      {"12:1012", [](Tsender& c) { c.Send_Sibling_Focus_Change(1012); }},
      {"63:0", [](Tsender& c) { c.Send_Scroll_Info_Down(); }},
      {"64:0", [](Tsender& c) { c.Send_Scroll_Info_Up(); }},
      {"55:0", [](Tsender& c) { c.Send_Tab_Stop(); }},
      {"56:0", [](Tsender& c) { c.Send_Toggle_Info(); }},
      {"54:0", [](Tsender& c) { c.Send_Copy(); }},
      {"58:0", [](Tsender& c) { c.Send_Display_Next_Reference(); }},
      {"72:0", [](Tsender& c) { c.Send_Display_Next_Strongs(); }},
      {"70:0", [](Tsender& c) { c.Send_Display_Next_Topic(); }},
      {"59:0", [](Tsender& c) { c.Send_Display_Previous_Reference(); }},
      {"61:1061", [](Tsender& c) { c.Send_Reference_Works_Change(1061); }},
      {"68:1068", [](Tsender& c) { c.Send_Current_Context(1068); }},
      {"74:0", [](Tsender& c) { c.Send_Lost_Key(); }},
      {"76:0", [](Tsender& c) { c.Send_Query_Reference(); }},
      {"77:0", [](Tsender& c) { c.Send_Print(); }},
      {"74:0", [](Tsender& c) { c.Send_Lost_Key_2(); }},
      {"81:0", [](Tsender& c) { c.Send_Cancel_Mode(); }},
      {"82:0", [](Tsender& c) { c.Send_Finalization(); }},
      {"83:0", [](Tsender& c) { c.Send_Right_Pane_Reference(); }},
      {"84:1084", [](Tsender& c) { c.Send_Find_Found(1084); }},
      {"85:1085", [](Tsender& c) { c.Send_Replace_Found(1085); }},
      {"86:1086", [](Tsender& c) { c.Send_Replace_Replaced(1086); }},
      {"87:0", [](Tsender& c) { c.Send_Print_Article(); }},
      {"88:0", [](Tsender& c) { c.Send_Print_Selection(); }},
      {"89:0", [](Tsender& c) { c.Send_Focus_Next(); }},
      {"90:0", [](Tsender& c) { c.Send_Focus_Prior(); }},
      {"93:0", [](Tsender& c) { c.Send_Reset_Current_Context(); }},
      {"94:0", [](Tsender& c) { c.Send_Notify_Alternate_Caption_Change(); }},
      {"95:1095", [](Tsender& c) { c.Send_Request_Caption_Change(1095); }},
      {"96:0", [](Tsender& c) { c.Send_Reload_All(); }},
      {"97:1097", [](Tsender& c) { c.Send_Reload_RSK(1097); }},
      {"98:1098", [](Tsender& c) { c.Send_Selection_Changed(1098); }},
      {"99:1099", [](Tsender& c) { c.Send_Pane_Added(1099); }},
      {"100:0", [](Tsender& c) { c.Send_Remove_Pane(); }},
      {"102:0", [](Tsender& c) { c.Send_Add_Pane(); }},
      {"103:0", [](Tsender& c) { c.Send_Toggle_Multipane_Link(); }},
      {"104:0", [](Tsender& c) { c.Send_Toggle_Multipane_Paging(); }},
      {"110:0", [](Tsender& c) { c.Send_Toggle_Footnote(); }},
      {"111:0", [](Tsender& c) { c.Send_Translate_Hint(); }},
      {"112:1112", [](Tsender& c) { c.Send_Window_Child_Focus_Notification(1112); }},
      {"114:0", [](Tsender& c) { c.Send_Toggle_Auto_Tag(); }},
      {"115:0", [](Tsender& c) { c.Send_Insert_Bible(); }},
      {"116:0", [](Tsender& c) { c.Send_Insert_Text_Type(); }},
      {"117:0", [](Tsender& c) { c.Send_Delete_Key(); }},
      {"118:0", [](Tsender& c) { c.Send_Change_Key_Reference(); }},
      {"120:0", [](Tsender& c) { c.Send_Exit_Editing_No_Save(); }},
      {"122:0", [](Tsender& c) { c.Send_Refresh_Display(); }},
      {"123:0", [](Tsender& c) { c.Send_Save_Edits(); }},
      {"124:0", [](Tsender& c) { c.Send_Save_Key_To_File(); }},
      {"125:0", [](Tsender& c) { c.Send_Load_From_File(); }},
      {"126:0", [](Tsender& c) { c.Send_Edit_Find(); }},
      {"127:0", [](Tsender& c) { c.Send_Edit_Replace(); }},
      {"128:0", [](Tsender& c) { c.Send_Insert_Date(); }},
      {"129:0", [](Tsender& c) { c.Send_Insert_Paragraph_Type(); }},
      {"130:0", [](Tsender& c) { c.Send_Toggle_Edit_Tools(); }},
      {"131:0", [](Tsender& c) { c.Send_Delete_Text(); }},
      {"132:0", [](Tsender& c) { c.Send_Edit_Cut(); }},
      {"133:0", [](Tsender& c) { c.Send_Edit_Copy(); }},
      {"134:0", [](Tsender& c) { c.Send_Edit_Paste(); }},
      {"135:0", [](Tsender& c) { c.Send_View_Source(); }},
      {"136:0", [](Tsender& c) { c.Send_Insert_Symbol(); }},
      {"137:0", [](Tsender& c) { c.Send_Word_Count(); }},
      {"138:0", [](Tsender& c) { c.Send_Spell_Check(); }},
      {"139:0", [](Tsender& c) { c.Send_Create_New_Key(); }},
      {"140:0", [](Tsender& c) { c.Send_Edit_Text(); }},
      {"141:0", [](Tsender& c) { c.Send_Insert_Topic(); }},
      {"142:0", [](Tsender& c) { c.Send_Insert_Link(); }},
      {"143:0", [](Tsender& c) { c.Send_Publish(); }},
      {"145:0", [](Tsender& c) { c.Send_Open_To_Full_Window(); }},
      {"148:0", [](Tsender& c) { c.Send_Open_Embedding_Right(); }},
      {"149:0", [](Tsender& c) { c.Send_Open_Embedding_New(); }},
      {"150:0", [](Tsender& c) { c.Send_Englishmans_Search(); }},
  };
  // One control without bindings serves all rows, so each line comes from Handle_Command, and
  // heard has to be emptied before each send.
  Tsender c;
  for (const Tcase& k : cases) {
    c.heard.clear();
    k.send(c);
    EXPECT_EQ(joined(c.heard), k.heard);
  }
}

// Every sender of a value carries the whole cell: a record whose address does not fit in 32 bits
// reaches the built-in handler and the per-command operation unchanged (a content event's sender,
// a child pane and a hit object travel this way).
TEST_F(Road, EveryValueSenderCarriesAWholeAddress) {
  // Only the address of this record matters. None of the commands in the table has a record case
  // in Cell_Text, so the address is written as a number and the record is never read.
  const TPathmark_Reference_Info record;
  const TScript_Cell wide = reinterpret_cast<TScript_Cell>(&record);
  // A cut to 32 bits can be seen only when the upper half of the address is not zero:
  // 0x7ffc00001000 shifted by 32 leaves 0x7ffc and the test runs, while 0x10001000 leaves 0 and it
  // is skipped. Widening to 64 bits first keeps the shift defined where a cell has just 32.
  if (sizeof(TScript_Cell) < 8 || (uint64_t(wide) >> 32) == 0) GTEST_SKIP() << "no address above 4 GiB here";
  const struct Tcase {
    int32_t number;
    // The address is passed as an argument because it is known only at run time, and a lambda that
    // captured it could not become a plain function pointer.
    void (*send)(TScript_Control&, TScript_Cell);
  } cases[] = {
      {12, [](TScript_Control& c, TScript_Cell v) { c.Send_Sibling_Focus_Change(v); }},
      {15, [](TScript_Control& c, TScript_Cell v) { c.Send_Dialog(v); }},
      {16, [](TScript_Control& c, TScript_Cell v) { c.Send_Delegation(v); }},
      {17, [](TScript_Control& c, TScript_Cell v) { c.Send_Activate_Text(v); }},
      {18, [](TScript_Control& c, TScript_Cell v) { c.Send_Properties(v); }},
      {19, [](TScript_Control& c, TScript_Cell v) { c.Send_Select(v); }},
      {20, [](TScript_Control& c, TScript_Cell v) { c.Send_Close_Button(v); }},
      {31, [](TScript_Control& c, TScript_Cell v) { c.Send_Child_Reference_Work_Change(v); }},
      {32, [](TScript_Control& c, TScript_Cell v) { c.Send_Reference_Edit_Focus(v); }},
      {33, [](TScript_Control& c, TScript_Cell v) { c.Send_Caret_Moved(v); }},
      {34, [](TScript_Control& c, TScript_Cell v) { c.Send_Scrolled(v); }},
      {35, [](TScript_Control& c, TScript_Cell v) { c.Send_New_Child(v); }},
      {36, [](TScript_Control& c, TScript_Cell v) { c.Send_Alignment(v); }},
      {37, [](TScript_Control& c, TScript_Cell v) { c.Send_Attach(v); }},
      {38, [](TScript_Control& c, TScript_Cell v) { c.Send_Detach(v); }},
      {42, [](TScript_Control& c, TScript_Cell v) { c.Send_Child_Caption_Change(v); }},
      {51, [](TScript_Control& c, TScript_Cell v) { c.Send_Child_Size_Change_Notice(v); }},
      {61, [](TScript_Control& c, TScript_Cell v) { c.Send_Reference_Works_Change(v); }},
      {68, [](TScript_Control& c, TScript_Cell v) { c.Send_Current_Context(v); }},
      {84, [](TScript_Control& c, TScript_Cell v) { c.Send_Find_Found(v); }},
      {85, [](TScript_Control& c, TScript_Cell v) { c.Send_Replace_Found(v); }},
      {86, [](TScript_Control& c, TScript_Cell v) { c.Send_Replace_Replaced(v); }},
      {91, [](TScript_Control& c, TScript_Cell v) { c.Send_Child_Reference_Change(v); }},
      {95, [](TScript_Control& c, TScript_Cell v) { c.Send_Request_Caption_Change(v); }},
      {97, [](TScript_Control& c, TScript_Cell v) { c.Send_Reload_RSK(v); }},
      {98, [](TScript_Control& c, TScript_Cell v) { c.Send_Selection_Changed(v); }},
      {99, [](TScript_Control& c, TScript_Cell v) { c.Send_Pane_Added(v); }},
      {112, [](TScript_Control& c, TScript_Cell v) { c.Send_Window_Child_Focus_Notification(v); }},
  };
  Tsender unbound;
  Tsender bound;
  // Each built-in command is bound to the script of the same number in category -1. Run_Command
  // then hears the command's own number, and the two controls can be checked against the same
  // k.number.
  for (int32_t n = 0; n < BUILT_IN_COMMAND_COUNT; ++n) bound.Bind_Command_Script(n, -1, n);
  for (const Tcase& k : cases) {
    unbound.heard.clear();
    bound.heard.clear();
    k.send(unbound, wide);
    k.send(bound, wide);
    // For command 12 the handler's line is "12:" and the address, the operation's "12: value=" and
    // the address. Both compare all the digits, so a cell narrowed anywhere on either road fails.
    EXPECT_EQ(joined(unbound.heard), std::to_string(k.number) + ":" + std::to_string(wide));
    EXPECT_EQ(joined(bound.heard), std::to_string(k.number) + ": value=" + std::to_string(wide));
  }
}

// An empty cell means that no text was answered. It is caught here because a std::string must not
// be made from a null pointer.
std::string text_of(TScript_Cell cell) { return cell ? reinterpret_cast<const char*>(cell) : ""; }

// The senders whose cells differ, each through both roads: unbound, the built-in handler receives
// the cell as packed; bound to a script, the per-command operation receives the arguments taken
// from the cell; either way the sender reads the answer back.
TEST_F(Road, SpecialCellsReachHandlerAndOperationAndAnswerBack) {
  // Static storage lets the lambda in the table use the record without capturing it.
  static TPathmark_Reference_Info info;
  info.Work = 4;
  // Traced from Send_Dispatcher(nullptr, 5, 2, {}, "Gen", 3, 9, 1, 1): 5 is the work, 2 the
  // paragraph, 3 the offset and 9 the key. The sender is this control although the first argument
  // is null.
  const std::string dispatch = "dispatch from this work 5 kind 1 key 9 offset 3 paragraph 2 link 1 flag 0 text 'Gen'";
  // The test dispatch is given 5, 1, 3 and 9 in the same places, but its record has paragraph -1
  // and flag 1 where the plain dispatch has the paragraph it was given and flag 0.
  const std::string test = "dispatch from this work 5 kind 1 key 9 offset 3 paragraph -1 link 1 flag 1 text ''";
  // Send_Set_And_Focus is given only 5, 9 and 1, and the 9 is expected both as key and as offset,
  // with paragraph 0 and an empty text.
  const std::string focus = "dispatch from this work 5 kind 1 key 9 offset 9 paragraph 0 link 1 flag 0 text ''";
  const struct Tcase {
    std::function<std::string(Tsender&)> send;
    // The first pair is for the unbound control, the second for the bound one; a sender without an
    // answer gives an empty string. The same yes can differ between the roads:
    // Send_Exit_Editing(true) is "119:-1" to the handler but "119: flag" to the operation, while
    // Send_Change_Reference(true) stays -1 on both.
    std::string handler, handler_answer, operation, operation_answer;
  } cases[] = {
      {[](Tsender& c) { c.Send_Install(3, 4); return ""; }, "2:install 3,4", "", "2: value=install 3,4", ""},
      {[](Tsender& c) { return c.Send_Contents(true); }, "4:1", contents, "4: flag", contents},
      {[](Tsender& c) { return c.Send_Contents(false); }, "4:0", contents, "4:", contents},
      {[](Tsender& c) {
         // The command is sent directly because Send_RTF_Contents sends nothing, as the last row
         // of the table shows. The cell starts at 0, so any text read from it afterwards must be
         // an answer.
         TScript_Cell cell = 0;
         c.Send_Command(Script_RTF_Contents, cell);
         return text_of(cell);
       },
       "105:0", "", "105:", contents},
      {[](Tsender& c) {
         TScript_Cell cell = 0;
         c.Send_Command(Script_Kavrel_Contents, cell);
         return text_of(cell);
       },
       "106:0", "", "106:", contents},
      {[](Tsender& c) { c.Send_Dispatcher(nullptr, 5, 2, {}, "Gen", 3, 9, 1, 1); return ""; }, "6:" + dispatch, "",
       "6: value=" + dispatch, ""},
      {[](Tsender& c) { c.Send_Test_Dispatch(nullptr, 5, 1, {}, "", 3, 9, 1, 1); return ""; }, "80:" + test, "",
       "80: value=" + test, ""},
      {[](Tsender& c) { c.Send_Set_And_Focus(nullptr, 5, 9, 1); return ""; }, "92:" + focus, "",
       "92: value=" + focus, ""},
      {[](Tsender& c) { c.Send_Help(true); return ""; }, "13:1", "", "13: flag", ""},
      {[](Tsender& c) { c.Send_Help(false); return ""; }, "13:0", "", "13:", ""},
      {[](Tsender& c) { c.Send_Key_Changed(true); return ""; }, "21:this", "", "21: flag", ""},
      {[](Tsender& c) { c.Send_Key_Changed(false); return ""; }, "21:0", "", "21:", ""},
      {[](Tsender& c) { c.Send_Set_Reference(); return ""; }, "23:this / 23:0", "", "23: / 23:0", ""},
      {[](Tsender& c) { return std::to_string(c.Send_Translate_Key(2, 1, 77)); }, "53:translate 2,1,77", "99",
       "53: value=translate 2,1,77", "99"},
      {[](Tsender& c) { return std::to_string(c.Send_Create_Debugger()); }, "57:0", "7", "57: cell=0", "7"},
      {[](Tsender& c) { c.Send_Query_Pathmark_Reference_Info(info); return ""; }, "60:pathmark work 4", "",
       "60: value=pathmark work 4", ""},
      {[](Tsender& c) { c.Send_Child_Notification(4660); return ""; }, "75:4660", "", "75: cell=4660", ""},
      {[](Tsender& c) { return std::string(c.Send_Query_Print() ? "yes" : "no"); }, "78:0", "yes", "78:", "yes"},
      {[](Tsender& c) { c.Send_Change_Reference(true); return ""; }, "79:-1", "", "79: value=-1", ""},
      {[](Tsender& c) { c.Send_Change_Reference(false); return ""; }, "79:0", "", "79:", ""},
      {[](Tsender& c) { return std::to_string(c.Send_Get_Next_Pane_Reference_Work()); }, "101:0", "7", "101:", "7"},
      {[](Tsender& c) { c.Send_Exit_Editing(true); return ""; }, "119:-1", "", "119: flag", ""},
      {[](Tsender& c) { c.Send_Exit_Editing(false); return ""; }, "119:0", "", "119:", ""},
      {[](Tsender& c) { c.Send_Display_Missing_Key("a", "b", 1); return ""; }, "121:missing a|b|1", "",
       "121: fields=a|b|1", ""},
      {[](Tsender& c) { return std::string(c.Send_Navigate("Gen 1:1") ? "yes" : "no"); }, "144:text Gen 1:1", "yes",
       "144: text=Gen 1:1", "yes"},
      {[](Tsender& c) { return std::string(c.Send_Navigate("xyz") ? "yes" : "no"); }, "144:text xyz", "no",
       "144: text=xyz", "no"},
      {[](Tsender& c) { c.Send_Search_For_SubKey(5, "x"); return ""; }, "155:subkey 5 x", "",
       "155: value=5 fields=x||0", ""},
      {[](Tsender& c) { c.Send_Sibling_Focus_Change(12); return ""; }, "12:12", "", "12: value=12", ""},
      {[](Tsender& c) { c.Send_Init(); return ""; }, "0:this", "", "0:", ""},
      {[](Tsender& c) { c.Send_RTF_Contents(); c.Send_Kavrel_Contents(); return ""; }, "", "", "", ""},
  };
  Tsender unbound;
  Tsender bound;
  for (int32_t n = 0; n < BUILT_IN_COMMAND_COUNT; ++n) bound.Bind_Command_Script(n, -1, n);
  for (const Tcase& k : cases) {
    unbound.heard.clear();
    bound.heard.clear();
    // The send runs inside this check, so heard may be compared only after it. The answer is
    // already turned into a string by then and no longer depends on the cell.
    EXPECT_EQ(k.send(unbound), k.handler_answer) << k.handler;
    EXPECT_EQ(joined(unbound.heard), k.handler);
    EXPECT_EQ(k.send(bound), k.operation_answer) << k.operation;
    EXPECT_EQ(joined(bound.heard), k.operation);
  }
}

// The install block passes to the handler, which may keep it; one it leaves is freed with the
// sender's word (the sanitizer build sees a leak otherwise).
TEST_F(Road, TheHandlerMayKeepTheInstallBlock) {
  Tsender c;
  TInstall_Word kept;
  struct Tkeeper : Tsender {
    TInstall_Word* into = nullptr;
    void Handle_Command(int32_t code, TScript_Cell& cell) override {
      // Moving out of the sender's word leaves that word empty, so the block is not freed along
      // with it when the send ends. Without a place to move to, the word is left as it came.
      if (code == Script_Install && into) *into = std::move(*reinterpret_cast<TInstall_Word*>(cell));
    }
  } keeper;
  keeper.into = &kept;
  keeper.Send_Install(3, 4);
  // These checks run after the send has returned, so they read the block through its new owner
  // alone.
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->First, 3);
  EXPECT_EQ(kept->Second, 4);
  // A plain Tsender only reads the block, which therefore stays in the sender's word and goes with
  // it.
  c.Send_Install(5, 6);
  EXPECT_EQ(joined(c.heard), "2:install 5,6");
}

// Send_Set_Reference runs the built-in handler once more, with (-1, 23) on the stack, also when
// the command is suppressed or bound elsewhere; a post-notification target that destroys the
// control ends it before that second run.
TEST_F(Road, SetReferenceRunsTheBuiltInHandlerWhateverTheTable) {
  struct Tstacked : Tsender {
    void Handle_Command(int32_t code, TScript_Cell& cell) override {
      Tsender::Handle_Command(code, cell);
      // The stack is read while the command is still running, and its text joins the line that the
      // call above has just added. Run_Command is not overridden, so an operation's line carries
      // no stack text.
      heard.back() += " " + Stack_Text();
    }
  };
  const struct Tcase {
    bool suppressed, bound;
    // The normal run shows the control as its cell, the further run an empty cell. Suppression
    // removes the first run even when the command is bound, so the last row has the same single
    // line as the second; a binding alone turns the first run into the operation's "23:".
    const char* heard;
  } cases[] = {
      {false, false, "23:this (-1,23) / 23:0 (-1,23)"},
      {true, false, "23:0 (-1,23)"},
      {false, true, "23: / 23:0 (-1,23)"},
      {true, true, "23:0 (-1,23)"},
  };
  for (const Tcase& k : cases) {
    Tstacked c;
    c.Set_Command_Suppressed(Script_Set_Reference, k.suppressed);
    if (k.bound) c.Bind_Command_Script(Script_Set_Reference, -1, Script_Set_Reference);
    c.Send_Set_Reference();
    EXPECT_EQ(joined(c.heard), k.heard) << k.suppressed << k.bound;
    // Whatever the table says, the pair that was on the stack during the run must be gone once the
    // sender returns.
    EXPECT_EQ(Stack_Text(), "");
  }

  // The log lies outside the control because heard is destroyed with it, and it is declared first
  // so that it is still there when the destructor writes.
  std::vector<std::string> destroyed;
  struct Tgoing : Tsender {
    std::vector<std::string>* log = nullptr;
    ~Tgoing() override { log->push_back("gone"); }
  };
  // The control must come from the heap, since Destroy ends its life during the send; the pointer
  // must not be used after that.
  auto* going = new Tgoing;
  going->log = &destroyed;
  struct Tdestroyer : TScript_Control {
    // For this command the cell is the sending control's address as a TScript_Control pointer, so
    // it is cast back to exactly that type. The code is not looked at, as the target is set for
    // one command only.
    void Handle_Command(int32_t, TScript_Cell& cell) override { reinterpret_cast<TScript_Control*>(cell)->Destroy(); }
  } destroyer;
  going->Set_Post_Notification(Script_Set_Reference, Make_Notification_Target(&destroyer, 1));
  going->Send_Set_Reference();
  // Exactly one "gone" shows that the control was destroyed once and before the sender returned.
  // Only the outside log is read here.
  EXPECT_EQ(destroyed, std::vector<std::string>{"gone"});
}

// New_Instance makes a control of the receiver's kind, owned by the given parent.
TEST_F(Road, NewInstanceMakesAControlOwnedByTheParent) {
  // The new control is a child of this widget, and Qt deletes children with their parent, so the
  // test must not delete it itself.
  QWidget owner;
  TScript_Control c;
  TScript_Control* made = c.New_Instance(&owner);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parentWidget(), &owner);
  // Command 0 of the new control reports number -1, which cannot be mistaken for a binding made in
  // these tests, where the bound numbers start at 0.
  EXPECT_EQ(made->Get_Command_Binding(0).Number, -1);
}

}  // namespace
