/*
 * Prints distinction lists, certificates, photograph sheets and statistics through the report
 * form, using the shared cursors of Data1. The prints for one level hold a LevelScope, which
 * narrows Divs2 and Table1 on entry and resets them when it is destroyed. Photograph sheets are
 * first filled from Table1 into the work database, then previewed through the form's PH dataset.
 * The statistics cover all levels, so they run without that scope.
 */
#include "grades/HonoursPrints.h"

#include "data/Data1.h"
#include "grades/Distinctions.h"
#include "grades/ReportCardPrint.h"
#include "grades/SC_Etat191.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

namespace grades::honours {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Divs2 filtered to its current level, Table1 its pupils in descending term average; both
// given back their usual state when it goes.
class LevelScope
{
public:
    // Bookmark and level number are read before the filter is set, while Divs2 still stands on the
    // level the user chose.
    LevelScope(int term, bool keepPosition)
        : m_keepPosition(keepPosition)
    {
        TData1 &d = *Data1;
        if (!d.Divs2.isActive())
            d.Divs2.open();
        if (d.Divs2.isEmpty())
            throw db::Error(u("لا يوجد أي مستوى"));
        m_position = d.Divs2.bookmark();
        m_level = int(d.Divs2.field(u("Niv")).asInteger());
        d.Divs2.setFilter(u("Niv=") + QString::number(m_level));
        d.Divs2.setFiltered(true);
        d.Table1.setFilter(QString());
        // The index follows the term: term 2 sorts by DXMC2. The link on Niv then limits Table1 to
        // the pupils of the level.
        d.Table1.setIndexName(QStringLiteral("DXMC%1").arg(term));
        d.Table1.setMasterSource(&d.S_Divs2, u("Niv"));
        d.Table1.open();
    }
    ~LevelScope()
    {
        TData1 &d = *Data1;
        try {
            d.Table1.setFilter(QString());
            // The filter goes first, so that the bookmark is sought among all levels again.
            d.Divs2.setFilter(QString());
            if (m_keepPosition)
                d.Divs2.gotoBookmark(m_position);
            d.Table1.setIndexFieldNames(u("Niv;NumClass;Mat"));
            // A destructor must not let an exception out: during unwinding it would end the
            // program.
            d.Table1.setMasterSource(&d.S_Classes2, u("Niv;NumClass"));
        } catch (const db::Error &) {
            // The next print sets them again.
        }
    }
    LevelScope(const LevelScope &) = delete;
    LevelScope &operator=(const LevelScope &) = delete;

    int level() const { return m_level; }

private:
    bool m_keepPosition;
    db::Bookmark m_position;
    int m_level = 0;
};

// Table1's pupils as they come, for a photograph sheet.
QList<distinctions::SheetPupil> sheetPupils(int term)
{
    // Rows are taken in the order of the index LevelScope set, so the best average comes first.
    // Term 2 reads the field Mm2.
    db::Table &t = Data1->Table1;
    QList<distinctions::SheetPupil> pupils;
    const QString average = QStringLiteral("Mm%1").arg(term);
    for (t.first(); !t.eof(); t.next()) {
        distinctions::SheetPupil p;
        p.name = t.field(u("Nom")).asString() + u(" ") + t.field(u("Prenom")).asString();
        p.className = t.field(u("Class")).asString();
        p.mat = t.field(u("Mat")).asString();
        p.average = t.field(average).value();
        pupils.append(p);
    }
    t.first();
    return pupils;
}

// The caller fills the sheet beforehand; PH is closed and reopened so that it reads the new rows.
// It is closed again whether the preview ends or throws.
void previewSheet(TSC_Etat191 &form)
{
    form.PH.close();
    form.PH.open();
    try {
        form.QuickRep5.preview();
    } catch (...) {
        form.PH.close();
        throw;
    }
    form.PH.close();
}

} // namespace

QString councilDate(int level, int term)
{
    const QDate date = grades::councilDate(level == 9 ? 4 : level, term);
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

void printLevel(TSC_Etat191 &form, int code, int term, Output output)
{
    LevelScope scope(term, true);
    TData1 &d = *Data1;
    // Set after the scope is made, because its constructor clears Table1's filter. Code 4 in term
    // 2 gives N_Ijaza2=4.
    d.Table1.setFilter(QStringLiteral("N_Ijaza%1=%2").arg(term).arg(code));
    d.Table1.setFiltered(true);
    form.setTerm(term);
    form.setText(u("Titre"), distinctions::listTitle(code));
    form.setText(u("TitreC"), distinctions::certificateTitle(code));
    form.setText(u("DateCons"), councilDate(scope.level(), term));
    switch (output) {
    case Output::List:
        form.QuickRep1.preview();
        break;
    case Output::Certificates:
        form.QuickRep2.preview();
        break;
    case Output::Photographs:
        distinctions::fillPhotoSheet(db::Database::work(), sheetPupils(term));
        previewSheet(form);
        break;
    }
}

void printBestPupils(TSC_Etat191 &form, int term, int count)
{
    LevelScope scope(term, false);
    form.setTerm(term);
    form.setText(u("Titre"), u("قائمة التلاميذالـ :  ") + QString::number(count)
                                 + u("  الأوائل"));
    // No distinction filter here: the whole level is passed, best first, with count as the limit.
    distinctions::fillPhotoSheet(db::Database::work(), sheetPupils(term), count);
    previewSheet(form);
}

void printStatistics(int term)
{
    TData1 &d = *Data1;
    TSC_Etat191 form;
    d.Divs2.setFilter(QString());
    const QList<distinctions::LevelCounts> counts = distinctions::countLevels(d.Data, term);
    // The counts have to be stored before StatIjaza is opened, so that the report finds them.
    distinctions::storeCounts(db::Database::work(), counts);
    form.setTerm(term);
    form.StatIjaza.open();
    try {
        form.QuickRep7.preview();
    } catch (...) {
        form.StatIjaza.close();
        d.Table1.setFilter(QString());
        throw;
    }
    form.StatIjaza.close();
    d.Table1.setFilter(QString());
    d.Divs2.setFilter(QString());
}

} // namespace grades::honours
