// The designer's document: report files read with the engine's parser and written back line by line,
// checked against the parser's reading of what was saved.
#include "designer/LayoutDocument.h"
#include "designer/CalibrationFile.h"
#include "report/LayoutParser.h"
#include "report/PrinterCalibration.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// An unreadable or missing file gives an empty QByteArray rather than a failure, so the byte
// comparisons below see a missing copy as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT inside a void helper only returns from this helper: the calling test goes on, but
// gtest still marks it failed and the message names the path.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Every report file of the source tree: the shipped ones and those the tests keep.
QStringList everyReport()
{
    // Both roots are searched recursively under TALONEX_SOURCE_DIR, so reports in any subfolder of
    // resources or tests are included.
    QStringList files;
    for (const QString& root : {u"/resources"_s, u"/tests"_s}) {
        QDirIterator it(QString::fromUtf8(TALONEX_SOURCE_DIR) + root, {u"*.rpt"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    // Sorted so the loop visits the reports, and SCOPED_TRACE names them, in the same order
    // whatever order the file system returns.
    files.sort();
    return files;
}

// Each test gets a fresh QTemporaryDir, which is removed with the fixture, and a LayoutDocument
// that it may reopen many times.
class LayoutDocumentTest : public ::testing::Test
{
protected:
    // A copy of the shipped default report in the test's folder, opened.
    void openDefault()
    {
        // The copy is renamed BANCO.rpt, so changedLines compares against the shipped
        // IMPRESION_CHEQUES.rpt and not against anything in m_dir.
        m_path = m_dir.filePath(u"BANCO.rpt"_s);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(TALONEX_SOURCE_DIR) + u"/resources/IMPRESION_CHEQUES.rpt"_s,
                                m_path));
        // Owner read and write is set on the copy so the document can save over it, whatever
        // permissions it had in the source tree.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(m_doc.open(m_path)) << m_doc.error().toStdString();
    }

    // Linear search of the layout's items by kind and name; returns the first match's index, or -1
    // when none matches. This index is also used as the item index in the parser's reading of the
    // saved file.
    int itemNamed(const QString& name, LayoutItem::Kind kind = LayoutItem::Kind::Field) const
    {
        const auto& items = m_doc.layout().items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == kind && items[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The lines of the saved file that differ from the original's, as "before => after".
    QStringList changedLines() const
    {
        // The original is always read from the source tree, so each test's saved file is measured
        // against the unchanged shipped report.
        const QStringList before = QString::fromUtf8(readAll(QString::fromUtf8(TALONEX_SOURCE_DIR) +
                                                             u"/resources/IMPRESION_CHEQUES.rpt"_s))
                                       .split(u'\n');
        const QStringList after = QString::fromUtf8(readAll(m_path)).split(u'\n');
        QStringList changed;
        // Runs to the longer of the two lists. QStringList::value returns an empty string past the
        // end, so a line added at the end shows as " => new line" and a dropped one as "old line
        // => ". Because both texts end in a newline, each list ends with an empty element.
        for (int i = 0; i < std::max(before.size(), after.size()); ++i) {
            if (before.value(i) != after.value(i))
                changed << before.value(i) + u" => "_s + after.value(i);
        }
        return changed;
    }

    QTemporaryDir m_dir;
    QString m_path;
    LayoutDocument m_doc;
};

TEST_F(LayoutDocumentTest, EveryReportOpensAndSavesByteForByte)
{
    const QStringList reports = everyReport();
    // At least four reports must be found, so a wrong source path fails here instead of passing
    // with an empty loop. The message lists what was found.
    ASSERT_GE(reports.size(), 4) << reports.join(u", "_s).toStdString();
    for (const QString& report : reports) {
        SCOPED_TRACE(report.toStdString());
        // The copy keeps only the file name. Two reports with the same name in different folders
        // land on the same path, so the previous copy is removed first.
        const QString copy = m_dir.filePath(QFileInfo(report).fileName());
        QFile::remove(copy);
        // The bytes are copied by hand, so the copy has this test's permissions and can be saved
        // over.
        writeAll(copy, readAll(report));
        // With the pictures it names, which lie beside it.
        for (const QString& picture :
             QDir(QFileInfo(report).path()).entryList({u"*.png"_s, u"*.jpg"_s}, QDir::Files)) {
            // A picture name already copied for an earlier report is kept, so the first folder in
            // sorted order supplies it.
            if (!QFile::exists(m_dir.filePath(picture)))
                QFile::copy(QFileInfo(report).path() + u'/' + picture, m_dir.filePath(picture));
        }
        LayoutDocument doc;
        ASSERT_TRUE(doc.open(copy)) << doc.error().toStdString();
        // A document fresh from open counts as unmodified. Saving it must still rewrite the file,
        // and the rewritten bytes must equal the source exactly: spacing, comments and line
        // endings included.
        EXPECT_FALSE(doc.isModified());
        QString why;
        ASSERT_TRUE(doc.save(&why)) << why.toStdString();
        EXPECT_EQ(readAll(copy), readAll(report));
    }
}

TEST_F(LayoutDocumentTest, AMoveRewritesOnlyThatItemsLine)
{
    openDefault();
    const int amount = itemNamed(u"IMPORTE"_s);
    ASSERT_GE(amount, 0);
    QString why;
    // Moves IMPORTE 10 units left. The last argument is the drag group that the undo stack merges
    // on; see the drag case in the next test.
    ASSERT_TRUE(m_doc.moveItems({amount}, {-10, 0}, 0, &why)) << why.toStdString();
    ASSERT_TRUE(m_doc.save(&why)) << why.toStdString();
    // Only the IMPORTE line changes, and only its x value, 125 - 10 = 115. The column padding
    // after "campo", the order of the options and the quoted fill stay as they were.
    EXPECT_EQ(
        changedLines(),
        QStringList{
            u"campo       IMPORTE x=125 y=6 ancho=48 tamano=11 negrita=si alineacion=centro relleno=\"*\""
            u" => campo       IMPORTE x=115 y=6 ancho=48 tamano=11 negrita=si alineacion=centro relleno=\"*\""_s});
    // The parser finds the moved item at the same index the document used, with x = 115.
    EXPECT_EQ(LayoutParser::parseFile(m_path).items.at(static_cast<std::size_t>(amount)).x, 115);
}

// Each edit, saved, and the saved file read back by the engine's parser.
TEST_F(LayoutDocumentTest, EditsAsTheParserReadsThemBack)
{
    // edit applies one change and reports success. check inspects the parser's reading of the
    // saved file. changed is the expected count of differing lines, or -1 to skip that count.
    struct Case
    {
        const char* what;
        std::function<bool(LayoutDocument&, int amount, QString*)> edit;
        std::function<void(const ReportLayout&, int amount)> check;
        int changed;
    };
    const std::vector<Case> cases{
        {"move by the arrows' step",
         [](LayoutDocument& d, int a, QString* why) {
             // A step of 0.1 across and -1 down: x goes from 125 to 125.1 and y from 6 to 5.
             // Fractions survive the round trip through the number format.
             return d.moveItems({a}, {0.1, -1}, 0, why);
         },
         [](const ReportLayout& l, int a) {
             EXPECT_DOUBLE_EQ(l.items[a].x, 125.1);
             EXPECT_DOUBLE_EQ(l.items[a].y, 5);
         },
         1},
        {"resize",
         [](LayoutDocument& d, int a, QString* why) { return d.setOption(a, u"ancho"_s, u"40.5"_s, why); },
         [](const ReportLayout& l, int a) { EXPECT_DOUBLE_EQ(l.items[a].width, 40.5); }, 1},
        {"property added",
         [](LayoutDocument& d, int a, QString* why) { return d.setOption(a, u"cursiva"_s, u"si"_s, why); },
         [](const ReportLayout& l, int a) { EXPECT_TRUE(l.items[a].font.italic); }, 1},
        {"property removed",
         [](LayoutDocument& d, int a, QString* why) { return d.setOption(a, u"negrita"_s, QString(), why); },
         [](const ReportLayout& l, int a) { EXPECT_FALSE(l.items[a].font.bold); }, 1},
        {"fill character with a blank, quoted",
         [](LayoutDocument& d, int a, QString* why) { return d.setOption(a, u"relleno"_s, u"= "_s, why); },
         [](const ReportLayout& l, int a) { EXPECT_EQ(l.items[a].fill, u"= "_s); }, 1},
        {"add a box",
         [](LayoutDocument& d, int, QString* why) {
             // addLine returns the new item's index, or a negative number when it refuses the
             // line. The box is read back as the last item with y = 60.
             return d.addLine(u"recuadro x=5 y=60 ancho=30 alto=8"_s, false, why) >= 0;
         },
         [](const ReportLayout& l, int) {
             EXPECT_EQ(l.items.back().kind, LayoutItem::Kind::Box);
             EXPECT_DOUBLE_EQ(l.items.back().y, 60);
         },
         1},
        {"delete", [](LayoutDocument& d, int a, QString* why) { return d.deleteItems({a}, why); },
         [](const ReportLayout& l, int) {
             // Deleting removes a whole line, so every later line shifts up and a line-by-line
             // count would be meaningless. That is why changed is -1.
             for (const LayoutItem& item : l.items)
                 EXPECT_NE(item.name, u"IMPORTE"_s);
         },
         -1},
        {"undo puts it back",
         [](LayoutDocument& d, int a, QString* why) {
             // Two separate undo steps, a move and a size change, and then two undos. The saved
             // file must then equal the original: changed is 0, x is back at 125 and size at 11.
             const bool moved = d.moveItems({a}, {3, 3}, 0, why) && d.setOption(a, u"tamano"_s, u"9"_s, why);
             d.undoStack()->undo();
             d.undoStack()->undo();
             return moved;
         },
         [](const ReportLayout& l, int a) {
             EXPECT_DOUBLE_EQ(l.items[a].x, 125);
             EXPECT_DOUBLE_EQ(l.items[a].font.size, 11);
         },
         0},
        {"redo does it again",
         [](LayoutDocument& d, int a, QString* why) {
             // The move of 3 is undone and redone, so x is 125 + 3 = 128 on one changed line.
             const bool moved = d.moveItems({a}, {3, 3}, 0, why);
             d.undoStack()->undo();
             d.undoStack()->redo();
             return moved;
         },
         [](const ReportLayout& l, int a) { EXPECT_DOUBLE_EQ(l.items[a].x, 128); }, 1},
        {"one drag is one undo step",
         [](LayoutDocument& d, int a, QString* why) {
             // Moves with group 7, 7 and 8. The two 7s merge into one step and the 8 is a step of
             // its own. One undo removes only the 8 move, leaving x = 125 + 1 + 1 = 127. The
             // expected count of 2 shows the undone step is still counted alongside the merged
             // one.
             const bool moved = d.moveItems({a}, {1, 0}, 7, why) && d.moveItems({a}, {1, 0}, 7, why) &&
                                d.moveItems({a}, {1, 0}, 8, why);
             d.undoStack()->undo();
             return moved && d.undoStack()->count() == 2;
         },
         [](const ReportLayout& l, int a) { EXPECT_DOUBLE_EQ(l.items[a].x, 127); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy does not overwrite an existing file, so the previous case's saved copy is
        // removed before openDefault copies the original again.
        QFile::remove(m_dir.filePath(u"BANCO.rpt"_s));
        // Clears the undo history left by the previous case before the document is reopened, so
        // the undo cases only count their own steps.
        m_doc.undoStack()->clear();
        openDefault();
        const int amount = itemNamed(u"IMPORTE"_s);
        QString why;
        ASSERT_TRUE(c.edit(m_doc, amount, &why)) << why.toStdString();
        ASSERT_TRUE(m_doc.save(&why)) << why.toStdString();
        c.check(LayoutParser::parseFile(m_path), amount);
        // Cases with a negative count skip the line comparison. The message prints the differing
        // lines when the count is wrong.
        if (c.changed >= 0) {
            EXPECT_EQ(changedLines().size(), c.changed) << changedLines().join(u"\n"_s).toStdString();
        }
    }
}

TEST_F(LayoutDocumentTest, ChangesTheParserRefusesAreNotMade)
{
    openDefault();
    const int amount = itemNamed(u"IMPORTE"_s);
    // A snapshot of the document's lines, so each refused edit can be shown to leave the text
    // exactly as it was.
    const QStringList before = m_doc.lines();
    const struct
    {
        const char* what;
        QString key;
        QString value;
        QString reason;
    } cases[] = {
        {"outside the cheque", u"x"_s, u"170"_s, u"queda fuera del cheque"_s},
        {"not a number", u"y"_s, u"6,5"_s, u"no es un número válido"_s},
        {"unknown key", u"color"_s, u"rojo"_s, u"clave desconocida 'color'"_s},
        {"date part on an amount", u"parte"_s, u"mes"_s, u"clave desconocida 'parte'"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        // A refused option returns false, explains itself in why, leaves the lines untouched and
        // does not mark the document modified, so a later save would write nothing new.
        EXPECT_FALSE(m_doc.setOption(amount, c.key, c.value, &why));
        EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
        EXPECT_EQ(m_doc.lines(), before);
        EXPECT_FALSE(m_doc.isModified());
    }
    // A move is shortened at the cheque's edge rather than refused.
    EXPECT_EQ(m_doc.clampMove({amount}, {20, -10}), QPointF(7, -6));
}

TEST_F(LayoutDocumentTest, ARefusedFileSaysWhichLine)
{
    const QString path = m_dir.filePath(u"MALO.rpt"_s);
    // The unknown key is on the third line. The second line is a comment, and it still counts in
    // the line number reported.
    writeAll(path, "cheque ancho=180 alto=80\n# bien\ncampo IMPORTE x=10 y=5 colour=rojo\n");
    LayoutDocument doc;
    EXPECT_FALSE(doc.open(path));
    // errorLine is 1-based and counts every line of the file, comment lines included.
    EXPECT_EQ(doc.errorLine(), 3);
    EXPECT_TRUE(doc.error().contains(u"MALO.rpt, línea 3: clave desconocida 'colour'"_s))
        << doc.error().toStdString();
    // The refused line's raw text is still available after the failed open, so it can be shown to
    // the user. The document itself is not open.
    EXPECT_EQ(doc.lineText(3), u"campo IMPORTE x=10 y=5 colour=rojo"_s);
    EXPECT_FALSE(doc.isOpen());
}

TEST_F(LayoutDocumentTest, NeverSavesWhatTheProgramWouldRefuse)
{
    // A background scan beside the report: saved elsewhere, the image would not be found.
    QImage scan(40, 20, QImage::Format_RGB32);
    scan.fill(Qt::white);
    ASSERT_TRUE(scan.save(m_dir.filePath(u"fondo.png"_s)));
    openDefault();
    QString why;
    // A folder that cannot be written leaves nothing behind and says so.
    EXPECT_FALSE(m_doc.saveAs(m_dir.filePath(u"no/existe/BANCO.rpt"_s), &why));
    EXPECT_TRUE(why.contains(u"No se puede guardar"_s)) << why.toStdString();
    // The picture is named only by its file name, so it resolves relative to the report's folder.
    // The test later reads it back as the first item.
    ASSERT_GE(m_doc.addLine(u"imagen \"fondo.png\" x=0 y=0 ancho=180 alto=80 solo_vista=si"_s, true, &why), 0)
        << why.toStdString();
    QDir(m_dir.path()).mkpath(u"otra"_s);
    const QString elsewhere = m_dir.filePath(u"otra/BANCO.rpt"_s);
    // In the folder "otra" the relative name fondo.png would not resolve, so saveAs refuses before
    // writing anything: the file must not exist afterwards.
    EXPECT_FALSE(m_doc.saveAs(elsewhere, &why));
    EXPECT_TRUE(why.contains(u"no se encuentra la imagen"_s)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(elsewhere));
    // Saving beside the picture is accepted, and solo_vista=si reads back as previewOnly.
    ASSERT_TRUE(m_doc.save(&why)) << why.toStdString();
    EXPECT_TRUE(LayoutParser::parseFile(m_path).items.front().previewOnly);
    // The *.rpt* pattern would also match leftover copies such as BANCO.rpt plus a suffix. Only
    // the report itself may remain in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList({u"*.rpt*"_s}, QDir::Files), QStringList{u"BANCO.rpt"_s});
}

TEST_F(LayoutDocumentTest, ANewReportStartsEmptyAndIsWrittenOnSave)
{
    const QString path = m_dir.filePath(u"BANCO_NUEVO.rpt"_s);
    // A created document exists only in memory, so it starts modified. Saving writes it for the
    // first time and clears the flag.
    m_doc.create(path, QSizeF(170, 76));
    EXPECT_TRUE(m_doc.isModified());
    QString why;
    ASSERT_GE(m_doc.addLine(u"campo NOMBRE x=25 y=24 ancho=140"_s, false, &why), 0) << why.toStdString();
    ASSERT_TRUE(m_doc.save(&why)) << why.toStdString();
    EXPECT_FALSE(m_doc.isModified());
    const ReportLayout saved = LayoutParser::parseFile(path);
    // The cheque size given to create comes back from the parser, together with exactly the one
    // field added.
    EXPECT_EQ(saved.cheque, QSizeF(170, 76));
    ASSERT_EQ(saved.items.size(), 1u);
    EXPECT_EQ(saved.items.front().name, u"NOMBRE"_s);
}

TEST(LayoutLineEdits, OneValueChangesAndTheRestStays)
{
    const struct
    {
        QString line;
        QString key;
        QString value;
        QString expected;
    } cases[] = {
        {u"campo   IMPORTE   x=120.5 y=5  ancho=45  # el importe"_s, u"x"_s, u"130"_s,
         u"campo   IMPORTE   x=130 y=5  ancho=45  # el importe"_s},
        {u"texto \"a=b # c\" x=1 y=2   # nota"_s, u"negrita"_s, u"si"_s,
         u"texto \"a=b # c\" x=1 y=2 negrita=si   # nota"_s},
        {u"campo NOMBRE x=1 y=2 negrita=si ancho=3"_s, u"negrita"_s, QString(),
         u"campo NOMBRE x=1 y=2 ancho=3"_s},
        {u"campo IMPORTE x=1 y=2 relleno=\"*\""_s, u"relleno"_s, u"say \"no\""_s,
         u"campo IMPORTE x=1 y=2 relleno=\"say \"\"no\"\"\""_s},
        {u"linea x1=5 y1=45 x2=165 y2=45\r"_s, u"grosor"_s, u"0.2"_s,
         u"linea x1=5 y1=45 x2=165 y2=45 grosor=0.2\r"_s},
    };
    // withOption works on raw text. Changing x keeps the padding and the trailing comment. A new
    // key goes after the last option and before the comment, even when the quoted text holds "="
    // and "#". An empty value removes the key with one space. Quotes in a value are doubled inside
    // quotes. A trailing \r stays last.
    for (const auto& c : cases)
        EXPECT_EQ(LayoutDocument::withOption(c.line, c.key, c.value), c.expected) << c.line.toStdString();
    // A quoted positional is replaced in quotes with its quotes doubled. A bare name, as in the
    // next case, is replaced bare. The spacing around it is kept in both cases.
    EXPECT_EQ(LayoutDocument::withPositional(u"texto   \"Páguese\"  x=8"_s, u"Pague \"ya\""_s),
              u"texto   \"Pague \"\"ya\"\"\"  x=8"_s);
    EXPECT_EQ(LayoutDocument::withPositional(u"campo NOMBRE x=8"_s, u"CUENTA"_s), u"campo CUENTA x=8"_s);
}

TEST(LayoutLineEdits, NumbersAsTheFormatWritesThem)
{
    const std::pair<double, QString> cases[] = {
        {135, u"135"_s},
        {125.1, u"125.1"_s},
        {0.3, u"0.3"_s},
        {12.345, u"12.35"_s},
        {-0.001, u"0"_s},
        {-2.5, u"-2.5"_s},
        {125.10000000001, u"125.1"_s},
    };
    // At most two decimals with trailing zeros dropped: 12.345 gives 12.35 and 125.10000000001
    // gives 125.1. -0.001 rounds to "0", not "-0".
    for (const auto& [value, text] : cases)
        EXPECT_EQ(LayoutDocument::number(value), text) << value;
}

TEST(CalibrationFileTest, WritesOnePrinterAndKeepsTheRest)
{
    const QString before = u"# calibración del puesto\n"
                           u"impresora \"Laser\" x=1 y=2 rotacion=0.3  # medida en marzo\n"
                           u"impresora \"*\" x=0.5 y=0.5\n"_s;
    // "laser" matches the line written "Laser", so names are matched without regard to case. Only
    // x and y are rewritten; rotacion, the spacing, the comment and the other lines stay as they
    // were.
    const QString updated = CalibrationFile::withPrinter(before, u"laser"_s, -1.5, 0.8);
    EXPECT_EQ(updated, u"# calibración del puesto\n"
                       u"impresora \"Laser\" x=-1.5 y=0.8 rotacion=0.3  # medida en marzo\n"
                       u"impresora \"*\" x=0.5 y=0.5\n"_s);
    // An unknown printer is appended after the existing text, so the result starts with the
    // previous text unchanged. A name holding quotes is written quoted and is read back by
    // PrinterCalibration under the same name.
    const QString added = CalibrationFile::withPrinter(updated, u"Cheques \"B\""_s, 2, -1);
    EXPECT_TRUE(added.startsWith(updated)) << added.toStdString();
    const PrinterCalibration laser = PrinterCalibration::fromText(added, u"Laser"_s);
    EXPECT_DOUBLE_EQ(laser.x, -1.5);
    EXPECT_DOUBLE_EQ(laser.y, 0.8);
    EXPECT_DOUBLE_EQ(laser.rotation, 0.3);
    const PrinterCalibration cheques = PrinterCalibration::fromText(added, u"Cheques \"B\""_s);
    EXPECT_DOUBLE_EQ(cheques.x, 2);
    EXPECT_DOUBLE_EQ(cheques.y, -1);
    // From empty text the result is a single quoted printer line ending in a newline.
    EXPECT_EQ(CalibrationFile::withPrinter(QString(), u"PDF"_s, 1, 0), u"impresora \"PDF\" x=1 y=0\n"_s);
}

// An installed program reads the calibration from its own folder until the workstation's folder has
// one: the first calibration written there starts from the file the program read, not from nothing.
TEST(CalibrationFileTest, TheFirstWriteToAnotherFolderKeepsThePrintersOfTheFileRead)
{
    QTemporaryDir programa;
    QTemporaryDir puesto;
    const QString leido = programa.filePath(u"impresoras.cal"_s);
    const QString escrito = puesto.filePath(u"impresoras.cal"_s);
    QFile file(leido);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("impresora Laser x=1 y=2\n");
    file.close();
    QString why;
    // Reads from the program's file and writes to the workstation's file. The new printer is added
    // to the printers that were read.
    ASSERT_TRUE(CalibrationFile::write(leido, escrito, u"Cheques"_s, 1.5, -0.5, &why)) << qPrintable(why);
    QFile result(escrito);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The line that was read stays exactly as it was, unquoted. The new printer is appended
    // quoted.
    EXPECT_EQ(QString::fromUtf8(result.readAll()),
              u"impresora Laser x=1 y=2\nimpresora \"Cheques\" x=1.5 y=-0.5\n"_s);
    // The program's file is reopened to show the write left it untouched.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("impresora Laser x=1 y=2\n"));
}

} // namespace
