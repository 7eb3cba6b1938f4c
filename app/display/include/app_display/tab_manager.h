#pragma once
// The tab stops of a paragraph: the engine's tab set (stops in percentages, points, tenths of an
// inch or pixels, from the margin or from the window's edge) turned into pixel positions for the
// paragraph's width and margins.
#include <cstdint>
#include <stdexcept>

#include "engine_render/tab_sets.h"

class Ttab_set_api;

namespace display {

class ETabMan : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TTab_Manager {
 public:
  TTab_Manager() = default;
  // Releases the tab set through the engine.
  ~TTab_Manager();
  TTab_Manager(const TTab_Manager&) = delete;
  TTab_Manager& operator=(const TTab_Manager&) = delete;

  // Stop i in pixels; 0 for an empty set or an i outside it. Raises ETabMan for units or an
  // origin the set should not hold.
  int32_t Tab_Position(int32_t i) const;
  // Copies the set's stops, units and origin (nothing when it is this manager's own set).
  void Set_Tab_Set(const Ttab_set_api* tab_set);
  // Forgets every stop.
  void Clear_Tabs();
  // The first stop beyond x; x when there is none.
  int32_t Next_Tab_Stop(int32_t x) const;
  // The last stop before x; x when none.
  int32_t Prior_Tab_Stop(int32_t x) const;
  int32_t Count() const;
  // The manager's own set (nullptr while it has no stops: the engine is asked for a set only
  // when stops are given).
  const Ttab_set_api* Tab_Set() const { return tab_set_; }
  bool Percentage() const { return percentage_; }

  // Written by the paragraph.
  int32_t Inter_Margin_Width = 0;
  int32_t Left_Margin = 0;
  int32_t PPI = 96;
  int32_t Width = 0;

 private:
  bool percentage_ = false;
  Ttab_set_api* tab_set_ = nullptr;
};

}  // namespace display
