/*
 * Opens two windows on a paragraph's buffer, one describing each position and one listing the code
 * indices. Show_Contents closes the earlier pair, copies what the windows need into a snapshot and
 * fills both grids from it. Clicks and the Save button read that snapshot instead of the
 * paragraph, so edits made after opening do not show. The snapshot belongs to a child object of
 * the contents window and lives as long as that window. Guarded static pointers remember the open
 * pair and turn null once Qt deletes the windows.
 */
#include "app_display/paragraph_contents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

#include "app_display/buffer.h"
#include "app_display/control_routines.h"
#include "app_display/grid_window.h"
#include "app_display/listing_names.h"
#include "app_display/object_manager.h"
#include "app_display/paragraph.h"
#include "app_display/paragraph_dump.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"
#include "platform/ui/windows.h"
#include "platform/ui/toolkit_text.h"

namespace display {

namespace {

// What clicking a position's cell opens.
struct TContents_Detail {
  // LINES uses Title and Lines, COLOUR and BRUSH fill with Colour, PICTURE draws Picture; NONE
  // means a click opens nothing.
  enum TKind { NONE, LINES, COLOUR, BRUSH, PICTURE } Kind = NONE;
  QString Title;
  QStringList Lines;
  QColor Colour;
  QImage Picture;
};

// The paragraph as the windows show it, taken when they open.
struct TContents_Snapshot {
  QStringList Descriptions;
  // Holds an empty string for a text byte, so that an entry's index stays equal to its buffer
  // position.
  QStringList Code_Indices;
  std::vector<TContents_Detail> Details;
  // Built when the windows open, so Save writes the paragraph as it was then.
  std::vector<std::string> Dump;
};

constexpr int32_t DETAIL_WIDTH = 100, DETAIL_HEIGHT = 50;
// Tag types from this one on have no name; indent types likewise.
constexpr int32_t FIRST_UNNAMED_TAG_TYPE = 36, FIRST_UNNAMED_INDENT_TYPE = 13;

QString Value_Out_Of_Range(int64_t value) { return "Value out of range (" + QString::number(value) + ")"; }

// The height is the point size converted to pixels at a fixed 96 per inch, rounded by adding half
// of 72, and negated: 11 points give (1056 + 36) / 72 = 15, shown as -15.
QStringList Font_Lines(foundation::TXFont& font) {
  const QFont description = font.Font().description();
  const int32_t points = font.Font().point_size();
  const int32_t ppi = 96;
  const char* pitch = description.fixedPitch() ? "Pitch: Fixed" : "Pitch: Default";
  QStringList lines{"Name: " + description.family(),
                    "Size: " + QString::number(points),
                    "Height: " + QString::number(-(points * ppi + 36) / 72),
                    pitch,
                    "Pixels per inch: " + QString::number(ppi),
                    // A font object carries no colour of its own: the window text's.
                    "Color: " + QString::number(0x80000008u),
                    "Style: "};
  if (description.bold()) lines << "    Bold";
  if (description.italic()) lines << "    Italic";
  if (description.underline()) lines << "    Underline";
  if (description.strikeOut()) lines << "    Strikeout";
  return lines;
}

// A zero byte in the buffer marks a code, whose index leads to its object in the manager. A text
// byte, a paragraph without a manager or a failed lookup returns Kind NONE.
TContents_Detail Detail_Of(TParagraph& paragraph, int32_t position) {
  TContents_Detail detail;
  const TBuffer& buffer = paragraph.Buffer();
  if (buffer.Byte_At(position) != 0 || !paragraph.Object_Manager()) return detail;
  TObject_Manager& objects = *paragraph.Object_Manager();
  const int32_t index = buffer.Get_Code(position);
  switch (buffer.Object_Type_At(position)) {
    case OT_Font:
      if (foundation::TXFont* font = objects.Font_Of(index)) {
        detail.Kind = TContents_Detail::LINES;
        detail.Title = "Font information";
        detail.Lines = Font_Lines(*font);
      }
      break;
    case OT_Foreground:
      detail.Kind = TContents_Detail::COLOUR;
      detail.Title = "Foreground color";
      detail.Colour = platform::ui::to_qcolor(uint32_t(objects.Object_Value(index)));
      break;
    case OT_Background:
      if (foundation::TXBrush* brush = objects.Background_Of(index)) {
        platform::ui::BrushInfo info;
        // Kind is set after the lookup succeeds, so a brush that cannot be queried stays without a
        // window.
        if (platform::ui::brush_info(brush->Handle(), info)) {
          detail.Kind = TContents_Detail::BRUSH;
          detail.Colour = platform::ui::to_qcolor(info.colour);
        }
      }
      break;
    case OT_Bitmap:
      if (foundation::TXBitmap* bitmap = objects.Bitmap_Of(index)) {
        detail.Kind = TContents_Detail::PICTURE;
        detail.Title = "Bitmap";
        detail.Picture = Bitmap_Image(bitmap->Handle());
      }
      break;
    case OT_Tag: {
      TTag tag{};
      if (!objects.Tag_Of(index, tag)) break;
      detail.Kind = TContents_Detail::LINES;
      detail.Title = Object_Type_Name(OT_Tag);
      // Types from the limit on skip the name lookup and show their number: 40 reads "Value out of
      // range (40)".
      detail.Lines = {"Type: " + (tag.type >= FIRST_UNNAMED_TAG_TYPE ? Value_Out_Of_Range(tag.type)
                                                                      : QString(Tag_Type_Name(tag.type))),
                      "Value: " + QString::number(tag.value), "Offset: " + QString::number(tag.offset),
                      "Reference Work: " + QString::number(tag.reference_work_id)};
      break;
    }
    case OT_Indent: {
      // The whole indent is packed into the object's 32-bit value and has to be unpacked before
      // its fields can be read.
      const TIndent indent = Unpack_Indent(uint32_t(objects.Object_Value(index)));
      detail.Kind = TContents_Detail::LINES;
      detail.Title = Object_Type_Name(OT_Indent);
      detail.Lines = {"Indent_Type: " + (indent.Type >= FIRST_UNNAMED_INDENT_TYPE
                                             ? Value_Out_Of_Range(indent.Type)
                                             : QString(Indent_Type_Name(indent.Type))),
                      "Value: " + QString::number(indent.Value),
                      QString("Relative: ") + (indent.Relative ? "True" : "False")};
      break;
    }
    default: break;
  }
  return detail;
}

// The snapshot, kept by the contents window it serves (freed with it).
class TContents_Holder final : public QObject {
 public:
  using QObject::QObject;
  // The click handlers keep a plain pointer to this member, so the holder must stay a child of the
  // contents window.
  TContents_Snapshot Snapshot;
};

// Adds one entry per position to each of the three lists, so the same position indexes them all.
// The dump is separate: nested displays give it extra lines.
void Take_Snapshot(TParagraph& paragraph, TContents_Snapshot* snapshot) {
  const TBuffer& buffer = paragraph.Buffer();
  for (int32_t position = 0; position < buffer.Size(); ++position) {
    snapshot->Descriptions << platform::ui::toolkit_text(Describe_Position(paragraph, position));
    snapshot->Code_Indices << (buffer.Byte_At(position) == 0 ? QString::number(buffer.Get_Code(position)) : QString());
    snapshot->Details.push_back(Detail_Of(paragraph, position));
  }
  snapshot->Dump = Buffer_Dump_Lines(paragraph);
}

// A small window of a colour, a brush or a picture.
class TPainted_Detail final : public QWidget {
 public:
  // Keeps its own copy of the detail, because this window has no parent and can outlive the
  // contents window and its snapshot.
  explicit TPainted_Detail(const TContents_Detail& detail) : QWidget(nullptr, Qt::Window), detail_(detail) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(detail.Title);
    resize(DETAIL_WIDTH, DETAIL_HEIGHT);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // A picture is drawn unscaled from the top left corner and clipped by the window; a colour
    // fills whatever size the window has.
    if (detail_.Kind == TContents_Detail::PICTURE)
      painter.drawImage(0, 0, detail_.Picture);
    else
      painter.fillRect(rect(), detail_.Colour);
  }

 private:
  TContents_Detail detail_;
};

// Returns null for NONE. A window that is opened deletes itself on close, so the caller must not
// delete it or keep the bare pointer.
QWidget* Open_Detail(const TContents_Detail& detail) {
  QWidget* window = nullptr;
  if (detail.Kind == TContents_Detail::LINES) {
    window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(detail.Title);
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(detail.Lines.join('\n'), window);
    label->setObjectName("Detail_Lines");
    layout->addWidget(label);
  } else if (detail.Kind != TContents_Detail::NONE) {
    window = new TPainted_Detail(detail);
  }
  if (window) window->show();
  return window;
}

// The QPointer clears itself when the window is deleted, which keeps a window closed by the user
// from leaving a dangling pointer here.
QPointer<TGrid_Window>& contents_window() {
  static QPointer<TGrid_Window> window;
  return window;
}

QPointer<TGrid_Window>& codes_window() {
  static QPointer<TGrid_Window> window;
  return window;
}

// Item i must be the text of buffer position i, since the click handler computes positions from
// cells on that basis.
TGrid_Window* Make_Grid(TGrid_Window* window, const QString& title, const QStringList& texts) {
  window->setWindowFlag(Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(title);
  for (int32_t i = 0; i < texts.size(); ++i) window->Insert_Item(i, texts[i]);
  return window;
}

}  // namespace

TGrid_Window* Paragraph_Contents_Window() { return contents_window().data(); }
TGrid_Window* Special_Codes_Window() { return codes_window().data(); }

void Show_Contents(TParagraph& paragraph) {
  // Closing also schedules deletion, because Make_Grid set WA_DeleteOnClose; the old pair's
  // snapshot goes with it.
  for (QPointer<TGrid_Window>* open : {&contents_window(), &codes_window()})
    if (*open) (*open)->close();
  auto* contents = new TGrid_Window;
  auto* holder = new TContents_Holder(contents);
  TContents_Snapshot* snapshot = &holder->Snapshot;
  // The snapshot must be filled before Make_Grid reads its descriptions.
  Take_Snapshot(paragraph, snapshot);
  Make_Grid(contents, "Paragraph buffer contents", snapshot->Descriptions);
  auto* panel = new QWidget(contents);
  auto* row = new QHBoxLayout(panel);
  auto* save = new QPushButton("Save", panel);
  save->setObjectName("Save");
  save->setFixedWidth(2 * save->sizeHint().width());
  row->addWidget(save);
  row->addStretch();
  contents->layout()->addWidget(panel);
  // Passing the window as context ends the connection with it, so the captured snapshot pointer is
  // not used after the holder is gone.
  QObject::connect(save, &QPushButton::clicked, contents, [snapshot] { Append_Dump(snapshot->Dump, BUFFER_DUMP_FILE); });
  QObject::connect(contents->Grid(), &QTableWidget::cellClicked, contents, [contents, snapshot](int row_at, int column) {
    // Fixed columns hold no positions and are taken out of both the row length and the column.
    // With 11 columns, one of them fixed, a click at row 2, column 3 gives 2 * 10 + 3 - 1 = 22.
    const int32_t position = row_at * (contents->Grid()->columnCount() - contents->Fixed_Columns()) + column -
                             contents->Fixed_Columns();
    // Clicks on a fixed column or on a blank cell after the last position are ignored.
    if (column >= contents->Fixed_Columns() && position >= 0 && position < int32_t(snapshot->Details.size()))
      Open_Detail(snapshot->Details[size_t(position)]);
  });
  TGrid_Window* codes = Make_Grid(new TGrid_Window, "Special Codes contents", snapshot->Code_Indices);

  const QRect screen = contents->screen() ? contents->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  contents->setGeometry(screen.left(), screen.top(), 440, 320);
  contents->show();
  // QRect::right() is the last pixel inside the rectangle: from left 0 and width 440 it is 439, so
  // the codes window starts at 440, next to the contents.
  codes->setGeometry(contents->geometry().right() + 1, screen.top(), 220, 320);
  codes->show();
  contents_window() = contents;
  codes_window() = codes;
}

}  // namespace display
