/*
 * Undo command holding a report's lines before and after one change. Undo and later redos give a
 * list to the document to parse again; the first redo reuses the layout checked at push time.
 * Equal non-zero serials share an id, so merging keeps the first "before" and the newest "after".
 */
#include "designer/LayoutEdit.h"

#include "designer/LayoutDocument.h"

namespace {

// Any fixed number: QUndoStack only asks mergeWith of commands whose ids are equal.
constexpr int MergeableId = 2607;

} // namespace

LayoutEdit::LayoutEdit(LayoutDocument& document, QStringList before, QStringList after, ReportLayout parsed,
                       const QString& text, int serial)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
      m_parsed(std::move(parsed)), m_serial(serial)
{
}

void LayoutEdit::undo()
{
    m_document.setLines(m_before);
}

void LayoutEdit::redo()
{
    if (m_parsed) {
        m_document.setLines(m_after, std::move(*m_parsed));
        m_parsed.reset();
        return;
    }
    m_document.setLines(m_after);
}

int LayoutEdit::id() const
{
    // -1 tells QUndoStack never to merge, so a change made with serial 0 stays its own step.
    return m_serial != 0 ? MergeableId : -1;
}

bool LayoutEdit::mergeWith(const QUndoCommand* other)
{
    const auto* edit = static_cast<const LayoutEdit*>(other);
    if (edit->m_serial != m_serial)
        return false;
    m_after = edit->m_after;
    return true;
}
