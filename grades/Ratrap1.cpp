/*
 * Builds and drives the make-up exam window. A query lists the candidates whose yearly average
 * lies in a typed range, and the shared Data1 cursors follow the current one so that his grade
 * lines can be marked, given coefficients and printed. formActivate rewires those cursors and
 * formClose puts them back, so the two must stay in step. The mark grid starts locked until the
 * grade code is given. The pupil prints need the callback installed by setPrintOptions, filter the
 * shared cursors while they run, and lift those filters on failure too.
 */
#include "grades/Ratrap1.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "grades/ERatraps1.h"
#include "grades/passe1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/office/Photo.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"
#include "shell/PrintDate.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(u(caption), parent);
    b->setObjectName(u(name));
    return b;
}

TRatrap1::PrintOptions &printOptions()
{
    // One callback shared by the whole program, empty until setPrintOptions fills it; the print
    // buttons are enabled on that test alone.
    static TRatrap1::PrintOptions ask;
    return ask;
}

QPointer<TRatrap1> &shownWindow()
{
    // Set by formActivate. The guarded pointer turns null when the window is destroyed, so
    // setPrintOptions cannot reach a dead one.
    static QPointer<TRatrap1> window;
    return window;
}

// A bound typed with '.' as decimal point; nothing when it is not a number.
std::optional<double> bound(const QString &text)
{
    // Surrounding blanks are dropped, so " 9.5 " gives 9.5, while "9,5" and an empty box fail and
    // give nothing.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

namespace grades {

bool makeUpLineInRed(const QVariant &yearAverage, int subject, const QString &exempt)
{
    // An exempt pupil is not shown in red for subject 100, whatever his average; the exemption has
    // no effect on other subjects.
    if (subject == 100 && exempt == u("نعم"))
        return false;
    // The limit is strict: 9.99 is red, 10 is not. An empty average converts to 0 and is therefore
    // red.
    return yearAverage.toDouble() < 10;
}

} // namespace grades

void TRatrap1::setPrintOptions(PrintOptions ask)
{
    // The callback may arrive after the window is already shown, hence the refresh of its buttons.
    printOptions() = std::move(ask);
    if (shownWindow())
        shownWindow()->enablePrints();
}

TRatrap1::TRatrap1(QWidget *parent)
    : ui::Form(parent)
    , RATRAPS(&Data1->Data)
    , S_RATRAPS(&RATRAPS)
{
    TData1 &d = *Data1;
    setObjectName(u("Ratrap1"));
    setWindowTitle(u("كشوف نقاط الإستدراك"));
    setKeyPreview(true);
    RATRAPS.setName(u("RATRAPS"));
    // One pupil's prints filter it.
    RATRAPS.setFiltered(true);
    // Joins each pupil to his results sheet, for levels up to 3. Both bounds are inclusive, and
    // SCButton2Click sets them before each opening. Within a class the lowest averages come first.
    RATRAPS.setSql(u("select d1.mat, d1.niv, d1.numclass, d1.nom, d1.prenom, d1.photo, "
                     "d1.Resp, d1.Adresse, d2.ma0 "
                     "from eleves d1, notes d2 "
                     "where d1.mat=d2.mat "
                     "and d1.niv<=3 "
                     "and (d2.ma0>=:DU and d2.ma0<=:AU) "
                     "Order By d1.niv, d1.numclass, d2.ma0"));
    RATRAPS.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    RATRAPS.addCalculatedField(u("Photo1"), db::FieldType::Alpha, 20);
    RATRAPS.addCalculatedField(u("Photo2"), db::FieldType::Alpha, 20);
    RATRAPS.onCalcFields = [this](db::Dataset &rows) { RATRAPSCalcFields(rows); };
    RATRAPS.afterOpen = [](db::Dataset &rows) {
        if (db::Field *average = rows.findField(u("ma0")))
            average->displayFormat = u("0.00");
    };
    // The photo follows the current candidate each time the list cursor moves.
    RATRAPS.afterScroll = [this](db::Dataset &) { RATRAPSAfterScroll(); };

    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    auto *range = new QGroupBox(u("المجال"), this);
    auto *rangeLayout = new QGridLayout(range);
    Edit1 = new QLineEdit(u("9.00"), range);
    Edit1->setObjectName(u("Edit1"));
    Edit2 = new QLineEdit(u("9.99"), range);
    Edit2->setObjectName(u("Edit2"));
    rangeLayout->addWidget(new QLabel(u("من :"), range), 0, 0);
    rangeLayout->addWidget(Edit1, 0, 1);
    rangeLayout->addWidget(new QLabel(u("إلى :"), range), 1, 0);
    rangeLayout->addWidget(Edit2, 1, 1);
    side->addWidget(range);
    SCButton2 = button("SCButton2", "تحديث", this);
    Button1 = button("Button1", "المعاملات", this);
    SCButton4 = button("SCButton4", "قائمة", this);
    for (QPushButton *b : {SCButton2, Button1, SCButton4})
        side->addWidget(b);
    addColorTarget(SCButton2);

    DBGrid2 = new ui::DbGrid(&S_RATRAPS, this);
    DBGrid2->setObjectName(u("DBGrid2"));
    DBGrid2->setColumns({{u("mat"), u("رقم التلميذ"), 62},
                         {u("nom"), u("اللقب"), 100},
                         {u("prenom"), u("الإسم"), 100},
                         {u("Class"), u("القسم"), 60}});
    DBGrid2->setOptions(DBGrid2->options() | ui::DbGrid::RowSelect);
    DBGrid2->setReadOnly(true);
    // Lets eventFilter turn letters typed in the list into a name search, and Enter into closing
    // the window.
    DBGrid2->installEventFilter(this);
    addColorTarget(DBGrid2);
    side->addWidget(DBGrid2, 1);

    auto *search = new QGroupBox(u("  بحث  "), this);
    auto *searchLayout = new QGridLayout(search);
    Index4 = new QLineEdit(search);
    Index4->setObjectName(u("Index4"));
    Index5 = new QLineEdit(search);
    Index5->setObjectName(u("Index5"));
    searchLayout->addWidget(new QLabel(u("الرمز "), search), 0, 0);
    searchLayout->addWidget(Index4, 0, 1);
    searchLayout->addWidget(new QLabel(u("أبجدي"), search), 1, 0);
    searchLayout->addWidget(Index5, 1, 1);
    for (QLineEdit *box : {Index4, Index5})
        box->installEventFilter(this);
    side->addWidget(search);
    auto *sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setMaximumWidth(380);
    layout->addWidget(sideWidget);

    auto *main = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    Photo = new ui::ImageBox(this);
    Photo->setObjectName(u("Photo"));
    Photo->setFixedSize(90, 110);
    top->addWidget(Photo);
    auto *sheet = new QGridLayout;
    DBLookupComboBox7 = new ui::DbLookupComboBox(this);
    DBLookupComboBox7->setObjectName(u("DBLookupComboBox7"));
    DBLookupComboBox7->setDataSource(&d.S_Notes);
    DBLookupComboBox7->setFieldName(u("N_DesConsProf"));
    // The combo shows Label but stores the matching Num in N_DesConsProf of the current results
    // sheet.
    DBLookupComboBox7->setListSource(&d.S_Decision);
    DBLookupComboBox7->setKeyField(u("Num"));
    DBLookupComboBox7->setListField(u("Label"));
    DBEdit4 = new ui::DbEdit(&d.S_Notes, u("MmA0"), this);
    DBEdit4->setObjectName(u("DBEdit4"));
    DBEdit4->setReadOnly(true);
    DBEdit3 = new ui::DbEdit(&d.S_Notes, u("MmA"), this);
    DBEdit3->setObjectName(u("DBEdit3"));
    DBEdit3->setReadOnly(true);
    sheet->addWidget(new QLabel(u("قرار مجلس الأساتذة"), this), 0, 0);
    sheet->addWidget(DBLookupComboBox7, 0, 1);
    sheet->addWidget(new QLabel(u("م.السنوي"), this), 1, 0);
    sheet->addWidget(DBEdit4, 1, 1);
    sheet->addWidget(new QLabel(u("م.س بالاستدراك"), this), 2, 0);
    sheet->addWidget(DBEdit3, 2, 1);
    top->addLayout(sheet, 1);
    main->addLayout(top);

    DBGrid1 = new ui::DbGrid(&d.S_Note_Lig, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    // an out-of-range mark abandons the pending changes of its line
    DBGrid1->setRefusalAbandonsRow(true);
    QList<ui::GridColumn> columns = {{u("NomMatiere"), u("المادة"), 160},
                                     {u("MmA0"), u("م. السنوي"), 70},
                                     {u("CoofR"), u("المعامل"), 60},
                                     {u("MR"), u("م. الإستدراك"), 80}};
    // Name and yearly average stay locked even when the grid is opened for typing, which leaves
    // only CoofR and MR to edit.
    columns[0].readOnly = true;
    columns[1].readOnly = true;
    DBGrid1->setColumns(columns);
    DBGrid1->onCellClick = [this](int) { DBGrid1CellClick(); };
    DBGrid1->onDrawColumnCell = [](const ui::GridCell &cell, ui::CellStyle &style) {
        if (grades::makeUpLineInRed(cell.value(u("MmA0")), cell.value(u("Matiere")).toInt(),
                                    cell.value(u("Disponse")).toString()))
            style.foreground = Qt::red;
    };
    addColorTarget(DBGrid1);
    main->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    SCButton5 = button("SCButton5", "طباعة الإستدعاء", this);
    SCButton3 = button("SCButton3", "طباعة الكشف", this);
    SCButton1 = button("SCButton1", "       إغــــــــــــــــــــلاق        (Esc)", this);
    buttons->addWidget(SCButton5);
    buttons->addWidget(SCButton3);
    buttons->addStretch(1);
    buttons->addWidget(SCButton1);
    addColorTarget(SCButton1);
    main->addLayout(buttons);
    layout->addLayout(main, 1);

    connectButton(SCButton2, [this] { SCButton2Click(); });
    connectButton(Button1, [this] { Button1Click(); });
    connectButton(SCButton4, [this] { SCButton4Click(); });
    connectButton(SCButton5, [this] { SCButton5Click(); });
    connectButton(SCButton3, [this] { SCButton3Click(); });
    // No work of its own: the Cancel result closes the window, and the cleanup is in formClose.
    connectButton(SCButton1, [] {}, ui::ModalResult::Cancel);
    // textEdited fires for the user's typing only, so the clear() and setText() calls in
    // eventFilter start no search by themselves.
    connect(Index4, &QLineEdit::textEdited, this, ui::guard([this] { Index4Change(); }, this));
    connect(Index5, &QLineEdit::textEdited, this, ui::guard([this] { Index5Change(); }, this));
    setGradesEditable(false);
    enablePrints();
    resize(1000, 620);
}

TRatrap1::~TRatrap1()
{
    // formClose normally closes the rows already; this covers a window destroyed without passing
    // through it.
    db::runQuietly([&] {
        RATRAPS.close();
    });
}

void TRatrap1::enablePrints()
{
    // Runs in the constructor and again from setPrintOptions, so the buttons follow the callback
    // whichever of the two comes first.
    for (QPushButton *b : {SCButton5, SCButton3})
        b->setEnabled(static_cast<bool>(printOptions()));
}

void TRatrap1::RATRAPSCalcFields(db::Dataset &rows)
{
    const QString mat = rows.field(u("mat")).asString();
    rows.field(u("Class")).setValue(QString::number(rows.field(u("niv")).asInteger()) + u(".م.")
                                    + QString::number(rows.field(u("numclass")).asInteger()));
    // The photo name is the pupil code without its third character, cut after the seventh:
    // "12/3456/78" gives "123456". RATRAPSAfterScroll tries both extensions.
    const QString stem = mat.left(2) + mat.mid(3, 4);
    rows.field(u("Photo1")).setValue(stem + u(".bmp"));
    rows.field(u("Photo2")).setValue(stem + u(".jpg"));
}

void TRatrap1::formActivate()
{
    TData1 &d = *Data1;
    shownWindow() = this;
    // Activation can happen many times. Without this test a second one would save the window's own
    // mark rule in m_makeUpRule, and formClose would then restore that instead of the original.
    if (!m_linked) {
        // The pupil cursor follows the candidate, whichever group the pupil file showed.
        d.eleves.setMasterSource(nullptr);
        d.eleves.setIndexFieldNames(u("Mat"));
        // A filter left by the pupil file could hide a candidate and leave the cursor without him.
        d.eleves.setFilter(QString());
        d.eleves.setMasterSource(&S_RATRAPS, u("MAt"));
        // A make-up mark is a mark: between 0 and 20, as typed marks are.
        db::Field &makeUp = d.Note_Lig.field(u("MR"));
        // Kept because the field belongs to the shared data module; formClose gives it back.
        m_makeUpRule = makeUp.onValidate;
        makeUp.onValidate = [](db::Field &mark) {
            // An empty mark passes, and so do 0 and 20 themselves; 20.25 is refused by the
            // exception.
            if (!mark.isNull() && (mark.asFloat() < 0 || mark.asFloat() > 20))
                throw db::Error(u("العلامة يجب أن تكون محصورة بين 0 و 20"));
        };
        m_linked = true;
    }
    // The list is queried again on each activation, so averages changed meanwhile move pupils in
    // or out of the range.
    SCButton2Click();
}

void TRatrap1::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    // A line still being edited is stored first, while the mark rule and the pupil link are in
    // force. If the post is refused, the exception leaves before anything is undone.
    if (d.Note_Lig.isActive() && d.Note_Lig.isEditing())
        d.Note_Lig.post();
    // A window that was never activated saved no rule, and restoring one would wipe the field's
    // own.
    if (m_linked) {
        d.Note_Lig.field(u("MR")).onValidate = m_makeUpRule;
        // Same order as in formActivate: the link is cut, the index changed, then the new link
        // made on the fields of that index. The pupils follow the current class again.
        d.eleves.setMasterSource(nullptr);
        d.eleves.setIndexFieldNames(u("Niv;NumClass;Nom;PreNom"));
        d.eleves.setMasterSource(&d.S_classes, u("Niv;NumClass"));
        // The pupils filter in force, as after every print.
        d.eleves.setFilter(d.FiltreEleves);
        d.Notes.setFilter(QString());
        d.Note_Lig.setFilter(QString());
        m_linked = false;
    }
    RATRAPS.close();
}

void TRatrap1::SCButton2Click()
{
    // Closed before the bounds are read, so after a wrong bound the list stays empty rather than
    // showing the previous range.
    RATRAPS.close();
    const std::optional<double> from = bound(Edit1->text());
    const std::optional<double> to = bound(Edit2->text());
    if (!from || !to) {
        // When both bounds are wrong, the message names the lower one.
        const QString wrong = from ? Edit2->text() : Edit1->text();
        throw db::Error(u("\"%1\" ليست قيمة عددية صحيحة").arg(wrong));
    }
    // With 9.00 and 9.99, a pupil at exactly 9.99 is listed and one at 10 is not. A lower bound
    // above the upper one gives an empty list, not an error.
    RATRAPS.setParam(u("DU"), *from);
    RATRAPS.setParam(u("AU"), *to);
    RATRAPS.open();
    // Called directly so that the photo matches the new first row, or returns to the default
    // picture when nobody is in the range, without counting on a scroll event.
    RATRAPSAfterScroll();
}

void TRatrap1::RATRAPSAfterScroll()
{
    if (!Main1 || Main1->PhotoAuto != 1)
        return;
    // The default picture goes in first: a pupil without a valid code or a photo file then shows
    // it, and not the photo of the pupil before him.
    Photo->setImage(Main1->Photo);
    if (!RATRAPS.isActive() || RATRAPS.isEmpty()
        || !data::isPupilCode(RATRAPS.field(u("mat")).asString()))
        return;
    const QString folder = Main1->Memo1 + u("\\PHOTOS\\ELEVES\\");
    // Photo1 is the .bmp name and Photo2 the .jpg one, so the bitmap wins when both files exist.
    for (const char *name : {"Photo1", "Photo2"}) {
        const QString path = sys::resolvePath(folder + RATRAPS.field(u(name)).asString());
        if (QFileInfo::exists(path)) {
            Photo->setImage(office::loadPhoto(path));
            return;
        }
    }
}

void TRatrap1::setGradesEditable(bool editable)
{
    // The flag does more than mirror the grid: DBGrid1KeyDown stores lines only when it is set,
    // and clicks and Button1Click skip the grade code.
    m_editable = editable;
    ui::DbGrid::Options options = ui::DbGrid::Titles | ui::DbGrid::Indicator | ui::DbGrid::Lines;
    // Either single cells can be typed in or whole rows are selected, not both.
    options |= editable ? ui::DbGrid::Editing : ui::DbGrid::RowSelect;
    DBGrid1->setOptions(options);
    DBGrid1->setReadOnly(!editable);
}

void TRatrap1::DBGrid1CellClick()
{
    if (m_editable)
        return;
    // Make-up marks are grades: behind the grade code.
    if (grades::askGradeCode(this) == grades::GradeCode::Right)
        setGradesEditable(true);
}

void TRatrap1::storeLine()
{
    db::Table &lines = Data1->Note_Lig;
    if (!lines.isActive() || lines.isEmpty())
        return;
    // Entering edit mode first makes the post go through even when nothing was typed, so that the
    // table's post handlers run.
    lines.edit();
    lines.post();
}

bool TRatrap1::DBGrid1KeyDown(int key)
{
    // Only these keys end a line. Any other returns false and keeps its usual effect in the grid.
    // Escape is in the list too, so it stores the line here.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape
        && key != Qt::Key_Tab)
        return false;
    // Whatever changed, the line is stored and the pupil's results sheet rewritten.
    if (m_editable)
        storeLine();
    // Enter goes on to the next subject, as in the exam marks grid, so that a run of marks
    // typed with Enter fills successive lines.
    db::Table &lines = Data1->Note_Lig;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lines.isActive() && !lines.isEmpty())
        lines.next();
    // The key counts as handled even when the grid is locked and nothing was stored.
    return true;
}

void TRatrap1::Button1Click()
{
    TData1 &d = *Data1;
    if (!RATRAPS.isActive() || RATRAPS.isEmpty())
        return;
    // The coefficients are grade data as well, so the same code is asked for, once; a right answer
    // also opens the grid for typing.
    if (!m_editable) {
        if (grades::askGradeCode(this) != grades::GradeCode::Right)
            return;
        setGradesEditable(true);
    }
    db::Table &lines = d.Note_Lig;
    // One transaction spans all candidates: the commit comes after the last line, so an exception
    // halfway never reaches it.
    db::Transaction transaction = d.Data.transaction();
    // Moving RATRAPS moves the pupil cursor through the link made in formActivate, and the inner
    // loop relies on Note_Lig holding the lines of that pupil.
    for (RATRAPS.first(); !RATRAPS.eof(); RATRAPS.next()) {
        for (lines.first(); !lines.eof(); lines.next()) {
            lines.edit();
            lines.field(u("CoofR")).setValue(lines.field(u("Coof2")).value());
            lines.post();
        }
    }
    transaction.commit();
    // The walk ends past the last row, so the list is brought back to a real candidate.
    RATRAPS.first();
}

void TRatrap1::SCButton4Click()
{
    if (!RATRAPS.isActive())
        return;
    // The report works on the window's own rows, so the place is noted before and found again
    // after the preview.
    const db::Bookmark at = RATRAPS.bookmark();
    TERatraps1 form(RATRAPS);
    form.QuickRep2.preview();
    RATRAPS.gotoBookmark(at);
}

void TRatrap1::updateYearAverages(bool onePupil)
{
    TData1 &d = *Data1;
    db::Table &lines = d.Note_Lig;
    // Walks the lines of whichever candidate is current, so the caller must have placed RATRAPS
    // first. MA0 receives the value that SCButton5Click then filters on.
    const auto copy = [&lines] {
        for (lines.first(); !lines.eof(); lines.next()) {
            lines.edit();
            lines.field(u("MA0")).setValue(lines.field(u("MmA0")).value());
            lines.post();
        }
    };
    db::Transaction transaction = d.Data.transaction();
    // For one pupil the post handlers stay in place and his lines are stored like typed ones.
    if (onePupil) {
        copy();
    } else {
        // A stored copy of a value already computed: the sheets need no rewrite.
        auto beforePost = std::move(lines.beforePost);
        auto afterPost = std::move(lines.afterPost);
        // A moved-from handler is not guaranteed to be empty, hence the explicit reset before the
        // loop.
        lines.beforePost = nullptr;
        lines.afterPost = nullptr;
        try {
            // Leaves RATRAPS past its last row; the restore step of SCButton5Click finds the pupil
            // again.
            for (RATRAPS.first(); !RATRAPS.eof(); RATRAPS.next())
                copy();
        } catch (...) {
            // The handlers must come back on failure too: the table is shared, and marks typed
            // later would otherwise be stored without them.
            lines.beforePost = std::move(beforePost);
            lines.afterPost = std::move(afterPost);
            throw;
        }
        lines.beforePost = std::move(beforePost);
        lines.afterPost = std::move(afterPost);
    }
    transaction.commit();
}

void TRatrap1::SCButton5Click()
{
    TData1 &d = *Data1;
    if (!printOptions() || !RATRAPS.isActive() || RATRAPS.isEmpty())
        return;
    const std::optional<PrintChoice> choice = printOptions()(this, u("تاريخ الإستدعاء"));
    if (!choice)
        return;
    // Noted before any filter or walk moves the cursor.
    const QString mat = RATRAPS.field(u("mat")).asString();
    // Runs after success and after an exception. The filters go first, because locate must search
    // the full list to return to the pupil.
    const auto restore = [&] {
        d.Note_Lig.setFilter(QString());
        RATRAPS.setFilter(QString());
        RATRAPS.locate(u("mat"), mat);
    };
    try {
        if (choice->onePupil)
            RATRAPS.setFilter(u("Mat=") + db::filterLiteral(mat));
        // Must precede the filter below, which tests the stored copy. With the filter already on,
        // a line whose old copy was 11 and whose new average is 9 would be skipped and its subject
        // left off the print.
        updateYearAverages(choice->onePupil);
        // Only the subjects whose yearly average is under 10.
        d.Note_Lig.setFilter(u("MA0<10"));
        // The print date is today's; the date chosen in the dialog goes to the form as the exam
        // date.
        shell::storePrintDate(QDate::currentDate());
        TERatraps1 form(RATRAPS);
        form.setExamDate(choice->date);
        form.QuickRep3.preview();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TRatrap1::SCButton3Click()
{
    if (!printOptions() || !RATRAPS.isActive() || RATRAPS.isEmpty())
        return;
    // An empty caption is passed where the other print gives the title of a date, and choice->date
    // is not used here.
    const std::optional<PrintChoice> choice = printOptions()(this, QString());
    if (!choice)
        return;
    const QString mat = RATRAPS.field(u("mat")).asString();
    // This print sets no filter on the grade lines and copies no averages, so only the list needs
    // restoring.
    const auto restore = [&] {
        RATRAPS.setFilter(QString());
        RATRAPS.locate(u("mat"), mat);
    };
    try {
        if (choice->onePupil)
            RATRAPS.setFilter(u("Mat=") + db::filterLiteral(mat));
        TERatraps1 form(RATRAPS);
        form.QuickRep1.preview();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TRatrap1::Index4Change()
{
    // Finds a candidate by the beginning of his code. An emptied box leaves the cursor where it
    // is.
    if (RATRAPS.isActive() && !Index4->text().isEmpty())
        RATRAPS.locate(u("mat"), Index4->text(), db::LocateOption::PartialKey);
}

void TRatrap1::Index5Change()
{
    if (RATRAPS.isActive() && !Index5->text().isEmpty())
        RATRAPS.locate(u("nom"), Index5->text(), db::LocateOption::PartialKey);
}

bool TRatrap1::formKeyDown(QKeyEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    // While a cell is being typed in, the focus is on an editor inside the grid, hence the
    // ancestor test.
    if (!focus || (focus != DBGrid1 && !DBGrid1->isAncestorOf(focus)))
        return false;
    // The Enter key of the numeric keypad carries the keypad modifier and must still count;
    // combinations with Ctrl, Alt or Shift are left alone.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Nothing being typed: Esc goes to the window's close button.
    if (event->key() == Qt::Key_Escape && focus == DBGrid1
        && !(DBGrid1->dataset() && DBGrid1->dataset()->isActive()
             && DBGrid1->dataset()->isEditing()))
        return false;
    return DBGrid1KeyDown(event->key());
}

bool TRatrap1::eventFilter(QObject *watched, QEvent *event)
{
    // A search text lasts only while its box has the focus. The event is not consumed, so the box
    // still handles its own loss of focus.
    if ((watched == Index4 || watched == Index5) && event->type() == QEvent::FocusOut)
        static_cast<QLineEdit *>(watched)->clear();
    if ((watched == Index4 || watched == Index5) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && RATRAPS.isActive()) {
            // Taking the focus away also empties the search box through the branch above. The list
            // then moves one row, and returning true keeps the box from using the same arrow.
            DBGrid2->setFocus();
            ui::runGuarded([this, key] { key == Qt::Key_Down ? RATRAPS.next() : RATRAPS.prior(); },
                           this);
            return true;
        }
    }
    if (watched == DBGrid2 && event->type() == QEvent::KeyPress) {
        auto *press = static_cast<QKeyEvent *>(event);
        switch (press->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter in the list closes the window with Ok, with the current candidate still
            // selected.
            setModalResult(ui::ModalResult::Ok);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Moving by hand ends the running search, so the next letter starts a new name.
            // Returning false lets the grid make the move itself.
            Index4->clear();
            Index5->clear();
            return false;
        default:
            if (!press->text().isEmpty() && press->text().at(0).isPrint()) {
                // Letters typed in the list build up the name search: "a" then "b" looks for "ab".
                // setText does not emit textEdited, so the search is called directly on the next
                // line.
                Index5->setText(Index5->text() + press->text());
                ui::runGuarded([this] { Index5Change(); }, this);
                return true;
            }
            return false;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
