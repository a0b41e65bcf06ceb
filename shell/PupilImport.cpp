#include "shell/PupilImport.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/office/Cell.h"
#include "platform/office/Sheet.h"
#include "platform/office/Workbook.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <cmath>

namespace shell::pupilimport {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Columns of the list, counted from A.
enum Column { NSecur = 0, Nom = 1, Prenom = 2, Sex = 3, Dtness = 4, Lieuness = 9, Niv = 10,
              NumClass = 11, Sys = 12 };
constexpr Column readColumns[] = {NSecur, Nom, Prenom, Sex, Dtness, Lieuness, Niv, NumClass, Sys};

QString line(int row, const QString &what)
{
    return s("السطر %1 : %2").arg(row).arg(what);
}

QString shown(const office::Cell &cell)
{
    return cell.hasError() ? cell.error() : cell.toString();
}

// The national number in its 16-digit form ("0001120300420000" for 1120300420000), or empty
// when the cell holds something else.
QString nationalNumber(const office::Cell &cell)
{
    QString digits;
    if (cell.type() == office::Cell::Type::Number) {
        const double value = cell.number();
        if (value < 0 || value >= 1e16 || value != std::floor(value))
            return {};
        digits = QString::number(qint64(value));
    } else if (cell.type() == office::Cell::Type::Text) {
        digits = cell.text().trimmed();
        if (digits.isEmpty() || digits.size() > 16)
            return {};
        for (const QChar c : std::as_const(digits)) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        }
    } else {
        return {};
    }
    return digits.rightJustified(16, QLatin1Char('0'));
}

// The texts of Eleves cut to their fields, as a post through a dataset would.
struct Sizes
{
    int nom = 30, prenom = 30, sex = 5, lieuness = 100;
};

Sizes sizesOf(db::Database &school)
{
    const db::TableDef def = school.tableDef(s("Eleves"));
    Sizes out;
    const auto size = [&](const char *name, int &into) {
        if (const db::FieldDef *f = def.field(s(name)); f && f->size > 0)
            into = f->size;
    };
    size("Nom", out.nom);
    size("Prenom", out.prenom);
    size("Sex", out.sex);
    size("Lieuness", out.lieuness);
    return out;
}

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

int levelOfWord(const QString &word)
{
    static const QStringList words = {s("أولى"), s("ثانية"), s("ثالثة"), s("رابعة")};
    return int(words.indexOf(word)) + 1;
}

int regimeOfWord(const QString &word)
{
    if (word == s("خارجي"))
        return 1;
    if (word == s("نصف داخلي"))
        return 2;
    return 0;
}

QString newCode(int ann2, qint64 num)
{
    const QString year = QString::number(ann2);
    const int prefix = year.mid(2, 2).toInt() + 15;
    const QString code = QString::number(prefix) + QLatin1Char('/') + QString::number(num);
    return code.size() <= 7 ? code : QString();
}

PupilList readPupilList(const QString &fileName)
{
    const office::Workbook book = office::Workbook::read(fileName);
    const office::Sheet &sheet = book.firstSheet();
    PupilList list;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        bool filled = false;
        QString error;
        for (const Column c : readColumns) {
            const office::Cell cell = sheet.cell(row, c);
            filled = filled || !cell.isEmpty() || cell.hasError();
            if (cell.hasError() && error.isEmpty()) {
                error = s("الخلية %1 تحمل الخطأ %2")
                            .arg(office::Sheet::reference(row, c), cell.error());
            }
        }
        if (!filled)
            continue;
        const int number = row + 1;
        ListRow r;
        r.line = number;
        const office::Cell id = sheet.cell(row, NSecur);
        r.nSecur = nationalNumber(id);
        if (error.isEmpty() && r.nSecur.isEmpty()) {
            error = id.isEmpty() ? s("رقم التعريف الوطني ناقص")
                                 : s("رقم التعريف الوطني غير صحيح «%1»").arg(shown(id));
        }
        const office::Cell born = sheet.cell(row, Dtness);
        if (!born.isEmpty()) {
            r.dtness = born.toDate();
            if (error.isEmpty() && !r.dtness.isValid())
                error = s("تاريخ الإزدياد غير صحيح «%1»").arg(shown(born));
        }
        const office::Cell numClass = sheet.cell(row, NumClass);
        if (!numClass.isEmpty()) {
            const std::optional<double> n = numClass.toNumber();
            if (n && *n == std::floor(*n) && *n >= 0 && *n <= 32767)
                r.numClass = int(*n);
            else if (error.isEmpty())
                error = s("رقم القسم غير صحيح «%1»").arg(shown(numClass));
        }
        if (!error.isEmpty()) {
            list.errors << line(number, error);
            if (!r.nSecur.isEmpty())
                list.refusedNumbers.insert(r.nSecur);
            continue;
        }
        r.nom = sheet.cell(row, Nom).toString().trimmed();
        r.prenom = sheet.cell(row, Prenom).toString().trimmed();
        r.sex = sheet.cell(row, Sex).toString().trimmed();
        r.lieuness = sheet.cell(row, Lieuness).toString().trimmed();
        r.niv = sheet.cell(row, Niv).toString().trimmed();
        r.sys = sheet.cell(row, Sys).toString().trimmed();
        list.rows << r;
    }
    return list;
}

Outcome importPupils(db::Database &school, const PupilList &list, int ann2, db::Dataset &levels)
{
    if (list.rows.isEmpty())
        throw db::Error(s("لا يحتوي الملف على أي تلميذ: لم يتغير شيء"));
    if (ann2 < 1000 || ann2 > 9999)
        throw db::Error(s("السنة الدراسية غير صحيحة"));
    Outcome outcome;
    outcome.refused = int(list.errors.size());
    const Sizes sizes = sizesOf(school);

    db::Transaction transaction(school);
    // The pupils as they stand: each national number's first pupil, every code, the highest
    // running number.
    QHash<QString, qint64> byNumber;
    QSet<QString> codes;
    QList<std::pair<qint64, QString>> everyone;
    qint64 next = 1;
    {
        db::Query pupils(&school);
        pupils.setSql(s("SELECT rowid AS RowKey, n_secur, Mat, Num FROM Eleves ORDER BY rowid"));
        pupils.open();
        db::Field &key = pupils.field(s("RowKey"));
        db::Field &nSecur = pupils.field(s("n_secur"));
        db::Field &mat = pupils.field(s("Mat"));
        db::Field &num = pupils.field(s("Num"));
        for (pupils.first(); !pupils.eof(); pupils.next()) {
            const QString number = nSecur.asString();
            if (!number.isEmpty() && !byNumber.contains(number))
                byNumber.insert(number, key.asInteger());
            codes.insert(mat.asString());
            everyone.append({key.asInteger(), number});
            next = std::max(next, num.asInteger() + 1);
        }
    }

    QSet<qint64> added;
    QSet<QString> listed = list.refusedNumbers;
    for (const ListRow &row : list.rows) {
        listed.insert(row.nSecur);
        const int niv = levelOfWord(row.niv);
        const int sys = regimeOfWord(row.sys);
        QVariantMap values = {
            {s("n"), row.nSecur},
            {s("numClass"), row.numClass},
            {s("nom"), orNull(row.nom.left(sizes.nom))},
            {s("prenom"), orNull(row.prenom.left(sizes.prenom))},
            {s("dtness"), row.dtness.isValid() ? QVariant(row.dtness) : QVariant()},
            {s("lieuness"), orNull(row.lieuness.left(sizes.lieuness))},
            {s("sex"), orNull(row.sex.left(sizes.sex))},
            {s("setNiv"), niv != 0},
            {s("niv"), niv},
            {s("setSys"), sys != 0},
            {s("sys"), sys},
        };
        const auto found = byNumber.constFind(row.nSecur);
        if (found != byNumber.cend()) {
            values.insert(s("r"), found.value());
            school.execSql(
                s("UPDATE Eleves SET n_secur = :n, NumClass = :numClass, Nom = :nom,"
                  " Prenom = :prenom, Dtness = :dtness, Lieuness = :lieuness, Sex = :sex,"
                  " Niv = CASE WHEN :setNiv THEN :niv ELSE Niv END,"
                  " Sys = CASE WHEN :setSys THEN :sys ELSE Sys END WHERE rowid = :r"),
                values);
            if (!added.contains(found.value()))
                ++outcome.updated;
        } else {
            const QString code = newCode(ann2, next);
            if (code.isEmpty()) {
                throw db::Error(s("لا يمكن إضافة التلميذ %1 %2 (السطر %3): رمز التسجيل %4/%5"
                                  " أطول من 7 أحرف. لم يتغير شيء")
                                    .arg(row.nom, row.prenom)
                                    .arg(row.line)
                                    .arg(QString::number(ann2).mid(2, 2).toInt() + 15)
                                    .arg(next));
            }
            if (codes.contains(code)) {
                throw db::Error(s("لا يمكن إضافة التلميذ %1 %2 (السطر %3): الرمز %4 مستعمل."
                                  " لم يتغير شيء")
                                    .arg(row.nom, row.prenom)
                                    .arg(row.line)
                                    .arg(code));
            }
            values.insert(s("mat"), code);
            values.insert(s("num"), next);
            school.execSql(s("INSERT INTO Eleves (Mat, Num, n_secur, NumClass, Nom, Prenom,"
                             " Dtness, Lieuness, Sex, Niv, Sys) VALUES (:mat, :num, :n,"
                             " :numClass, :nom, :prenom, :dtness, :lieuness, :sex,"
                             " CASE WHEN :setNiv THEN :niv END, CASE WHEN :setSys THEN :sys END)"),
                           values);
            const qint64 key = school.scalar(s("SELECT last_insert_rowid()")).toLongLong();
            codes.insert(code);
            byNumber.insert(row.nSecur, key);
            added.insert(key);
            ++outcome.added;
        }
        ++next;
    }

    // The list is the school's whole list: who is not on it goes, a pupil without a national
    // number too.
    for (const auto &[key, number] : std::as_const(everyone)) {
        if (number.isEmpty() || !listed.contains(number)) {
            school.execSql(s("DELETE FROM Eleves WHERE rowid = :r"), {{s("r"), key}});
            ++outcome.removed;
        }
    }

    // The number of classes of each level: its highest class number in the list.
    QHash<int, int> highest;
    for (const ListRow &row : list.rows) {
        const int niv = levelOfWord(row.niv);
        if (niv != 0)
            highest[niv] = std::max(highest.value(niv, 0), row.numClass.toInt());
    }
    if (!levels.isActive())
        levels.open();
    levels.refresh();
    for (levels.first(); !levels.eof(); levels.next()) {
        const int niv = int(levels.field(s("Niv")).asInteger());
        if (niv < 1 || niv > 4)
            continue;
        levels.edit();
        levels.field(s("Div")).setAsInteger(highest.value(niv, 0));
        levels.post();
    }
    transaction.commit();
    return outcome;
}

void writeWorkTable(db::Database &install, const PupilList &list)
{
    db::Transaction transaction(install);
    install.deleteTable(s("ELV"));
    install.createTable(*schema::table(s("ELV")));
    for (const ListRow &row : list.rows) {
        install.execSql(s("INSERT INTO ELV (n_secur, n_secur2, Niv, NumClass, Nom, Prenom,"
                          " Dtness, Lieuness, Sex, Sys) VALUES (:n, :n2, :niv, :numClass, :nom,"
                          " :prenom, :dtness, :lieuness, :sex, :sys)"),
                        {{s("n"), row.nSecur},
                         {s("n2"), row.nSecur.toDouble()},
                         {s("niv"), orNull(row.niv.left(20))},
                         {s("numClass"), row.numClass},
                         {s("nom"), orNull(row.nom.left(20))},
                         {s("prenom"), orNull(row.prenom.left(20))},
                         {s("dtness"), row.dtness.isValid() ? QVariant(row.dtness) : QVariant()},
                         {s("lieuness"), orNull(row.lieuness.left(20))},
                         {s("sex"), orNull(row.sex.left(20))},
                         {s("sys"), orNull(row.sys.left(20))}});
    }
    transaction.commit();
}

void writeErrorLog(const QStringList &errors)
{
    const QString path = QDir::current().filePath(s("error.log"));
    if (errors.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write((errors.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.commit();
}

QString doneMessage(const Outcome &outcome)
{
    QString text = s("العملية تمت بنجاح\n\nالتلاميذ المضافون : %1\nالتلاميذ المعدلون : %2\n"
                     "التلاميذ المحذوفون : %3\nالأسطر المرفوضة : %4")
                       .arg(outcome.added)
                       .arg(outcome.updated)
                       .arg(outcome.removed)
                       .arg(outcome.refused);
    if (outcome.refused > 0)
        text += s("\n(أسباب الرفض في الملف error.log)");
    return text;
}

void MISEAJOUR1Click(QWidget *parent)
{
    TData1 &d = *Data1;
    const QString file = ui::interaction().openFileName(
        s("إستيراد Excel"), QDir::currentPath(), s("*.xls *.xlsx"), s("ELEVE.XLS"), parent);
    if (file.isEmpty())
        return;
    const PupilList list = readPupilList(file);
    writeErrorLog(list.errors);
    // The work table records what was read; the school's tables are not touched by it.
    const QString installFolder = s("D:\\VESKAN");
    QDir().mkpath(sys::resolvePath(installFolder));
    writeWorkTable(db::Database::forFolder(installFolder, s("install.db")), list);

    for (db::Table *set : {&d.Divs, &d.classes, &d.eleves, &d.ElevesTous}) {
        if (set->isActive())
            set->checkBrowseMode();
    }
    if (d.Societe.isActive())
        d.Societe.checkBrowseMode();
    const int ann2 = int(d.Societe.field(s("Ann2")).asInteger());
    const Outcome outcome = importPupils(d.Data, list, ann2, d.Divs);
    for (db::Table *set : {&d.Divs, &d.classes, &d.eleves, &d.ElevesTous}) {
        if (set->isActive())
            set->refresh();
    }
    ui::interaction().message(doneMessage(outcome), ui::Icon::Confirmation, {ui::Button::Ok},
                              parent);
}

} // namespace shell::pupilimport
