#pragma once

#include <future>
#include <thread>

// The system's fonts made known on a thread of its own at start-up: first the font
// configuration (its files parsed, its font caches read), while the application object connects
// to the display, which mostly waits for the display server; then, once that object exists, the
// toolkit's font database, while the first window is built. Both are most of what the first
// measured text of a process costs. The font configuration library and the toolkit's font
// database may be used from any thread: a text measured meanwhile waits for the database.
class FontConfigurationLoad {
public:
  FontConfigurationLoad();
  // Joins the thread.
  ~FontConfigurationLoad();
  FontConfigurationLoad(const FontConfigurationLoad&) = delete;
  FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

  // The application object exists: the font database may be built.
  void ApplicationMade();
  // Waits for the thread; before the application object goes.
  void Finish();

private:
  std::promise<bool> applicationMade_;
  bool told_ = false;
  std::thread loading_;
};
