/*
 * Settles at construction which X display a benchmark gets, trying the caller's own, then a
 * private Xvfb. An empty display_ means neither was to be had, and description_ says in words
 * which case applied.
 */
#include "DisplayServer.h"

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

DisplayServer::DisplayServer() {
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
    display_ = qgetenv("DISPLAY");
    description_ = "the X display " + display_;
    return;
  }
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) {
    description_ = "the offscreen platform: no DISPLAY and no Xvfb (scripts/install-deps --bench)";
    return;
  }
  // Xvfb writes its display number once it takes connections.
  server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  // Each wait lasts up to 10 seconds and the loop ends once a whole line is in. It also ends on a
  // timeout or when Xvfb exits, which leaves the number empty.
  while (server_.waitForReadyRead(10000) && !server_.canReadLine()) {
  }
  const QByteArray number = server_.readLine().trimmed();
  if (number.isEmpty()) {
    description_ = "the offscreen platform: Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  description_ = "Xvfb " + display_;
  for (const char* name : {"openbox", "matchbox-window-manager", "xfwm4", "icewm", "fluxbox", "twm"}) {
    const QString manager = QStandardPaths::findExecutable(name);
    if (manager.isEmpty()) continue;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(display_));
    manager_.setProcessEnvironment(environment);
    manager_.start(manager, {});
    // A manager that is installed but does not start gives way to the next name.
    if (!manager_.waitForStarted()) continue;
    // Time for the manager to take the root window before the first program maps its own.
    QThread::msleep(500);
    description_ += QByteArray(" with the window manager ") + name;
    return;
  }
  description_ += " without a window manager (none installed)";
}

DisplayServer::~DisplayServer() {
  // The manager goes first, as it is a client of the X server.
  for (QProcess* process : {&manager_, &server_}) {
    process->terminate();
    process->waitForFinished(5000);
  }
}
