/*
 * Describes the rooms table to CodeTableWindow through constructor arguments: its data source,
 * columns, room kinds and closing caption.
 */
#include "shell/salles1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Tsalles1::Tsalles1(QWidget *parent)
    : CodeTableWindow(s("salles1"), s("جدول الحجرات"), &Data1->S_salles,
                      {{s("Numsall"), s("رمز الحجرة"), 80},
                       {s("Type"), s("النوع"), 110, false, true,
                        {s("عادية"), s("مخبر"), s("ورشة"), s("تربية بدنية"), s("أخرى")}},
                       {s("Service"), s("المساحة"), 80},
                       {s("Capas"), s("طاقة الإستيعاب"), 100}},
                      s("         إغــــــــــــــــــــلاق         (Esc)"), {}, parent)
{
}

void Tsalles1::formClose(CloseAction &action)
{
    // Stored before the action is set: if storing throws, the window has not yet asked to be
    // freed.
    storePending();
    action = CloseAction::Free;
}
