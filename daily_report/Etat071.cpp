/*
 * Lays out school certificates two to a sheet and takes their print from the dialog to the
 * preview. The constructor builds one detail band over the pupils cursor: pupil values are bound
 * fields, while the school's texts, the year and the date are labels filled by a hook when a
 * layout starts. printCertificates narrows the cursor, takes as many numbers as it has records,
 * hands over the first number and the preparer, then previews. Numbers follow the cursor's order,
 * so its filter has to stay as set until the preview returns.
 */
#include "daily_report/Etat071.h"

#include "daily_report/Data1.h"
#include "daily_report/DataModule1.h"
#include "daily_report/Dialog1.h"
#include "data/CertificateNumbers.h"
#include "platform/db/Db.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/ui/Interaction.h"

#include <QRadioButton>

namespace daily_report {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const QString font = QStringLiteral("Traditional Arabic");

// The name is the key that setText uses later; a label made with an empty caption is a place to be
// filled before printing.
report::Label *text(report::Band *band, const char *name, const QRectF &at, const char *caption,
                    qreal size = 12, bool bold = true)
{
    report::Label *label = band->addLabel(u(name), at, u(caption));
    label->setFont(font, size, bold);
    return label;
}

report::FieldText *field(report::Band *band, const char *name, const QRectF &at,
                         const char *fieldName, db::Dataset *dataset, qreal size = 12)
{
    report::FieldText *value = band->addField(u(name), at, u(fieldName), dataset);
    value->setFont(font, size, false);
    return value;
}

// Gives empty text when the school table is closed or has no record, so the labels stay blank and
// no field is read without a row.
QString schoolText(const char *name)
{
    db::Table &school = DataModule1->Societe;
    return school.isActive() && !school.isEmpty() ? school.field(u(name)).asString() : QString();
}

// Joins the two year fields: 2024 and 2025 give "2024-2025".
QString schoolYear()
{
    return schoolText("Ann1") + u("-") + schoolText("Ann2");
}

// The date comes from the stored print settings, not from the system clock; a closed or empty
// table or an invalid date prints as blank.
QString printDate()
{
    db::Table &imp = Data1->IMP;
    if (!imp.isActive() || imp.isEmpty())
        return {};
    const QDate day = imp.field(u("DateImp")).asDate();
    return day.isValid() ? day.toString(u("yyyy/MM/dd")) : QString();
}

} // namespace

TEtat071::TEtat071()
    : QuickRep1(u("QuickRep1"))
{
    TData1 &d = *Data1;
    report::Report &page = QuickRep1;
    page.setTitle(u("شهادة مدرسية"));
    page.setPaper(report::Paper::Letter, QPageLayout::Landscape);
    page.setMargins(8, 8, 8, 8);
    page.setFont(font, 12);
    page.setColumns(2, 10, report::ColumnOrder::Across);
    // The 10 taken off is the gap given to setColumns, so w is the width of one certificate and
    // the positions below are relative to its own column.
    const qreal w = (page.bodyRect().width() - 10) / 2;
    // One band nearly as high as the body makes each pupil fill a whole column; the 1 taken off
    // keeps the band within the body height.
    report::Band *b = page.addDetail(u("DetailBand1"), page.bodyRect().height() - 1, &d.eleves);

    auto *state = text(b, "QRLabel1", {0, 0, w, 7}, "الجمهورية الجزائرية الديمقراطية الشعبية", 13);
    state->setAlignment(Qt::AlignHCenter);
    auto *ministry = text(b, "QRLabel2", {0, 7, w, 7}, "وزارة التربية الوطنية", 13);
    ministry->setAlignment(Qt::AlignHCenter);
    text(b, "QRLabel3", {0, 16, 60, 6}, "مديريـــة التربيـــة", 12);
    text(b, "Wilaya", {0, 22, 60, 6}, "", 12, false);
    // This label "Nom" is the school's name, filled through setText; the pupil's field of the same
    // name is shown by QRDBText2.
    auto *name = text(b, "Nom", {w - 70, 16, 70, 6}, "", 12, false);
    auto *commune = text(b, "Commune", {w - 70, 22, 70, 6}, "", 12, false);
    // The school at the outer side of the certificate.
    for (report::Label *outer : {name, commune})
        outer->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    auto *title = text(b, "QRLabel4", {0, 34, w, 12}, "شهادة مدرسية", 22);
    title->setAlignment(Qt::AlignHCenter);

    const qreal y = 52;
    text(b, "QRLabel5", {0, y, 20, 6}, "الرقم :");
    text(b, "t1", {20, y, 22, 6}, "", 12, true);
    text(b, "Annee1", {42, y, 40, 6}, "", 12, false);
    text(b, "QRLabel6", {0, y + 8, 34, 6}, "رمز التلميذ :");
    field(b, "QRDBText1", {34, y + 8, 40, 6}, "Mat", &d.eleves);
    text(b, "QRLabel7", {0, y + 15, 34, 6}, "اللقب :");
    field(b, "QRDBText2", {34, y + 15, 80, 6}, "Nom", &d.eleves);
    text(b, "QRLabel8", {0, y + 22, 34, 6}, "الإسم :");
    field(b, "QRDBText3", {34, y + 22, 80, 6}, "Prenom", &d.eleves);
    text(b, "QRLabel9", {0, y + 29, 34, 6}, "تاريخ الإزدياد :");
    field(b, "QRDBText4", {34, y + 29, 28, 6}, "DateNess", &d.eleves);
    field(b, "QRDBText5", {64, y + 29, 60, 6}, "Lieuness", &d.eleves);
    auto *statement =
        text(b, "QRLabel10", {0, y + 40, w, 8}, "يتـــــابــــع دراستــــه بالمـــؤسســــة", 15);
    statement->setAlignment(Qt::AlignHCenter);
    text(b, "QRLabel11", {0, y + 52, 36, 6}, "السنة الدراسية :");
    text(b, "Annee2", {36, y + 52, 40, 6}, "", 12, false);
    text(b, "QRLabel12", {0, y + 59, 36, 6}, "القسم :");
    field(b, "QRDBText6", {36, y + 59, 30, 6}, "Class", &d.eleves);
    text(b, "QRLabel13", {0, y + 66, 36, 6}, "رقم التسجيل :");
    field(b, "QRDBText7", {36, y + 66, 30, 6}, "Ordre", &d.eleves);
    text(b, "QRLabel14", {0, y + 76, 38, 6}, "أنجزت من طرف :");
    text(b, "t2", {38, y + 76, 80, 6}, "", 12, false);

    // The closing block hangs on c, which is 52 + 86 = 138, so a change of y moves the whole lower
    // part with it.
    const qreal c = y + 86;
    const qreal x = w - 62;
    text(b, "QRLabel15", {x, c, 14, 6}, "بـــــ :");
    text(b, "AtCommune", {x + 14, c, 48, 6}, "", 12, false);
    text(b, "QRLabel16", {x, c + 7, 14, 6}, "في :");
    text(b, "DateImp", {x + 14, c + 7, 48, 6}, "", 12, false);
    auto *director = text(b, "QRLabel17", {x, c + 15, 62, 6}, "المــــــديــــر", 13);
    director->setAlignment(Qt::AlignHCenter);
    auto *directorName = text(b, "Direct", {x, c + 22, 62, 6}, "", 12, false);
    directorName->setAlignment(Qt::AlignHCenter);
    text(b, "QRLabel18", {0, c + 40, 64, 6}, "الكتابة السابقة للإسم و اللقب :", 11, false);
    report::Expression *latin =
        b->addExpression(u("QRExpr1"), {64, c + 40, w - 64, 6}, u("NomFr + '  ' + PrenomFr"));
    latin->setFont(font, 11, false);

    // Runs when a layout starts, after printCertificates has refreshed the school record, so the
    // page shows the refreshed values. The four names in the loop are both label and field names;
    // AtCommune repeats the commune under its own label name. The hooks capture this, so the
    // object has to stay alive and in place while the report can be laid out.
    page.beforePrint = [this](bool &) {
        for (const char *name : {"Wilaya", "Nom", "Commune", "Direct"})
            QuickRep1.setText(u(name), schoolText(name));
        QuickRep1.setText(u("AtCommune"), schoolText("Commune"));
        QuickRep1.setText(u("Annee1"), schoolYear());
        QuickRep1.setText(u("Annee2"), schoolYear());
        QuickRep1.setText(u("DateImp"), printDate());
        // Every layout of the preview counts from the same first number.
        m_next = m_first.value_or(0);
    };
    // With 41 as first number, three pupils get 41, 42 and 43. Without a first number the label is
    // blanked and m_next is left alone.
    b->beforePrint = [this](bool &) {
        QuickRep1.setText(u("t1"), m_first ? QString::number(m_next++) : QString());
    };
}

// To be called before the preview: the report's hook copies this value into the running number
// when a layout begins.
void TEtat071::setFirstNumber(std::optional<qint64> first)
{
    m_first = first;
}

void TEtat071::setPreparer(const QString &name)
{
    QuickRep1.setText(u("t2"), name);
}

void printCertificates()
{
    if (!Dialog1)
        return;
    TData1 &d = *Data1;
    TDataModule1 &m = *DataModule1;
    TDialog1 &dialog = *Dialog1;
    dialog.ch1->setText(u("التلميذ"));
    dialog.ch2->setText(u("كل القسم"));
    const int result = dialog.showModal();
    // The dialog object outlives this print, so its captions are put back as soon as it closes,
    // ahead of the early return below.
    dialog.ch1->setText(u("تحديد"));
    dialog.ch2->setText(u("كل "));
    db::Table &pupils = d.eleves;
    if (result != ui::ModalResult::Ok || !pupils.isActive() || pupils.isEmpty())
        return;

    // Pupil and filter are kept before the filter changes, since narrowing the cursor can move it
    // to another record.
    const QString mat = pupils.field(u("Mat")).asString();
    const QString filter = pupils.filter();
    pupils.setFilter(dialog.onePupil() ? u("Mat=") + db::filterLiteral(mat) : QString());
    // The filter goes back first, so that locate searches the former set of records and undoes any
    // move the filter caused.
    const auto restore = [&] {
        pupils.setFilter(filter);
        pupils.locate(u("Mat"), mat);
    };
    try {
        // Being local to the try block, the form is gone before restore runs on either path, so no
        // report is still bound to the cursor when its filter changes back.
        TEtat071 form;
        // The numbers are the print's once taken: a later print, or another copy of the
        // program, goes on after them even when this preview is not printed.
        form.setFirstNumber(data::takeCertificateNumbers(m.SchoolData, pupils.recordCount()));
        m.Societe.refresh();
        form.setPreparer(TDialog1::preparer());
        form.QuickRep1.preview();
    } catch (...) {
        // The caller's cursor is put back on failure too, then the exception goes on to the
        // caller.
        restore();
        throw;
    }
    restore();
}

} // namespace daily_report
