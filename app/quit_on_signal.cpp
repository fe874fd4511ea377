/*
 * Carries signals into the Qt event loop as single bytes. The handler writes to one end of a
 * socket pair, and a QSocketNotifier reads the other end on the event thread, where code that is
 * not async-signal-safe may run. Byte 1 quits the application and byte 2 runs the stored report.
 */
#include "app/quit_on_signal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace velk {
namespace {

int signalPipe[2] = {-1, -1};
std::function<void()> reportHandler;

// Only async-signal-safe work here: one byte into the pipe, which tells the signals apart.
void onSignal(int signal) {
  const char byte = signal == SIGUSR1 ? 2 : 1;
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void quitOnTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier]() {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
    if (byte == 2) {
      if (reportHandler) reportHandler();
      return;
    }
    notifier->setEnabled(false);
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void reportOnUserSignal(std::function<void()> report) {
  // The write end stays -1 until quitOnTerminationSignals() has made the pair; without it SIGUSR1
  // keeps its previous action. The report is stored before the handler goes in, so the first
  // signal finds it.
  if (signalPipe[1] < 0) return;
  reportHandler = std::move(report);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace velk
