/*
 * Lays out the pupil card and two kinds of school certificate as report pages, and runs the prints
 * that use them. The static build functions place the elements on a page they are given and leave
 * callbacks on it that fill in the year, the number, the photo and the exit date at print time.
 * Labels named t1 to t4 link a certificate page to its callers, which set the starting number and
 * the preparer through them. A print builds its page, sets those labels, narrows the shared cursor
 * if need be, previews, and then puts the cursor back.
 */
#include "pupils/SC_Etat071.h"

#include "data/CertificateNumbers.h"
#include "data/Data1.h"
#include "data/PupilRules.h"
#include "platform/db/Db.h"
#include "platform/office/Photo.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/sys/Paths.h"
#include "pupils/DocumentParts.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Dialog1.h"
#include "pupils/eleve1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

#include <QFileInfo>
#include <QRadioButton>

#include <memory>
#include <optional>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

const char *const font = "Traditional Arabic";

// An empty caption makes a label that a callback or the calling print fills in later.
Label *text(Band *band, const char *name, const QRectF &at, const char *caption,
            qreal size = 12, bool bold = true)
{
    Label *l = band->addLabel(u(name), at, u(caption));
    l->setFont(u(font), size, bold);
    return l;
}

FieldText *field(Band *band, const char *name, const QRectF &at, const char *fieldName,
                 db::Dataset *dataset, qreal size = 12)
{
    FieldText *f = band->addField(u(name), at, u(fieldName), dataset);
    f->setFont(u(font), size, false);
    return f;
}

// The number label counts from the number a print took and set on it, or else from the school
// record's Num: its text before the first certificate, kept so that a second layout of the same
// preview counts the same.
class Numbering
{
public:
    Numbering(Label *label, bool skipDesignText)
        : m_label(label)
        , m_skipDesignText(skipDesignText)
    {
    }

    // Runs at the start of each layout. The first run keeps the label's text and later runs put it
    // back, since next() has been raising it: from "41" a layout numbers 42 and 43, and without
    // the reset the following one would begin at 44.
    void start()
    {
        if (!m_start)
            m_start = m_label->text();
        else
            m_label->setText(*m_start);
        // A start set by the print stands: the record's Num has moved past its numbers.
        if (!m_start->trimmed().isEmpty())
            return;
        // The label holds one less than the first number, because next() adds one before each
        // certificate: a Num of 15 gives 14 here and 15 on the first certificate. A null Num
        // leaves the label blank, so nothing is counted.
        const db::Field &num = Data1->Societe.field(u("Num"));
        if (!num.isNull())
            m_label->setText(QString::number(num.asInteger() - 1));
    }

    void next()
    {
        const QString current = m_label->text();
        // The design text (a single space) means no number: the certificates carry none.
        if (m_skipDesignText && current == u(" "))
            return;
        if (current.isEmpty())
            return;
        // Text that is not a whole number stays as it is. Leading zeros are lost in the count:
        // "007" becomes "8".
        bool ok = false;
        const qint64 n = current.trimmed().toLongLong(&ok);
        if (ok)
            m_label->setText(QString::number(n + 1));
    }

private:
    Label *m_label;
    bool m_skipDesignText;
    // Optional, so that a blank text already kept differs from no text kept yet.
    std::optional<QString> m_start;
};

// The certificate's heading, common to both kinds: the official heading and the title.
void certificateHeading(Band *b, qreal width)
{
    pupils::documents::officialHeading(b, u("Q"), 0, 0, width);
    Label *title = text(b, "QRLabel4", {0, 40, width, 10}, "شهادة مدرسية", 20);
    title->setAlignment(Qt::AlignHCenter);
}

// The pupil lines of a certificate over the given cursor, from y on.
void certificatePupil(Band *b, db::Dataset *pupils, const char *numberName, qreal y)
{
    // The rows are offsets from y: with y at 54 the last one starts at 83 and ends at 89, just
    // clear of the statement at 93.
    text(b, "QRLabel5", {0, y, 20, 6}, "الرقم :");
    // The single space is the design text that Numbering looks for. Trimmed, it is empty, so
    // start() falls back to the school record's Num unless the print has set a number.
    Label *number = b->addLabel(u(numberName), {20, y, 40, 6}, u(" "));
    number->setFont(u(font), 12, true);
    text(b, "QRLabel6", {0, y + 8, 31, 6}, "رمز التلميذ :");
    field(b, "QRDBText4", {31, y + 8, 40, 6}, "Mat", pupils);
    text(b, "QRLabel7", {0, y + 15, 31, 6}, "اللقب :");
    // Fields are bound by name, so both cursors passed here, the pupils and the departures, must
    // have Mat, Nom, Prenom, DateNess and LieuNess.
    field(b, "QRDBText5", {31, y + 15, 70, 6}, "Nom", pupils);
    text(b, "QRLabel8", {0, y + 22, 31, 6}, "الإسم :");
    field(b, "QRDBText6", {31, y + 22, 70, 6}, "Prenom", pupils);
    text(b, "QRLabel9", {0, y + 29, 31, 6}, "تاريخ الإزدياد :");
    field(b, "QRDBText7", {31, y + 29, 30, 6}, "DateNess", pupils);
    field(b, "QRDBText8", {63, y + 29, 63, 6}, "LieuNess", pupils);
}

// The closing of a certificate, from y on.
void certificateClosing(Band *b, const char *preparerName, qreal y, qreal width)
{
    text(b, "QRLabel15", {0, y, 38, 6}, "أنجزت من طرف :");
    // Empty until the print sets the preparer under this name, t2 or t4.
    text(b, preparerName, {38, y, 60, 6}, "", 12, false);
    pupils::documents::closing(b, u("Q"), width - 60, y + 8, u("المــــــديــــر"));
    text(b, "QRLabel19", {0, y + 46, 62, 6}, "الكتابة السابقة للإسم و اللقب :", 11, false);
    Expression *latin = b->addExpression(u("QRExpr1"), {62, y + 46, width - 62, 6},
                                         u("NomFr + '  ' + PrenomFr"));
    latin->setFont(u(font), 11, false);
}

} // namespace

// Fills the object's own pages with the same static builders that the single prints call on a
// fresh Report, so a layout change reaches both.
TSC_Etat071::TSC_Etat071()
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
{
    buildCards(QuickRep1);
    buildCertificates(QuickRep2);
    buildDepartedCertificates(QuickRep3);
}

void TSC_Etat071::buildCards(Report &page)
{
    TData1 &d = *Data1;
    page.setTitle(u("بطاقة التلميذ"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(8, 8, 8, 8);
    page.setFont(u(font), 12);
    // Two cards of 93 and the gap of 8 make 194, the width of A4 less the two margins of 8.
    // Changing a margin or the gap means changing this width too.
    const qreal w = 93;
    page.setColumns(2, 8, ColumnOrder::Across);
    Band *card = page.addDetail(u("DetailBand1"), 88, &d.eleves);
    Shape *frame = card->addShape(u("QRShape1"), {0, 0, w, 85});
    frame->setPen(0.4);
    field(card, "QRDBText1", {2, 2, 60, 6}, "Nom", &d.Societe, 11);
    field(card, "QRDBText2", {2, 8, 60, 6}, "Commune", &d.Societe, 11);
    Label *year = text(card, "QRLabel1", {w - 32, 2, 30, 6}, "", 11, false);
    text(card, "QRLabel2", {2, 15, 30, 6}, "رمز التلميذ :", 11);
    field(card, "QRDBText3", {32, 15, 30, 6}, "Mat", &d.eleves, 11);
    text(card, "QRLabel3", {2, 21, 30, 6}, "رقم التسجيل :", 11);
    field(card, "QRDBText4", {32, 21, 30, 6}, "Ordre", &d.eleves, 11);
    Label *title = text(card, "QRLabel4", {0, 28, w, 8}, "بطاقة التلميذ", 16);
    title->setAlignment(Qt::AlignHCenter);
    text(card, "QRLabel5", {2, 37, 18, 6}, "القسم :", 11);
    field(card, "QRDBText5", {20, 37, 30, 6}, "Class", &d.eleves, 11);
    // The photo at the far side, in its frame whether or not there is one.
    card->addShape(u("QRShape2"), {w - 28, 37, 25, 30})->setPen(0.3);
    // Inset by half a unit on each side, 24 by 29 inside the 25 by 30 frame, so the picture does
    // not cover the frame's line.
    Image *photo = card->addImage(u("QRImage1"), {w - 27.5, 37.5, 24, 29});
    text(card, "QRLabel6", {2, 44, 30, 6}, "اللقب :", 11);
    field(card, "QRDBText6", {32, 44, 32, 6}, "Nom", &d.eleves, 11);
    text(card, "QRLabel7", {2, 50, 30, 6}, "الإسم :", 11);
    field(card, "QRDBText7", {32, 50, 32, 6}, "Prenom", &d.eleves, 11);
    text(card, "QRLabel8", {2, 56, 30, 6}, "تاريخ الإزدياد :", 11);
    field(card, "QRDBText8", {32, 56, 30, 6}, "Dateness", &d.eleves, 11);
    text(card, "QRLabel9", {2, 62, 30, 6}, "مكان الإزدياد :", 11);
    field(card, "QRDBText9", {32, 62, 32, 6}, "Lieuness", &d.eleves, 11);
    text(card, "QRLabel10", {2, 70, 11, 6}, "بـ :", 11);
    field(card, "QRDBText10", {13, 70, 30, 6}, "Commune", &d.Societe, 11);
    text(card, "QRLabel11", {2, 76, 11, 6}, "في :", 11);
    Label *today = text(card, "QRLabel12", {13, 76, 30, 6}, "", 11, false);
    // The signature comes from a field of the school record, unlike the photo, which is loaded
    // from a file for each card.
    Image *signature = card->addImage(u("QRDBImage1"), {44, 68, 22, 16});
    signature->setField(u("Signature"), &d.Societe);
    Label *director = text(card, "QRLabel13", {w - 28, 70, 26, 6}, "المدير", 11);
    director->setAlignment(Qt::AlignHCenter);
    FieldText *name = field(card, "QRDBText11", {w - 40, 76, 38, 6}, "Direct", &d.Societe, 11);
    name->setAlignment(Qt::AlignHCenter);

    // Year and date are the same on every card, so they are set once for the page and not in the
    // card's callback. The callbacks hold bare pointers to this page's elements and must not
    // outlive it.
    page.beforePrint = [year, today](bool &) {
        year->setText(pupils::documents::schoolYear());
        // The computer's date, not the print date.
        today->setText(shell::today().toString(u("dd/MM/yyyy")));
    };
    card->beforePrint = [photo](bool &) {
        // The photo named from the pupil's code, whatever the automatic-photo setting.
        db::Table &e = Data1->eleves;
        const QString mat = e.field(u("Mat")).asString();
        QString path;
        // Mat only decides whether a photo is looked for; the file name itself comes from the
        // Photo field. For any other Mat the path stays empty and the frame prints without a
        // picture.
        if (data::isPupilCode(mat)) {
            path = sys::resolvePath(Main1->Memo1 + u("\\PHOTOS\\ELEVES\\")
                                    + e.field(u("Photo")).asString());
        }
        // One image element serves all the cards, so it must be cleared when there is no file;
        // otherwise the previous pupil's photo would print on this card.
        if (!path.isEmpty() && QFileInfo::exists(path))
            photo->setImage(office::loadPhoto(path));
        else
            photo->clear();
    };
}

void TSC_Etat071::buildCertificates(Report &page)
{
    TData1 &d = *Data1;
    page.setTitle(u("شهادة مدرسية"));
    page.setPaper(Paper::Letter, QPageLayout::Landscape);
    page.setMargins(8, 8, 8, 8);
    page.setFont(u(font), 12);
    page.setColumns(2, 10, ColumnOrder::Across);
    // The body width depends on the paper and the margins, so both must be set before this line.
    // The two columns share what is left after the gap of 10.
    const qreal w = (page.bodyRect().width() - 10) / 2;
    // The band takes nearly the whole body height, so one certificate fills a column and a sheet
    // carries two.
    Band *b = page.addDetail(u("DetailBand2"), page.bodyRect().height() - 1, &d.eleves);
    certificateHeading(b, w);
    certificatePupil(b, &d.eleves, "t1", 54);
    // Left empty because the wording depends on the archive mode, which is read only at print
    // time.
    Label *statement = text(b, "QRLabel180", {0, 93, w, 8}, "", 14);
    statement->setAlignment(Qt::AlignHCenter);
    text(b, "QRLabel11", {0, 104, 36, 6}, "السنة الدراسية :");
    Label *year = text(b, "QRLabel12", {36, 104, 30, 6}, "", 12, false);
    text(b, "QRLabel13", {0, 111, 36, 6}, "القسم :");
    field(b, "QRDBText9", {36, 111, 30, 6}, "Class", &d.eleves);
    text(b, "QRLabel14", {0, 118, 36, 6}, "رقم التسجيل :");
    field(b, "QRDBText10", {36, 118, 30, 6}, "Ordre", &d.eleves);
    Label *g1 = text(b, "g1", {0, 125, 36, 6}, "تاريخ الخروج :");
    Label *g2 = text(b, "g2", {36, 125, 30, 6}, "", 12, false);
    g1->setVisible(false);
    g2->setVisible(false);
    certificateClosing(b, "t2", 134, w);

    // Shared because two callbacks need the same counter: the page's starts it and the band's
    // advances it. It lives as long as either callback does.
    auto numbering = std::make_shared<Numbering>(page.element<Label>(u("t1")), true);
    page.beforePrint = [numbering, statement, year, g1, g2](bool &) {
        numbering->start();
        year->setText(pupils::documents::schoolYear());
        // Past tense for an archived year, present tense for the current one. The exit date is
        // hidden here only in the current year; in an archive it depends on each pupil and is left
        // to the band's callback.
        if (Main1->ModeArchive == 1) {
            statement->setText(u("تـــــــابـــــع دراستــــه بالمـــؤسســــة"));
        } else {
            statement->setText(u("يتـــــابــــع دراستــــه بالمـــؤسســــة"));
            g1->setVisible(false);
            g2->setVisible(false);
        }
    };
    b->beforePrint = [numbering, g1, g2](bool &) {
        // Counts before the mode is tested, so certificates are numbered in both modes.
        numbering->next();
        if (Main1->ModeArchive != 1)
            return;
        // In a past year: the end of that year as exit date, none for a repeater.
        TData1 &d = *Data1;
        // Looked up anew for each certificate by the Mat of the record being printed.
        const QVariant decision =
            d.Data.scalar(u("select N_DesConsProf from Notes where Mat=:m"),
                          {{u("m"), d.eleves.field(u("Mat")).asString()}});
        // Only a decision of 2 marks a repeater. A null decision counts as leaving, so the exit
        // date is shown.
        const bool repeats = !decision.isNull() && decision.toInt() == 2;
        // An Ann2 of 2024 prints as 2024/06/30. Text and visibility are set both ways each time,
        // so that a repeater's hidden date does not carry over to the next pupil.
        g2->setText(repeats ? QString() : d.Societe.field(u("Ann2")).asString() + u("/06/30"));
        g1->setVisible(!repeats);
        g2->setVisible(!repeats);
    };
}

// Follows the layout of buildCertificates over the departures cursor, but the statement is fixed
// in the past tense and the exit date is the record's own, whatever the archive mode.
void TSC_Etat071::buildDepartedCertificates(Report &page)
{
    TData1 &d = *Data1;
    page.setTitle(u("شهادة مدرسية"));
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(8, 8, 8, 8);
    page.setFont(u(font), 12);
    page.setColumns(2, 10, ColumnOrder::Across);
    const qreal w = (page.bodyRect().width() - 10) / 2;
    Band *b = page.addDetail(u("QRBand1"), page.bodyRect().height() - 1, &d.Sorties);
    certificateHeading(b, w);
    certificatePupil(b, &d.Sorties, "t3", 54);
    Label *statement =
        text(b, "QRLabel180", {0, 93, w, 8}, "تـــــــابـــــع دراستــــه بالمـــؤسســــة", 14);
    statement->setAlignment(Qt::AlignHCenter);
    text(b, "QRLabel11", {0, 104, 36, 6}, "السنة الدراسية :");
    Label *year = text(b, "QRLabel12", {36, 104, 30, 6}, "", 12, false);
    text(b, "QRLabel13", {0, 111, 36, 6}, "القسم :");
    field(b, "QRDBText9", {36, 111, 30, 6}, "Class", &d.Sorties);
    text(b, "QRLabel14", {0, 118, 36, 6}, "رقم التسجيل :");
    field(b, "QRDBText10", {36, 118, 30, 6}, "Ordre", &d.Sorties);
    text(b, "QRLabel20", {0, 125, 36, 6}, "تاريخ الخروج :");
    FieldText *exit = field(b, "QRDBText11", {36, 125, 30, 6}, "DateSortie", &d.Sorties);
    // Replaces the field's own text with the year-first form, the one the archive certificates
    // use; a missing or invalid date prints blank.
    exit->onPrint = [](QString &value) {
        const QDate date = Data1->Sorties.field(u("DateSortie")).asDate();
        value = date.isValid() ? date.toString(u("yyyy/MM/dd")) : QString();
    };
    certificateClosing(b, "t4", 134, w);

    auto numbering = std::make_shared<Numbering>(page.element<Label>(u("t3")), false);
    page.beforePrint = [numbering, year](bool &) {
        numbering->start();
        year->setText(pupils::documents::schoolYear());
    };
    b->beforePrint = [numbering](bool &) { numbering->next(); };
}

namespace pupils {

namespace {

// Previews page for the pupils cursor filtered to code (or as it is when code is empty),
// then the pupils filter in force back and the cursor on the pupil again.
void previewPupils(Report &page, const QString &code)
{
    TData1 &d = *Data1;
    db::Table &e = d.eleves;
    // Read before the filter changes, since filtering can move the cursor off this pupil.
    const QString current = e.isActive() && !e.isEmpty() ? e.field(u("Mat")).asString()
                                                         : QString();
    if (!code.isEmpty())
        e.setFilter(u("Mat=") + db::filterLiteral(code));
    // The filter put back is the one kept in FiltreEleves, not the one the table had on entry. It
    // must come before locate, because under the narrow filter the other pupils cannot be reached.
    const auto restore = [&] {
        e.setFilter(d.FiltreEleves);
        if (!current.isEmpty())
            e.locate(u("Mat"), current, db::LocateOption::PartialKey);
    };
    // A failing preview must not leave the pupil file showing a single pupil, so the cursor is
    // restored before the exception goes on.
    try {
        page.preview();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// An empty result means a closed cursor or no pupils; callers test for it before printing for one
// pupil.
QString currentPupil()
{
    db::Table &e = Data1->eleves;
    return e.isActive() && !e.isEmpty() ? e.field(u("Mat")).asString() : QString();
}

// The pupil file's certificate: the dialog relabelled for it, then the pupil or his class.
void pupilFileCertificate(Televe1 &)
{
    TSC_Dialog1 &dialog = TSC_Dialog1::instance();
    dialog.ch1->setText(u("التلميذ"));
    dialog.ch2->setText(u("كل القسم"));
    const int result = dialog.showModal();
    // The dialog is a shared instance, so its usual captions go back before the result is looked
    // at; a cancelled dialog is thus restored too.
    dialog.ch1->setText(u("تحديد"));
    dialog.ch2->setText(u("كل "));
    if (result != ui::ModalResult::Ok)
        return;
    Report page(u("QuickRep2"));
    TSC_Etat071::buildCertificates(page);
    page.setText(u("t2"), TSC_Dialog1::preparer());
    const QString code = currentPupil();
    // Leaves before any number is taken, so a missing pupil uses up none.
    if (dialog.onePupil() && code.isEmpty())
        return;
    // The numbers are taken from the school's counter and the counter stored past them at
    // once, so that no later print, here or in the daily report program, repeats them.
    TData1 &d = *Data1;
    // Must equal the number of certificates previewed: one for a single pupil, otherwise each
    // record of the cursor under its present filter.
    const int count = dialog.onePupil() ? 1 : d.eleves.recordCount();
    if (const auto first = data::takeCertificateNumbers(d.Data, count)) {
        // With 15 as the first number the label gets 14; a class of 30 is then numbered 15 to 44.
        // If no number is returned, t1 keeps its space and Numbering counts from Num instead.
        page.setText(u("t1"), QString::number(*first - 1));
        d.Societe.refresh();
    }
    // An empty code leaves the filter alone, which prints the whole cursor just counted.
    previewPupils(page, dialog.onePupil() ? code : QString());
}

void pupilFileCard(Televe1 &)
{
    // A card carries no number and no preparer, so there is no dialog and the school's counter is
    // not touched.
    const QString code = currentPupil();
    if (code.isEmpty())
        return;
    Report page(u("QuickRep1"));
    TSC_Etat071::buildCards(page);
    previewPupils(page, code);
}

} // namespace

void giveCardAndCertificateForms()
{
    // Giving a form registers the commands again, which come back here.
    static bool giving = false;
    // The nested call leaves at once; the outer one goes on with the remaining forms and then sets
    // the two button actions.
    if (giving)
        return;
    giving = true;
    const auto give = [](const QString &page, void (*build)(Report &)) {
        // A page that already has a form keeps it, so calling this again is harmless to the forms
        // given before.
        if (hasReportForm(page))
            return;
        // Each request builds a fresh report. Its name is the part after the dot:
        // "TSC_Etat071.QuickRep2" gives "QuickRep2".
        giveReportForm(page, [build, name = page.section(QLatin1Char('.'), 1)](
                                 const ReportOptions &) {
            auto report = std::make_unique<Report>(name);
            build(*report);
            return report;
        });
    };
    give(u("TSC_Etat071.QuickRep1"), &TSC_Etat071::buildCards);
    give(u("TSC_Etat071.QuickRep2"), &TSC_Etat071::buildCertificates);
    give(u("TSC_Etat071.QuickRep3"), &TSC_Etat071::buildDepartedCertificates);
    giving = false;
    Televe1::setAction(Televe1::Action::Certificate, pupilFileCertificate);
    Televe1::setAction(Televe1::Action::Card, pupilFileCard);
}

void printDepartedCertificate()
{
    TData1 &d = *Data1;
    // Only the confirmation and the preparer are used; the choice between one and all is not read,
    // as this prints the current departure alone.
    if (TSC_Dialog1::instance().showModal() != ui::ModalResult::Ok)
        return;
    db::Table &societe = d.Societe;
    // An empty counter is stored as 1 first, so that the taking below has a number to start from.
    if (societe.field(u("Num")).isNull()) {
        societe.edit();
        societe.field(u("Num")).setValue(1);
        societe.post();
    }
    db::Table &departures = d.Sorties;
    if (!departures.isActive() || departures.isEmpty())
        return;
    Report page(u("QuickRep3"));
    TSC_Etat071::buildDepartedCertificates(page);
    // Taken only once a departure is known to exist, so an empty list uses up no number.
    const auto first = data::takeCertificateNumbers(d.Data, 1);
    societe.refresh();
    // One below the number to print: 7 taken gives 6 here and 7 on the certificate. With none
    // taken, 1 stands in and the label starts at 0.
    page.setText(u("t3"), QString::number(first.value_or(1) - 1));
    page.setText(u("t4"), TSC_Dialog1::preparer());
    const QString code = departures.field(u("Mat")).asString();
    // The filter text and its on/off state are separate, and both are changed below, so both are
    // kept.
    const QString filter = departures.filter();
    const bool filtered = departures.isFiltered();
    departures.setFilter(u("Mat=") + db::filterLiteral(code));
    departures.setFiltered(true);
    // The old filter returns before the search, so the cursor lands on the same departure within
    // the list the window showed.
    const auto restore = [&] {
        departures.setFilter(filter);
        departures.setFiltered(filtered);
        departures.locate(u("Mat"), code);
    };
    try {
        page.preview();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace pupils
