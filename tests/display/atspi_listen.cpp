// What a screen reader receives from the desk, written on standard output one event a line:
//   focus|ROLE|NAME        an object took the focus
//   shown|ROLE|NAME        an object appeared (a notification's text is its name)
//   hidden|ROLE|NAME       an object went
//   text|WHAT|NAME         the text of an object changed (WHAT "changed:insert", "changed:delete"),
//                          or its selection or caret did ("selection-changed", "caret-moved")
// With --hold MS it listens to the keys instead, as a screen reader does, synchronously, and
// answers each only after MS, as a screen reader busy speaking does: a listener of its own, so
// that asking the desk about its events never delays a key. "ready" is written once it listens.
#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int holdMs = 0;

std::string Text(gchar* text) {
  std::string copy = text ? text : "";
  g_free(text);
  for (char& c : copy)
    if (c == '\n' || c == '|') c = ' ';
  return copy;
}

void Heard(AtspiEvent* event, void*) {
  const char* type = event->type;
  // Read anew: the desk's name changes reach the bus without their text, as a screen reader knows.
  atspi_accessible_clear_cache(event->source);
  std::string line;
  if (g_str_has_prefix(type, "object:state-changed:focused") && event->detail1)
    line = "focus|" + Text(atspi_accessible_get_role_name(event->source, nullptr)) + "|" +
           Text(atspi_accessible_get_name(event->source, nullptr));
  else if (g_str_has_prefix(type, "object:state-changed:showing"))
    line = std::string(event->detail1 ? "shown|" : "hidden|") +
           Text(atspi_accessible_get_role_name(event->source, nullptr)) + "|" +
           Text(atspi_accessible_get_name(event->source, nullptr));
  else if (g_str_has_prefix(type, "object:text-"))
    line = std::string("text|") + (type + std::strlen("object:text-")) + "|" +
           Text(atspi_accessible_get_name(event->source, nullptr));
  if (!line.empty()) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

// The registry asks once for each listening that matches a key: the key is held the first time.
gboolean KeySeen(AtspiDeviceEvent* key, void*) {
  static std::string last;
  const std::string seen =
      std::to_string(key->type) + "/" + std::to_string(key->hw_code) + "/" + std::to_string(key->timestamp);
  g_boxed_free(ATSPI_TYPE_DEVICE_EVENT, key);
  if (seen != last) g_usleep(holdMs * 1000);
  last = seen;
  return FALSE; // passed on to the desk
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) holdMs = std::atoi(argv[2]);
  if (atspi_init() < 0) return 1;
  if (!holdMs) {
    AtspiEventListener* listener = atspi_event_listener_new(Heard, nullptr, nullptr);
    for (const char* type : {"object:state-changed:focused", "object:state-changed:showing",
                             "object:text-changed", "object:text-selection-changed"})
      if (!atspi_event_listener_register(listener, type, nullptr)) return 1;
  } else {
    AtspiDeviceListener* keys = atspi_device_listener_new(KeySeen, nullptr, nullptr);
    const AtspiKeyEventMask both = (1 << ATSPI_KEY_PRESSED_EVENT) | (1 << ATSPI_KEY_RELEASED_EVENT);
    // The combinations of modifiers the tests press (none, Shift, Control, Alt, Shift+Alt), as a
    // listener is registered for one combination at a time. The registry answers false even where
    // it listens, so the answer is not looked at.
    for (const AtspiKeyMaskType modifiers : {0, 1, 4, 8, 9})
      atspi_register_keystroke_listener(keys, nullptr, modifiers, both, ATSPI_KEYLISTENER_SYNCHRONOUS,
                                        nullptr);
  }
  std::printf("ready\n");
  std::fflush(stdout);
  atspi_event_main();
  return 0;
}
