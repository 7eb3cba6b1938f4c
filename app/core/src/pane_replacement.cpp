#include "app_core/pane_replacement.h"

#include <memory>

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/current_pane.h"
#include "app_core/key_conversion.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/work_choice.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"

namespace app_core {

namespace {

using namespace foundation;

TPane_Replacement_Host* host_ = nullptr;

TPane_Replacement_Host& host() {
  if (!host_) throw ENo_Pane_Replacement_Host();
  return *host_;
}

// The main window's new-window mark, lowered on every way out.
class Tmark {
 public:
  explicit Tmark(bool set) : set_(set) {
    if (set_) host().Set_New_Window_Mark(true);
  }
  ~Tmark() {
    if (set_) host().Set_New_Window_Mark(false);
  }
  Tmark(const Tmark&) = delete;
  Tmark& operator=(const Tmark&) = delete;

 private:
  bool set_;
};

bool places_view(uint8_t kind) {
  return kind != DK_Bible && kind != DK_Concordance && kind != DK_Map_Legend && kind != DK_Photo_Legend;
}

void update_in_place(QWidget* pane, int32_t work, uint8_t kind, int32_t key, const TOpen_Options& options, TSearch_Hit_Hold& hits) {
  TPane_Replacement_Host& h = host();
  const bool work_changed = h.Pane_Work(pane) != work;
  if (work_changed) h.Set_Pane_Work(pane, work);
  if ((kind == DK_Map_Legend || kind == DK_Photo_Legend) && key < -1) {
    h.Show_Legend_Key(pane, key);
    return;
  }
  std::string text = Reference_Text_For_Kind(work, kind, key);
  if (kind == DK_Commentary_Verse && text.empty()) {
    text = key >= 0 ? Bible_Reference_Text(uint32_t(key)) : std::string();
    key = Commentary_Key_For_Text(work, text);
  }
  if (work_changed || h.Pane_Reference_Text(pane) != text) h.Set_Pane_Key(pane, text, work, kind);
  h.Show_Window(pane);
  if (places_view(kind) && (!options.Highlight.empty() || options.Scroll != 0) && key >= 0)
    h.Place_View(pane, options.Highlight, key, options.Scroll);
  h.Pane_Refreshed(pane);
  if (hits.get() && hits.get()->Count() > 1) {
    // The hits are a help to the reader; a failure to show them leaves the pane as it is.
    try {
      const std::string caption = options.Key_Text.empty()
                                      ? std::string()
                                      : std::to_string(hits.get()->Count()) + " matches in " +
                                            Reference_Work_Short_Name(work) + " for \"" + options.Key_Text + "\"";
      h.Set_Pane_Search_Hits(pane, *hits.get(), work, caption);
    } catch (const std::exception&) {
    }
  }
}

// Opens in a new window, handing the list on.
void open_new(int32_t work, uint8_t kind, int32_t key, TOpen_Options options, TSearch_Hit_Hold& hits) {
  options.New_Window = true;
  options.Hits = hits.hand_on();
  Open_Reference_Work(work, kind, key, options);
}

QWidget* opened_pane() {
  QWidget* pane = Current_Content_Pane();
  return pane ? pane : Get_Current_Pane();
}

}  // namespace

TPane_Replacement_Host* Set_Pane_Replacement_Host(TPane_Replacement_Host* host) {
  TPane_Replacement_Host* before = host_;
  host_ = host;
  return before;
}

TPane_Replacement_Host* Registered_Pane_Replacement_Host() { return host_; }

bool Replace_Pane_Work(QWidget* pane, int32_t work, uint8_t kind, int32_t key, const TOpen_Options& options,
                       bool snapshot) {
  TSearch_Hit_Hold hits(options.Hits);
  TPane_Replacement_Host& h = host();
  if (!Classic_UI && (kind == DK_Englishmans || kind == DK_Treasury)) pane = Remembered_Window_Pane();

  // A lexicon key that the work reaches only through its Pathmark links opens at the first hit.
  Take_First_Strongs_Pathmark_Hit(work, kind, key, hits);

  const uint8_t shown = pane ? h.Pane_Kind(pane) : 0;
  const bool matches = pane && Data_Kinds_Match(shown, kind) && !(kind == DK_Commentary_Verse && shown != kind);
  if (pane && !matches && !h.Window_May_Close(pane)) return false;

  if (work < 0) {
    h.Free_Popup_Form();
    return true;
  }

  if (Classic_UI) {
    TOpen_Options classic = options;
    classic.Use_Work_Text = false;
    if (!pane || Document_Window_Count() == 0) {
      open_new(work, kind, key, classic, hits);
    } else if (matches) {
      update_in_place(pane, work, kind, key, classic, hits);
    } else {
      h.Close_Window(pane);
      open_new(work, kind, key, classic, hits);
    }
    return true;
  }

  if (!May_Share_Window(work, kind)) {
    open_new(work, kind, key, options, hits);
  } else if (matches) {
    if (snapshot) h.Save_Tab_Snapshot();
    update_in_place(pane, work, kind, key, options, hits);
  } else if (pane || Document_Window_Count() > 0) {
    const bool outside_right_panel = pane && !h.In_Right_Panel(pane);
    {
      Tmark mark(!outside_right_panel);
      if (snapshot) h.Save_Tab_Snapshot();
      open_new(work, kind, key, options, hits);
    }
    // Nothing to put in place when no new pane took the request.
    QWidget* opened = opened_pane();
    if (opened && opened != pane) {
      if (outside_right_panel) h.Replace_Window(pane);
      else h.Make_Popup_Form(opened);
      h.Show_Window(opened);
    }
  } else {
    open_new(work, kind, key, options, hits);
  }
  return true;
}

}  // namespace app_core
