// The physical-education list of the demo school's fourth level (300 pupils): the work table
// made in the workstation's work.db, the boys' and the girls' lines written and each part laid
// out, then the table deleted, as the menu command does without its previews.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "orientation/OptionLists.h"
#include "platform/db/Db.h"
#include "pupils/SC_Etat141.h"
#include "tools/bench/DemoSchoolBench.h"

BENCH(optlists)
{
    const bench::DemoSchool demo(QStringLiteral("optlists"));
    TData1 &d = bench::openData(demo.folder());
    using orientation::OptionList;
    namespace lists = orientation::optionlists;
    d.eleves.setMasterSource(nullptr);
    d.eleves.setIndexFieldNames(QStringLiteral("Nom;PreNom"));
    int lines = 0;
    int pages = 0;
    {
        TSC_Etat141 form;
        db::Database &work = *form.Table1.database();
        const bench::Timing list = bench::timeRuns(
            [&] {
                lines = 0;
                pages = 0;
                lists::recreateWorkTable(work);
                form.Table1.open();
                for (const int part : {1, 2}) {
                    lines += lists::fillPart(form.Table1, d.eleves,
                                             OptionList::PhysicalEducation, part);
                    form.QuickRep5.prepare();
                    pages += form.QuickRep5.pageCount();
                }
                form.Table1.close();
                work.deleteTable(lists::workTable());
            },
            5);
        bench::reportTiming(QStringLiteral("optlists: physical-education list, both parts"), list,
                            QStringLiteral("%1 lines, %2 pages laid out; goal < 500 ms")
                                .arg(lines)
                                .arg(pages));
    }
    destroyData1();
}
