#pragma once
// The idle pass's memory of the two inputs that stop background work while held: the down-arrow
// key (scrolling a pane line by line) and the left mouse button (dragging a selection).
//
// Each idle pass samples both. A held input sets its memory; an input that was held and is now up
// clears it and counts as just released. While either is held no background job may run. Once
// both are up the jobs may run again, and when one of them was released in this pass the current
// pane re-reads the context at its caret first (a release while the other input is still held
// counts for nothing by itself; the later release of the other one is told).
namespace app_shell {

class THeld_Inputs {
 public:
  struct TSample {
    // The current pane re-reads the context at its caret.
    bool reread_caret;
    // One background job step may run.
    bool run_job;
  };
  TSample Sample(bool down_key_held, bool left_button_held) {
    bool released = false;
    Remember(down_, down_key_held, released);
    Remember(left_, left_button_held, released);
    const bool free = !down_key_held && !left_button_held;
    return {free && released, free};
  }

 private:
  static void Remember(bool& memory, bool held, bool& released) {
    if (held) {
      memory = true;
    } else if (memory) {
      memory = false;
      released = true;
    }
  }
  bool down_ = false;
  bool left_ = false;
};

}  // namespace app_shell
