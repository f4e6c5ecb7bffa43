#pragma once

#include <thread>

// The system's font configuration (its files parsed, its font caches read: most of what the
// first measured text of a process costs) loaded on a thread of its own while the object lives.
// A start-up makes one beside its connection to the display, which mostly waits for the display
// server; the toolkit then finds the configuration loaded. Only the font configuration library
// is touched there, and it is safe to call from any thread.
class FontConfigurationLoad {
public:
  FontConfigurationLoad();
  ~FontConfigurationLoad();
  FontConfigurationLoad(const FontConfigurationLoad&) = delete;
  FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

private:
  std::thread loading_;
};
