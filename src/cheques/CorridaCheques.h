#pragma once

#include "cheques/ChequeFila.h"
#include "cheques/GeneracionCheques.h"

#include <QString>
#include <QStringList>

#include <vector>

class DB_Dll;

/// What a print of the run's rows put on a finished output.
struct ImpresionHecha
{
    /// The cheques ("B-100") on paper the print server took, or in a file written whole.
    QStringList cheques;
    /// Why fewer than asked, when the output itself says (a preview closed without printing).
    QString motivo;
};

/// Prints the print rows a selection formula selects; raises RuntimeError when printing failed.
class ImpresionCorrida
{
public:
    virtual ~ImpresionCorrida() = default;
    virtual ImpresionHecha imprime(const QString& formulaSeleccion) = 0;
};

/// Everything a run works on, taken once when it starts: the account, series and first number as
/// the fields held them, and the rows of the list with their ticks, keys and accounts.
struct PedidoCorrida
{
    /// What to do with the cheques an earlier run numbered and did not see printed.
    enum class Pendientes
    {
        /// Ask the operator.
        Preguntar,
        /// Print them first, without asking (the unattended mode's "pendientes=imprimir").
        Imprimir,
        /// Give them up as void, without asking ("pendientes=anular").
        Anular
    };

    PedidoGeneracion generacion;
    std::vector<ChequeFila> filas;
    Pendientes pendientes = Pendientes::Preguntar;
};

/// One run of the cheque window, from the final checks to the verified print: it refuses ticked
/// cheques of another account than the one numbered, keeps other runs of the workstation key out,
/// deals first with the cheques an earlier run numbered and never saw printed, numbers and fills the
/// print table, prints the rows it wrote for its own account, and compares what printed with what
/// it numbered. The window and the unattended mode only show its result.
class CorridaCheques
{
public:
    CorridaCheques(DB_Dll& db, ProgresoGeneracion& progreso, ImpresionCorrida& impresion);

    ResultadoGeneracion ejecuta(PedidoCorrida& pedido);

    /// The selection of the print rows of a key and account, and of some of their cheques only when
    /// `cheques` is not empty.
    static QString formula(const QString& puestoUsuario, const QString& cuenta,
                           const QStringList& cheques = {});

private:
    /// Ticked rows of another account than the run's: refused with a box. True when all are the run's.
    bool cuentasDeLaCorrida(const PedidoCorrida& pedido, ResultadoGeneracion& resultado);
    /// The cheques an earlier run of the key numbered and did not see printed: printed now or given
    /// up as void, as the operator says. False when the run must not go on.
    bool resuelvePendientes(const PedidoCorrida& pedido, ResultadoGeneracion& resultado);
    /// Prints `cheques` of the key and account (all its rows when `todas`), offering to print again
    /// what did not print; removes what printed from the pending record. The cheques not printed.
    QStringList imprime(const PedidoGeneracion& pedido, const QStringList& cheques, bool todas);

    DB_Dll& m_db;
    ProgresoGeneracion& m_progreso;
    ImpresionCorrida& m_impresion;
};
