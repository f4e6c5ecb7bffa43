#pragma once

#include <QPoint>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// The clerk's keyboard, scanner and mouse on the display: input sent through the XTest extension
// over a connection of its own, from a thread of its own, at the pace a person or a scanner sends
// it, while the test's event loop runs the desk. The X server delivers it as it delivers a real
// device's: to the window its window manager focused, interleaved with whatever else it does.
class XTestInput {
public:
  // A list of steps to send, built up and then played.
  class Script {
  public:
    // The keys of a text as a keyboard-emulating scanner sends them: each press held for a
    // millisecond, the next one `perKeyMs` after it; '\r' is Return, capitals and shifted signs
    // go with Shift.
    Script& Type(const QString& text, int perKeyMs);
    // One key with modifiers, written as "ctrl+End", "alt", "Return", held `holdMs`.
    Script& Tap(const QString& keys, int holdMs = 40);
    // A click of the left button at a point of the screen.
    Script& Click(QPoint global, int holdMs = 60);
    Script& Pause(int ms);
    // Runs `check` on the test's thread, inside whatever event loop runs there then (a box's
    // own included), once the desk has been given the input sent before it and has had a moment
    // to handle it; goes on once it has returned.
    Script& Then(std::function<void()> check);

  private:
    friend class XTestInput;
    struct Step {
      enum Kind { Key, Button, Motion, Call } kind;
      unsigned long keysym = 0;   // Key
      bool press = false;         // Key, Button
      QPoint at;                  // Motion
      int waitMicroseconds = 0;   // after the step
      std::function<void()> call; // Call
    };
    void Key(unsigned long keysym, bool press, int waitMicroseconds);
    std::vector<Step> steps_;
  };

  XTestInput();
  ~XTestInput();
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  // Sends the script on the input thread; returns at once.
  void Start(Script script);
  bool Done() const { return done_; }
  // Starts the script and runs the test's event loop until it has been sent and the desk has had
  // `settleMs` more to handle what it caused. A box still open then is closed, so that a test
  // whose box stayed fails instead of waiting under it.
  bool Play(Script script, int settleMs = 100);

private:
  std::thread thread_;
  std::atomic<bool> done_{true};
};
