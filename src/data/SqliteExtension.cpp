// The functions and the collation of SqliteFunctions as a loadable SQLite extension: a database of
// the program reached through the SQLite ODBC driver gets them from its data source's
// "LoadExt = <this module>", as every connection of the native engine gets them when it opens.
#include "data/SqliteFunctions.h"

#include <sqlite3.h>

// SQLite's default entry point of an extension. The driver and the program share one SQLite
// library, so the functions are registered through its ordinary interface.
extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                             const void* /*api*/)
{
    if (SqliteFunctions::registerOn(db))
        return SQLITE_OK;
    if (error)
        *error = sqlite3_mprintf("%s", "talonex: the functions could not be registered");
    return SQLITE_ERROR;
}
