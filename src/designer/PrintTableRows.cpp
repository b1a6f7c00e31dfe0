/*
 * Reads the print table's rows from the server and database named in the parameter string. It
 * points the main connection at them with the given user and password and opens it, then reads
 * through a reader built from that connection's values, selecting with a formula parsed from empty
 * text. Every failure returns no rows and a reason in `why`.
 */
#include "designer/PrintTableRows.h"

#include "app/Inicio.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "report/SelectionFormula.h"
#include "zimbrel2/RuntimeError.h"

using namespace Qt::StringLiterals;

std::vector<ReportRow> PrintTableRows::read(const QString& parametros, QString* why)
{
    const QString server = LeeParametro(parametros, u"@Server"_s).trimmed();
    const QString database = LeeParametro(parametros, u"@DbName"_s).trimmed();
    if (server.isEmpty() || database.isEmpty()) {
        *why = u"La cadena de parámetros debe nombrar el servidor (@Server) y la base (@DbName)."_s;
        return {};
    }
    // The report reads through a connection of its own, opened on the engine of the main one.
    DB_Dll& main = DataGlobals::gDB();
    // From here on the main connection keeps this server, base, user and password, whether or not
    // it opens.
    main.gServidor = NormalizaServidor(server);
    main.gDBName = database;
    main.gUsuario = LeeParametro(parametros, u"@Usuario"_s).trimmed();
    // The password is kept as given, blanks included; the other values are trimmed.
    main.gUserPassWord = LeeParametro(parametros, u"@Password"_s);
    main.OpenServerADODB(false, 3, QString(), false, false);
    if (!main.gOpenFlag) {
        *why = u"No se puede abrir la base \""_s + database + u"\" del servidor \""_s + server + u"\"."_s;
        return {};
    }
    try {
        ReportDatabase reader(
            u"DSN="_s + main.gDBName + u"; UID="_s + main.gUsuario + u"; PWD="_s + main.gUserPassWord, main);
        return reader.select(SelectionFormula::parse(QString()));
    } catch (const RuntimeError& error) {
        *why = error.description();
        return {};
    }
}
