#include "app/GuardedApplication.h"

#include "app/ErrorReporting.h"
#include "zimbrel2/RuntimeError.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The object the failing event was for, as the log names it: its object name, else its class.
struct Lugar
{
    QString nombre;
    const char* clase = nullptr;

    QString texto() const
    {
        if (!nombre.isEmpty())
            return nombre;
        return clase ? QString::fromLatin1(clase) : QString();
    }
};

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Taken before the event: the handler that fails may have deleted the receiver.
    const Lugar lugar{receiver ? receiver->objectName() : QString(),
                      receiver ? receiver->metaObject()->className() : nullptr};
    try {
        return QApplication::notify(receiver, event);
    } catch (const RuntimeError& failure) {
        ReportaErrorNoAtrapado(failure, lugar.texto());
    } catch (const std::exception& failure) {
        ReportaErrorNoAtrapado(RuntimeError(RuntimeError::InternalError, QString::fromUtf8(failure.what())),
                               lugar.texto());
    } catch (...) {
        ReportaErrorNoAtrapado(RuntimeError(RuntimeError::InternalError, u"Excepción desconocida"_s),
                               lugar.texto());
    }
    return false;
}
