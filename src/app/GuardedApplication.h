#pragma once

#include <QApplication>

/// The application object of every program of ours. Qt cannot carry an exception through its event
/// loop (it ends the process), so a failure that a window's handler lets out — a RuntimeError, or
/// any other exception — is stopped here, where the event was delivered: it is logged and shown as
/// the runtime's error box (ReportaErrorNoAtrapado) and the program goes on with the next event.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
