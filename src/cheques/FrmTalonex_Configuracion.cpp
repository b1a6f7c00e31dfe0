// The cheque window's second tab: the report file each bank account prints with.
#include "cheques/FrmTalonex.h"

#include "app/Configuracion.h"
#include "data/AdoRecordset.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "data/ErrorLog.h"
#include "zimbrel2/ClsDialogo.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RuntimeError.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

void FrmTalonex::CargarCfgCh()
{
    DB_Dll& db = DataGlobals::gDB();
    QString sql = u"select * from ta_configuracion where clave like 'RptFCh_%'"_s;
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // A read that failed has been told to the operator and left the recordset closed: the boxes keep
    // what they show.
    if (!rs.isOpen())
        return;
    for (size_t i = 0; i < m_txtBanco1.size() && !rs.eof(); ++i) {
        m_txtBanco1[i]->setText(ClsUtiles::ValorSeguro(rs.value(u"Valor")));
        m_txtUbicacion[i]->setText(ClsUtiles::ValorSeguro(rs.value(u"ValorAux")));
        rs.moveNext();
    }
    db.CierraRecordset(&rs);
}

void FrmTalonex::CmdGrabar_Click()
{
    DB_Dll& db = DataGlobals::gDB();
    if (!db.gEsAdmin) {
        operatorDialogs().messageBox(
            u"Debe ser usuario con atributo administrador para cambiar esta configuracion"_s,
            MsgStyle::Information, u"Aviso al operador"_s);
        return;
    }
    // The delete and the three rows in one transaction: a row the database refuses leaves the
    // stored locations as they were, and the operator reads why instead of a success.
    AdoConnection& cnn = db.gCnn();
    try {
        cnn.beginTrans();
        QString sql = u"Delete ta_configuracion where clave like 'RptFCh_%'"_s;
        long afectadas = 0;
        db.EjecutaConFalla(sql, afectadas);
        for (size_t i = 0; i < m_txtBanco1.size(); ++i) {
            const QString cuenta = m_txtBanco1[i]->text().trimmed();
            GrabaCfgEstricta(u"RptFCh_"_s + cuenta, cuenta, m_txtUbicacion[i]->text(), false, u"DATOS"_s,
                             true);
        }
        cnn.commitTrans();
    } catch (const RuntimeError& fallo) {
        // Undone before the operator is told, so no lock is held while the box waits.
        try {
            cnn.rollbackTrans();
        } catch (const RuntimeError&) {
            // A transaction the failure already ended (a lost link): nothing was written.
        }
        operatorDialogs().messageBox(u"No se guardo la configuracion; la anterior sigue como estaba."_s +
                                         u"\r\n\r\n"_s +
                                         ErrorLog::withoutPasswords(fallo.description()).trimmed(),
                                     MsgStyle::Critical, u"Aviso al operador"_s);
        return;
    }
    operatorDialogs().messageBox(u"Datos guardados con exito"_s, MsgStyle::Information, u"Atencion"_s);
}

void FrmTalonex::cmdExplorar_Click(int i)
{
    if (i < 0 || i >= static_cast<int>(m_txtUbicacion.size()))
        return;
    QLineEdit* ubicacion = m_txtUbicacion[static_cast<size_t>(i)];
    if (!m_dialogo)
        m_dialogo = std::make_unique<ClsDialogo>();
    m_dialogo->setTitulo(u"Seleccionar el Reporte"_s);
    m_dialogo->setFiltro(u"Reporte de cheques (*.rpt)|*.rpt"_s);
    m_dialogo->setCancelaConError(true);
    // The dialog starts where the account's report is, else in the program folder with the shipped ones.
    const QString actual = ubicacion->text().trimmed();
    m_dialogo->setNombreArchivo(actual.contains(u'/') ? actual : ProgramInfo::programFolder());
    try {
        m_dialogo->MuestraAbrir();
        ubicacion->setText(m_dialogo->NombreArchivo());
    } catch (const RuntimeError&) {
        ubicacion->clear();
    }
}
