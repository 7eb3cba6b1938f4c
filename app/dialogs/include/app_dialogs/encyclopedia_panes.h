#pragma once
// The encyclopedia and dictionary panes and windows. Encyclopedias (data kind 11) are keyed by
// topic, dictionaries (data kind 10) by word. The "Encyclopedia Pane" template (base code 6000,
// category -13) shows one topic's article; the "Encyclopedia" window (5500, -12) holds such a pane
// beside a Bible pane, with a splitter between them. The "Dictionary Pane" (8000, -17) and the
// "Dictionary Window" (7500, -16) extend them: what their executors do not handle goes, with the
// same control and argument, to the encyclopedia executor of the same level.
//
// Each pane keeps its topic or word (its reference text), the list of topics or words its key
// selector offers (its key source) and the works its work selector steps through: the works of
// its kind in its category that hold the same topic or word, its own among them.
//
// They live with the dialogs because the topic and word dialogs (the selection dialog with a work
// chooser) are here.
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "app_script/execute_script.h"
#include "app_script/script_control.h"

class QWidget;

namespace display {
class TVLDR_Splitter;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

inline constexpr int32_t ENCYCLOPEDIA_WINDOW_BASE_CODE = 5500;
inline constexpr int32_t ENCYCLOPEDIA_PANE_BASE_CODE = 6000;
inline constexpr int32_t DICTIONARY_WINDOW_BASE_CODE = 7500;
inline constexpr int32_t DICTIONARY_PANE_BASE_CODE = 8000;
inline constexpr int32_t ENCYCLOPEDIA_WINDOW_KIND = 6;
inline constexpr int32_t DICTIONARY_WINDOW_KIND = 5;

// The encyclopedia pane's own commands (reached as (-1, 6000 + n)) and the dictionary's word query.
inline constexpr int32_t ENCYCLOPEDIA_COPY_REFERENCE = 157, ENCYCLOPEDIA_COPY_PARAGRAPH = 158,
                         ENCYCLOPEDIA_COPY_ARTICLE = 159, ENCYCLOPEDIA_SET_WORK = 161,
                         ENCYCLOPEDIA_SHOW_STRONGS = 162;

// A window's parts: the splitter, the encyclopedia (or dictionary) pane with its content, and the
// Bible pane's content.
class TEncyclopedia_Window_Data final : public app_script::TPane_Data {
 public:
  QPointer<display::TVLDR_Splitter> Splitter;
  QPointer<app_script::TVLDR_Control> Pane;
  QPointer<QWidget> Pane_Content;
  QPointer<app_script::TVLDR_Control> Bible;
  QPointer<QWidget> Bible_Content;
};
TEncyclopedia_Window_Data* Encyclopedia_Window_Data(app_script::TVLDR_Control* window);

// The topics a pane of an encyclopedia offers: with a topic, that topic and its aliases, those that
// a work has an article on; with a work, the work's topics; otherwise the topics of every
// encyclopedia. Sorted.
std::vector<std::string> Topic_Source(const std::string& topic, int32_t work);
// The works of the kind (DK_Encyclopedia or DK_Dictionary) in the category and its
// sub-categories, hidden ones left out, that hold the text as a topic or word; the own work is
// added when missing.
std::vector<int32_t> Works_Holding(uint8_t kind, int32_t category, const std::string& text, int32_t own_work);

// The topic and word dialogs: the selection dialog over a work's topics or words, with the works
// of the kind to choose from. Answers true on OK with the chosen text and work. Without work choice
// the reference-work panel is hidden and the work stays as given.
bool Ask_Topic(int32_t& work, std::string& topic, bool work_choice);
bool Ask_Word(int32_t& work, std::string& word, bool work_choice);

// Script_Open of the four templates; the pane (the window pane) opened, nullptr when none.
app_script::TVLDR_Control* Open_Encyclopedia_Pane(app_script::TScript_Open_Record* record);
app_script::TVLDR_Control* Open_Encyclopedia_Window(app_script::TScript_Open_Record* record);
app_script::TVLDR_Control* Open_Dictionary_Pane(app_script::TScript_Open_Record* record);
app_script::TVLDR_Control* Open_Dictionary_Window(app_script::TScript_Open_Record* record);

// Makes the four executors those of their categories (and takes them back): the dictionary's pass
// what they do not handle to the encyclopedia's of the same level.
void Start_Encyclopedia_Templates();
void Finish_Encyclopedia_Templates();

}  // namespace app_dialogs
