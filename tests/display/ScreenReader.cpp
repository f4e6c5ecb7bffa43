/*
 * Runs a session bus for the test process and collects the lines a listener process writes. The
 * bus address goes into the environment, which the listeners inherit, so an AccessibilityBus has
 * to exist before a ScreenReader that is to use it. Lines heard accumulate, and forgetting them
 * only moves an offset.
 */
#include "ScreenReader.h"
#include "Spawn.h"

#include <QTest>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

AccessibilityBus::AccessibilityBus() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  sessionBus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nosyslog",
                       "--print-address=" + std::to_string(pipeEnds[1])},
                      pipeEnds[1]);
  close(pipeEnds[1]);
  const std::string address = ReadLine(pipeEnds[0]);
  close(pipeEnds[0]);
  if (address.empty())
    throw std::runtime_error("dbus-daemon did not start (scripts/install-deps installs it)");
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // As when a screen reader runs: the toolkit's bridge is on from the start.
  setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
}

AccessibilityBus::~AccessibilityBus() {
  Stop(sessionBus_);
}

namespace {

// Waits up to ten seconds for the first output, which has to be the line "ready".
void StartListening(QProcess& listener, const QStringList& arguments) {
  listener.start(ATSPI_LISTEN, arguments);
  if (!listener.waitForStarted() || !listener.waitForReadyRead(10000) ||
      listener.readLine().trimmed() != "ready")
    throw std::runtime_error("the accessibility listener did not start");
}

void StopListening(QProcess& listener) {
  listener.kill();
  listener.waitForFinished();
}

} // namespace

ScreenReader::ScreenReader(int holdMs) {
  StartListening(listener_, {});
  if (holdMs) StartListening(keys_, {"--hold", QString::number(holdMs)});
}

ScreenReader::~ScreenReader() {
  // Without a hold keys_ was never started, and stopping it does nothing.
  StopListening(keys_);
  StopListening(listener_);
}

QStringList ScreenReader::Heard() {
  // What the listener wrote in the last moments is read too.
  QTest::qWait(100);
  while (listener_.canReadLine())
    heard_ << QString::fromUtf8(listener_.readLine()).trimmed();
  return heard_.mid(forgotten_);
}

void ScreenReader::Forget() {
  // Heard already leaves out the forgotten lines: with 2 forgotten and 3 since, the offset becomes
  // 5.
  forgotten_ += Heard().size();
}
