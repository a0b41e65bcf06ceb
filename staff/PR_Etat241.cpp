#include "staff/PR_Etat241.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using staff::parts::caption;
using staff::parts::cell;
using staff::parts::heading;

QString text(db::Dataset *rows, const char *field)
{
    return rows->field(u(field)).asString();
}

QString day(db::Dataset *rows, const char *field)
{
    const QDate date = rows->field(u(field)).asDate();
    return date.isValid() ? date.toString(u("dd/MM/yyyy")) : QString();
}

} // namespace

TPR_Etat241::TPR_Etat241(TData1 &data, db::Dataset *absences)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
    , d(data)
    , m_absences(absences)
{
    buildAbsences();
    buildLateness();
    buildKinds(QuickRep3);
    buildKinds(QuickRep4);
    setGroup(1);
}

void TPR_Etat241::setMonth(const QString &month)
{
    for (report::Report *page : {&QuickRep1, &QuickRep2, &QuickRep3, &QuickRep4})
        page->setText(u("QRLabelMonth"), month);
}

void TPR_Etat241::setGroup(int nature)
{
    const QString group = nature == 2 ? u("الإطـــار : الموظفين الإداريين")
                                      : u("الإطـــار : أساتذة التعليم الأساسي");
    QuickRep1.setText(u("QRLabelGroup"), group);
    QuickRep2.setText(u("QRLabelGroup"), group);
}

void TPR_Etat241::signature(report::Report &page, bool twoSigners, const QString &signer)
{
    report::Band *sign = page.addBand(report::BandType::Summary, u("QRBandSign"), 30);
    const qreal width = page.bodyRect().width();
    sign->addField(u("QRDBTextCommune"), {width - 90, 4, 40, 6}, u("Commune"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    staff::parts::dateLine(sign, d, width - 50, 4);
    if (twoSigners) {
        caption(sign, u("QRLabelSigner1"), {0, 12, 70, 6}, u("مدير المؤسسة"))
            ->setAlignment(Qt::AlignHCenter);
        sign->addField(u("QRDBTextDirect"), {0, 19, 70, 6}, u("Direct"), &d.Societe)
            ->setFont(staff::parts::font(), 11, false);
        caption(sign, u("QRLabelSigner2"), {width - 80, 12, 70, 6}, u("مدير التربية"))
            ->setAlignment(Qt::AlignHCenter);
        sign->addField(u("QRDBTextDireduc"), {width - 80, 19, 70, 6}, u("Direduc"), &d.Societe)
            ->setFont(staff::parts::font(), 11, false);
        return;
    }
    caption(sign, u("QRLabelSigner1"), {width - 80, 12, 70, 6}, signer)
        ->setAlignment(Qt::AlignHCenter);
    sign->addField(u("QRDBTextDireduc"), {width - 80, 19, 70, 6}, u("Direduc"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
}

void TPR_Etat241::buildAbsences()
{
    report::Report &r = QuickRep1;
    r.setTitle(u("جـــدول الغيــابــــات"));
    r.setPaper(report::Paper::A4, QPageLayout::Landscape);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 11);
    r.setPrintIfEmpty(true);
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 42);
    caption(top, u("QRLabel1"), {0, 0, 50, 7}, u("مديريــــــــة التربيــــــــة"));
    caption(top, u("QRLabel2"), {0, 7, 16, 7}, u("ولايــة"));
    top->addField(u("QRDBText1"), {16, 7, 50, 7}, u("Wilaya"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    top->addField(u("QRDBText2"), {width - 100, 0, 100, 7}, u("Nom"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    top->addField(u("QRDBText3"), {width - 100, 7, 100, 7}, u("Wilaya"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel3"), {0, 15, width, 9}, u("جـــدول الغيــابــــات"), 16)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel4"), {width / 2 - 40, 25, 28, 7}, u("لشهـــــــر :"));
    caption(top, u("QRLabelMonth"), {width / 2 - 12, 25, 60, 7}, QString());
    caption(top, u("QRLabel5"), {0, 25, 16, 7}, u("الرمز :"));
    top->addField(u("QRDBText4"), {16, 25, 40, 7}, u("Code_Ets"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabelGroup"), {0, 33, 120, 7}, QString());

    const qreal w[] = {70, 45, 35, 28, 28, 22, 25, 24};
    report::Band *h = r.addBand(report::BandType::ColumnHeader, u("QRBand2"), 14);
    qreal x = 0;
    heading(h, u("QRLabelH1"), {x, 0, w[0], 14}, u("اللقب و الإسم"));
    x += w[0];
    heading(h, u("QRLabelH2"), {x, 0, w[1], 14}, u("الإطار"));
    x += w[1];
    heading(h, u("QRLabelH3"), {x, 0, w[2], 14}, u("الصفة"));
    x += w[2];
    heading(h, u("QRLabelH4"), {x, 0, w[3] + w[4], 7}, u("إلى"));
    heading(h, u("QRLabelH5"), {x, 7, w[3], 7}, u("من"));
    heading(h, u("QRLabelH6"), {x + w[3], 7, w[4], 7}, u("إلى"));
    x += w[3] + w[4];
    heading(h, u("QRLabelH7"), {x, 0, w[5], 14}, u("    المدة      يوم  "));
    x += w[5];
    heading(h, u("QRLabelH8"), {x, 0, w[6], 14}, u("نوع العطلة"));
    x += w[6];
    heading(h, u("QRLabelH9"), {x, 0, w[7], 14}, u("القرار"));

    db::Dataset *rows = m_absences;
    report::Band *line = r.addDetail(u("QRBand3"), 7, rows);
    x = 0;
    cell(line, u("QRName"), {x, 0, w[0], 7},
         [rows] { return text(rows, "NOM") + u(" ") + text(rows, "PRENOM"); });
    x += w[0];
    cell(line, u("QRCadre"), {x, 0, w[1], 7}, [rows] { return text(rows, "Cadre"); });
    x += w[1];
    cell(line, u("QRPosition"), {x, 0, w[2], 7}, [rows] { return text(rows, "Position"); });
    x += w[2];
    cell(line, u("QRFrom"), {x, 0, w[3], 7}, [rows] { return day(rows, "Debut"); });
    x += w[3];
    cell(line, u("QRTo"), {x, 0, w[4], 7}, [rows] { return day(rows, "Fin"); });
    x += w[4];
    cell(line, u("QRDays"), {x, 0, w[5], 7}, [rows] { return text(rows, "Dure"); });
    x += w[5];
    cell(line, u("QRType"), {x, 0, w[6], 7}, [rows] { return text(rows, "Type"); });
    x += w[6];
    cell(line, u("QRDecision"), {x, 0, w[7], 7}, [rows] { return text(rows, "Dicision"); });
    signature(r, false, u("مدير المؤسسة"));
}

void TPR_Etat241::buildLateness()
{
    report::Report &r = QuickRep2;
    r.setTitle(u("التــأخــرات"));
    r.setPaper(report::Paper::A4, QPageLayout::Landscape);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 11);
    r.setPrintIfEmpty(true);
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 42);
    caption(top, u("QRLabel1"), {0, 0, 50, 7}, u("مديريــــــــة التربيــــــــة"));
    caption(top, u("QRLabel2"), {0, 7, 16, 7}, u("ولايــة"));
    top->addField(u("QRDBText1"), {16, 7, 50, 7}, u("Wilaya"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    top->addField(u("QRDBText2"), {width - 100, 0, 100, 7}, u("Nom"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel3"), {0, 15, width, 9}, u("التــأخــرات"), 16)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel4"), {width / 2 - 40, 25, 28, 7}, u("لشهـــــــر :"));
    caption(top, u("QRLabelMonth"), {width / 2 - 12, 25, 60, 7}, QString());
    caption(top, u("QRLabelGroup"), {0, 33, 120, 7}, QString());

    const qreal w[] = {75, 50, 35, 28, 24, 35, 30};
    const char *const heads[] = {"اللقب و الإسم", "الإطار", "الصفة", "التاريخ", "المدة",
                                 "سبب التأخر", "القرار"};
    report::Band *h = r.addBand(report::BandType::ColumnHeader, u("QRBand2"), 8);
    qreal x = 0;
    for (int k = 0; k < 7; ++k) {
        heading(h, u("QRLabelH") + QString::number(k + 1), {x, 0, w[k], 8}, u(heads[k]));
        x += w[k];
    }
    db::Dataset *rows = &d.Rdt;
    report::Band *line = r.addDetail(u("QRBand3"), 7, rows);
    x = 0;
    cell(line, u("QRName"), {x, 0, w[0], 7},
         [rows] { return text(rows, "Nom") + u(" ") + text(rows, "PreNom"); });
    x += w[0];
    cell(line, u("QRCadre"), {x, 0, w[1], 7}, [rows] { return text(rows, "Cadre"); });
    x += w[1];
    cell(line, u("QRPosition"), {x, 0, w[2], 7}, [rows] { return text(rows, "Position"); });
    x += w[2];
    cell(line, u("QRDay"), {x, 0, w[3], 7}, [rows] { return day(rows, "Dretard"); });
    x += w[3];
    cell(line, u("QRAmount"), {x, 0, w[4], 7},
         [rows] { return text(rows, "Dure") + u(" ") + text(rows, "Unit"); });
    x += w[4];
    cell(line, u("QRReason"), {x, 0, w[5], 7}, [rows] { return text(rows, "Justif"); });
    x += w[5];
    cell(line, u("QRDecision"), {x, 0, w[6], 7}, [rows] { return text(rows, "Dicision"); });
    signature(r, false, u("مدير التربية"));
}

void TPR_Etat241::buildKinds(report::Report &r)
{
    r.setTitle(u("جدول الغيابات الشهرية"));
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 11);
    r.setPrintIfEmpty(true);
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 64);
    caption(top, u("QRLabel1"), {0, 0, width, 7}, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel2"), {0, 9, 32, 6}, u("مديريـة التربـة"));
    caption(top, u("QRLabel3"), {32, 9, 16, 6}, u("لولايــة"));
    top->addField(u("QRDBText1"), {48, 9, 50, 6}, u("Wilaya"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    top->addField(u("QRDBText2"), {0, 16, 100, 6}, u("Nom"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel4"), {0, 24, width, 9}, u("جدول الغيابات الشهرية"), 16)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel5"), {0, 34, 16, 6}, u("الرمز :"));
    top->addField(u("QRDBText3"), {16, 34, 40, 6}, u("Code_Ets"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel6"), {width - 50, 34, 50, 6}, u("إدارة رقم : 03"));
    caption(top, u("QRLabelKind"), {0, 42, width, 8}, QString(), 13)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel7"), {width / 2 - 40, 52, 28, 7}, u("لشهـــــــر :"));
    caption(top, u("QRLabelMonth"), {width / 2 - 12, 52, 60, 7}, QString());

    const qreal w[] = {20, 44, 30, 22, 22, 12, 12};
    report::Band *h = r.addBand(report::BandType::ColumnHeader, u("QRBand2"), 14);
    qreal x = 0;
    heading(h, u("QRLabelH1"), {x, 0, w[0], 14}, u("الرمز"));
    x += w[0];
    heading(h, u("QRLabelH2"), {x, 0, w[1], 14}, u("اللقب و الإسم"));
    x += w[1];
    heading(h, u("QRLabelH3"), {x, 0, w[2], 14}, u("الوظيفة"));
    x += w[2];
    heading(h, u("QRLabelH4"), {x, 0, w[3] + w[4], 7}, u("مدة الغياب"));
    heading(h, u("QRLabelH5"), {x, 7, w[3], 7}, u("من"));
    heading(h, u("QRLabelH6"), {x + w[3], 7, w[4], 7}, u("إلى"));
    x += w[3] + w[4];
    heading(h, u("QRLabelH7"), {x, 0, w[5], 14}, u("عدد  الأيام"));
    x += w[5];
    heading(h, u("QRLabelH8"), {x, 0, w[6] + 6, 14}, u("نوع العطلة"));
    x += w[6] + 6;
    heading(h, u("QRLabelH9"), {x, 0, width - x, 14}, u("القرار"));

    db::Dataset *rows = m_absences;
    report::Band *line = r.addDetail(u("QRBand3"), 7, rows);
    x = 0;
    cell(line, u("QRCcp"), {x, 0, w[0], 7}, [rows] { return text(rows, "N_CCP"); });
    x += w[0];
    cell(line, u("QRName"), {x, 0, w[1], 7},
         [rows] { return text(rows, "NOM") + u(" ") + text(rows, "PRENOM"); });
    x += w[1];
    cell(line, u("QRCadre"), {x, 0, w[2], 7}, [rows] { return text(rows, "Cadre"); });
    x += w[2];
    cell(line, u("QRFrom"), {x, 0, w[3], 7}, [rows] { return day(rows, "Debut"); });
    x += w[3];
    cell(line, u("QRTo"), {x, 0, w[4], 7}, [rows] { return day(rows, "Fin"); });
    x += w[4];
    cell(line, u("QRDays"), {x, 0, w[5], 7}, [rows] { return text(rows, "Dure"); });
    x += w[5];
    cell(line, u("QRType"), {x, 0, w[6] + 6, 7}, [rows] { return text(rows, "Type"); });
    x += w[6] + 6;
    cell(line, u("QRDecision"), {x, 0, width - x, 7}, [rows] { return text(rows, "Dicision"); });
    if (&r == &QuickRep4)
        footerSignature(r);
    else
        signature(r, true, QString());
}

void TPR_Etat241::footerSignature(report::Report &page)
{
    report::Band *sign = page.addBand(report::BandType::PageFooter, u("QRBandSign"), 30);
    const qreal width = page.bodyRect().width();
    QList<report::TextElement *> filled;
    filled << sign->addField(u("QRDBTextCommune"), {width - 90, 4, 40, 6}, u("Commune"), &d.Societe);
    filled << staff::parts::dateLine(sign, d, width - 50, 4);
    caption(sign, u("QRLabelSigner1"), {0, 12, 70, 6}, u("مدير المؤسسة"))
        ->setAlignment(Qt::AlignHCenter);
    filled << sign->addField(u("QRDBTextDirect"), {0, 19, 70, 6}, u("Direct"), &d.Societe);
    caption(sign, u("QRLabelSigner2"), {width - 80, 12, 70, 6}, u("مدير التربية"))
        ->setAlignment(Qt::AlignHCenter);
    filled << sign->addField(u("QRDBTextDireduc"), {width - 80, 19, 70, 6}, u("Direduc"),
                             &d.Societe);
    for (report::TextElement *e : filled)
        e->setFont(staff::parts::font(), 11, false);
    sign->beforePrint = [&page, filled](bool &) {
        for (report::TextElement *e : filled)
            e->setVisible(page.isLastPage());
    };
}
