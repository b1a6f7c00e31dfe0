#pragma once

#include "report/ReportLayout.h"

#include <QStringList>
#include <QUndoCommand>

#include <optional>

class LayoutDocument;

/// One change of a report file on the undo stack: the lines before and after. Steps of one drag (the
/// same serial) merge into one, so a single undo puts the item back where the drag started.
class LayoutEdit : public QUndoCommand
{
public:
    LayoutEdit(LayoutDocument& document, QStringList before, QStringList after, ReportLayout parsed,
               const QString& text, int serial);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    LayoutDocument& m_document;
    QStringList m_before;
    QStringList m_after;
    /// The layout read from `m_after` when the change was checked, used once by the first redo.
    std::optional<ReportLayout> m_parsed;
    int m_serial = 0;
};
