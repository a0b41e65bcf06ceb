/*
 * Describes the administration mode's menu bar and toolbar as plain values; nothing is put on
 * screen or connected here. Both functions build a fresh tree on each call from the short forms
 * item, check, button and menu, and return it by value, so a caller can alter its copy without
 * touching the next one. An entry is tied to code only through its handler text, which
 * menuHandlers gathers from these tables along with those of the other mode. As that text is a
 * mere string, a misspelt handler still compiles.
 */
#include "shell/MainMenus.h"

#include "shell/MainMenus_entries.h"

namespace shell {

// The administration menu bar, menus from right to left. It alone saves the data.
QList<ui::MenuEntry> mainMenu3()
{
    // The nesting of the calls is the nesting of the menus, down to printMenu3, teacherLists3,
    // subjectHeads3 and its item N184_3. Headings made with menu() have no handler, so
    // leadTeachers3 adds only N182Click and N213Click to the list of handlers. The handler is
    // written out and not derived from the name: Fichier01_3 names Fichier01Click without the
    // suffix, while MenuPhoto3 names MenuPhoto3Click with its digit. Captions do not identify an
    // item, since several repeat under different headings: N182_3 and N184_3 read the same, as do
    // N1420 and N1390. Use the name or the handler to tell them apart.
    return {
        menu("fileMenu3", "ملـــف", {
            check("SCOL2", "VESKAN التسيير المدرسي", "SCOL2Click"),
            check("PERS2", "VESKAN التسيير الإداري", "PERS2Click"),
            item("Fichier01_3", "بطاقة المؤسسة", "Fichier01Click"),
            item("Fichier02_3", "الخريطة التربوية", "Fichier02Click"),
            item("Fichier03_3", "إختيارات", "Fichier03Click"),
            item("Fichier08_3", "الحجرات", "Fichier08Click"),
            item("Fichier09_3", "العطل و الأعياد", "Fichier09Click"),
            item("Fichier10_3", "الأقسام", "Fichier10Click"),
            menu("basicData3", "معلومات قاعدية", {
                item("Fichier1200_3", "الموسم الدراسي", "Fichier1200Click"),
                item("Fichier1213_3", "المكلف بإنجاز مختلف الوثائق الإدارية", "Fichier1213Click"),
                item("Fichier1209", "جدول الترقيات", "Fichier1209Click"),
                item("Fichier1210", "جدول تنقيط العلامة الإدارية", "Fichier1210Click"),
                item("Fichier1211", "تقييم منحة تحسين الأداء", "Fichier1211Click"),
                item("Fichier1212", "مقياس حركة التنقل السنوية", "Fichier1212Click"),
                item("Fichier1218_3", "الولايات", "Fichier1218Click"),
                item("Fichier1214_3", "التوقيت اليومي", "Fichier1214Click"),
            }),
            item("EXCEL1_3", "تحويل البيانات نحو EXCEL", "EXCEL1Click"),
            item("Quiter_3", "خروج", "QuiterClick"),
        }),
        menu("staffMenu3", "الموظــف", {
            item("Fichier04_3", "ملف الأستاذ", "Fichier04Click"),
            item("Fichier05_3", "ملف الموظف", "Fichier05Click"),
            item("RGF02", "الساعات الإضافية", "RGF02Click"),
            item("Fichier07_3", "الإسناد البيداغوجي", "Fichier07Click"),
            item("Fichier1208_3", "المواقيت الرسمية", "Fichier1208Click"),
            item("Scol13_3", "خدمات المدارس الإبتدائية", "Scol13Click"),
        }),
        menu("printMenu3", "طبــــــــــــــاعــــــات", {
            menu("teacherLists3", "قائمة الأساتذة", {
                item("N186_3", "حسب الحروف الأبجدية", "N186Click"),
                item("N185_3", "حسب المادة", "N185Click"),
                menu("subjectHeads3", "المسؤولين عن المواد", {
                    item("N184_3", "نموذج(1)", "N184Click"),
                    item("N214_3", "نموذج (2)", "N214Click"),
                }),
                menu("leadTeachers3", "الأساتذة الرئيسيين", {
                    item("N182_3", "نموذج(1)", "N182Click"),
                    item("N213_3", "نموذج (2)", "N213Click"),
                }),
                item("N180_3", "حسب الوضعية الإدارية", "N180Click"),
                item("N179_3", "حسب الأقسام المسندة", "N179Click"),
                menu("receptionHours3", "حسب ساعات الإستقبال", {
                    item("N177_3", "حسب المادة", "N177Click"),
                    item("N176_3", "حسب يوم و ساعة الإستقبال", "N176Click"),
                }),
                item("N174_3", "بطاقة مهنية", "N174Click"),
                item("N171_3", "مؤطرو الأقسام", "N171Click"),
                item("N170_3", "قائمة الأساتذة(فارغة)", "N170Click"),
            }),
            menu("staffLists3", "قائمة العمال و الموظفين الإداريين", {
                item("N168", "حسب الحروف الأبجدية", "N168Click"),
                item("N166", "حسب الوظيفة", "N166Click"),
                item("N165", "حسب الوضعية الإدارية", "N165Click"),
                item("N1640", "بطاقة مهنية", "N1640Click"),
            }),
            menu("weeklyTimetables3", "التوقيت الأسبوعي", {
                item("N1620_3", "الأقسام", "N1620Click"),
                item("N1610_3", "الأساتذة", "N1610Click"),
            }),
            item("IMPPers04_3", "جدول الحجرات الشاغرة", "IMPPers04Click"),
            item("IMPPers05_3", "وضعية التأطير التربوي ط/3", "IMPPers05Click"),
            item("RGF04", "التقــريـــــر العـــــــام لتسييـــــر المؤسســــــــة", "RGF04Click"),
            menu("teacherBonus3", "منحة الأداء للأساتذة", {
                item("N154", "الثلاثي الأول", "N154Click"),
                item("N10", "الثلاثي الثاني", "N10Click"),
                item("N1520", "الثلاثي الثالث", "N1520Click"),
                item("N151", "الثلاثي الرابع", "N151Click"),
            }),
            menu("staffBonus3", "منحة الأداء للموظفين", {
                item("N1490", "الثلاثي الأول", "N1490Click"),
                item("N148", "الثلاثي الثاني", "N148Click"),
                item("N147", "الثلاثي الثالث", "N147Click"),
                item("N1460", "الثلاثي الرابع", "N1460Click"),
            }),
            menu("absenceTables3", "جدول الغيابات", {
                item("N143", "أساتذة التعليم الأساسي", "N143Click"),
                item("N1420", "الموظفين الإداريين", "N1420Click"),
            }),
            menu("latenessTables3", "جدول التأخرات", {
                item("N140", "أساتذة التعليم الأساسي", "N140Click"),
                item("N1390", "الموظفين الإداريين", "N1390Click"),
            }),
            menu("administrativeMarks3", "العلامة الإدارية", {
                item("N136", "أساتذة التعليم الأساسي", "N136Click"),
                item("N1350", "الموظفين الإداريين", "N1350Click"),
            }),
            menu("services3", "مجمل الخدمات", {
                item("N1320", "أساتذة التعليم الأساسي", "N1320Click"),
                item("N1310", "الموظفين الإداريين", "N1310Click"),
            }),
            menu("examServices3", "مجمل الخدمات (خاص بالإمتحانات )", {
                item("N129", "أساتذة التعليم الأساسي", "N129Click"),
                item("N128", "الموظفين الإداريين", "N128Click"),
            }),
            menu("entryReports3", "محضر الدخول", {
                item("N125", "خاص بالأساتذة", "N125Click"),
                item("N123", "خاص بالموظفين الإداريين", "N123Click"),
            }),
            menu("exitReports3", "محضر الخروج", {
                item("N121", "خاص بالأساتذة", "N121Click"),
                item("N105", "خاص بالموظفين الإداريين", "N105Click"),
            }),
        }),
        menu("toolsMenu3", "أدوات", {
            item("Outils01", "حفظ البيانات", "Outils01Click"),
            item("Outils02_3", "أرشيف", "Outils02Click"),
            check("MenuPhoto3", "إضهار تلقائي لصور التلاميذ", "MenuPhoto3Click"),
            item("Outils04_3", "Mots de Passe", "Outils04Click"),
            item("CLOTURE_3", "تحضير التسجيلات للسنة المقبلة", "CLOTUREClick"),
        }),
    };
}

// Its toolbar, buttons in their order; SB03 is the exit button.
QList<ui::MenuEntry> toolbar3()
{
    // Eight of the nine buttons name a handler that mainMenu3 names too: tb3_Fichier04 and the
    // menu's Fichier04_3 both give Fichier04Click, which menuHandlers lists once. A renamed
    // handler therefore has to change in both tables. ASB12Click is the exception, with no item in
    // this mode's menu bar. The tb3_ prefix keeps a button's name apart from the menu item's even
    // where that item has no suffix, as with RGF02 and tb3_RGF02. The last argument is a name
    // looked up in the icon theme, not a file path, and the spaces around some captions are part
    // of the text.
    return {
        button("SB03", "             خــــــروج          ", "QuiterClick", "application-exit"),
        button("tb3_RGF02", "الساعات الإضافية", "RGF02Click", "chronometer"),
        button("tb3_Fichier07", "الإسناد", "Fichier07Click", "view-pim-tasks"),
        button("tb3_ASB12", " غــــلق ", "ASB12Click", "go-home"),
        button("tb3_Fichier04", "الأستاذ", "Fichier04Click", "user-identity"),
        button("tb3_Fichier10", "الأقسام", "Fichier10Click", "view-group"),
        button("tb3_Fichier1208", "المواقيت الرسمية", "Fichier1208Click", "view-calendar-week"),
        button("tb3_Fichier02", "الخريطة", "Fichier02Click", "map-flat"),
        button("tb3_Fichier05", "الموظف", "Fichier05Click", "system-users"),
    };
}

} // namespace shell
