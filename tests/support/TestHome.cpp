// Linked into every test program: before main, the process gets a home of its own in a
// temporary folder, with its own data, configuration, cache and runtime folders, so that nothing a
// test does (the copies of an end of day, a settings file, the single desk's socket) reaches the
// folders of the user running the tests, nor what the user keeps there reaches a test. The
// programs a test starts inherit it. Removed at exit; a test that sets one of them for itself
// still can.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TestHome {
public:
  TestHome() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/postdesk-test-home-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    owner_ = getpid();
    for (const auto& [variable, folder] : {std::pair{"HOME", ""},
                                           {"XDG_DATA_HOME", "/.local/share"},
                                           {"XDG_CONFIG_HOME", "/.config"},
                                           {"XDG_CACHE_HOME", "/.cache"},
                                           {"XDG_CONFIG_DIRS", "/etc/xdg"},
                                           {"XDG_RUNTIME_DIR", "/run"}}) {
      const std::string path = root_ + folder;
      std::filesystem::create_directories(path);
      setenv(variable, path.c_str(), 1);
    }
    // The runtime folder is the user's alone, as a session's is.
    chmod((root_ + "/run").c_str(), 0700);
    // QTest sets this once the application object exists, while the desk's font thread reads the
    // environment: set before, the variable is only given its value again, and the environment's
    // list is never moved under the reader.
    setenv("QT_QTESTLIB_RUNNING", "1", 1);
  }
  ~TestHome() {
    std::error_code ignored;
    // A child the test forked and that ends normally leaves the home to its parent.
    if (!root_.empty() && getpid() == owner_) std::filesystem::remove_all(root_, ignored);
  }

private:
  std::string root_;
  pid_t owner_ = 0;
};

const TestHome home;

} // namespace
