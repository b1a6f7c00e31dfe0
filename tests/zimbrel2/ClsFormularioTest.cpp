/*
 * Tests the keyboard helpers of ClsFormulario on a real, shown window of eight line edits, named
 * in the order of FilterFields and tagged with ClsFormulario::setDataField. Every key press on a
 * field passes through FieldWindow::eventFilter, which offers it first to NavegaTeclado and, when
 * that does not take it, to AplicaFiltro, so key clicks in the tests follow the same path as in a
 * data-entry window. Before each test the fixture shows the window and waits until it is active,
 * because focus moves and key clicks act only there. Name lookup, the accept key, focus moves, the
 * character filter and length limits are each checked against a table of cases.
 */
#include "zimbrel2/ClsFormulario.h"
#include "support/QStringPrinter.h"
#include "zimbrel2/WholeCharacters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The cheque window's filter fields in array order, each with its field name.
const QStringList FilterFields = {u"ProveedorH"_s, u"FechaD"_s,       u"FechaH"_s,  u"ProveedorD"_s,
                                  u"Serie"_s,      u"NumerarDesde"_s, u"idbanco"_s, u"NumerarHasta"_s};

// A window with fields the way the data-entry windows wire them: the accept key and the arrows move
// on, typed characters pass the filter.
class FieldWindow : public QWidget
{
public:
    // Creates the fields in FilterFields order, so their positions in `fields` are the indices the
    // IndiceCampo cases expect (ProveedorH 0 through NumerarHasta 7). Creation order is also Qt's
    // default tab order, which the navigation cases walk.
    FieldWindow()
    {
        auto* layout = new QVBoxLayout(this);
        for (const QString& name : FilterFields) {
            auto* field = new QLineEdit(this);
            field->setObjectName(name);
            ClsFormulario::setDataField(field, name);
            // The window filters its own fields' events; without this neither navigation nor the
            // character filter would ever see a key.
            field->installEventFilter(this);
            layout->addWidget(field);
            fields.append(field);
        }
        // Created last, so the button comes after NumerarHasta in the default tab order; tests
        // either make it click-only or move it into reach.
        button = new QPushButton(u"&Cargar Cheques >>>"_s, this);
        layout->addWidget(button);
    }

    QList<QLineEdit*> fields;
    QPushButton* button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = qobject_cast<QLineEdit*>(watched);
        // Only key presses on line edits are handled here; releases, other events and other
        // objects go to the base filter.
        if (field && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key that NavegaTeclado reports as handled is consumed, so the field does not act
            // on it as well.
            if (ClsFormulario::NavegaTeclado(field, key->key()))
                return true;
            // Otherwise the filter's answer decides: true stops the event before the field, false
            // lets the field insert or edit as usual.
            return ClsFormulario::AplicaFiltro(field, key);
        }
        return QWidget::eventFilter(watched, event);
    }
};

class ClsFormularioTest : public ::testing::Test
{
protected:
    // Focus changes and key clicks need the active window, so the test stops here if the window
    // never becomes active.
    void SetUp() override
    {
        m_window = std::make_unique<FieldWindow>();
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Fields are found by object name, which the constructor set to the same string as the data
    // field.
    QLineEdit* field(const QString& name) const { return m_window->findChild<QLineEdit*>(name); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Prints "(none)" when nothing has focus, so a failed comparison still shows a readable value.
    QString focusedName() const { return focused() ? focused()->objectName() : u"(none)"_s; }

    std::unique_ptr<FieldWindow> m_window;
};

} // namespace

// Lookup ignores case but not spaces or partial names: " FechaD" and "Fecha" give -1, as does
// "Banco", which is not in the list.
TEST_F(ClsFormularioTest, IndiceCampoFindsTheFieldIgnoringCase)
{
    const std::pair<QString, int> cases[] = {
        {u"ProveedorH"_s, 0},   {u"Proveedorh"_s, 0},   {u"FechaD"_s, 1},  {u"FECHAH"_s, 2},
        {u"Fechah"_s, 2},       {u"ProveedorD"_s, 3},   {u"serie"_s, 4},   {u"NumerarDesde"_s, 5},
        {u"NUMERARDESDE"_s, 5}, {u"numerardesde"_s, 5}, {u"IdBanco"_s, 6}, {u"IDBANCO"_s, 6},
        {u"NumerarHasta"_s, 7}, {u"Banco"_s, -1},       {u"Fecha"_s, -1},  {u" FechaD"_s, -1},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(ClsFormulario::IndiceCampo(name, m_window->fields), index) << name.toStdString();

    // Gaps in the array and fields without a name are passed over.
    QLineEdit unnamed;
    // A null entry and a field with no data field are skipped, yet the match still returns 2, so
    // the index counts the gaps.
    const QList<QLineEdit*> withGaps = {nullptr, &unnamed, field(u"Serie"_s)};
    EXPECT_EQ(ClsFormulario::IndiceCampo(u"SERIE"_s, withGaps), 2);
    // An empty name finds nothing, even though the unnamed field's data field is itself empty.
    EXPECT_EQ(ClsFormulario::IndiceCampo(u""_s, withGaps), -1);
    EXPECT_EQ(ClsFormulario::DataField(&unnamed), u""_s);
}

TEST_F(ClsFormularioTest, EsTeclaAceptarIsEnter)
{
    // Return, keypad Enter and the raw code 13 accept; Tab, Space, Escape, letters and arrows do
    // not.
    const std::pair<int, bool> cases[] = {
        {Qt::Key_Return, true}, {Qt::Key_Enter, true},   {13, true},         {Qt::Key_Tab, false},
        {Qt::Key_Space, false}, {Qt::Key_Escape, false}, {Qt::Key_A, false}, {Qt::Key_Down, false},
    };
    for (const auto& [key, accepts] : cases)
        EXPECT_EQ(ClsFormulario::EsTeclaAceptar(key), accepts) << key;
}

TEST_F(ClsFormularioTest, KeysMoveTheFocusAlongTheTabOrder)
{
    // A disabled field, a hidden field and a click-only button are set up so the cases can show
    // each one is passed over.
    field(u"Serie"_s)->setEnabled(false);
    field(u"NumerarHasta"_s)->hide();
    m_window->button->setFocusPolicy(Qt::ClickFocus);

    struct Case
    {
        const char16_t* from;
        int key;
        const char16_t* to;
    };
    // Return, Enter and Down move forward and Up moves back, wrapping at both ends: forward from
    // idbanco lands on ProveedorH and back from ProveedorH on idbanco. A letter leaves the focus
    // in place.
    const Case cases[] = {
        {u"ProveedorH", Qt::Key_Return, u"FechaD"},
        {u"FechaD", Qt::Key_Enter, u"FechaH"},
        {u"FechaH", Qt::Key_Down, u"ProveedorD"},
        {u"ProveedorD", Qt::Key_Return, u"NumerarDesde"}, // disabled "Serie" passed over
        {u"NumerarDesde", Qt::Key_Up, u"ProveedorD"},
        {u"idbanco", Qt::Key_Return, u"ProveedorH"}, // hidden field and click-only button passed over
        {u"ProveedorH", Qt::Key_Up, u"idbanco"},
        {u"FechaD", Qt::Key_A, u"FechaD"},
    };
    for (const Case& c : cases) {
        QLineEdit* from = field(QString::fromUtf16(c.from));
        from->setFocus();
        ASSERT_EQ(focused(), from);
        // keyClick sends the key to the field, so it reaches NavegaTeclado through the window's
        // event filter rather than by a direct call.
        QTest::keyClick(from, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(focusedName(), QString::fromUtf16(c.to)) << "from " << from->objectName().toStdString();
    }
}

TEST_F(ClsFormularioTest, NavegaTecladoFollowsAChangedTabOrderAndReachesButtons)
{
    // Puts idbanco straight after FechaD and the button after idbanco, so Return must follow the
    // changed order rather than the layout.
    QWidget::setTabOrder(field(u"FechaD"_s), field(u"idbanco"_s));
    QWidget::setTabOrder(field(u"idbanco"_s), m_window->button);
    field(u"FechaD"_s)->setFocus();
    EXPECT_TRUE(ClsFormulario::NavegaTeclado(field(u"FechaD"_s), Qt::Key_Return));
    EXPECT_EQ(focusedName(), u"idbanco"_s);
    // The raw 13 behaves as Return, and the button becomes a stop once it is in the tab chain.
    EXPECT_TRUE(ClsFormulario::NavegaTeclado(field(u"idbanco"_s), 13));
    EXPECT_EQ(focused(), m_window->button);

    // With a null widget, or a field alone in its window, there is nowhere to move, so
    // NavegaTeclado reports false.
    EXPECT_FALSE(ClsFormulario::NavegaTeclado(nullptr, Qt::Key_Return));
    QWidget alone;
    auto* only = new QLineEdit(&alone);
    EXPECT_FALSE(ClsFormulario::NavegaTeclado(only, Qt::Key_Return));
}

TEST_F(ClsFormularioTest, NavegaTecladoPassesOverControlsThatHandTheirFocusOn)
{
    // A control whose focus goes to another one (as a spin box hands it to its text) is not a stop of
    // its own: landing there would put the focus back where it was.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* forwarding = new QLineEdit(&window);
    auto* last = new QLineEdit(&window);
    // forwarding hands its focus to first; a step onto it would leave the focus on first, so the
    // expected stop is last.
    forwarding->setFocusProxy(first);
    for (QWidget* widget :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(forwarding), static_cast<QWidget*>(last)})
        layout->addWidget(widget);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    EXPECT_TRUE(ClsFormulario::NavegaTeclado(first, Qt::Key_Return));
    EXPECT_EQ(focused(), last);
}

TEST_F(ClsFormularioTest, FiltraTeclaDecidesEachTypedCharacter)
{
    // Printable characters, including ñ, Ó, the apostrophe and backspace, come back unchanged;
    // Return, Tab, Escape, DEL and 0x16 give std::nullopt, meaning nothing is typed.
    const std::pair<QChar, std::optional<QChar>> cases[] = {
        {u'a', u'a'},
        {u'Z', u'Z'},
        {u'0', u'0'},
        {u'/', u'/'},
        {u'ñ', u'ñ'},
        {u'Ó', u'Ó'},
        {u'\'', u'\''},
        {u'\b', u'\b'},
        {u'\r', std::nullopt},
        {u'\t', std::nullopt},
        {u'\x1b', std::nullopt},
        {QChar(0x7F), std::nullopt},
        {QChar(0x16), std::nullopt},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(ClsFormulario::FiltraTecla(field(u"ProveedorD"_s), typed), kept) << int(typed.unicode());
}

TEST_F(ClsFormularioTest, TypedTextPassesTheFilter)
{
    QLineEdit* supplier = field(u"ProveedorD"_s);
    supplier->setFocus();
    // Each character, apostrophe included, passes through the filter on its way into the field.
    QTest::keyClicks(supplier, u"O'Brien"_s);
    EXPECT_EQ(supplier->text(), u"O'Brien"_s);

    // Non-ASCII keys reach the field untouched; editing keys still edit.
    QTest::sendKeyEvent(QTest::Press, supplier, Qt::Key_unknown, u"ñ"_s, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, supplier, Qt::Key_unknown, u"ñ"_s, Qt::NoModifier);
    EXPECT_EQ(supplier->text(), u"O'Brienñ"_s);
    // Backspace removes the ñ, then Home and Delete remove the leading O, leaving "'Brien".
    QTest::keyClick(supplier, Qt::Key_Backspace);
    QTest::keyClick(supplier, Qt::Key_Home);
    QTest::keyClick(supplier, Qt::Key_Delete);
    EXPECT_EQ(supplier->text(), u"'Brien"_s);

    // Typed text respects the field's maximum length.
    QLineEdit* series = field(u"Serie"_s);
    // With a maximum length of 1, B fills the field and the apostrophe is dropped.
    series->setMaxLength(1);
    series->setFocus();
    QTest::keyClicks(series, u"B'"_s);
    EXPECT_EQ(series->text(), u"B"_s);
}

TEST_F(ClsFormularioTest, ALimitedFieldTakesOnlyCharactersThatFitWhole)
{
    const QString penguin = u"🐧"_s;
    // Sends one press and one release carrying all of `text`, so a surrogate pair such as the
    // penguin arrives as a single key.
    const auto typeKey = [](QLineEdit* box, const QString& text) {
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, text, Qt::NoModifier);
    };
    QLineEdit* series = field(u"Serie"_s);
    ClsFormulario::LimitaLargo(series, 1);
    series->setFocus();
    // Two units do not fit in one: the key types nothing, rather than the first half of the pair.
    typeKey(series, penguin);
    EXPECT_EQ(series->text(), QString());
    typeKey(series, u"B"_s);
    // C is refused because B already fills the one unit allowed.
    typeKey(series, u"C"_s);
    EXPECT_EQ(series->text(), u"B"_s);

    QLineEdit* supplier = field(u"ProveedorD"_s);
    ClsFormulario::LimitaLargo(supplier, 4);
    supplier->setFocus();
    // AB plus the two-unit penguin fill the four units exactly; a second penguin would need two
    // more units, so it is refused whole.
    typeKey(supplier, u"AB"_s);
    typeKey(supplier, penguin);
    EXPECT_EQ(supplier->text(), u"AB"_s + penguin);
    typeKey(supplier, penguin);
    EXPECT_EQ(supplier->text(), u"AB"_s + penguin);
    // A pasted text is cut where a whole character ends, or refused with the half.
    supplier->clear();
    // Five units (ABC plus the penguin's pair) do not fit into four; whatever the field keeps must
    // contain no half pair.
    supplier->insert(u"ABC"_s + penguin);
    EXPECT_TRUE(WholeCharacters::isWhole(supplier->text())) << supplier->text().toStdString();
}
