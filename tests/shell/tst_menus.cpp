/*
 * Compares the main window's two menu bars and two toolbars, entry by entry, with tables of
 * expected captions and handlers. walk() flattens a bar into a list in reading order and
 * expectBar() holds that list against its table; a toolbar is already flat, so expectButtons()
 * reads its actions directly. An entry's handler is looked up in the commands by the action's
 * object name. The program has to be started, by startProgram() or login(), before a bar is read.
 * The last test checks which bar and toolbar each login mode shows.
 */
#include "ShellTest.h"

#include "platform/ui/Menus.h"
#include "shell/Main1_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// One row per menu or item, in the order a user reads them: depth, caption, handler (empty
// for a menu that holds items).
struct MenuRow
{
    // 0 for a title on the bar itself, and one more for each menu around the entry. A row belongs
    // to the nearest row above it with a smaller depth: Fichier1200Click at 2 sits under the row
    // with the empty handler at 1.
    int depth;
    // Compared character for character, spaces and lengthening strokes included. A caption doesn't
    // identify a row: "المادة الإختيارية" stands twice in schoolMenus, once for N41Click and once
    // for bem03Click.
    const char *caption;
    // Must equal what walk() records: an empty text for a menu, the answer of entryHandler() for
    // an item.
    const char *handler;
};

// Expected content of MainMenu2. An entry added to or taken from that bar needs the same change
// here at the same place, because rows are matched by position. ListeparOrioClick and
// GroupeOrioClick carry the same caption at the same depth, so only the handler shows if the two
// are swapped.
const MenuRow schoolMenus[] = {
        {0, "ملـــف", ""},
        {1, "VESKAN التسيير المدرسي", "SCOL1Click"},
        {1, "VESKAN التسيير الإداري", "PERS1Click"},
        {1, "بطاقة المؤسسة", "Fichier01Click"},
        {1, "الخريطة التربوية", "Fichier02Click"},
        {1, "إختيارات", "Fichier03Click"},
        {1, "الحجرات", "Fichier08Click"},
        {1, "العطل و الأعياد", "Fichier09Click"},
        {1, "الأقسام", "Fichier10Click"},
        {1, "معلومات قاعدية", ""},
        {2, "الموسم الدراسي", "Fichier1200Click"},
        {2, "معاملات المواد", "Fichier1201Click"},
        {2, "الملاحظات", "Fichier1202Click"},
        {2, "القرارات", "Fichier1203Click"},
        {2, "التوجيهات", "Fichier1204Click"},
        {2, "الإجازات", "Fichier1205Click"},
        {2, "معامل مواد التوجيه", "Fichier1206Click"},
        {2, "المكلف بإنجاز مختلف الوثائق الإدارية", "Fichier1213Click"},
        {2, "قائمة الإبتدائيلت", "Fichier1215Click"},
        {2, "قائمة الإكماليات", "Fichier1216Click"},
        {2, "قائمة الثـانويــات", "Fichier1217Click"},
        {2, "الولايات", "Fichier1218Click"},
        {2, "فئات المعوزين", "Fichier1207Click"},
        {2, "التوقيت اليومي", "Fichier1214Click"},
        {1, "تحويل البيانات نحو EXCEL", "EXCEL1Click"},
        {1, "خروج", "QuiterClick"},
        {0, "الموظــف", ""},
        {1, "ملف الأستاذ", "Fichier04Click"},
        {1, "ملف المساعدين التربوين", "Fichier05Click"},
        {1, "الإسناد البيداغوجي", "Fichier07Click"},
        {1, "المواقيت الرسمية", "Fichier1208Click"},
        {1, "طباعات خاصة بالموظف", ""},
        {2, "قائمة الأساتذة", ""},
        {3, "حسب الحروف الأبجدية", "N186Click"},
        {3, "حسب المادة", "N185Click"},
        {3, "المسؤولين عن المواد", ""},
        {4, "نموذج(1)", "N184Click"},
        {4, "نموذج (2)", "N214Click"},
        {3, "الأساتذة الرئيسيين", ""},
        {4, "نموذج(1)", "N182Click"},
        {4, "نموذج (2)", "N213Click"},
        {3, "حسب الوضعية الإدارية", "N180Click"},
        {3, "حسب الأقسام المسندة", "N179Click"},
        {3, "حسب ساعات الإستقبال", ""},
        {4, "حسب المادة", "N177Click"},
        {4, "حسب يوم و ساعة الإستقبال", "N176Click"},
        {3, "بطاقة مهنية", "N174Click"},
        {3, "مؤطرو الأقسام", "N171Click"},
        {3, "قائمة الأساتذة(فارغة)", "N170Click"},
        {2, "التوقيت الأسبوعي", ""},
        {3, "الأقسام", "N1620Click"},
        {3, "الأساتذة", "N1610Click"},
        {2, "وضعية التأطير التربوي ط/3", "IMPPers05Click"},
        {0, "التلميــذ", ""},
        {1, "ملف التلاميذ", "Fichier06Click"},
        {1, "التسجيلات الأولية ( السنة الأولى متوسط )", "Scol01Click"},
        {1, "المادة الإختيارية", "N41Click"},
        {1, "تشكيل الأفواج", "Scol04Click"},
        {1, "دخول التلميذ", "Scol05Click"},
        {1, "خروج التلميذ", "Scol6Click"},
        {1, "خروج التلميذ السنة 6 أساسي - شهادة النجاح -", "Scol07Click"},
        {1, "كشف النقاط", "Scol08Click"},
        {1, "صب النقاط", "Scol09Click"},
        {1, "إمتحانات الإستدراك", "Scol10Click"},
        {1, "المجلس التأديبي", "Scol11Click"},
        {1, "الإشعارات", "Scol12Click"},
        {1, "تعداد التلاميذ في المدارس الإبتدائية", "Scol13Click"},
        {0, "ش.ت.م", ""},
        {1, "إدخال و تغيير معدلات السنة الثالثة متوسط", "bem01Click"},
        {1, "إدخال و تغيير معدلات ش.ت.م", "bem02Click"},
        {1, "المادة الإختيارية", "bem03Click"},
        {1, "التوجيه", "bem04Click"},
        {1, "محضر التوجيه و القبول", "bem5Click"},
        {1, "طباعات خاصة بشهادة التعليم المتوسط", ""},
        {2, "قائمة التلاميذ حسب مجموعات التوجيه", "ListeparOrioClick"},
        {2, "بطاقة المتابعة و التوجيه", "FicheSuivieClick"},
        {2, "بطاقة التسجيل لامتحان ش.ت.م", "inscClick"},
        {2, "بطاقة الرغبة", "N42Click"},
        {2, "قائمة التلاميذ حسب مجموعات التوجيه", "GroupeOrioClick"},
        {2, "إستدعاءات التربية البدنية / الرسم / الموسيقى", "N4Click"},
        {2, "قائمة المترشحين لدورة حوان", ""},
        {3, "طباعة   (A3)", "A33Click"},
        {3, "طباعة   (A4)", "A43Click"},
        {2, "قائمة المترشحين لـ ش.ت.م حسب اللغات", "ListeBEFparLangueClick"},
        {2, "التوجيه الأولي حسب معدل الفصلين الأول و الثاني", "PreOrioClick"},
        {2, "قائمة التلاميذ حسب معدل القبول", "ParMAdmisClick"},
        {2, "قائمة التلاميذ حسب شعبة التوجيه", "ParOrioClick"},
        {2, "قائمة التلاميذ حسب المادة الإختيارية", "N85Click"},
        {2, "قائمة التلاميذ  المعفيين من التربية البدنية", "N114Click"},
        {2, "قائمة التلاميذ  المعنيين بالتربية البدنية", "disponseClick"},
        {2, "قائمة التلاميذ  المعنيين باللتربية التشكيلية", "N6Click"},
        {2, "قائمة التلاميذ  المعنيين باللتربية الموسيقية", "N7Click"},
        {2, "قائمة التلاميذ  المعنيين باللغة الأمازغية", "MenuItem74Click"},
        {2, "جدول مقارنة النتائج السنوية بنتائج ش.ت.م", "tab1Click"},
        {2, "تقييم نتائج السنة 4 متوسط مع نتائج ش.ت.م", "tab2Click"},
        {1, "إحصائيات خاصة بـ ش.ت.م", ""},
        {2, "حصيلة أعمال مجالس القبول و التوجيه", "N93Click"},
        {2, "نتائج التلاميذ في امتحان ش.ت.أ", "N94Click"},
        {2, "نتائج التلاميذ الراسبين في امتحان ش.ت.أ", "N90Click"},
        {2, "نتائج التلاميذ المقبولين في 1 ثانوي حسب ش.ت.أ و التقويم المستمر", "N96Click"},
        {2, "مقارنة معدلات التلاميذ المقبولين في 1 ثانوي في ش.ت.أ مع التقويم المستمر",
         "N113Click"},
        {1, "تحويل قائمة المترشحين لـ ش.ت.م نحو الوافي WAFI", "bem07Click"},
        {0, "إحصائيات", ""},
        {1, "إحصاء الأعمار", ""},
        {2, "حسب الجنس / إجملي", "N28Click"},
        {2, "حسب الجنس / المستوى", "N23Click"},
        {2, "حسب الجنس / المستوى و القسم", "N36Click"},
        {2, "إحصاء الأعمار", "N35Click"},
        {1, "جدول تقييم النتائج حسب المادة", "Statis02Click"},
        {1, "جدول تقييم النتائج حسب القسم", "Statis03Click"},
        {1, "معدلات الأقسام حسب المواد", ""},
        {2, "الفصل الأول", "N37Click"},
        {2, "الفصل الثاني", "N38Click"},
        {2, "الفصل الثالث", "N39Click"},
        {2, "المعدل العام", "N40Click"},
        {1, "جدول إحصاء النتائج المدرسية", ""},
        {2, "الفصل الأول", "N8Click"},
        {2, "الفصل الثاني", "N18Click"},
        {2, "الفصل الثالث", "N20Click"},
        {1, "تعداد التلاميذ", "Statis05Click"},
        {1, "تطور معدلات التلاميذ", ""},
        {2, "حسب القسم", "N81Click"},
        {2, "حسب المستوى", "N83Click"},
        {1, "مقارنة م.السنوي مع م.الشهادة", ""},
        {2, "حسب القسم", "N84Click"},
        {2, "حسب المستوى", "N88Click"},
        {1, "إحصائيات خاصة بالتوجيه", "Statis10Click"},
        {1, "تطور معدلات السنة الأولى متوسط", "Statis11Click"},
        {1, "تطور معدلات المعيدين", "Statis12Click"},
        {1, "معدلات أقسام", "Statis13Click"},
        {0, "طبــــــــــــــاعــــــات", ""},
        {1, "قائمة التلاميذ", ""},
        {2, "بطاقة المعلومات", "N46Click"},
        {2, "قائمة التلاميذ حسب الأقسام", "ListeParClasseClick"},
        {2, "قائمة التلاميذ حسب المؤسسة الأصلية", "N80Click"},
        {2, "قائمة التلاميذ حسب الولي المكلف", "N106Click"},
        {2, "قائمة التلاميذ حسب معدل القبول", "N115Click"},
        {2, "قائمة التلاميذ حسب معدل الإنتقال", "N116Click"},
        {2, "شهادة مدرسية", "certificatClick"},
        {2, "بطاقة التلميذ", "carteClick"},
        {2, "جذاذات (ذكور)", "N82Click"},
        {2, "جذاذات (إناث)", "N95Click"},
        {2, "قائمة التلاميذ  المعفيين من الرياضة", "N2Click"},
        {2, "قائمة أبناء موظفي التربية", "FilsPersClick"},
        {2, "قائمة مندوبي الأقسام", "chefsclasseClick"},
        {2, "قائمة التلاميذ  المرضى", "maladeClick"},
        {2, "قائمة التلاميذ  المعوقين", "andicapesClick"},
        {2, "جدول تعداد التلاميذ المعوقين", "N30Click"},
        {2, "قائمة التلاميذ  الممنوحين", "bourseClick"},
        {2, "قائمة التلاميذ الذين لا يعيشون مع الأولياء", "viehorparentsClick"},
        {2, "قائمة التلاميذ حسب النظام", "listeparsysClick"},
        {2, "قائمة التلاميذ  المعوزين", "pauvresClick"},
        {2, "قائمة التلاميذ  اليتامى و الفقراء", "N21Click"},
        {2, "قائمة التلاميذ المستفيدين من الضمان الإجتماعي", "N33Click"},
        {2, "قائمة التلاميذ الغير مستفيدين من الضمان الإجتماعي", "N44Click"},
        {2, "قائمة التلاميذ المعيدين (نموذج -1-)", "RedoublantsClick"},
        {2, "قائمة التلاميذ المعيدين (نموذج -2-)", "N9Click"},
        {1, "قائمة التلاميذ الحاضرين في واحد أكتوبر", ""},
        {2, "طباعة   (A4)", "A42Click"},
        {2, "طباعة   (A3)", "A32Click"},
        {1, "سجل الدخول", "IMPELV03Click"},
        {1, "سجل الخروج", "IMPELV04Click"},
        {1, "كشف مفصل للتلاميذ الحاضرين", "IMPELV05Click"},
        {1, "نسبة الغيابات الشهرية", "IMPELV06Click"},
        {1, "الغيابات الشهرية للتلاميذ حسب القسم", "IMPELV07Click"},
        {1, "جدول الحجرات الشاغرة", "IMPPers04Click"},
        {1, "معدلات التلاميذ", ""},
        {2, "قائمة التلاميذ حسب المعدل الفصلي", "parmtrimClick"},
        {2, "قائمة التلاميذ حسب المعدل (ف1+ف2)/2", "N1221Click"},
        {2, "قائمة التلاميذ حسب المعدل العام", "parMAnneeClick"},
        {2, "كشف معدلات التلاميذ السنوية", "moyeneElevesClick"},
        {2, "سجل النتائج المدرسية", "registreResultasClick"},
        {2, "كشف المعدلات حسب المادة (A4)", "A41Click"},
        {2, "كشف المعدلات حسب المادة (A3)", "MoyeneMatiererClick"},
        {2, "كشف النقاط السنوي", "MenuItem5Click"},
        {2, "قائمة التلاميذ المجازين", "elevesfelicitesClick"},
        {2, "التلاميذ غير المجازيين", "uhrfdk1Click"},
        {1, "قائمة التلاميذ الذين سيعيدون السنة", "Redoub9Click"},
        {1, "قائمة التلاميذ الذين أنهوا دراستهم", "RenvoillesClick"},
        {1, "قائمة التلاميذ الموجهين إلى التعليم المهني", "N74Click"},
        {1, "قائمة التلاميذ الموجهين إلى التكوين المهني", "N67Click"},
        {1, "مقارنة نتائج السنة 1م مع معدل السنة السادسة", "N16Click"},
        {1, "مقارنة نتائج السنة 1م مع معدل السنة السادسة حسب المدارس", "N117Click"},
        {0, "أدوات", ""},
        {1, "إستيراد Excel", "MISEAJOUR1Click"},
        {1, "أرشيف", "Outils02Click"},
        {1, "إضهار تلقائي لصور التلاميذ", "MenuPhoto2Click"},
        {1, "Mots de Passe", "Outils04Click"},
        {1, "تحضير التسجيلات للسنة المقبلة", "CLOTUREClick"},
};

// Expected content of MainMenu3. Many handlers also occur in schoolMenus, but caption and depth
// can differ: Fichier05Click is "ملف المساعدين التربوين" there and "ملف الموظف" here, and the
// teachers' lists such as N186Click sit one level higher here. A change to a shared command may
// therefore touch both tables.
const MenuRow administrationMenus[] = {
        {0, "ملـــف", ""},
        {1, "VESKAN التسيير المدرسي", "SCOL2Click"},
        {1, "VESKAN التسيير الإداري", "PERS2Click"},
        {1, "بطاقة المؤسسة", "Fichier01Click"},
        {1, "الخريطة التربوية", "Fichier02Click"},
        {1, "إختيارات", "Fichier03Click"},
        {1, "الحجرات", "Fichier08Click"},
        {1, "العطل و الأعياد", "Fichier09Click"},
        {1, "الأقسام", "Fichier10Click"},
        {1, "معلومات قاعدية", ""},
        {2, "الموسم الدراسي", "Fichier1200Click"},
        {2, "المكلف بإنجاز مختلف الوثائق الإدارية", "Fichier1213Click"},
        {2, "جدول الترقيات", "Fichier1209Click"},
        {2, "جدول تنقيط العلامة الإدارية", "Fichier1210Click"},
        {2, "تقييم منحة تحسين الأداء", "Fichier1211Click"},
        {2, "مقياس حركة التنقل السنوية", "Fichier1212Click"},
        {2, "الولايات", "Fichier1218Click"},
        {2, "التوقيت اليومي", "Fichier1214Click"},
        {1, "تحويل البيانات نحو EXCEL", "EXCEL1Click"},
        {1, "خروج", "QuiterClick"},
        {0, "الموظــف", ""},
        {1, "ملف الأستاذ", "Fichier04Click"},
        {1, "ملف الموظف", "Fichier05Click"},
        {1, "الساعات الإضافية", "RGF02Click"},
        {1, "الإسناد البيداغوجي", "Fichier07Click"},
        {1, "المواقيت الرسمية", "Fichier1208Click"},
        {1, "خدمات المدارس الإبتدائية", "Scol13Click"},
        {0, "طبــــــــــــــاعــــــات", ""},
        {1, "قائمة الأساتذة", ""},
        {2, "حسب الحروف الأبجدية", "N186Click"},
        {2, "حسب المادة", "N185Click"},
        {2, "المسؤولين عن المواد", ""},
        {3, "نموذج(1)", "N184Click"},
        {3, "نموذج (2)", "N214Click"},
        {2, "الأساتذة الرئيسيين", ""},
        {3, "نموذج(1)", "N182Click"},
        {3, "نموذج (2)", "N213Click"},
        {2, "حسب الوضعية الإدارية", "N180Click"},
        {2, "حسب الأقسام المسندة", "N179Click"},
        {2, "حسب ساعات الإستقبال", ""},
        {3, "حسب المادة", "N177Click"},
        {3, "حسب يوم و ساعة الإستقبال", "N176Click"},
        {2, "بطاقة مهنية", "N174Click"},
        {2, "مؤطرو الأقسام", "N171Click"},
        {2, "قائمة الأساتذة(فارغة)", "N170Click"},
        {1, "قائمة العمال و الموظفين الإداريين", ""},
        {2, "حسب الحروف الأبجدية", "N168Click"},
        {2, "حسب الوظيفة", "N166Click"},
        {2, "حسب الوضعية الإدارية", "N165Click"},
        {2, "بطاقة مهنية", "N1640Click"},
        {1, "التوقيت الأسبوعي", ""},
        {2, "الأقسام", "N1620Click"},
        {2, "الأساتذة", "N1610Click"},
        {1, "جدول الحجرات الشاغرة", "IMPPers04Click"},
        {1, "وضعية التأطير التربوي ط/3", "IMPPers05Click"},
        {1, "التقــريـــــر العـــــــام لتسييـــــر المؤسســــــــة", "RGF04Click"},
        {1, "منحة الأداء للأساتذة", ""},
        {2, "الثلاثي الأول", "N154Click"},
        {2, "الثلاثي الثاني", "N10Click"},
        {2, "الثلاثي الثالث", "N1520Click"},
        {2, "الثلاثي الرابع", "N151Click"},
        {1, "منحة الأداء للموظفين", ""},
        {2, "الثلاثي الأول", "N1490Click"},
        {2, "الثلاثي الثاني", "N148Click"},
        {2, "الثلاثي الثالث", "N147Click"},
        {2, "الثلاثي الرابع", "N1460Click"},
        {1, "جدول الغيابات", ""},
        {2, "أساتذة التعليم الأساسي", "N143Click"},
        {2, "الموظفين الإداريين", "N1420Click"},
        {1, "جدول التأخرات", ""},
        {2, "أساتذة التعليم الأساسي", "N140Click"},
        {2, "الموظفين الإداريين", "N1390Click"},
        {1, "العلامة الإدارية", ""},
        {2, "أساتذة التعليم الأساسي", "N136Click"},
        {2, "الموظفين الإداريين", "N1350Click"},
        {1, "مجمل الخدمات", ""},
        {2, "أساتذة التعليم الأساسي", "N1320Click"},
        {2, "الموظفين الإداريين", "N1310Click"},
        {1, "مجمل الخدمات (خاص بالإمتحانات )", ""},
        {2, "أساتذة التعليم الأساسي", "N129Click"},
        {2, "الموظفين الإداريين", "N128Click"},
        {1, "محضر الدخول", ""},
        {2, "خاص بالأساتذة", "N125Click"},
        {2, "خاص بالموظفين الإداريين", "N123Click"},
        {1, "محضر الخروج", ""},
        {2, "خاص بالأساتذة", "N121Click"},
        {2, "خاص بالموظفين الإداريين", "N105Click"},
        {0, "أدوات", ""},
        {1, "حفظ البيانات", "Outils01Click"},
        {1, "أرشيف", "Outils02Click"},
        {1, "إضهار تلقائي لصور التلاميذ", "MenuPhoto3Click"},
        {1, "Mots de Passe", "Outils04Click"},
        {1, "تحضير التسجيلات للسنة المقبلة", "CLOTUREClick"},
};

// No depth is needed, since a toolbar's actions form a flat list.
struct ButtonRow
{
    // The padding spaces are part of the text compared, as in the exit button's caption.
    const char *caption;
    // Except for ASB12Click, each handler named in the two button tables also serves a row in the
    // menu table of the same mode.
    const char *handler;
};

// Expected buttons of toolbar2, in the order in which the toolbar holds its actions. Captions are
// often shorter than in the menus: Scol08Click is "كشف النقاط" there and "الكشف" here. Two buttons
// read as exit, one for the program (QuiterClick) and one for a pupil (Scol6Click); the handler
// tells them apart.
const ButtonRow schoolButtons[] = {
        {"             خــــــروج          ", "QuiterClick"},
        {"خروج", "Scol6Click"},
        {"صب النقاط", "Scol09Click"},
        {"الكشف", "Scol08Click"},
        {" إحصاء ", "IMPELV05Click"},
        {"الإسناد", "Fichier07Click"},
        {" غــــلق ", "ASB12Click"},
        {"الأستاذ", "Fichier04Click"},
        {"الأقسام", "Fichier10Click"},
        {"المواد", "Fichier1201Click"},
        {"دخول", "Scol05Click"},
        {"التلميذ", "Fichier06Click"},
        {"م.تربوين", "Fichier05Click"},
};

// Expected buttons of toolbar3. Fichier05Click appears here as "الموظف" but as "م.تربوين" on
// toolbar2, so the captions can't be shared between the two tables.
const ButtonRow administrationButtons[] = {
        {"             خــــــروج          ", "QuiterClick"},
        {"الساعات الإضافية", "RGF02Click"},
        {"الإسناد", "Fichier07Click"},
        {" غــــلق ", "ASB12Click"},
        {"الأستاذ", "Fichier04Click"},
        {"الأقسام", "Fichier10Click"},
        {"المواقيت الرسمية", "Fichier1208Click"},
        {"الخريطة", "Fichier02Click"},
        {"الموظف", "Fichier05Click"},
};

// One entry as found in the live bar. The first three fields line up with those of MenuRow; the
// other two have no column in the tables because one value is expected for every row.
struct Walked
{
    int depth;
    QString caption;
    QString handler;
    // Text form of the key sequence, which is empty when the action has none.
    QString shortcut;
    // Separators are recorded as entries of their own, so a stray one changes the count that
    // expectBar() checks before it looks at rows.
    bool separator;
};

// Goes depth first and appends to out without clearing it, so the caller passes an empty list. In
// the school bar the first title is recorded at depth 0 and its items at 1; at "معلومات قاعدية"
// the call for its content records depth 2, and on return the EXCEL item is recorded at 1 again.
void walk(const QList<QAction *> &actions, int depth, const ui::Commands &commands,
          QList<Walked> &out)
{
    for (QAction *action : actions) {
        // QAction::menu() is null for an action that opens no menu, and this alone separates menus
        // from items. Separators have no menu either and take the other branch.
        if (QMenu *menu = action->menu()) {
            // Recorded before the recursion, so that a menu stands ahead of its content as in the
            // tables. The handler stays empty without a look at the commands.
            out.append({depth, action->text(), {}, action->shortcut().toString(), false});
            walk(menu->actions(), depth + 1, commands, out);
        } else {
            // The object name is the key here, not the caption: renaming an action changes the
            // handler found for it.
            out.append({depth, action->text(), commands.entryHandler(action->objectName()),
                        action->shortcut().toString(), action->isSeparator()});
        }
    }
}

class MenusTest : public ShellTest
{
protected:
    // Call it only once the program is started, since it dereferences the pointer from
    // mainCommands(). The object returned has a commands() of its own, which gives the
    // ui::Commands that answers entryHandler() and action().
    shell::MainCommands &commands() { return *shell::mainCommands(); }

    // Taking the table by reference to an array lets the compiler deduce N, so the expected count
    // follows the table with no number to maintain. A failed ASSERT leaves only this helper; the
    // calling test goes on with the next bar.
    template<size_t N>
    void expectBar(const QString &name, const MenuRow (&rows)[N])
    {
        // Adds the bar's name to each failure below, as the same lines run for both bars.
        SCOPED_TRACE(name.toStdString());
        QMenuBar *bar = main->menuBar(name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->layoutDirection(), Qt::RightToLeft);
        QList<Walked> walked;
        walk(bar->actions(), 0, *commands().commands(), walked);
        // This has to stop the helper on a mismatch: the loop runs to N and would index past the
        // end of a shorter list. The cast gives both sides the same signed type.
        ASSERT_EQ(walked.size(), qsizetype(N));
        for (size_t i = 0; i < N; ++i) {
            // Failures carry the row's index, counted from 0 as in the table.
            SCOPED_TRACE(i);
            const Walked &w = walked[i];
            // EXPECT rather than ASSERT, so that one run reports all differences. If two entries
            // are swapped, both rows fail; if an entry has moved further, the lowest index
            // reported shows where the order starts to differ.
            EXPECT_EQ(w.depth, rows[i].depth);
            EXPECT_EQ(w.caption, QString::fromUtf8(rows[i].caption));
            EXPECT_EQ(w.handler, QString::fromUtf8(rows[i].handler));
            // No item has a shortcut of its own: F7 and F8 are the window's.
            EXPECT_EQ(w.shortcut, QString());
            // Holds for menus by construction, because walk() records false for them; for items it
            // tests the action itself.
            EXPECT_FALSE(w.separator);
        }
    }

    // The toolbar counterpart of expectBar(), with the same deduced N and the same count check
    // ahead of the loop. It takes the toolbar itself, where expectBar() looks its bar up by name.
    template<size_t N>
    void expectButtons(QToolBar *bar, const ButtonRow (&rows)[N])
    {
        // Comes first because the trace on the next line already reads the toolbar's object name.
        ASSERT_NE(bar, nullptr);
        SCOPED_TRACE(bar->objectName().toStdString());
        const QList<QAction *> actions = bar->actions();
        // Separators and other actions of the toolbar count too, so nothing beyond the table's
        // rows can sit between the buttons.
        ASSERT_EQ(actions.size(), qsizetype(N));
        for (size_t i = 0; i < N; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actions[i]->text(), QString::fromUtf8(rows[i].caption));
            // Same lookup by object name as in walk(), so menu entries and buttons are checked
            // against the same commands.
            EXPECT_EQ(commands().commands()->entryHandler(actions[i]->objectName()),
                      QString::fromUtf8(rows[i].handler));
            EXPECT_TRUE(actions[i]->shortcut().isEmpty());
        }
    }
};

// Covers both modes in one start, without a login of its own: the bars and toolbars are compared
// whether or not they are shown.
TEST_F(MenusTest, BothBarsAndToolbarsHoldEveryCommandInOrder)
{
    startProgram();
    // Guards the helpers below, which reach the commands through a dereferenced pointer.
    ASSERT_NE(shell::mainCommands(), nullptr);
    expectBar(QStringLiteral("MainMenu2"), schoolMenus);
    expectBar(QStringLiteral("MainMenu3"), administrationMenus);
    expectButtons(main->toolbar2, schoolButtons);
    expectButtons(main->toolbar3, administrationButtons);
    // Looking a toolbar up by its object name must give the same object as the member, so the
    // names have to stay unique and unchanged.
    EXPECT_EQ(main->findChild<QToolBar *>(QStringLiteral("toolbar2")), main->toolbar2);
    EXPECT_EQ(main->findChild<QToolBar *>(QStringLiteral("toolbar3")), main->toolbar3);
    // The two exit buttons are found by name: a past year gives them another caption.
    EXPECT_EQ(commands().commands()->action(QStringLiteral("SB02"))->parent(), main->toolbar2);
    EXPECT_EQ(commands().commands()->action(QStringLiteral("SB03"))->parent(), main->toolbar3);
}

// States the one difference that must not be lost when the tables are edited: a row for saving
// added to both schoolMenus and the school bar would satisfy the table test, but fails here.
TEST_F(MenusTest, OnlyTheAdministrationBarSavesTheData)
{
    startProgram();
    // The second value is the expected outcome: nothing found in MainMenu2, something found in
    // MainMenu3.
    for (const auto &[bar, saves] : {std::pair{"MainMenu2", false}, {"MainMenu3", true}}) {
        // Declared inside the loop because walk() only appends; a shared list would carry the
        // first bar's entries into the second search.
        QList<Walked> walked;
        walk(main->menuBar(QString::fromUtf8(bar))->actions(), 0, *commands().commands(),
             walked);
        // Either sign counts as found. MainMenu2 must therefore hold neither the handler nor the
        // caption, even under another name, while one of them is enough for MainMenu3; that both
        // stand on the same row is left to the table test.
        const bool found = std::any_of(walked.cbegin(), walked.cend(), [](const Walked &w) {
            return w.handler == QLatin1String("Outils01Click")
                   || w.caption == QStringLiteral("حفظ البيانات");
        });
        EXPECT_EQ(found, saves) << bar;
    }
}

// Runs a full session for each mode and checks both sides of the switch: what belongs to the mode
// is shown and marked, what belongs to the other is hidden and unmarked.
TEST_F(MenusTest, LoginShowsOnlyItsModesBarAndToolbar)
{
    struct Case
    {
        // Passed on to login(), and also the base of the expectations below: 0 goes with MainMenu2
        // and toolbar2, 1 with MainMenu3 and toolbar3.
        int module;
        const char *code;
        const char *shown;
        const char *hidden;
    };
    // The bar names change places between the two cases, so each bar is seen once shown and once
    // hidden.
    for (const Case &c : {Case{0, "1111", "MainMenu2", "MainMenu3"},
                          Case{1, "2222", "MainMenu3", "MainMenu2"}}) {
        SCOPED_TRACE(c.shown);
        // A refused login ends the test here, since everything after it reads the window that the
        // login leaves open.
        ASSERT_EQ(login(c.module, QString::fromUtf8(c.code)), ui::ModalResult::Ok);
        // isHidden() reports the bar's own state, so the check doesn't depend on whether the main
        // window is on screen.
        EXPECT_FALSE(main->menuBar(QString::fromUtf8(c.shown))->isHidden());
        EXPECT_TRUE(main->menuBar(QString::fromUtf8(c.hidden))->isHidden());
        // With module 0 the right side is false, so toolbar2 must not be hidden, and the next line
        // wants toolbar3 hidden; with module 1 both turn round.
        EXPECT_EQ(main->toolbar2->isHidden(), c.module != 0);
        EXPECT_EQ(main->toolbar3->isHidden(), c.module == 0);
        // The items of the mode in force checked and bold, the others neither.
        for (const char *item : {"SCOL1", "SCOL2", "PERS1", "PERS2"}) {
            // Fetched by object name from the commands, which reaches the items of the hidden bar
            // as well as those of the bar shown.
            QAction *action = commands().commands()->action(QString::fromUtf8(item));
            ASSERT_NE(action, nullptr) << item;
            // The first letter tells the SCOL items from the PERS items. With module 1, SCOL1
            // gives true == false, so it must be off, and PERS1 gives false == false, so it must
            // be on. The digit plays no part: both items of a pair share one state.
            const bool on = (item[0] == 'S') == (c.module == 0);
            EXPECT_EQ(action->isChecked(), on) << item;
            EXPECT_EQ(action->font().bold(), on) << item;
        }
        // Ends the session inside the loop so that the second case logs in to a program of its
        // own, with no state left from the first mode.
        closeProgram();
    }
}

} // namespace
