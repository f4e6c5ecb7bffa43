#pragma once

// Shows the wait cursor over every window of the application while it lives, for a step that
// takes longer than a moment; the cursor before it returns when it goes, also by an exception.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
