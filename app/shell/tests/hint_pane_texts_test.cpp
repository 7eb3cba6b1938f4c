// The hint codes that stand for the current pane ($I $K $N $P $R $?), expanded against the pane
// control that has the focus once the main window's source of pane texts is registered.
#include <QApplication>
#include <memory>
#include <string>

#include "app_shell/hint_pane_texts.h"
#include "foundation/kind_nouns.h"
#include "pane_test_support.h"

namespace {

using app_script::TVLDR_Control;

// A Bible pane whose hint-text hook marks the text it was handed.
class Thinting_pane final : public TVLDR_Control {
 public:
  explicit Thinting_pane(QWidget* owner) : TVLDR_Control(owner) {
    Data_Kind = foundation::DK_Bible;
    Reference_Text = "Gen 1:1";
  }
  void Send_Translate_Hint() override { app_shell::Hint_Query_Text() = "[" + app_shell::Hint_Query_Text() + "]"; }
};

class Pane_Hints : public pane_test::Panes {
 protected:
  Pane_Hints() {
    foundation::Fill_Kind_Nouns();
    window.resize(400, 300);
    pane = new Thinting_pane(&window);
    pane->setGeometry(0, 0, 400, 300);
    other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    pane->setFocus();
    QApplication::processEvents();
  }
  QWidget window;
  Thinting_pane* pane = nullptr;
  QWidget* other = nullptr;
};

TEST_F(Pane_Hints, CodesTakeTheFocusedPanesValues) {
  const struct {
    const char* text;
    const char* registered;  // with the main window's source
    const char* none;        // without one
  } rows[] = {
      {"Next $K", "Next verse", "Next "},
      {"Every $P", "Every verses", "Every "},
      {"A $I window", "A Bible window", "A  window"},
      // The pane has no reference work: the name gives nothing and takes " in" with it.
      {"Search in $N", "Search ", "Search "},
      // Without a reference " to" goes as well.
      {"Go to $R", "Go to Gen 1:1", "Go "},
      {"Copy$?", "[Copy]", "Copy"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(app_shell::Expand_Hint_Text(row.text), row.none);
    {
      app_shell::TPane_Hint_Texts source;
      EXPECT_EQ(app_shell::Expand_Hint_Text(row.text), row.registered);
    }
    EXPECT_EQ(app_shell::Expand_Hint_Text(row.text), row.none);
  }
}

// With the focus on a control outside any pane there is no current pane: the codes give nothing
// and the hook is not called.
TEST_F(Pane_Hints, NoCurrentPaneGivesNothing) {
  app_shell::TPane_Hint_Texts source;
  other->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), other);
  EXPECT_EQ(app_shell::Expand_Hint_Text("Next $K at $R$?"), "Next  at ");
}

}  // namespace
