/*
 * Builds a small school database from nothing for each test and drives widgets bound to it with
 * synthetic key events. Setup goes from folder to database, tables, rows, then the opened datasets
 * and their data sources, because each layer holds a pointer or path to the one before. Teardown
 * releases them in the opposite direction. Tests change data through the widgets or datasets and
 * check the outcome with an SQL read that bypasses the dataset.
 */
#include "DataFixture.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

void DataTest::SetUp()
{
    using db::FieldType;
    work = std::make_unique<testsupport::WorkDir>();
    QDir(work->path()).mkpath("DATA");
    school = std::make_unique<db::Database>("School", work->filePath("DATA"));
    school->open();

    db::TableDef def;
    def.name = "Eleves";
    def.fields = {{"Mat", FieldType::Alpha, 7},       {"Nom", FieldType::Alpha, 10},
                  {"Niv", FieldType::Short, 0},       {"Moy", FieldType::Number, 0},
                  {"Dtness", FieldType::Date, 0},     {"Clock", FieldType::Alpha, 5},
                  {"Pauvre", FieldType::Logical, 0},  {"Note1", FieldType::Number, 0},
                  {"Obs", FieldType::Memo, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Mat"};
    def.indexes = {pk};
    school->createTable(def);

    db::TableDef mat;
    mat.name = "Matieres";
    mat.fields = {{"Code", FieldType::Number, 0}, {"Nom", FieldType::Alpha, 30}};
    db::IndexDef matPk;
    matPk.primary = true;
    matPk.fields = {"Code"};
    mat.indexes = {matPk};
    school->createTable(mat);

    school->execSql("INSERT INTO Matieres (Code, Nom) VALUES (10, 'الرياضيات'), "
                    "(40, 'اللغة العربية'), (60, 'اللغة الفرنسية')");
    // The rows differ on purpose-relevant points: 24/0001 is complete, 24/0002 has a null mark and
    // date, and 24/0003 is null from Clock on. Tests depend on these values, on there being three
    // rows and on 24/0003 sorting last by Mat.
    school->execSql("INSERT INTO Eleves (Mat, Nom, Niv, Moy, Dtness, Clock, Pauvre, Note1) VALUES "
                    "('24/0001', 'أحمد', 1, 12.5, '2011-03-05', 'Vrai', 1, 10), "
                    "('24/0002', 'مريم', 1, NULL, NULL, 'Faux', 0, 40), "
                    "('24/0003', 'ياسين', 2, 9.75, '2010-12-31', NULL, NULL, NULL)");

    matieres = std::make_unique<db::Table>(school.get(), "Matieres");
    matieres->setIndexFieldNames("Code");
    matieres->open();
    matieresSource = std::make_unique<db::DataSource>(matieres.get());

    eleves = std::make_unique<db::Table>(school.get(), "Eleves");
    eleves->setName("eleves");
    eleves->setIndexFieldNames("Mat");
    // Note1 is looked up in Code and gives Nom, so 24/0001 with Note1 10 matches the subject of
    // code 10, and 24/0003 has no key to look up. The field keeps to the matieres table opened
    // above, and is added before eleves opens.
    eleves->addLookupField("MatNom", FieldType::Alpha, 30, matieres.get(), "Note1", "Code", "Nom");
    eleves->open();
    source = std::make_unique<db::DataSource>(eleves.get());
}

void DataTest::TearDown()
{
    // The order matters: the sources were given raw pointers to the tables, eleves was given one
    // to matieres for its lookup, and both tables one to the database. The folder goes last, once
    // the database in it is gone.
    source.reset();
    matieresSource.reset();
    eleves.reset();
    matieres.reset();
    school.reset();
    work.reset();
}

void DataTest::type(QWidget *widget, const QString &text)
{
    // The key code is 0 and only the text carries the character, so this suits typing but not
    // shortcuts. Events go straight to the widget, whatever has the focus, and are handled before
    // sendEvent returns.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void DataTest::press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    // Sends a press with no text and no release, which is enough for navigation and command keys.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

QVariant DataTest::stored(const QString &mat, const QString &field)
{
    // A column name cannot be a bound parameter, so field is pasted into the statement and must be
    // a plain column name such as Moy; mat is bound. A pupil who no longer exists gives a null
    // value.
    return school->scalar(QStringLiteral("SELECT %1 FROM Eleves WHERE Mat = :mat").arg(field),
                          {{"mat", mat}});
}
