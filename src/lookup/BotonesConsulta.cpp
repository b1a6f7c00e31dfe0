#include "lookup/BotonesConsulta.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

BotonesConsulta BotonesConsulta::crea(QWidget* marco)
{
    const auto boton = [marco](const QString& texto, const QString& nombre) {
        auto* b = new QPushButton(texto, marco);
        b->setObjectName(nombre);
        // Enter on a focused button presses that button (it is the dialog's default while it has the
        // focus); elsewhere Enter still goes to "&Aceptar".
        b->setAutoDefault(true);
        return b;
    };
    BotonesConsulta botones;
    botones.aceptar = boton(u"&Aceptar"_s, u"CmdAceptar"_s);
    botones.aceptar->setDefault(true);
    botones.cancelar = boton(u"&Cancelar"_s, u"CmdCancelar"_s);
    botones.nueva = boton(u"&Nueva Busqueda"_s, u"CmdNueva"_s);
    return botones;
}
