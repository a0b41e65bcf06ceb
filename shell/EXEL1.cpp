/*
 * Lets the user pick a level or a class, and for one of the lists a term or the year, then exports
 * the pupils to a spreadsheet or a Word document. The list buttons all end in exportList, which
 * asks scope() for the level and class, writes the file and opens it. The grids and scope() share
 * the data module's datasets, so the current row of a grid decides what is exported.
 */
#include "shell/EXEL1.h"

#include "data/Data1.h"
#include "platform/office/Error.h"
#include "platform/ui/DbGrid.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Interaction.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

using shell::pupilexport::List;

TEXEL1::TEXEL1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("EXEL1"));
    setWindowTitle(s("تحويل البيانات نحو EXCEL"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;

    auto *layout = new QHBoxLayout(this);
    auto *choice = new QVBoxLayout;
    auto *kind = new QHBoxLayout;
    Niv = new QRadioButton(s("المستــــــــوى"), this);
    Niv->setObjectName(s("Niv"));
    Classe = new QRadioButton(s("القســـــــــــــم"), this);
    Classe->setObjectName(s("Classe"));
    // One of the two is checked from the start. Qt makes radio buttons with the same parent
    // exclusive, so this pair and the term buttons, whose parent is Trims, do not uncheck each
    // other.
    Classe->setChecked(true);
    kind->addWidget(Niv);
    kind->addWidget(Classe);
    choice->addLayout(kind);
    auto *grids = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(&d.S_Divs, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Label"), s("المستوى"), 110, true}});
    DB2 = new ui::DbGrid(&d.S_classes, this);
    DB2->setObjectName(s("DB2"));
    DB2->setColumns({{s("Class"), s("القسم"), 90, true}});
    grids->addWidget(DBGrid1);
    grids->addWidget(DB2);
    choice->addLayout(grids, 1);
    Trims = new QGroupBox(this);
    Trims->setObjectName(s("Trims"));
    auto *terms = new QVBoxLayout(Trims);
    TrimsItems = new QButtonGroup(this);
    int item = 0;
    for (const char *caption : {"الفصل الأول", "الفصل الثاني", "الفصل الثالث", "المعدل السنوي"}) {
        auto *button = new QRadioButton(s(caption), Trims);
        // The ids run from 0 to 3 in caption order, and SCSpeedButton2Click uses them as indexes
        // into its array. Reordering the captions means reordering that array too.
        TrimsItems->addButton(button, item++);
        terms->addWidget(button);
    }
    TrimsItems->button(0)->setChecked(true);
    choice->addWidget(Trims);
    layout->addLayout(choice, 1);

    auto *buttons = new QVBoxLayout;
    // Takes the member pointer by reference so that the new button is stored in it. Buttons appear
    // in the column in the order of these calls.
    const auto button = [&](QPushButton *&into, const char *name, const char *caption) {
        into = new QPushButton(s(caption), this);
        into->setObjectName(s(name));
        buttons->addWidget(into);
        addColorTarget(into);
    };
    button(SCSpeedButton1, "SCSpeedButton1", "قائمة التلاميذ حسب القسم/المستوى");
    button(SCSpeedButton2, "SCSpeedButton2", "قائمة التلاميذ حسب المعدل");
    button(SCSpeedButton3, "SCSpeedButton3", "قائمة التلاميذ حسب معدل الفصلين 1و2");
    button(SCSpeedButton4, "SCSpeedButton4", "قائمة التلاميذ حسب معدل الشهادة");
    button(SCSpeedButton5, "SCSpeedButton5", "قائمة التلاميذ حسب معدل القبول");
    button(SCSpeedButton6, "SCSpeedButton6", "Word");
    // Takes up the spare height, which keeps the closing button at the bottom, apart from the
    // exports.
    buttons->addStretch();
    button(SCSpeedButton10, "SCSpeedButton10", "Fermer (Esc)");
    layout->addLayout(buttons);
    for (QWidget *grid : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(DB2)})
        addColorTarget(grid);

    connectButton(SCSpeedButton1, [this] { SCSpeedButton1Click(); });
    connectButton(SCSpeedButton2, [this] { SCSpeedButton2Click(); });
    connectButton(SCSpeedButton3, [this] { SCSpeedButton3Click(); });
    connectButton(SCSpeedButton4, [this] { SCSpeedButton4Click(); });
    connectButton(SCSpeedButton5, [this] { SCSpeedButton5Click(); });
    connectButton(SCSpeedButton6, [this] { SCSpeedButton6Click(); });
    connectButton(SCSpeedButton10, [this] { SCSpeedButton10Click(); });
    resize(640, 420);
}

// Reads the current rows at the moment of the click. For a whole level only niv is set and
// numClass keeps the default of Scope; for a class both values come from the classes row, not from
// the level grid's.
shell::pupilexport::Scope TEXEL1::scope() const
{
    TData1 &d = *Data1;
    shell::pupilexport::Scope out;
    if (Niv->isChecked()) {
        out.niv = int(d.Divs.field(s("Niv")).asInteger());
    } else {
        out.niv = int(d.classes.field(s("Niv")).asInteger());
        out.numClass = int(d.classes.field(s("NumClass")).asInteger());
    }
    return out;
}

// Only office::Error is caught here and turned into a message; other exceptions go on to the
// caller.
void TEXEL1::exportList(List list)
{
    QString file;
    try {
        file = shell::pupilexport::exportList(Data1->Data, scope(), list);
    } catch (const office::Error &error) {
        // WordByName is the one list written as a document, so the message must name that file
        // instead of the spreadsheet.
        const bool word = list == List::WordByName;
        ui::interaction().message(
            office::writeFailure(word ? shell::pupilexport::documentFile()
                                      : shell::pupilexport::spreadsheetFile(),
                                 error),
            ui::Icon::Error, {ui::Button::Ok}, this);
        return;
    }
    // By now the file has been written, so a failure to open it is only a warning that tells the
    // user where it is.
    if (!ui::interaction().openDocument(file)) {
        ui::interaction().message(s("تم حفظ القائمة في الملف %1 ولكن تعذر فتحه").arg(sys::shownPath(file)),
                                  ui::Icon::Warning, {ui::Button::Ok}, this);
    }
}

void TEXEL1::SCSpeedButton1Click()
{
    exportList(List::ByName);
}

void TEXEL1::SCSpeedButton2Click()
{
    // Indexed by the checked button's id: 2 gives ByTerm3 and 3 gives ByYear. QButtonGroup returns
    // -1 when nothing is checked, which qBound turns into 0, so the index stays inside the array.
    const List byTerm[] = {List::ByTerm1, List::ByTerm2, List::ByTerm3, List::ByYear};
    exportList(byTerm[qBound(0, TrimsItems->checkedId(), 3)]);
}

void TEXEL1::SCSpeedButton3Click()
{
    // The term buttons play no part here; the list is fixed, though scope() still applies.
    exportList(List::ByTerms12);
}

void TEXEL1::SCSpeedButton4Click()
{
    exportList(List::ByCertificate);
}

void TEXEL1::SCSpeedButton5Click()
{
    exportList(List::ByAdmission);
}

void TEXEL1::SCSpeedButton6Click()
{
    exportList(List::WordByName);
}

void TEXEL1::SCSpeedButton10Click()
{
    close();
}
