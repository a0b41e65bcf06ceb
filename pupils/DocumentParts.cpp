/*
 * Places labels and data-bound fields on a report band, all in one font, so that the documents
 * share one look. The two small builders add a single element each; the heading and the closing
 * are put together from them at fixed offsets from the given corner, and bind their fields to the
 * data module's Societe and IMP tables, so Data1 must exist before they are called. The text
 * helpers read the current row at the moment of the call and keep nothing.
 */
#include "pupils/DocumentParts.h"

#include "data/Data1.h"

namespace pupils::documents {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const font = "Traditional Arabic";

} // namespace

report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size, bool bold)
{
    report::Label *l = band->addLabel(name, at, text);
    l->setFont(u(font), size, bold);
    return l;
}

report::FieldText *value(report::Band *band, const QString &name, const QRectF &at,
                         const QString &field, db::Dataset *dataset, qreal size)
{
    report::FieldText *f = band->addField(name, at, field, dataset);
    f->setFont(u(font), size, false);
    return f;
}

// The last line starts at y + 29 and is 6 high, so it ends at y + 35; the returned 36 leaves 1
// free before the caller's next element. A line added here must raise that figure.
qreal officialHeading(report::Band *band, const QString &prefix, qreal x, qreal y, qreal width)
{
    TData1 &d = *Data1;
    report::Label *state = caption(band, prefix + u("H1"), {x, y, width, 7},
                                   u("الجمهورية الجزائرية الديمقراطية الشعبية"));
    state->setAlignment(Qt::AlignHCenter);
    caption(band, prefix + u("H2"), {x, y + 8, 60, 6}, u("وزارة التربية الوطنية"));
    caption(band, prefix + u("H3"), {x, y + 15, 40, 6}, u("مديريـــة التربيـــة"));
    value(band, prefix + u("H4"), {x + 40, y + 15, 50, 6}, u("Wilaya"), &d.Societe);
    value(band, prefix + u("H5"), {x, y + 22, 90, 6}, u("Nom"), &d.Societe);
    value(band, prefix + u("H6"), {x, y + 29, 90, 6}, u("Commune"), &d.Societe);
    return 36;
}

void closing(report::Band *band, const QString &prefix, qreal x, qreal y, const QString &title)
{
    TData1 &d = *Data1;
    caption(band, prefix + u("C1"), {x, y, 14, 6}, u("بـــــ :"));
    value(band, prefix + u("C2"), {x + 14, y, 46, 6}, u("Commune"), &d.Societe);
    caption(band, prefix + u("C3"), {x, y + 7, 14, 6}, u("في :"));
    report::FieldText *date = value(band, prefix + u("C4"), {x + 14, y + 7, 46, 6}, u("DateIMP"),
                                    &d.IMP);
    // The day only, whatever the stored value carries.
    date->onPrint = [](QString &text) {
        // Reads the field again at print time and ignores the text handed in; a missing or invalid
        // date prints as nothing.
        const QDate day = Data1->IMP.field(u("DateIMP")).asDate();
        text = day.isValid() ? day.toString(u("dd/MM/yyyy")) : QString();
    };
    report::Label *director = caption(band, prefix + u("C5"), {x, y + 15, 60, 6}, title);
    director->setAlignment(Qt::AlignHCenter);
    report::FieldText *name = value(band, prefix + u("C6"), {x, y + 22, 60, 6}, u("Direct"),
                                    &d.Societe);
    name->setAlignment(Qt::AlignHCenter);
}

QString schoolYear()
{
    db::Table &societe = Data1->Societe;
    // A closed or empty table gives an empty string rather than a lone dash.
    if (!societe.isActive() || societe.isEmpty())
        return {};
    return societe.field(u("Ann1")).asString() + u("-") + societe.field(u("Ann2")).asString();
}

QString joined(db::Dataset &rows, const QString &first, const QString &second)
{
    return (rows.field(first).asString() + u("  ") + rows.field(second).asString()).trimmed();
}

} // namespace pupils::documents
