#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class LayoutDocument;
class QFormLayout;
class QLabel;
class QLineEdit;

/// The keys of the selected item as its line writes them, one box per key the format accepts for its
/// kind (an empty box: the key is left out, the engine's default applies). A value is taken when the
/// box is left or Enter is pressed; one the parser refuses is put back and the reason shown.
class PropertyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyPanel(LayoutDocument& document, QWidget* parent = nullptr);

    /// Shows item `item` (-1: none).
    void setItem(int item);
    int item() const { return m_item; }
    /// Puts the keyboard in the first box.
    void focusFirst();

    /// The keys the format accepts for item `item` of the document, in the order shown.
    static QStringList keysFor(const LayoutDocument& document, int item);

Q_SIGNALS:
    void message(const QString& text);

private:
    void rebuild();
    void refresh();
    void take(const QString& key);

    LayoutDocument& m_document;
    int m_item = -1;
    QStringList m_keys;
    QFormLayout* m_form = nullptr;
    QLabel* m_title = nullptr;
    QMap<QString, QLineEdit*> m_boxes;
};
