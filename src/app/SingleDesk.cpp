#include "SingleDesk.h"

#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 2000;

// One name per user and folder, so that neither another user's desk nor one on another folder answers.
QString SocketName(const QString& folder) {
  const QByteArray key = QByteArray::number(::getuid()) + '\n' + QDir::cleanPath(folder).toUtf8();
  return QStringLiteral("postdesk-") +
         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

bool AskToComeToFront(const QString& name) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write("show\n");
  // The running desk answers once its window is in front; a desk that hangs still counts as running.
  socket.waitForBytesWritten(kWaitMs);
  socket.waitForReadyRead(kWaitMs);
  return true;
}

void Listen(const QString& name) {
  auto* server = new QLocalServer(QCoreApplication::instance());
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // A desk that ended without closing (a crash, a kill) leaves its socket behind.
  QLocalServer::removeServer(name);
  if (!server->listen(name)) {
    delete server;
    return;
  }
  QObject::connect(server, &QLocalServer::newConnection, server, [server] {
    while (QLocalSocket* start = server->nextPendingConnection()) {
      QObject::connect(start, &QLocalSocket::disconnected, start, &QObject::deleteLater);
      QObject::connect(start, &QLocalSocket::readyRead, start, [start] {
        start->readAll();
        if (TForm* main = Application->MainForm()) main->Show();
        start->write("shown\n");
        start->disconnectFromServer();
      });
    }
  });
}

} // namespace

bool HandOverToRunningDesk(const QString& folder) {
  const QString name = SocketName(folder);
  // Two starts at once take turns, so that only one of them becomes the desk.
  QLockFile lock(QDir(QDir::tempPath()).filePath(name + ".lock"));
  lock.tryLock(kWaitMs);
  if (AskToComeToFront(name)) return true;
  Listen(name);
  return false;
}
