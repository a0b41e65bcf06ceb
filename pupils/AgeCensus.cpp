/*
 * Counts the pupils of each class by sex and age band, stores the counts in the class rows and
 * previews the tables that use them. The menu commands go through runItem, which resets the main
 * window, takes the census for today and only then prints, so the figures are recounted before
 * each preview. The census walks the classes with the pupils linked to them as detail rows. The
 * class cursor is shared with the printing, so its link to the levels is switched on just for the
 * report that needs it.
 */
#include "pupils/AgeCensus.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Etat3361.h"
#include "pupils/SC_Etat531.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

namespace pupils::census {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Must cover every index band() can return (0 to 8), because those values index the counts
// directly.
constexpr int bands = 9;

// The pupil's age on today, -1 when no birth year can be read.
int ageOf(db::Dataset &pupil, const QDate &today)
{
    // Only "D" makes the full date count; an invalid date then gives -1 and does not fall back on
    // the year.
    if (pupil.field(s("Ness")).asString() == s("D")) {
        const QDate birth = pupil.field(s("Dtness")).asDate();
        if (!birth.isValid())
            return -1;
        return age(birth.year(), birth.month(), birth.day(), today);
    }
    // Only the year is known: born on its 1 January.
    const db::Field &year = pupil.field(s("AnnNess"));
    if (year.isNull())
        return -1;
    // With 1 January the birthday is always past: a pupil of 2010 counts as 13 throughout 2023.
    return age(int(year.asInteger()), 1, 1, today);
}

void linkClassesToLevels(bool linked)
{
    TData1 &d = *Data1;
    d.classes3.setIndexFieldNames(s("Niv;NumClass"));
    d.classes3.setMasterSource(linked ? &d.S_Divs : nullptr, linked ? s("Niv") : QString());
}

// Neutral state, the census, then the table.
void runItem(const std::function<void()> &print)
{
    Main1->Desactive();
    run(shell::today());
    print();
}

void previewGiven(const QString &page, const ReportOptions &options = {})
{
    if (std::unique_ptr<report::Report> form = makeReportForm(page, options))
        form->preview();
}

} // namespace

int age(int birthYear, int birthMonth, int birthDay, const QDate &today)
{
    // Born on 15 September 2010, a pupil is 13 - 1 = 12 on 14 September 2023 and 13 the day after.
    int years = today.year() - birthYear;
    if (birthMonth > today.month() || (birthMonth == today.month() && birthDay > today.day()))
        --years;
    return years;
}

int band(int age)
{
    if (age >= 0 && age <= 10)
        return 0;
    if (age >= 11 && age <= 17)
        return age - 10;
    if (age >= 18 && age <= 30)
        return 8;
    // Negative ages, including the -1 of an unreadable birth date, and ages over 30 fall in no
    // band, so such pupils are left out of the counts.
    return -1;
}

QString column(int band, bool boys)
{
    const QChar sex = boys ? QLatin1Char('g') : QLatin1Char('f');
    if (band == 0)
        return s("Min") + sex;
    if (band == bands - 1)
        return s("Max") + sex;
    // Reverses the age - 10 of band(): age 13 is band 3, and band 3 gives "A13g" or "A13f".
    return s("A") + QString::number(band + 10) + sex;
}

void run(const QDate &today)
{
    TData1 &d = *Data1;
    db::Table &pupils = Main1->eleves;
    Main1->attachSchool(&d.Data);
    // The classes must be free of the level link, or the loop below would see one level only.
    linkClassesToLevels(false);
    if (!d.classes3.isActive())
        d.classes3.open();
    pupils.close();
    // A filter left from earlier use would hide pupils from the count.
    pupils.setFilter(QString());
    pupils.setIndexFieldNames(s("Niv;NumClass"));
    // With this link the inner loop meets just the pupils of the class the outer loop stands on.
    pupils.setMasterSource(&d.S_classes3, s("Niv;NumClass"));
    pupils.open();
    // However it ends, the pupils cursor is left unlinked and closed.
    struct Restore
    {
        db::Table &pupils;
        ~Restore()
        {
            pupils.setMasterSource(nullptr);
            pupils.setFilter(QString());
            pupils.close();
        }
    } restore{pupils};

    const QString boy = s("ذكر");
    db::Transaction transaction(d.Data);
    try {
        for (d.classes3.first(); !d.classes3.eof(); d.classes3.next()) {
            int counts[2][bands] = {};
            for (pupils.first(); !pupils.eof(); pupils.next()) {
                const int b = band(ageOf(pupils, today));
                // Any text other than the boys' word, an empty one included, is counted as a girl.
                if (b >= 0)
                    ++counts[pupils.field(s("Sex")).asString() == boy ? 1 : 0][b];
            }
            d.classes3.edit();
            // All eighteen columns are written, zeros too, so no count from an earlier census
            // survives.
            for (int b = 0; b < bands; ++b) {
                d.classes3.field(column(b, false)).setAsInteger(counts[0][b]);
                d.classes3.field(column(b, true)).setAsInteger(counts[1][b]);
            }
            d.classes3.post();
        }
        transaction.commit();
    } catch (...) {
        // Nothing was written: the classes are read again as the database holds them.
        if (d.classes3.state() != db::State::Browse)
            d.classes3.cancel();
        transaction.rollback();
        d.classes3.refresh();
        // Passed on so that runItem stops here and prints nothing after a failed census.
        throw;
    }
    d.classes3.first();
}

void registerCommands()
{
    shell::registerCommand(s("N28Click"), [] {
        runItem([] {
            TSC_Etat3361 form;
            form.QuickRep3.preview();
        });
    });
    shell::registerCommand(s("N35Click"), [] {
        runItem([] {
            TData1 &d = *Data1;
            // Set after the census, which removes this link itself.
            linkClassesToLevels(true);
            d.classes3.close();
            d.classes3.open();
            struct Unlink
            {
                ~Unlink() { linkClassesToLevels(false); }
            } unlink;
            // Declared after the unlinking object, so the form is destroyed before the classes
            // lose their link.
            TSC_Etat531 form;
            form.QuickRep1.preview();
        });
    });
    // The per-level page is the orientation side's.
    const QString levelPage = s("TSC_Etat361.QuickRep3");
    if (hasReportForm(levelPage)) {
        shell::registerCommand(s("N23Click"), [levelPage] {
            runItem([levelPage] { previewGiven(levelPage); });
        });
        // Recounts and previews the page without its level query, as the menu always did.
        shell::registerCommand(s("N36Click"), [levelPage] {
            runItem([levelPage] { previewGiven(levelPage, {{s("levelQuery"), false}}); });
        });
    } else {
        shell::unregisterCommand(s("N23Click"));
        shell::unregisterCommand(s("N36Click"));
    }
}

} // namespace pupils::census
