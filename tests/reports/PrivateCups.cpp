/*
 * Runs a cupsd of its own and talks to it through the ordinary CUPS command-line tools. The
 * constructor writes the configuration, points CUPS_SERVER at the private socket, starts the
 * process and polls until it answers. A test then checks Failure, adds a queue, prints and waits;
 * the results are read from the output folder and from the scheduler's log. The destructor stops
 * the server before it removes what was placed outside the temporary folder.
 */
#include "PrivateCups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

void Write(const QString& fileName, const QString& text) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
    throw std::runtime_error("cannot write " + fileName.toStdString());
}

QString Read(const QString& fileName) {
  QFile file(fileName);
  // A file that cannot be opened reads as empty text, so a log not yet written counts as a log
  // without entries.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The cups-pdf driver with the defaults of an office printer that prints both sides.
const char* const kTwoSidedOptions = R"(
*OpenUI *Duplex/Two-Sided: PickOne
*OrderDependency: 50 AnySetup *Duplex
*DefaultDuplex: DuplexNoTumble
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Tray2
*InputSlot Tray1/Tray 1: "<</MediaPosition 0>>setpagedevice"
*InputSlot Tray2/Tray 2: "<</MediaPosition 1>>setpagedevice"
*CloseUI: *InputSlot
)";

} // namespace

PrivateCups::PrivateCups() {
  // The filters run as the scheduler's user "lp" and must reach the spool.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
  // Made before the server starts, since the two configuration files below name these folders.
  for (const char* folder : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out"})
    QDir(dir_.path()).mkpath(folder);
  const QString socket = Path("cups.sock");
  // The debug level is needed by JobOptions, which finds the filters' arguments in the log.
  Write(Path("etc/cupsd.conf"), QString("LogLevel debug\n"
                                        "Listen %1\n"
                                        "Browsing No\n"
                                        "WebInterface No\n"
                                        "DefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n")
                                    .arg(socket));
  Write(Path("etc/cups-files.conf"),
        QString("ServerRoot %1\n"
                "RequestRoot %2\n"
                "TempDir %3\n"
                "CacheDir %4\n"
                "StateDir %5\n"
                "Printcap %5/printcap\n"
                "ErrorLog %6/error_log\n"
                "AccessLog %6/access_log\n"
                "PageLog %6/page_log\n")
            .arg(Path("etc"), Path("spool"), Path("spool/tmp"), Path("cache"), Path("state"), Path("log")));
  // Set before the first lpstat below: child processes inherit it, and without it the tools would
  // ask the machine's usual scheduler.
  qputenv("CUPS_SERVER", socket.toLocal8Bit());

  // Puts the error output into the same stream, so that the failure text built from readAll
  // includes it.
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  // A test that crashes leaves no scheduler behind.
  cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // "-f" keeps cupsd in the foreground. Otherwise it would detach, and cupsd_ would no longer
  // stand for the running server that the destructor has to stop.
  cupsd_.start("cupsd", {"-f", "-c", Path("etc/cupsd.conf"), "-s", Path("etc/cups-files.conf")});
  if (!cupsd_.waitForStarted()) throw std::runtime_error("cupsd is not installed: run scripts/install-deps");
  const QDeadlineTimer deadline(10000);
  // A started process does not listen yet, so lpstat is asked every 50 ms for up to 10 seconds. A
  // cupsd that has quit ends the wait at once. Either way the reason goes to failure_ and no
  // exception is thrown, unlike for a missing cupsd.
  while (Run("lpstat", {"-r"}).trimmed() != "scheduler is running") {
    if (cupsd_.state() == QProcess::NotRunning || deadline.hasExpired()) {
      failure_ =
          "cupsd did not start: " + QString::fromLocal8Bit(cupsd_.readAll()) + Read(Path("log/error_log"));
      return;
    }
    QThread::msleep(50);
  }
}

PrivateCups::~PrivateCups() {
  if (cupsd_.state() != QProcess::NotRunning) {
    // Asks politely first and gives ten seconds to finish; only then is the process killed. The
    // last wait collects it, so it has ended before its settings file is removed.
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
    cupsd_.waitForFinished();
  }
  if (!pdfSettings_.isEmpty()) QFile::remove(pdfSettings_);
  qunsetenv("CUPS_SERVER");
}

QString PrivateCups::Run(const QString& program, const QStringList& arguments) const {
  QProcess process;
  process.start(program, arguments);
  // Gives up after 30 seconds. The exit code is not passed on: an lpstat that cannot reach the
  // server simply yields a text other than the one the constructor waits for.
  process.waitForFinished(30000);
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void PrivateCups::AddPdfQueue(const QString& name) {
  // The process number keeps test programs running side by side apart: process 4321 gets the
  // instance "postdesk-test-4321" and the file cups-pdf-postdesk-test-4321.conf. The device
  // address below must carry the same instance name for cups-pdf to find that file.
  const QString instance = QString("postdesk-test-%1").arg(QCoreApplication::applicationPid());
  pdfSettings_ = QString("/etc/cups/cups-pdf-%1.conf").arg(instance);
  Write(pdfSettings_, QString("Out %1\nSpool %2\n").arg(Path("out"), Path("cups-pdf-spool")));
  const QString driver = Path("two-sided.ppd");
  Write(driver, Read("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd") + kTwoSidedOptions);
  QProcess lpadmin;
  lpadmin.setProcessChannelMode(QProcess::MergedChannels);
  // "-E" after "-p" enables the queue and lets it accept jobs.
  lpadmin.start("lpadmin", {"-p", name, "-E", "-v", "cups-pdf:/" + instance, "-P", driver});
  lpadmin.waitForFinished(30000);
  if (lpadmin.exitStatus() != QProcess::NormalExit || lpadmin.exitCode() != 0)
    throw std::runtime_error("lpadmin failed: " + lpadmin.readAll().toStdString());
}

QStringList PrivateCups::WaitForPrinted(int seconds) {
  const QDeadlineTimer deadline(seconds * 1000);
  while (!Run("lpstat", {"-o"}).trimmed().isEmpty() && !deadline.hasExpired())
    QThread::msleep(100);
  QStringList files;
  // QDir::Time puts the newest first, so Reversed gives the files in the order they were printed.
  // After a timeout these are the files written so far.
  for (const QString& name : QDir(Path("out")).entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
    files << Path("out/" + name);
  return files;
}

QStringList PrivateCups::JobOptions() const {
  QStringList options;
  // A filter's fifth argument holds the job options. From a log line with `]
  // argv[5]="sides=one-sided"` the group takes `sides=one-sided`.
  static const QRegularExpression argument(R"re(\] argv\[5\]="([^"]*)")re");
  for (auto match = argument.globalMatch(Read(Path("log/error_log"))); match.hasNext();)
    options << match.next().captured(1);
  return options;
}
