#pragma once

#include <QAction>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

/// Chooses the designer's menu command `text` in `window`, as the operator does.
inline void chooseDesignerCommand(QWidget& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no command " << text.toStdString();
}
