#include "grades/SubjectAverages.h"

#include "data/Data1.h"
#include "grades/SC_Etat501.h"
#include "platform/db/Error.h"
#include "platform/report/Report.h"

#include <QHash>

namespace grades::averages {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps a data source from telling its followers while it is held, and lets it tell again.
class Quiet
{
public:
    explicit Quiet(db::DataSource &source)
        : m_source(source)
        , m_enabled(source.isEnabled())
    {
        m_source.setEnabled(false);
    }
    ~Quiet() { m_source.setEnabled(m_enabled); }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    db::DataSource &m_source;
    bool m_enabled;
};

// The data module's classes restricted to its current class, with the filter the statement
// has always built ("Niv=2and NumClass=3"); the filter and the class given back on leaving.
// The class stays the current one throughout, so what follows it (the subject queries, the
// pupils, the results sheets) is not read again for it on the way in and out.
class OneClass
{
public:
    OneClass()
        : m_classes(Data1->classes)
        , m_filter(m_classes.filter())
        , m_filtered(m_classes.isFiltered())
        , m_mark(m_classes.bookmark())
    {
        const QString filter = u("Niv=") + m_classes.field(u("Niv")).displayText()
                               + u("and NumClass=") + m_classes.field(u("NumClass")).displayText();
        Quiet quiet(Data1->S_classes);
        m_classes.setFilter(filter);
        m_classes.setFiltered(true);
    }
    ~OneClass()
    {
        try {
            Quiet quiet(Data1->S_classes);
            m_classes.setFilter(m_filter);
            m_classes.setFiltered(m_filtered);
            m_classes.gotoBookmark(m_mark);
        } catch (const db::Error &) {
            // The class list re-reads when the dialog moves it next.
        }
    }
    OneClass(const OneClass &) = delete;
    OneClass &operator=(const OneClass &) = delete;

private:
    db::Table &m_classes;
    QString m_filter;
    bool m_filtered;
    db::Bookmark m_mark;
};

// Rows of a dataset whose field is 10 or more, as the filter "<field>>=10" keeps them: counted
// on the rows read, unless a filter of its own is set (then under the local filter, removed
// afterwards).
int passing(db::Dataset &dataset, const QString &field)
{
    const QString previous = dataset.filter();
    if (previous.isEmpty() || !dataset.isFiltered()) {
        const int index = dataset.field(field).index();
        const int rows = dataset.recordCount();
        int count = 0;
        for (int row = 0; row < rows; ++row) {
            const QVariant value = dataset.rowValue(row, index);
            if (!value.isNull() && value.toDouble() >= 10)
                ++count;
        }
        return count;
    }
    dataset.setFilter(field + u(">=10"));
    const int count = dataset.recordCount();
    dataset.setFilter(previous);
    return count;
}

// The class's results sheets (Table1 under its class link) whose field is 10 or more.
int passingSheets(db::Dataset &sheets, const QString &field)
{
    int count = 0;
    db::Field &value = sheets.field(field);
    for (sheets.first(); !sheets.eof(); sheets.next()) {
        if (!value.isNull() && value.asFloat() >= 10)
            ++count;
    }
    return count;
}

void orderPupils(bool byCode)
{
    Data1->eleves.setIndexFieldNames(byCode ? u("Niv;NumClass;Mat") : u("Niv;NumClass;Nom"));
}

} // namespace

void preview(report::Report &page)
{
    page.preview();
}

int periodOfMonth(int month)
{
    if (month >= 10)
        return 0;
    if (month <= 3)
        return 1;
    return 2;
}

QString suffix(int period)
{
    static const char *const suffixes[] = {"1", "2", "3", "A"};
    return u(suffixes[period]);
}

QString percent(int count, int records)
{
    return QString::number(double(count) / records * 100, 'f', 2) + u("%");
}

void printStatement(TSC_Etat501 &form, int period, bool byCode, const Show &show)
{
    TData1 &d = *Data1;
    orderPupils(byCode);
    if (!d.classes.isActive() || d.classes.isEmpty())
        return;
    OneClass restricted;
    form.setPeriod(period);
    const QString field = u("M") + suffix(period);

    // Per subject: the class's grade lines of the subject at 10 or more.
    QHash<int, int> counts;
    for (int subject : TSC_Etat501::subjects()) {
        counts[subject] = passing(form.Q(subject), field);
        form.setCount(subject, counts[subject]);
    }
    const int records = form.Table1.recordCount();
    counts[0] = passingSheets(form.Table1, field);
    form.setCount(0, counts[0]);
    // Every percentage divides by all the class's sheets, so that the columns compare.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        form.setPercent(it.key(), records > 0 ? percent(it.value(), records) : QString());

    // While the page prints, the sheet followed is the printed pupil's. The link and the order
    // are changed while closed, so that the sheets are read once for each.
    struct Relink
    {
        TSC_Etat501 &form;
        bool open = form.Table1.isActive();
        void link(db::DataSource *source, const QString &fields, const QString &order)
        {
            form.Table1.close();
            form.Table1.setMasterSource(nullptr);
            form.Table1.setIndexFieldNames(order);
            form.Table1.setMasterSource(source, fields);
            if (open)
                form.Table1.open();
        }
        ~Relink() { link(&Data1->S_classes, u("Niv;NumClass"), u("Niv;NumClass;Mat")); }
    } relink{form};
    relink.link(&d.S_Eleves, u("Mat"), u("Mat"));
    show(form.QuickRep1);
}

void printComparison(TSC_Etat501 &form, bool byCode, const Show &show)
{
    TData1 &d = *Data1;
    orderPupils(byCode);
    if (!d.classes.isActive() || d.classes.isEmpty())
        return;
    struct Certificates
    {
        TSC_Etat501 &form;
        ~Certificates() { form.closeCertificates(); }
    } certificates{form};
    form.openCertificates();
    OneClass restricted;

    for (int subject : TSC_Etat501::comparedSubjects()) {
        form.setComparisonCounts(subject, passing(form.Q(subject), u("MA")),
                                 passing(form.B(subject), u("MF")));
    }
    const int records = form.Table1.recordCount();
    form.setComparisonCounts(0, passingSheets(form.Table1, u("MA")),
                             passing(form.Table1, u("M_Bef")));
    QList<int> columns = TSC_Etat501::comparedSubjects();
    columns.append(0);
    for (int subject : columns) {
        if (records == 0) {
            form.setComparisonPercents(subject, QString(), QString());
            continue;
        }
        const int annual = subject == 0 ? passingSheets(form.Table1, u("MA"))
                                        : passing(form.Q(subject), u("MA"));
        const int certificate = subject == 0 ? passing(form.Table1, u("M_Bef"))
                                             : passing(form.B(subject), u("MF"));
        form.setComparisonPercents(subject, percent(annual, records),
                                   percent(certificate, records));
    }
    form.Table1.first();
    show(form.QuickRep2);
}

} // namespace grades::averages
