// Readable names of window messages for the message log.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "foundation/message_log.h"
#include "message_log_host.h"

namespace foundation {
namespace {

// One row of the system message table. The name points to a string literal, so rows need no
// cleanup and the whole table can be built at compile time.
struct Named_Message {
  uint16_t number;
  const char* name;
};

// The system's messages from 0 to 0x318 by number; the numbers not listed are named "WM_" and
// their decimal value. Lower-case names are messages the system sends without documenting them.
constexpr Named_Message kSystemMessages[] = {
    {0x000, "WM_NULL"}, {0x001, "WM_CREATE"}, {0x002, "WM_DESTROY"}, {0x003, "WM_MOVE"},
    {0x004, "wm_sizewait"}, {0x005, "WM_SIZE"}, {0x006, "WM_ACTIVATE"}, {0x007, "WM_SETFOCUS"},
    {0x008, "WM_KILLFOCUS"}, {0x009, "wm_setvisible"}, {0x00A, "WM_ENABLE"},
    {0x00B, "WM_SETREDRAW"}, {0x00C, "WM_SETTEXT"}, {0x00D, "WM_GETTEXT"},
    {0x00E, "WM_GETTEXTLENGTH"}, {0x00F, "WM_PAINT"}, {0x010, "WM_CLOSE"},
    {0x011, "WM_QUERYENDSESSION"}, {0x012, "WM_QUIT"}, {0x013, "WM_QUERYOPEN"},
    {0x014, "WM_ERASEBKGND"}, {0x015, "WM_SYSCOLORCHANGE"}, {0x016, "WM_ENDSESSION"},
    {0x017, "WM_SYSTEMERROR"}, {0x018, "WM_SHOWWINDOW"}, {0x019, "WM_CTLCOLOR"},
    {0x01A, "WM_WININICHANGE"}, {0x01B, "WM_DEVMODECHANGE"}, {0x01C, "WM_ACTIVATEAPP"},
    {0x01D, "WM_FONTCHANGE"}, {0x01E, "WM_TIMECHANGE"}, {0x01F, "WM_CANCELMODE"},
    {0x020, "WM_SETCURSOR"}, {0x021, "WM_MOUSEACTIVATE"}, {0x022, "WM_CHILDACTIVATE"},
    {0x023, "WM_QUEUESYNC"}, {0x024, "WM_GETMINMAXINFO"}, {0x026, "WM_PAINTICON"},
    {0x027, "WM_ICONERASEBKGND"}, {0x028, "WM_NEXTDLGCTL"}, {0x029, "wm_alttabactive"},
    {0x02A, "WM_SPOOLERSTATUS"}, {0x02B, "WM_DRAWITEM"}, {0x02C, "WM_MEASUREITEM"},
    {0x02D, "WM_DELETEITEM"}, {0x02E, "WM_VKEYTOITEM"}, {0x02F, "WM_CHARTOITEM"},
    {0x030, "WM_SETFONT"}, {0x031, "WM_GETFONT"}, {0x032, "WM_SETHOTKEY"},
    {0x033, "WM_GETHOTKEY"}, {0x034, "wm_filesyschange"}, {0x035, "wm_isactiveicon"},
    {0x036, "wm_queryparkicon"}, {0x037, "WM_QUERYDRAGICON"}, {0x038, "wm_querysavestate"},
    {0x039, "WM_COMPAREITEM"}, {0x03C, "wm_otherwindowcreated"},
    {0x03D, "wm_otherwindowdestroyed"}, {0x03E, "wm_hotkeyevent"}, {0x041, "WM_COMPACTING"},
    {0x044, "WM_COMMNOTIFY"}, {0x046, "WM_WINDOWPOSCHANGING"}, {0x047, "WM_WINDOWPOSCHANGED"},
    {0x048, "WM_POWER"}, {0x04A, "WM_COPYDATA"}, {0x04B, "WM_CANCELJOURNAL"},
    {0x04E, "WM_NOTIFY"}, {0x050, "WM_INPUTLANGCHANGEREQUEST"}, {0x051, "WM_INPUTLANGCHANGE"},
    {0x052, "WM_TCARD"}, {0x053, "WM_HELP"}, {0x054, "WM_USERCHANGED"},
    {0x055, "WM_NOTIFYFORMAT"}, {0x07B, "WM_CONTEXTMENU"}, {0x07C, "WM_STYLECHANGING"},
    {0x07D, "WM_STYLECHANGED"}, {0x07E, "WM_DISPLAYCHANGE"}, {0x07F, "WM_GETICON"},
    {0x080, "WM_SETICON"}, {0x081, "WM_NCCREATE"}, {0x082, "WM_NCDESTROY"},
    {0x083, "WM_NCCALCSIZE"}, {0x084, "WM_NCHITTEST"}, {0x085, "WM_NCPAINT"},
    {0x086, "WM_NCACTIVATE"}, {0x087, "WM_GETDLGCODE"}, {0x088, "wm_syncpaint"},
    {0x089, "wm_synctask"}, {0x0A0, "WM_NCMOUSEMOVE"}, {0x0A1, "WM_NCLBUTTONDOWN"},
    {0x0A2, "WM_NCLBUTTONUP"}, {0x0A3, "WM_NCLBUTTONDBLCLK"}, {0x0A4, "WM_NCRBUTTONDOWN"},
    {0x0A5, "WM_NCRBUTTONUP"}, {0x0A6, "WM_NCRBUTTONDBLCLK"}, {0x0A7, "WM_NCMBUTTONDOWN"},
    {0x0A8, "WM_NCMBUTTONUP"}, {0x0A9, "WM_NCMBUTTONDBLCLK"}, {0x100, "WM_KEYDOWN"},
    {0x101, "WM_KEYUP"}, {0x102, "WM_CHAR"}, {0x103, "WM_DEADCHAR"}, {0x104, "WM_SYSKEYDOWN"},
    {0x105, "WM_SYSKEYUP"}, {0x106, "WM_SYSCHAR"}, {0x107, "WM_SYSDEADCHAR"},
    {0x108, "wm_yomichar"}, {0x10A, "wm_convertrequest"}, {0x10B, "wm_convertresult"},
    {0x10C, "wm_interim"}, {0x10D, "WM_IME_STARTCOMPOSITION"}, {0x10E, "WM_IME_ENDCOMPOSITION"},
    {0x10F, "WM_IME_COMPOSITION"}, {0x110, "WM_INITDIALOG"}, {0x111, "WM_COMMAND"},
    {0x112, "WM_SYSCOMMAND"}, {0x113, "WM_TIMER"}, {0x114, "WM_HSCROLL"}, {0x115, "WM_VSCROLL"},
    {0x116, "WM_INITMENU"}, {0x117, "WM_INITMENUPOPUP"}, {0x118, "wm_systimer"},
    {0x11F, "WM_MENUSELECT"}, {0x120, "WM_MENUCHAR"}, {0x121, "WM_ENTERIDLE"},
    {0x131, "wm_lbtrackpoint"}, {0x132, "WM_CTLCOLORMSGBOX"}, {0x133, "WM_CTLCOLOREDIT"},
    {0x134, "WM_CTLCOLORLISTBOX"}, {0x135, "WM_CTLCOLORBTN"}, {0x136, "WM_CTLCOLORDLG"},
    {0x137, "WM_CTLCOLORSCROLLBAR"}, {0x138, "WM_CTLCOLORSTATIC"}, {0x200, "WM_MOUSEMOVE"},
    {0x201, "WM_LBUTTONDOWN"}, {0x202, "WM_LBUTTONUP"}, {0x203, "WM_LBUTTONDBLCLK"},
    {0x204, "WM_RBUTTONDOWN"}, {0x205, "WM_RBUTTONUP"}, {0x206, "WM_RBUTTONDBLCLK"},
    {0x207, "WM_MBUTTONDOWN"}, {0x208, "WM_MBUTTONUP"}, {0x209, "WM_MBUTTONDBLCLK"},
    {0x20A, "WM_MOUSEWHEEL"}, {0x210, "WM_PARENTNOTIFY"}, {0x211, "WM_ENTERMENULOOP"},
    {0x212, "WM_EXITMENULOOP"}, {0x213, "WM_NEXTMENU"}, {0x214, "WM_SIZING"},
    {0x215, "WM_CAPTURECHANGED"}, {0x216, "WM_MOVING"}, {0x218, "WM_POWERBROADCAST"},
    {0x219, "WM_DEVICECHANGE"}, {0x220, "WM_MDICREATE"}, {0x221, "WM_MDIDESTROY"},
    {0x222, "WM_MDIACTIVATE"}, {0x223, "WM_MDIRESTORE"}, {0x224, "WM_MDINEXT"},
    {0x225, "WM_MDIMAXIMIZE"}, {0x226, "WM_MDITILE"}, {0x227, "WM_MDICASCADE"},
    {0x228, "WM_MDIICONARRANGE"}, {0x229, "WM_MDIGETACTIVE"}, {0x230, "WM_MDISETMENU"},
    {0x231, "WM_ENTERSIZEMOVE"}, {0x232, "WM_EXITSIZEMOVE"}, {0x233, "WM_DROPFILES"},
    {0x234, "WM_MDIREFRESHMENU"}, {0x281, "WM_IME_SETCONTEXT"}, {0x282, "WM_IME_NOTIFY"},
    {0x283, "WM_IME_CONTROL"}, {0x284, "WM_IME_COMPOSITIONFULL"}, {0x285, "WM_IME_SELECT"},
    {0x286, "WM_IME_CHAR"}, {0x290, "WM_IME_KEYDOWN"}, {0x291, "WM_IME_KEYUP"},
    {0x2A1, "WM_MOUSEHOVER"}, {0x2A3, "WM_MOUSELEAVE"}, {0x300, "WM_CUT"}, {0x301, "WM_COPY"},
    {0x302, "WM_PASTE"}, {0x303, "WM_CLEAR"}, {0x304, "WM_UNDO"}, {0x305, "WM_RENDERFORMAT"},
    {0x306, "WM_RENDERALLFORMATS"}, {0x307, "WM_DESTROYCLIPBOARD"}, {0x308, "WM_DRAWCLIPBOARD"},
    {0x309, "WM_PAINTCLIPBOARD"}, {0x30A, "WM_VSCROLLCLIPBOARD"}, {0x30B, "WM_SIZECLIPBOARD"},
    {0x30C, "WM_ASKCBFORMATNAME"}, {0x30D, "WM_CHANGECBCHAIN"}, {0x30E, "WM_HSCROLLCLIPBOARD"},
    {0x30F, "WM_QUERYNEWPALETTE"}, {0x310, "WM_PALETTEISCHANGING"}, {0x311, "WM_PALETTECHANGED"},
    {0x312, "WM_HOTKEY"}, {0x317, "WM_PRINT"}, {0x318, "WM_PRINTCLIENT"},
};

// The binary search in table_name relies on ascending numbers, so a row put in the wrong place
// stops the build instead of making some names unfindable. Equal neighbours pass this check; the
// search would then return the first of them.
static_assert(std::is_sorted(std::begin(kSystemMessages), std::end(kSystemMessages),
                             [](const Named_Message& a, const Named_Message& b) {
                               // Strictly less, as std::is_sorted requires of its comparison.
                               return a.number < b.number;
                             }));

// The table's last places, 836 to 876, hold the pen and coalescing ranges and the DDE
// messages one after the other, as the program's table always has.
constexpr uint32_t kTableEnd = 876;
// From here up to kTableEnd the names come from the ranges below and not from kSystemMessages:
// table_name tests the ranges first, so a row added there with a number of 836 or more would never
// be reached.
constexpr uint32_t kPenFirst = 836;
// Both the pen and the coalescing range have this length, so changing it moves every later start
// and makes the check on kTableEnd fail.
constexpr uint32_t kRangeLength = 16;
// 836 + 16 = 852, which leaves 836 to 851 for the pen range.
constexpr uint32_t kCoalesceFirst = kPenFirst + kRangeLength;
// 852 + 16 = 868, the number that belongs to the first DDE name.
constexpr uint32_t kDdeFirst = kCoalesceFirst + kRangeLength;
// The order matters, since a name's place is its number less kDdeFirst: 868 is "WM_DDE_INITIATE"
// and 870 is "WM_DDE_ADVISE".
constexpr const char* kDdeMessages[] = {
    "WM_DDE_INITIATE", "WM_DDE_TERMINATE", "WM_DDE_ADVISE", "WM_DDE_UNADVISE", "WM_DDE_ACK",
    "WM_DDE_DATA",     "WM_DDE_REQUEST",   "WM_DDE_POKE",   "WM_DDE_EXECUTE"};
// 868 + 9 - 1 = 876. This ties the list's length to kTableEnd, the highest number
// Window_Message_Name passes to table_name, so the index can't run past the list. Adding or
// dropping a name means changing kTableEnd as well.
static_assert(kDdeFirst + std::size(kDdeMessages) - 1 == kTableEnd);

// The toolkit's component messages from 0xB000 on.
constexpr uint32_t kComponentFirst = 0xB000;
// Indexed by the number less kComponentFirst, so a name inserted or removed in the middle would
// shift all those after it. 0xB005, for example, is the sixth name, "CM_DIALOGKEY".
constexpr const char* kComponentMessages[] = {
    "CM_ACTIVATE",          "CM_DEACTIVATE",         "CM_GOTFOCUS",
    "CM_LOSTFOCUS",         "CM_CANCELMODE",         "CM_DIALOGKEY",
    "CM_DIALOGCHAR",        "CM_FOCUSCHANGED",       "CM_PARENTFONTCHANGED",
    "CM_PARENTCOLORCHANGED", "CM_HITTEST",           "CM_VISIBLECHANGED",
    "CM_ENABLEDCHANGED",    "CM_COLORCHANGED",       "CM_FONTCHANGED",
    "CM_CURSORCHANGED",     "CM_CTL3DCHANGED",       "CM_PARENTCTL3DCHANGED",
    "CM_TEXTCHANGED",       "CM_MOUSEENTER",         "CM_MOUSELEAVE",
    "CM_MENUCHANGED",       "CM_APPKEYDOWN",         "CM_APPSYSCOMMAND",
    "CM_BUTTONPRESSED",     "CM_SHOWINGCHANGED",     "CM_ENTER",
    "CM_EXIT",              "CM_DESIGNHITTEST",      "CM_ICONCHANGED",
    "CM_WANTSPECIALKEY",    "CM_INVOKEHELP",         "CM_WINDOWHOOK",
    "CM_RELEASE",           "CM_SHOWHINTCHANGED",    "CM_PARENTSHOWHINTCHANGED",
    "CM_SYSCOLORCHANGE",    "CM_WININICHANGE",       "CM_FONTCHANGE",
    "CM_TIMECHANGE",        "CM_TABSTOPCHANGED",     "CM_UIACTIVATE",
    "CM_UIDEACTIVATE",      "CM_DOCWINDOWACTIVATE",  "CM_CONTROLLISTCHANGE",
    "CM_GETDATALINK",       "CM_CHILDKEY",           "CM_DRAG",
    "CM_HINTSHOW",          "CM_DIALOGHANDLE",       "CM_ISTOOLCONTROL",
    "CM_RECREATEWND",       "CM_INVALIDATE",         "CM_SYSFONTCHANGED",
    "CM_CONTROLCHANGE",     "CM_CHANGED",            "CM_DOCKCLIENT",
    "CM_UNDOCKCLIENT",      "CM_FLOAT",              "CM_BORDERCHANGED",
    "CM_BIDIMODECHANGED",   "CM_PARENTBIDIMODECHANGED", "CM_ALLCHILDRENFLIPPED",
    "CM_ACTIONUPDATE",      "CM_ACTIONEXECUTE",      "CM_HINTSHOWPAUSE",
    "CM_DOCKNOTIFICATION",  "CM_MOUSEWHEEL"};
// 0x44 is 68 names, for 0xB000 to 0xB043. The check catches a lost or an extra name, but not two
// names that have changed places.
static_assert(std::size(kComponentMessages) == 0x44);

// The same value as the system's WM_USER (0x400). Numbers from here to just below kComponentFirst
// are shown as a distance from it.
constexpr uint32_t kUserFirst = 1024;
// Numbers from here to 0xFFFF are read as a system message number with this base added, and are
// named after that message.
constexpr uint32_t kControlNotifyFirst = 0xBC00;

// The last resort for a number without a name. The digits are decimal although the table is
// written in hexadecimal, so 0x025, which has no row, is shown as "WM_37".
std::string decimal_name(uint32_t number) { return "WM_" + std::to_string(number); }

// Expects a number no higher than kTableEnd, because the DDE list is indexed without a check of
// its own. The ranges are tested from the highest down, so each test needs only its lower bound.
std::string table_name(uint32_t number) {
  if (number >= kDdeFirst) return kDdeMessages[number - kDdeFirst];
  if (number >= kCoalesceFirst) {
    // The first number of the range has the bare name and the others add their distance: 852 is
    // "WM_COALESCE_FIRST" and 855 is "WM_COALESCE_FIRST+3".
    return number == kCoalesceFirst ? "WM_COALESCE_FIRST"
                                    : "WM_COALESCE_FIRST+" + std::to_string(number - kCoalesceFirst);
  }
  if (number >= kPenFirst) {
    // Named in the same way: 836 is "WM_PENWINFIRST" and 851, the last of the range, is
    // "WM_PENWINFIRST+15".
    return number == kPenFirst ? "WM_PENWINFIRST"
                               : "WM_PENWINFIRST+" + std::to_string(number - kPenFirst);
  }
  // Finds the first row whose number is not below the one sought. Rows before lo are known to be
  // smaller, and rows from hi on are known not to be.
  size_t lo = 0, hi = std::size(kSystemMessages);
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    // mid itself is ruled out here, so lo moves past it; without the + 1 the loop could stand
    // still once lo and hi are neighbours.
    if (kSystemMessages[mid].number < number) lo = mid + 1;
    else hi = mid;
  }
  // For 793 to 835 the search ends past the last row, so the bound must be tested before the row
  // is read. For a gap such as 0x025 it ends on the next row, 0x026, and the comparison rejects
  // it.
  if (lo < std::size(kSystemMessages) && kSystemMessages[lo].number == number)
    return kSystemMessages[lo].name;
  return decimal_name(number);
}

}  // namespace

// Tries the fixed table first, then the program's own names, then the ranges by number. A name
// from the program therefore can't replace one for 0 to 876, but it does take precedence over
// every range below.
std::string Window_Message_Name(uint32_t number) {
  if (static_cast<int32_t>(number) >= 0 && number <= kTableEnd) return table_name(number);
  std::string name;
  if (Window_Message_Program_Name(number, name)) return name;
  // 1029 becomes "WM_USER + 5".
  if (number >= kUserFirst && number < kComponentFirst)
    return "WM_USER + " + std::to_string(number - kUserFirst);
  // The upper bound follows the list's length. 0xB044 up to 0xBBFF match no range and end as
  // decimal names, 0xB044 as "WM_45124".
  if (number >= kComponentFirst && number < kComponentFirst + std::size(kComponentMessages))
    return kComponentMessages[number - kComponentFirst];
  // Names the message under the base and swaps its first two letters for "CN": 0xBD11 less 0xBC00
  // is 0x111, "WM_COMMAND", giving "CN_COMMAND". The difference is at most 0x43FF, below
  // kControlNotifyFirst, so the call nests only once. It can still reach the program's names or
  // the user range: 0xC000 gives "CN_USER + 0" if the program names neither number.
  if (number >= kControlNotifyFirst && number <= 0xFFFF)
    return "CN" + Window_Message_Name(number - kControlNotifyFirst).substr(2);
  // Reached by 877 to 1023, by the gap after the component messages and by numbers above 0xFFFF,
  // when the program has no name for them.
  return decimal_name(number);
}

}  // namespace foundation
