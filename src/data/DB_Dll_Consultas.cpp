// Statements and recordsets on the open connection.
#include "data/DB_Dll.h"

#include "data/DataGlobals.h"
#include "data/ErrorLog.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/OperatorDialogs.h"

using namespace Qt::StringLiterals;

namespace {

// Removes every "@Admin_" mark, in any letter case and wherever it stands; text without marks
// comes back as it was.
QString withoutAdminMarks(QString text)
{
    text.remove(u"@Admin_"_s, Qt::CaseInsensitive);
    return text;
}

// A truncation warning left by a statement that is no transaction script is not kept.
void clearTruncationWarning(const QString& statement)
{
    // Reads the errors of the program's global DB_Dll connection, whichever DB_Dll ran the
    // statement.
    QList<AdoError>& errors = DataGlobals::gDB().gCnn().errors();
    // Clears only when one or two errors are pending and the first has native code 8152. With more
    // errors, or a statement whose text holds "TRANS", the list stays for the caller.
    if ((errors.size() == 1 || errors.size() == 2) && !statement.contains(u"TRANS"_s, Qt::CaseInsensitive) &&
        errors.front().nativeError == NativeError::Truncation)
        errors.clear();
}

} // namespace

// Runs four steps in order: close Lrcs, apply synonyms, convert for Oracle, open. `step` records
// progress so that a failure can repeat its own step or skip to the next.
void DB_Dll::AbrirRecordset(QString& SentenciaSQL, AdoRecordset& Lrcs, AdoConnection* Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle)
{
    QString source;
    int step = 1;
    while (step <= 4) {
        try {
            switch (step) {
            case 1:
                CierraRecordset(&Lrcs);
                break;
            case 2:
                // SentenciaSQL is rewritten in place, so the caller sees the synonym form
                // afterwards.
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
                break;
            case 3:
                source = isOracleConnection() && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
                break;
            case 4:
                // Without Conexionactiva, the object's own connection opens the recordset; gCnn()
                // creates it on first use.
                Lrcs.open(source, Conexionactiva ? Conexionactiva : &gCnn(), CursorType, LockType, Options);
                break;
            }
            ++step;
        } catch (const RuntimeError& failure) {
            // Only a link that is really gone is opened again: a lock, a time-out, a refused
            // statement or a constraint is reported as what it is, on the connection as it stands
            // (its temporary tables, its time-out and its open transaction kept).
            const QList<AdoError>& errors = gCnn().errors();
            // A lost link needs at least one pending error on gCnn(): either the failure is 3709,
            // or the first error's SQL state is class 08. A 3709 with an empty error list is not
            // treated as lost.
            const bool lost = !errors.isEmpty() && (failure.number() == AdoErrorNumber::ConnectionClosed ||
                                                    errors.front().connectionLost());
            if (lost) {
                // Tries to reconnect twice without asking; after that, each NO from the operator
                // ends the process, and each YES tries once more.
                ReintentaConectar();
                if (!gOpenFlag)
                    ReintentaConectar();
                while (!gOpenFlag) {
                    const DB_Dll& main = DataGlobals::gDB();
                    const QString CRLF = u"\r\n"_s;
                    const QString text = CRLF + CRLF + CRLF +
                                         u"Se perdio la conexion con la base de datos "_s + main.gDBName +
                                         CRLF + u" Servidor "_s + main.gServidor + CRLF + CRLF +
                                         u"Elija SI para reintentar conectarse"_s + CRLF +
                                         u"Elija NO para cerrar la aplicacion"_s + CRLF + CRLF + CRLF;
                    if (operatorDialogs().messageBox(text, MsgStyle::YesNo + MsgStyle::Critical,
                                                     u"AVISO AL OPERADOR"_s) != MsgAnswer::Yes) {
                        DataGlobals::terminateProcess();
                        return;
                    }
                    ReintentaConectar();
                }
            }
            // Every failure, even after a reconnect, still goes to TratamientoErrores. Retry
            // repeats the same step because `step` is not advanced; Ignore moves on; any other
            // answer returns with Lrcs as the failed step left it.
            const int answer = TratamientoErrores(failure, std::nullopt, u"AbrirRecordset"_s);
            if (answer == MsgAnswer::Retry)
                continue;
            if (answer == MsgAnswer::Ignore) {
                ++step;
                continue;
            }
            return;
        }
    }
}

bool DB_Dll::AbreSinAviso(const QString& SentenciaSQL, AdoRecordset& Lrcs)
{
    try {
        const QString statement = SS_TSinonimos(SentenciaSQL);
        // Cursor 0, lock 1 and options -1 match AbrirRecordset's defaults. A failure gives no
        // reconnect and no dialog.
        Lrcs.open(isOracleConnection() ? ORACLE_Dicc(statement) : statement, &gCnn(), 0, 1, -1);
        // An open that throws nothing but leaves Lrcs closed still gives false.
        return Lrcs.isOpen();
    } catch (const RuntimeError&) {
        return false;
    }
}

void DB_Dll::CierraRecordset(AdoRecordset* LrcsTemp)
{
    for (;;) {
        try {
            if (!LrcsTemp)
                throw RuntimeError(91, u"Object variable or With block variable not set"_s);
            if (LrcsTemp->state() != AdoRecordset::Closed)
                LrcsTemp->close();
            return;
        } catch (const RuntimeError& failure) {
            // 3219 means an edit is pending: the edit is cancelled and the close is tried once
            // more. A second failure is swallowed.
            if (failure.number() == AdoErrorNumber::NotAllowedInContext) {
                try {
                    LrcsTemp->cancelUpdate();
                    if (LrcsTemp->isOpen())
                        LrcsTemp->close();
                } catch (const RuntimeError&) {
                }
                return;
            }
            const int answer = TratamientoErrores(failure, std::nullopt, u"CierraRecordset"_s);
            // Only Retry loops back to try the close again.
            if (answer != MsgAnswer::Retry)
                return;
        }
    }
}

namespace {

// Ordinary statements only lose their "@Admin_" marks; scripts that drop and create objects get the
// restricted-view rewriting unless they mark their tables or delete rows.
void prepareStatement(DB_Dll& db, QString& statement)
{
    // Example: "DROP TABLE X; CREATE TABLE X ..." counts as a script. It gets SS_TSinonimos unless
    // it holds "@ADMIN_" (then only the marks are stripped) or "DELETE" (then it is sent as
    // written).
    const bool script = statement.contains(u"DROP"_s, Qt::CaseInsensitive) &&
                        statement.contains(u"CREATE"_s, Qt::CaseInsensitive);
    const bool marked = statement.contains(u"@ADMIN_"_s, Qt::CaseInsensitive);
    if (!script) {
        statement = withoutAdminMarks(statement);
    } else if (marked) {
        statement = withoutAdminMarks(statement);
    } else if (!statement.contains(u"DELETE"_s, Qt::CaseInsensitive)) {
        statement = db.SS_TSinonimos(statement);
    }
}

} // namespace

void DB_Dll::ejecutaSentencia(QString& SentenciaSQL, long& RecordsAffected, AdoRecordsetPtr* Lrcs)
{
    // The statement is prepared in place, so the caller's text changes.
    prepareStatement(*this, SentenciaSQL);
    if (isOracleConnection()) {
        // On Oracle the script path runs instead, and Lrcs is never assigned.
        EjecutaScriptOracle(SentenciaSQL, RecordsAffected);
        return;
    }
    long affected = 0;
    AdoRecordsetPtr result = gCnn().execute(SentenciaSQL, &affected, -1);
    RecordsAffected = affected;
    // The result replaces *Lrcs only when the caller's pointer already holds a recordset; an empty
    // pointer stays empty.
    if (Lrcs && *Lrcs)
        *Lrcs = result;
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, AdoRecordsetPtr* Lrcs)
{
    try {
        ejecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs);
        clearTruncationWarning(SentenciaSQL);
    } catch (const RuntimeError&) {
        // Failures are not reported: the caller judges the outcome by the connection's errors.
        clearTruncationWarning(SentenciaSQL);
    }
}

void DB_Dll::EjecutaConFalla(QString& SentenciaSQL, long& RecordsAffected)
{
    // Nothing is caught and no truncation warning is cleared, so every failure and warning reaches
    // the caller.
    ejecutaSentencia(SentenciaSQL, RecordsAffected, nullptr);
}

void DB_Dll::EjecutaLoteConFalla(QStringList& Sentencias, std::vector<long>& Filas)
{
    Filas.clear();
    for (QString& sentencia : Sentencias)
        prepareStatement(*this, sentencia);
    if (!isOracleConnection()) {
        gCnn().executeScript(Sentencias, Filas);
        return;
    }
    for (QString& sentencia : Sentencias) {
        long affected = 0;
        // A statement that throws stops the loop, leaving Filas with the counts of the statements
        // before it.
        EjecutaScriptOracle(sentencia, affected);
        Filas.push_back(affected);
    }
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, AdoRecordsetPtr* Lrcs)
{
    try {
        ejecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs);
    } catch (const RuntimeError& failure) {
        const long n = failure.number();
        // Statements holding "TRANS", and the unspecified, integrity, no-such-table and
        // command-text errors, return silently. Other failures are shown with passwords removed
        // and not rethrown. In both cases RecordsAffected keeps its earlier value.
        if (SentenciaSQL.contains(u"TRANS"_s, Qt::CaseInsensitive) || n == AdoErrorNumber::Unspecified ||
            n == AdoErrorNumber::Integrity || n == AdoErrorNumber::NoSuchTable ||
            n == AdoErrorNumber::CommandText)
            return;
        operatorDialogs().messageBox(ErrorLog::withoutPasswords(failure.description()), MsgStyle::Critical,
                                     u"Aviso al operador!!!"_s);
    }
}
