/*
 * Counts the disabled pupils by level, sex and kind of disability and previews the result as a
 * table with two charts. print reads the pupils table once through count, closes it, and has row
 * flatten each kind into 15 figures for the page. The charts are drawn from the same counts, so
 * table and charts agree.
 */
#include "pupils/DisabledTable.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Element.h"
#include "pupils/SC_Etat801.h"
#include "shell/Main1.h"

namespace pupils::disabled {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Goes through the dataset from its first row, whatever its position was, and leaves it at the
// end. A boy in level 3 with a motor disability adds one to motor[3][1]; index 0 takes each pupil
// whose Sex is not the word for a male. Other kinds of disability are not counted.
Counts count(db::Dataset &pupils)
{
    Counts counts;
    const QString yes = s("نعم");
    const QString visual = s("مكفوف");
    const QString motor = s("م حركيا");
    for (pupils.first(); !pupils.eof(); pupils.next()) {
        const qint64 level = pupils.field(s("Niv")).asInteger();
        // Also keeps the index within the level rows 1 to 4.
        if (pupils.field(s("Niv")).isNull() || level < 1 || level > 4)
            continue;
        if (pupils.field(s("Andicap")).asString() != yes)
            continue;
        const int boy = pupils.field(s("Sex")).asString() == s("ذكر") ? 1 : 0;
        const QString kind = pupils.field(s("TypeAndicap")).asString();
        if (kind == visual)
            ++counts.visual[level][boy];
        else if (kind == motor)
            ++counts.motor[level][boy];
    }
    return counts;
}

// Gives girls, boys and sum for each level, then the same three over the levels. With 2 girls and
// 3 boys in each level, the list is 2, 3, 5 four times, then 8, 12, 20.
QList<int> row(const int kind[5][2])
{
    QList<int> figures;
    int girls = 0;
    int boys = 0;
    for (int level = 1; level <= 4; ++level) {
        figures << kind[level][0] << kind[level][1] << kind[level][0] + kind[level][1];
        girls += kind[level][0];
        boys += kind[level][1];
    }
    figures << girls << boys << girls + boys;
    return figures;
}

void print()
{
    Main1->Desactive();
    db::Table &pupils = Main1->eleves;
    Main1->attachSchool(&Data1->Data);
    pupils.close();
    // The master source and filter are cleared while the table is closed, so that the count is not
    // limited to one class or selection.
    pupils.setMasterSource(nullptr);
    pupils.setFilter(QString());
    pupils.open();
    Counts counts;
    // The table is closed on failure too, and the error goes on to the caller.
    try {
        counts = count(pupils);
    } catch (...) {
        pupils.close();
        throw;
    }
    pupils.close();

    TSC_Etat801 form;
    report::Report &page = form.QuickRep1;
    const QList<int> visual = row(counts.visual);
    const QList<int> motor = row(counts.motor);
    // The 15 passes match the length of row's list: positions 0 to 11 are the levels, 12 to 14 the
    // totals.
    for (int i = 0; i < 15; ++i) {
        const QString n = QString::number(i + 1);
        page.setText(s("Q") + n, QString::number(visual.at(i)));
        page.setText(s("A") + n, QString::number(motor.at(i)));
        page.setText(s("T") + n, QString::number(visual.at(i) + motor.at(i)));
    }
    const QString levels[] = {s("1 متوسط"), s("2 متوسط"), s("3 متوسط"), s("4 متوسط (9 أساسي)")};
    const auto fill = [&](const QString &chartName, const int kind[5][2]) {
        auto *chart = page.element<report::Chart>(chartName);
        // Cleared first because addPoint adds to what the chart holds. Series 0, 1 and 2 are
        // girls, boys and their sum.
        chart->clear();
        for (int level = 1; level <= 4; ++level) {
            const QString &label = levels[level - 1];
            chart->addPoint(0, label, kind[level][0]);
            chart->addPoint(1, label, kind[level][1]);
            chart->addPoint(2, label, kind[level][0] + kind[level][1]);
        }
    };
    fill(s("DBChart1"), counts.visual);
    fill(s("DBChart2"), counts.motor);
    page.preview();
}

} // namespace pupils::disabled
