#pragma once
// The buttons and menu items that preferences move between the toolbars and the button pool, show
// and hide, whenever the preferences are applied (at the start and after the Preferences dialog).
//
// "SetupHelper\Main Toolbar Style": the buttons made for the main toolbar (the tabbed
// arrangement's large buttons on main toolbar 1) hold the category word "main" (the category set
// ";main"); they show their pictures unless the style is 0 (words only) and their words unless it
// is 1 (pictures only).
//
// "Hide search", in the classic arrangement: the template "Bible Pane" refuses the search of the
// current work (its No_Search; global command 181 stays disabled while such a pane is current),
// the button of global command 183 (a new search) leaves the main toolbar for the button pool and
// the free button of global command 219 (the concordance), when the pool holds one, joins the
// main toolbar's group "Bookshelf", which is shown. Otherwise (the preference off, or the tabbed
// arrangement) the template searches again, the free button of 183 joins the group and the
// button of 219 goes back to the pool. Every open pane takes the new states of its search
// commands at once (the search of its work, 181, and the search pane, 211), not only when it is
// taken up again.
//
// "Show Info Panels": the information panel's button (global command 56) stands on the first
// local toolbar in its group while it is on, and leaves it for the button pool when it is off;
// every main-menu item bound to command 56 ("Display/Hide Bible Verse" in the Window menu) is
// shown or hidden with it.
//
// "2.1 Style buttons": the buttons listed for it (Style_2_1_Button_List) that wait in the button
// pool join their toolbar group on the first local toolbar while it is on, and those not in the
// pool leave that toolbar's groups for the pool when it is off; the controls listed for it are
// shown and their counterparts hidden while it is on, the other way round while it is off.
#include <cstdint>
#include <string>

namespace app_shell {

class TCommand_Frame;

// The category word of the main toolbar's buttons.
inline constexpr const char* MAIN_TOOLBAR_CATEGORY = "main";
// Gives every speed button on main toolbar 1 that category, once the start has made them; the
// number of buttons.
int32_t Mark_Main_Toolbar_Buttons(TCommand_Frame& frame);

// Each answers what it did, for the message log ("" when nothing).
std::string Apply_Main_Toolbar_Style(int32_t style);
std::string Apply_Hide_Search(TCommand_Frame& frame, bool hide_search, bool classic);
// Every open pane sets its search commands again, the active ones last.
std::string Renew_Search_Commands();
std::string Show_Info_Panel_Controls(TCommand_Frame& frame, bool shown);
std::string Place_Style_2_1_Buttons(TCommand_Frame& frame, bool on);

}  // namespace app_shell
