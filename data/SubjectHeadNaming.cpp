// The one subject-head handler on matieres.resp, shared by the windows that edit it.
#include "data/Data1.h"
#include "data/SubjectHeads.h"

#include <QSet>

namespace data {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QSet<const void *> &namers()
{
    static QSet<const void *> windows;
    return windows;
}

// The head named a moment ago for a subject whose row is not stored yet: he is no head once
// another is named in the same edit.
QVariant namedSubject;
QVariant namedHead;

} // namespace

void matieresrespChange(db::Field &field)
{
    TData1 &d = *Data1;
    const QVariant subject = d.matieres.field(u("NumMat")).value();
    QList<QVariant> previous;
    previous << d.Data.scalar(u("select resp from Matieres where NumMat=:n"),
                              {{u("n"), subject}});
    if (!namedSubject.isNull() && namedSubject == subject)
        previous << namedHead;
    changeSubjectHead(d.Data, int(subject.toLongLong()), field.value(), previous);
    namedSubject = subject;
    namedHead = field.value();
    for (db::Dataset *staffList : {static_cast<db::Dataset *>(&d.Personnels),
                                   static_cast<db::Dataset *>(&d.Pers)}) {
        if (staffList->isActive() && !staffList->isEditing())
            staffList->refresh();
    }
}

namespace {

// Told apart from any other handler on the same field.
struct Handler
{
    void operator()(db::Field &field) const { matieresrespChange(field); }
};

db::Field *respField()
{
    return Data1 ? Data1->matieres.findField(u("resp")) : nullptr;
}

} // namespace

void attachSubjectHeadNaming(const void *window)
{
    namers().insert(window);
    namedSubject = QVariant();
    namedHead = QVariant();
    if (db::Field *resp = respField())
        resp->onChange = Handler{};
}

void detachSubjectHeadNaming(const void *window)
{
    if (!namers().remove(window))
        return;
    db::Field *resp = respField();
    if (!namers().isEmpty()) {
        if (resp)
            resp->onChange = Handler{};
        return;
    }
    namedSubject = QVariant();
    namedHead = QVariant();
    if (resp && resp->onChange.target<Handler>())
        resp->onChange = nullptr;
}

} // namespace data
