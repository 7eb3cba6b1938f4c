#pragma once
// What a pane asks of a content that lists search hits (a search box): how many hits, the data
// kind of each, and which one is current. The content widget answers this face; the pane's next
// and prior tag commands step the current hit by the kind that goes with a tag type.
#include <QWidget>
#include <cstdint>

namespace app_script {

class TSearch_Hit_Content {
 public:
  virtual ~TSearch_Hit_Content() = default;
  virtual int32_t Hit_Count() const = 0;
  // The data kind of hit i; 0 outside the list.
  virtual uint8_t Hit_Kind(int32_t index) const = 0;
  // The current hit (-1 none); setting it shows that hit.
  virtual int32_t Current_Hit() const = 0;
  virtual void Set_Current_Hit(int32_t index) = 0;
};

// The face of a content widget; nullptr for a widget that lists no hits (or none).
inline TSearch_Hit_Content* Search_Hit_Content_Of(QWidget* widget) { return dynamic_cast<TSearch_Hit_Content*>(widget); }

}  // namespace app_script
