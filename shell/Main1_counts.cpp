// Head counts of the classes, recounted from the pupils table on the window's own cursors so
// that the data module's cursors do not move.
#include "shell/Main1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

struct Count
{
    const char *field;
    const char *filter;
};

// In the order of counting.
const Count counts[] = {
    {"NgE", "sys=1 and sex='ذكر'"},
    {"NfE", "sys=1 and sex='أنثى'"},
    {"NgDI", "sys=2 and sex='ذكر'"},
    {"NfDI", "sys=2 and sex='أنثى'"},
    {"NgI", "sys=3 and sex='ذكر'"},
    {"NfI", "sys=3 and sex='أنثى'"},
    {"RG", "Redoublant='نعم' and sex='ذكر'"},
    {"RF", "Redoublant='نعم' and sex='أنثى'"},
    {"PG", "Pauvre='نعم' and sex='ذكر'"},
    {"PF", "Pauvre='نعم' and sex='أنثى'"},
    {"DG", "Disponse='نعم' and sex='ذكر'"},
    {"DF", "Disponse='نعم' and sex='أنثى'"},
};

} // namespace

void TMain1::CalculeNormale(QObject *)
{
    countClasses(QString());
}

void TMain1::GCalculeNormale()
{
    // The group in force: its counts go into the class fields until the next full recount.
    countClasses(Data1->FiltreEleves);
}

void TMain1::countClasses(const QString &prefix)
{
    attachSchool(&Data1->Data);
    Divs.open();
    Classes.open();
    eleves.open();
    eleves.setIndexFieldNames(s("Niv;NumClass"));
    eleves.setMasterSource(&S_Classes, s("Niv;NumClass"));
    // Whatever stops the recount, the cursors are left closed and unlinked.
    struct Restore
    {
        TMain1 *w;
        ~Restore()
        {
            w->eleves.setFilter(QString());
            w->eleves.setMasterSource(nullptr);
            w->eleves.setIndexFieldNames(s("mat"));
            w->eleves.close();
            w->Classes.close();
            w->Divs.close();
        }
    } restore{this};

    for (Divs.first(); !Divs.eof(); Divs.next()) {
        for (Classes.first(); !Classes.eof(); Classes.next()) {
            int numbers[std::size(counts)];
            for (size_t i = 0; i < std::size(counts); ++i) {
                const QString text = s(counts[i].filter);
                eleves.setFilter(prefix.isEmpty() ? text : prefix + s(" and ") + text);
                numbers[i] = eleves.recordCount();
            }
            eleves.setFilter(QString());
            Classes.edit();
            for (size_t i = 0; i < std::size(counts); ++i)
                Classes.field(s(counts[i].field)).setValue(numbers[i]);
            Classes.post();
        }
    }
    Divs.first();
    if (Data1->classes.isActive())
        Data1->classes.refresh();
}
