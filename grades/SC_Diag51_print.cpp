// The OK actions of the pupils-by-average dialog: each sets Table1 (or eleves) on the level or
// class chosen, in the order asked, previews its list and gives the cursors back.
#include "grades/SC_Diag51.h"

#include "data/Data1.h"
#include "grades/HonoursPrints.h"
#include "grades/Ranks.h"
#include "grades/SC_Etat181.h"
#include "grades/SC_Etat391.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/db/TableDef.h"
#include "platform/db/Table.h"
#include "platform/report/Element.h"
#include "platform/ui/DateEdit.h"
#include "shell/PrintDate.h"

#include <QCheckBox>

#include <optional>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Table1 on the dialog's level or class for one print; its order, link and filters given
// back when it goes, and the class chosen current again.
class ListScope
{
public:
    explicit ListScope(TSC_Diag51 &dialog)
    {
        TData1 &d = *Data1;
        db::Table &t = d.Table1;
        m_index = t.indexName();
        m_fields = t.indexFieldNames();
        shell::storePrintDate(dialog.DateTimePicker1->date());
        m_level = dialog.wholeLevel();
        if (m_level) {
            t.setMasterSource(nullptr);
            t.setFilter(u("Niv=") + QString::number(d.Divs2.field(u("Niv")).asInteger()));
            t.setFiltered(true);
            m_value = d.Divs2.field(u("Label")).asString();
        } else {
            t.setMasterSource(&d.S_Classes2, u("Niv;NumClass"));
            m_class = d.Classes2.bookmark();
            d.Classes2.setFilter(u("NumClass='")
                                 + QString::number(d.Classes2.field(u("NumClass")).asInteger())
                                 + u("'"));
            d.Classes2.setFiltered(true);
            m_value = d.Classes2.field(u("Class")).asString();
        }
        if (!t.isActive())
            t.open();
    }
    // The lists of TSC_Etat181: the scope's caption and value head the page.
    ListScope(TSC_Diag51 &dialog, TSC_Etat181 &form, bool classColumnFollowsScope)
        : ListScope(dialog)
    {
        form.setText(u("ScopeHeading"), heading());
        form.setText(u("ScopeValue"), m_value);
        if (m_level && classColumnFollowsScope)
            form.setClassColumn(u("القسم"), u("Class"));
        else
            form.setClassColumn(u("القسم المعاد"), u("ReClass"));
    }
    ~ListScope()
    {
        TData1 &d = *Data1;
        try {
            d.Table1.setFilter(QString());
            d.Classes2.setFilter(QString());
            if (m_class)
                d.Classes2.gotoBookmark(*m_class);
            if (!m_index.isEmpty())
                d.Table1.setIndexName(m_index);
            else
                d.Table1.setIndexFieldNames(m_fields);
            d.Table1.setMasterSource(&d.S_Classes2, u("Niv;NumClass"));
        } catch (const db::Error &) {
            // The next print sets them again.
        }
    }
    ListScope(const ListScope &) = delete;
    ListScope &operator=(const ListScope &) = delete;

    bool level() const { return m_level; }
    QString heading() const { return m_level ? u("المستوى") : u("القسم"); }
    // The level's label or the class's.
    QString value() const { return m_value; }

private:
    QString m_index;
    QString m_fields;
    QString m_value;
    std::optional<db::Bookmark> m_class;
    bool m_level = false;
};

// With MINdex, the stored descending index of the scope; else by class and surname.
void orderBy(TSC_Diag51 &dialog, const QString &levelIndex, const QString &classIndex)
{
    db::Table &t = Data1->Table1;
    if (dialog.MINdex->isChecked())
        t.setIndexName(dialog.wholeLevel() ? levelIndex : classIndex);
    else
        t.setIndexFieldNames(u("Niv;NumClass;Nom"));
}

// The rows of Table1 in the order of the average printed: each pupil with an average gets the
// competition rank of that average as printed (two decimals), so that equal averages share a
// rank, as they do on the cards.
QHash<QString, int> ranksOfAverage(const QString &field)
{
    db::Table &t = Data1->Table1;
    const int mat = t.field(u("Mat")).index();
    const int average = t.field(field).index();
    QStringList pupils;
    QStringList ties;
    for (int row = 0; row < t.recordCount(); ++row) {
        const QVariant value = t.rowValue(row, average);
        if (value.isNull())
            continue;
        pupils << t.rowValue(row, mat).toString();
        ties << QString::number(value.toDouble(), 'f', 2);
    }
    const std::vector<int> ranks = grades::competitionRanks(ties);
    QHash<QString, int> byPupil;
    for (int i = 0; i < pupils.size(); ++i)
        byPupil.insert(pupils.at(i), ranks[size_t(i)]);
    return byPupil;
}

// Ordered by average, the rank column prints the rank of the average printed; by name, the
// row number. Taken back when the print is done.
class RankColumn
{
public:
    RankColumn(TSC_Diag51 &dialog, TSC_Etat181 &form, const QString &field)
        : m_form(form)
    {
        if (dialog.MINdex->isChecked())
            form.setRanks(ranksOfAverage(field));
        else
            form.clearRanks();
    }
    ~RankColumn() { m_form.clearRanks(); }
    RankColumn(const RankColumn &) = delete;
    RankColumn &operator=(const RankColumn &) = delete;

private:
    TSC_Etat181 &m_form;
};

void showTermCaption(TSC_Etat181 &form, bool show)
{
    for (report::Report *page : {&form.QuickRep1, &form.QuickRep2, &form.QuickRep3}) {
        for (const char *name : {"TrimCaption", "Trim"}) {
            if (report::Element *e = page->element(u(name)))
                e->setVisible(show);
        }
    }
}

} // namespace

void TSC_Diag51::BitBtn1Click()
{
    ListScope scope(*this, *m_form, true);
    const QString t = QString::number(term());
    orderBy(*this, u("DXMC") + t, u("DXMCF") + t);
    m_form->setText(u("Titre"), u("قائمة التلاميذ حسب المعدل الفصلي"));
    showTermCaption(*m_form, true);
    m_form->setText(u("Trim"), t);
    m_form->setAverageColumn(u("المعدل الفصلي"), u("M") + t);
    RankColumn ranks(*this, *m_form, u("M") + t);
    m_form->QuickRep1.preview();
}

void TSC_Diag51::BitBtn2Click()
{
    ListScope scope(*this, *m_form, true);
    orderBy(*this, u("SMAG"), u("SMAC"));
    m_form->setText(u("Titre"), u("قائمة التلاميذ حسب المعدل العام"));
    showTermCaption(*m_form, false);
    m_form->setAverageColumn(u("المعدل العام"), u("MA"));
    RankColumn ranks(*this, *m_form, u("MA"));
    m_form->QuickRep1.preview();
}

void TSC_Diag51::BitBtn3Click()
{
    ListScope scope(*this, *m_form, true);
    orderBy(*this, u("SMAG"), u("SMAC"));
    m_form->setText(u("Titre"), u("كشف معدلات التلاميذ السنوية"));
    showTermCaption(*m_form, false);
    m_form->QuickRep3.preview();
}

void TSC_Diag51::BitBtn6Click()
{
    ListScope scope(*this, *m_form, false);
    db::Table &t = Data1->Table1;
    if (MINdex->isChecked() && !wholeLevel()) {
        // Older data folders lack the class order of the first two terms: made on first use.
        const QString index = u("DXT123");
        try {
            t.setIndexName(index);
        } catch (const db::Error &) {
            db::IndexDef def;
            def.name = index;
            def.fields = QStringList{u("Niv"), u("NumClass"), u("SMT12")};
            def.descending = true;
            t.database()->addIndex(u("Notes"), def);
            t.setIndexName(index);
        }
    } else {
        orderBy(*this, u("DXT12"), u("DXT123"));
    }
    m_form->setText(u("Titre"), u("قائمة التلاميذ حسب المعدل (ف1+ف2)/2"));
    showTermCaption(*m_form, false);
    m_form->QuickRep2.preview();
}

void TSC_Diag51::BitBtn4Click()
{
    TData1 &d = *Data1;
    const QString tableIndex = d.Table1.indexName();
    const QString tableFields = d.Table1.indexFieldNames();
    const QString pupilsFields = d.eleves.indexFieldNames();
    const QString pupilsIndex = d.eleves.indexName();
    shell::storePrintDate(DateTimePicker1->date());
    const auto restore = db::quietGuard([&] {
        try {
            d.eleves.setMasterSource(&d.S_classes, u("Niv;Numclass"));
            if (!pupilsIndex.isEmpty())
                d.eleves.setIndexName(pupilsIndex);
            else
                d.eleves.setIndexFieldNames(pupilsFields);
            if (!tableIndex.isEmpty())
                d.Table1.setIndexName(tableIndex);
            else
                d.Table1.setIndexFieldNames(tableFields);
        } catch (const db::Error &) {
            // The next print sets them again.
        }
    });
    d.eleves.setIndexFieldNames(u("Niv;NumClass;Nom"));
    d.eleves.setMasterSource(&d.S_Classes2, u("Niv;NumClass"));
    if (!d.eleves.isActive())
        d.eleves.open();
    if (!d.Notes.isActive())
        d.Notes.open();
    m_form->showCertificateColumns(d.Classes2.field(u("Niv")).asInteger() > 3);
    m_form->QuickRep4.preview();
}

void TSC_Diag51::BitBtn5Click(TSC_Etat391 &form)
{
    ListScope scope(*this);
    if (scope.level())
        form.setLevelMode(scope.value());
    else
        form.setClassMode(scope.value());
    form.QuickRep3.preview();
}
