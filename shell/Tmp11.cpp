/*
 * Shows the subjects beside their staff and previews teacher timetable sheets. The window works on
 * shared tables: it links Personnels to matieres while it is open, and each print button changes
 * the filter of Personnels around the preview, then sets it to Nature=1. restoreLinks() removes
 * the link and puts the index order back, with m_linked telling whether there is anything to undo.
 */
#include "shell/Tmp11.h"

#include "data/Data1.h"
#include "data/Subjects.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"
#include "shell/TimetablePrints.h"


namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TTmp11::TTmp11(QWidget *parent)
    : TimetableWindow("Tmp11", "التوقيت الأسبوعي - الأساتذة", parent)
{
    TData1 &d = *Data1;
    d.XTmp2.open();
    m_indexFieldNames = d.Personnels.indexFieldNames();
    d.Personnels.setIndexFieldNames(s("NumMat"));
    d.Personnels.setMasterSource(&d.S_matieres, s("nummat"));
    m_linked = true;

    DBGrid2 = listGrid(&d.S_matieres, {{s("NomAr"), s("المادة"), 130}}, "DBGrid2");
    DBGrid5 = listGrid(&d.S_Personnels,
                       {{s("Nom"), s("اللقب"), 95}, {s("Prenom"), s("الإسم"), 85}}, "DBGrid5");
    layOut(DBGrid2, DBGrid5, "طباعة الأستاذ", "طباعة المادة", [this] { SpeedButton1Click(); },
           [this] { SpeedButton3Click(); });
    data::skipEmptySubject(d.matieres);
    resize(534, 327);
}

// Covers a window destroyed without being closed; after a close, m_linked is already false. The
// call is made here because a base destructor could no longer reach this override.
TTmp11::~TTmp11()
{
    db::runQuietly([&] {
        restoreLinks();
    });
}

void TTmp11::SpeedButton1Click()
{
    db::Table &staff = Data1->Personnels;
    if (staff.isEmpty())
        return;
    // Read before the filter changes, as filtering can move the current row. Mat 1042 with Nature
    // 1 gives "Mat=1042 and Nature=1".
    const QVariant mat = staff.field(s("Mat")).value();
    const int nature = staff.field(s("Nature")).asInteger();
    staff.setFilter(s("Mat=%1 and Nature=%2").arg(mat.toLongLong()).arg(nature));
    // The guard needs a name to live until the method ends; an unnamed one would reset the filter
    // before the preview.
    const auto back = db::quietGuard([&] {
        staff.setFilter(s("Nature=1"));
        staff.locate(s("Mat"), mat);
    });
    shell::previewTeacherSheets();
}

void TTmp11::SpeedButton3Click()
{
    db::Table &staff = Data1->Personnels;
    db::Table &subjects = Data1->matieres;
    if (subjects.isEmpty())
        return;
    const int code = subjects.field(s("NumMat")).asInteger();
    // The blank row is no subject: its print would be an empty page.
    if (code == 0) {
        ui::interaction().information(s("اختر مادة من القائمة قبل طباعة توقيت المادة"), this);
        return;
    }
    staff.setFilter(s("Nature=1 and Nummat=%1 or nummat2=%1").arg(code));
    const auto back = db::quietGuard([&] { staff.setFilter(s("Nature=1")); });
    shell::previewTeacherSheets();
}

void TTmp11::restoreLinks()
{
    if (!m_linked || !Data1)
        return;
    // Cleared first, so a second call does nothing. The link is removed before the index order it
    // was set up with.
    m_linked = false;
    TData1 &d = *Data1;
    d.XTmp2.close();
    d.Personnels.setMasterSource(nullptr);
    d.Personnels.setMasterFields(QString());
    d.Personnels.setIndexFieldNames(m_indexFieldNames);
}
