// Pupil records: defaults of new rows, derived texts, the photo removed with a pupil, and a
// pupil's records carried along when he changes level or class.
#include "data/Data1.h"
#include "data/BirthDates.h"
#include "data/PerLayout.h"
#include "data/PupilRules.h"

#include "platform/db/Error.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>

#include <array>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

qint64 num(db::Dataset &dataset, const char *name)
{
    return dataset.field(s(name)).asInteger();
}

// The fields the derived texts of a pupil row are made from and written to, found once per
// layout: every move computes them (nullptr: the dataset has no field of that name).
struct PupilFields
{
    db::Field *dateNess, *ness, *dtness, *annNess;
    db::Field *classText, *niv, *numClass, *groupe;
    db::Field *photo, *mat;
    db::Field *nomSys2, *sys, *moyNote;
    std::array<db::Field *, 3> notes;
};

PupilFields pupilFields(db::Dataset &pupils)
{
    thread_local data::PerLayout<PupilFields> kept;
    return kept.of(pupils, [&] {
        const auto find = [&](const char *name) { return pupils.findField(s(name)); };
        return PupilFields{find("DateNess"), find("Ness"),     find("Dtness"),
                           find("AnnNess"),  find("Class"),    find("Niv"),
                           find("NumClass"), find("Groupe"),   find("Photo"),
                           find("Mat"),      find("NomSys2"),  find("Sys"),
                           find("MoyNote"),  {find("Note1"), find("Note2"), find("Note3")}};
    });
}

// A field found once, else the dataset's own answer for the name (its error).
db::Field &field(db::Dataset &dataset, db::Field *found, const char *name)
{
    return found ? *found : dataset.field(s(name));
}

void putBirthDate(db::Dataset &pupils, const PupilFields &f)
{
    db::Field &text = field(pupils, f.dateNess, "DateNess");
    const db::Field &year = field(pupils, f.annNess, "AnnNess");
    text.setAsString(data::birthDateText(
        field(pupils, f.ness, "Ness").asString(), field(pupils, f.dtness, "Dtness").asDate(),
        year.isNull() ? std::nullopt : std::optional<int>(int(year.asInteger()))));
}

void putClass(db::Dataset &pupils, const PupilFields &f, bool withGroup)
{
    field(pupils, f.classText, "Class")
        .setAsString(data::classText(
            int(field(pupils, f.niv, "Niv").asInteger()),
            int(field(pupils, f.numClass, "NumClass").asInteger()),
            withGroup ? int(field(pupils, f.groupe, "Groupe").asInteger()) : 0));
}

void putPhoto(db::Dataset &pupils, const PupilFields &f)
{
    field(pupils, f.photo, "Photo")
        .setAsString(data::pupilPhotoName(field(pupils, f.mat, "Mat").asString()));
}

double noteSum(db::Dataset &pupils, const PupilFields &f)
{
    return field(pupils, f.notes[0], "Note1").asFloat()
           + field(pupils, f.notes[1], "Note2").asFloat()
           + field(pupils, f.notes[2], "Note3").asFloat();
}

// The pupil's name as his results sheet and grade lines keep it, for the lists sorted by name
// and the grade-entry grid: written with his row, so that they never hold a former name.
void copyPupilName(db::Database &data, db::Dataset &pupils)
{
    const QString nom = pupils.field(s("Nom")).asString();
    const QString prenom = pupils.field(s("Prenom")).asString();
    const QVariant mat = pupils.field(s("Mat")).value();
    const QString sheetName = (nom + QLatin1Char(' ') + prenom).left(20);
    data.execSql(s("update Notes set Nom = :nom where Mat = :mat and Nom is not :nom"),
                 {{s("mat"), mat}, {s("nom"), sheetName}});
    data.execSql(s("update Note_Lig set Enom = :nom, Eprenom = :prenom where Mat = :mat"
                   " and (Enom is not :nom or Eprenom is not :prenom)"),
                 {{s("mat"), mat}, {s("nom"), nom.left(30)}, {s("prenom"), prenom.left(30)}});
}

// Whether the pupil's stored row has another name than the one being posted.
bool nameChanged(db::Database &data, db::Dataset &pupils)
{
    return data.scalar(s("select count(*) from Eleves where Mat = :mat"
                         " and Nom is :nom and Prenom is :prenom"),
                       {{s("mat"), pupils.field(s("Mat")).value()},
                        {s("nom"), pupils.field(s("Nom")).value()},
                        {s("prenom"), pupils.field(s("Prenom")).value()}})
               .toLongLong()
           == 0;
}

// Re-reads a cursor over a table the move changed, unless it is in the middle of an edit.
void reread(db::Dataset &dataset)
{
    if (!dataset.isActive() || dataset.isEditing())
        return;
    try {
        dataset.refresh();
    } catch (const db::Error &) {
        // It shows the rows it had; the next move of its master reads them again.
    }
}

} // namespace

void TData1::setUpPupilRules()
{
    eleves.onNewRecord = [this](db::Dataset &d) { elevesNewRecord(d); };
    ElevesTous.onNewRecord = [this](db::Dataset &d) { elevesNewRecord(d); };
    eleves.beforeEdit = [this](db::Dataset &d) { elevesBeforeEdit(d); };
    eleves.beforePost = [this](db::Dataset &d) { elevesBeforePost(d); };
    eleves.beforeDelete = [this](db::Dataset &d) { elevesBeforeDelete(d); };
    ElevesTous.beforeDelete = [this](db::Dataset &d) { ElevesTousBeforeDelete(d); };
    eleves.field(s("Pere")).onChange = [this](db::Field &f) { elevesPereChange(f); };
    eleves.field(s("CinPere")).onChange = [this](db::Field &f) { elevesCinPereChange(f); };
    Eleves7.field(s("Pere")).onChange = [this](db::Field &f) { Eleves7PereChange(f); };
    Eleves7.field(s("CinPere")).onChange = [this](db::Field &f) { Eleves7CinPereChange(f); };
    Eleves7.onNewRecord = [this](db::Dataset &d) { Eleves7NewRecord(d); };
    Sorties.onNewRecord = [this](db::Dataset &d) { SortiesNewRecord(d); };
    Sante.onNewRecord = [this](db::Dataset &d) { SanteNewRecord(d); };
    Diciplin.onNewRecord = [this](db::Dataset &d) { DiciplinNewRecord(d); };
    AbsEleves.onNewRecord = [this](db::Dataset &d) { AbsElevesNewRecord(d); };
    AbsEleves.beforeDelete = [this](db::Dataset &d) { AbsElevesBeforeDelete(d); };

    // A birth date or year typed or imported that no pupil of the school can have.
    for (db::Table *pupils : {&eleves, &ElevesTous, &Eleves7}) {
        pupils->field(s("Dtness")).onValidate = [this](db::Field &f) {
            data::refuseBirth(data::birthDateError(f.asDate(), schoolYear(), data::pupilAges));
        };
        pupils->field(s("AnnNess")).onValidate = [this](db::Field &f) {
            data::refuseBirth(
                data::birthYearError(int(f.asInteger()), schoolYear(), data::pupilAges));
        };
    }

    eleves.onCalcFields = [this](db::Dataset &d) { elevesCalcFields(d); };
    ElevesTous.onCalcFields = [this](db::Dataset &d) { ElevesTousCalcFields(d); };
    Entrees.onCalcFields = [this](db::Dataset &d) { EntreesCalcFields(d); };
    Sorties.onCalcFields = [this](db::Dataset &d) { SortiesCalcFields(d); };
    Eleves7.onCalcFields = [this](db::Dataset &d) { Eleves7CalcFields(d); };
    Sortie7.onCalcFields = [this](db::Dataset &d) { Sortie7CalcFields(d); };
    AbsEleves.onCalcFields = [this](db::Dataset &d) { AbsElevesCalcFields(d); };
    Ages.onCalcFields = [this](db::Dataset &d) { AgesCalcFields(d); };
    Eleve.onCalcFields = [this](db::Dataset &d) { EleveCalcFields(d); };
}

void TData1::elevesNewRecord(db::Dataset &pupils)
{
    for (const auto &[name, value] : data::newPupilDefaults()) {
        if (db::Field *field = pupils.findField(name))
            field->setValue(value);
    }
    // Without a school year there is no first of September to go by.
    if (!Societe.isActive() || Societe.isEmpty() || Societe.field(s("Ann1")).isNull())
        return;
    const QDate settings = (Prefers.isActive() && !Prefers.isEmpty())
                               ? Prefers.field(s("DateEntree")).asDate()
                               : QDate();
    pupils.field(s("DateEntree"))
        .setAsDate(data::defaultEntryDate(int(num(Societe, "Ann1")), settings));
}

void TData1::Eleves7NewRecord(db::Dataset &pupils)
{
    if (!Societe.isActive() || Societe.isEmpty() || Societe.field(s("Ann2")).isNull())
        return;
    pupils.field(s("DateEntree")).setAsDate(QDate(int(num(Societe, "Ann2")), 9, 1));
}

void TData1::SortiesNewRecord(db::Dataset &departures)
{
    const QDate today = QDate::currentDate();
    departures.field(s("DateAnonce")).setAsDate(today);
    departures.field(s("DateSortie")).setAsDate(today);
}

void TData1::SanteNewRecord(db::Dataset &rows)
{
    rows.field(s("Annee")).setValue(Societe.field(s("annee")).value());
}

void TData1::DiciplinNewRecord(db::Dataset &rows)
{
    rows.field(s("Annee")).setValue(Societe.field(s("annee")).value());
}

void TData1::AbsElevesNewRecord(db::Dataset &rows)
{
    rows.field(s("Annee")).setValue(Societe.field(s("annee")).value());
    // A new absence is unjustified, of lesson hours, with no hour ticked yet.
    rows.field(s("ABS")).setAsString(s("غير مبرر"));
    rows.field(s("TP")).setAsInteger(3);
    for (int h = 1; h <= 8; ++h)
        rows.field(QStringLiteral("H%1").arg(h)).setAsBoolean(false);
}

void TData1::elevesPereChange(db::Field &pere)
{
    db::Dataset &pupils = *pere.dataset();
    if (pupils.field(s("Resp")).asString().isEmpty()) {
        pupils.field(s("Resp")).setAsString(pupils.field(s("Nom")).asString() + s("  ")
                                            + pere.asString());
    }
}

void TData1::Eleves7PereChange(db::Field &pere)
{
    pere.dataset()->field(s("Resp")).setAsString(pere.asString());
}

void TData1::elevesCinPereChange(db::Field &cinPere)
{
    db::Field &cinResp = cinPere.dataset()->field(s("CinResp"));
    if (cinResp.asString().isEmpty())
        cinResp.setAsString(cinPere.asString());
}

void TData1::Eleves7CinPereChange(db::Field &cinPere)
{
    elevesCinPereChange(cinPere);
}

void TData1::elevesBeforeDelete(db::Dataset &pupils)
{
    removePupilPhoto(pupils);
}

void TData1::ElevesTousBeforeDelete(db::Dataset &pupils)
{
    removePupilPhoto(pupils);
}

void TData1::removePupilPhoto(db::Dataset &pupils)
{
    // The file is named from the pupil's code, and only from a true code: whatever a stored
    // field says, nothing outside the pupils' photo folder is removed.
    const QString mat = pupils.field(s("Mat")).asString();
    if (!data::isPupilCode(mat) || Data.folder().isEmpty())
        return;
    const QString name = data::pupilPhotoName(mat);
    try {
        // The base folder holds DATA and the year folders, so it is the data folder's parent.
        // The folder may be written Windows-style (…\DATA): resolved first.
        QDir data(sys::resolvePath(Data.folder()));
        const QString path = sys::resolvePath(QDir::cleanPath(data.absoluteFilePath(s("..")))
                                              + s("/PHOTOS/ELEVES/") + name);
        QFile::remove(path);
    } catch (const std::exception &) {
        // A photo that cannot be reached is left alone.
    }
}

void TData1::AbsElevesBeforeDelete(db::Dataset &absences)
{
    dellavis_AbsEleves.setParam(s("mat"), absences.field(s("Mat")).value());
    dellavis_AbsEleves.setParam(s("Numabs"), absences.field(s("NumAbs")).value());
    dellavis_AbsEleves.execSql();
}

void TData1::elevesCalcFields(db::Dataset &pupils)
{
    const PupilFields f = pupilFields(pupils);
    putBirthDate(pupils, f);
    putClass(pupils, f, true);
    putPhoto(pupils, f);
    field(pupils, f.nomSys2, "NomSys2")
        .setAsString(data::regimeAbbreviation(int(field(pupils, f.sys, "Sys").asInteger())));
    field(pupils, f.moyNote, "MoyNote").setAsFloat(noteSum(pupils, f) / 3);
}

void TData1::ElevesTousCalcFields(db::Dataset &pupils)
{
    const PupilFields f = pupilFields(pupils);
    putBirthDate(pupils, f);
    putClass(pupils, f, true);
    putPhoto(pupils, f);
}

void TData1::EntreesCalcFields(db::Dataset &rows)
{
    const PupilFields f = pupilFields(rows);
    putBirthDate(rows, f);
    putClass(rows, f, false);
    rows.field(s("tp")).setAsString(data::movementKind(int(num(rows, "Sys0"))));
}

void TData1::SortiesCalcFields(db::Dataset &rows)
{
    EntreesCalcFields(rows);
}

void TData1::Eleves7CalcFields(db::Dataset &pupils)
{
    const PupilFields f = pupilFields(pupils);
    putBirthDate(pupils, f);
    putClass(pupils, f, false);
    const double notes = noteSum(pupils, f);
    if (notes > 0)
        field(pupils, f.moyNote, "MoyNote").setAsFloat(notes / 3);
}

void TData1::Sortie7CalcFields(db::Dataset &rows)
{
    const PupilFields f = pupilFields(rows);
    putBirthDate(rows, f);
    putClass(rows, f, false);
}

void TData1::AbsElevesCalcFields(db::Dataset &absences)
{
    const std::optional<int> days
        = data::absenceDays(absences.field(s("DateAbs")).asDate(),
                            absences.field(s("DateFin")).asDate(), QDate::currentDate());
    if (days)
        absences.field(s("NombreJ")).setAsInteger(*days);
    absences.field(s("TPDes")).setAsString(data::partOfDay(int(num(absences, "TP"))));
}

void TData1::AgesCalcFields(db::Dataset &ages)
{
    qint64 boys = 0;
    qint64 girls = 0;
    // A10 stays empty.
    for (const char *band : {"Min", "A11", "A12", "A13", "A14", "A15", "A16", "A17", "Max"}) {
        const qint64 g = ages.field(s(band) + QLatin1Char('g')).asInteger();
        const qint64 f = ages.field(s(band) + QLatin1Char('f')).asInteger();
        ages.field(s(band)).setAsInteger(g + f);
        boys += g;
        girls += f;
    }
    ages.field(s("Totalg")).setAsInteger(boys);
    ages.field(s("Totalf")).setAsInteger(girls);
    ages.field(s("Total")).setAsInteger(boys + girls);
}

void TData1::EleveCalcFields(db::Dataset &months)
{
    qint64 init = 0;
    qint64 entries = 0;
    qint64 total = 0;
    qint64 departures = 0;
    qint64 final = 0;
    // Boarders, half-boarders, day pupils.
    for (const char *regime : {"I", "DI", "E"}) {
        const QString p = s(regime);
        const qint64 i = months.field(p + s("Init")).asInteger();
        const qint64 e = months.field(p + s("Entrees")).asInteger();
        const qint64 d = months.field(p + s("Sorties")).asInteger();
        months.field(p + s("Total")).setAsInteger(i + e);
        months.field(p + s("Final")).setAsInteger(i + e - d);
        init += i;
        entries += e;
        total += i + e;
        departures += d;
        final += i + e - d;
    }
    months.field(s("INIT")).setAsInteger(init);
    months.field(s("ENTREES")).setAsInteger(entries);
    months.field(s("TOTAL")).setAsInteger(total);
    months.field(s("SORTIES")).setAsInteger(departures);
    months.field(s("FINAL")).setAsInteger(final);
}

void TData1::elevesBeforeEdit(db::Dataset &pupils)
{
    savedLevel = int(num(pupils, "Niv"));
    savedClass = int(num(pupils, "NumClass"));
}

void TData1::elevesBeforePost(db::Dataset &pupils)
{
    // The write of the pupil row itself, made below inside the move.
    if (postingPupil)
        return;
    // A new pupil has no records to carry yet.
    if (pupils.state() != db::State::Edit)
        return;
    const int level = int(num(pupils, "Niv"));
    const int classNumber = int(num(pupils, "NumClass"));
    const bool moved = level != savedLevel || classNumber != savedClass;
    const bool renamed = nameChanged(Data, pupils);
    if (!moved && !renamed)
        return;

    // The records and the pupil row move together or not at all.
    db::Transaction move(Data);
    try {
        if (moved)
            movePupilRecords(pupils, level, classNumber);
        copyPupilName(Data, pupils);
        postingPupil = true;
        pupils.post();
        postingPupil = false;
        move.commit();
    } catch (...) {
        postingPupil = false;
        throw;
    }
    // The cursors over the tables the move changed show it.
    const std::initializer_list<db::Dataset *> changed = {&Notes, &Note_Lig, &Table1, &Table2,
                                                          &NootesOr, &AbsEleves, &Sante,
                                                          &Diciplin};
    for (db::Dataset *dataset : changed)
        reread(*dataset);
}

void TData1::movePupilRecords(db::Dataset &pupils, int level, int classNumber)
{
    const QVariant mat = pupils.field(s("Mat")).value();
    const QVariantMap to = {{s("mat"), mat}, {s("niv"), level}, {s("cls"), classNumber}};

    // The grade lines of the class he leaves and his results sheet, when the sheet is not
    // already in the new class.
    const QVariant sheetsToMove = Data.scalar(
        s("select count(*) from Notes where Mat = :mat and (Niv is null or NumClass is null "
          "or Niv <> :niv or NumClass <> :cls)"),
        to);
    if (sheetsToMove.toLongLong() > 0) {
        QVariantMap lines = to;
        lines.insert(s("oldNiv"), savedLevel);
        lines.insert(s("oldCls"), savedClass);
        Data.execSql(s("update Note_Lig set Niv = :niv, NumClass = :cls "
                       "where Mat = :mat and Niv = :oldNiv and NumClass = :oldCls"),
                     lines);
        QVariantMap sheet = to;
        const QString name = pupils.field(s("Nom")).asString() + QLatin1Char(' ')
                             + pupils.field(s("Prenom")).asString();
        sheet.insert(s("nom"), name.left(20));
        Data.execSql(s("update Notes set Niv = :niv, NumClass = :cls, Nom = :nom "
                       "where Mat = :mat"),
                     sheet);
    }
    const QVariantMap toLevel = {{s("mat"), mat}, {s("niv"), level}};
    // Every absence.
    Data.execSql(s("update Abs set Niv = :niv where Mat = :mat"), toLevel);
    // The health record: the first one, in the order of its cursor.
    Data.execSql(s("update Sante set Niv = :niv where rowid = (select rowid from Sante "
                   "where Mat = :mat order by Niv, Annee limit 1) "
                   "and (Niv is null or Niv <> :niv)"),
                 toLevel);
    // Every sanction of another level.
    Data.execSql(s("update Diciplin set Niv = :niv where Mat = :mat "
                   "and (Niv is null or Niv <> :niv)"),
                 toLevel);
}
