#include "tools/demo-school/Generator.h"

#include <iterator>

namespace demoschool::detail {

const Name boyNames[] = {
    {"محمد", "Mohamed"}, {"أحمد", "Ahmed"}, {"عبد القادر", "Abdelkader"}, {"يوسف", "Youcef"},
    {"ياسين", "Yacine"}, {"أيوب", "Ayoub"}, {"إسلام", "Islam"}, {"أنيس", "Anis"},
    {"رياض", "Riad"}, {"سفيان", "Sofiane"}, {"عبد الرحمن", "Abderrahmane"},
    {"عبد الرؤوف", "Abderraouf"}, {"بلال", "Bilal"}, {"حمزة", "Hamza"},
    {"زكرياء", "Zakaria"}, {"إلياس", "Ilyes"}, {"مهدي", "Mehdi"}, {"أمين", "Amine"},
    {"وليد", "Walid"}, {"رامي", "Rami"}, {"هشام", "Hichem"}, {"نبيل", "Nabil"},
    {"كريم", "Karim"}, {"عماد", "Imad"}, {"ضياء الدين", "Dhiaeddine"},
    {"نور الدين", "Noureddine"}, {"صلاح الدين", "Salaheddine"}, {"عبد الله", "Abdellah"},
    {"عبد النور", "Abdennour"}, {"أسامة", "Oussama"}, {"معاذ", "Mouad"}, {"أنس", "Anes"},
    {"شمس الدين", "Chemseddine"}, {"رضا", "Reda"}, {"فارس", "Fares"}, {"عادل", "Adel"},
    {"طارق", "Tarek"}, {"سيف الدين", "Seifeddine"}, {"محمد الأمين", "Mohamed Lamine"},
    {"إبراهيم", "Brahim"}, {"عمر", "Omar"}, {"خالد", "Khaled"}, {"منير", "Mounir"},
    {"عبد المالك", "Abdelmalek"}, {"لؤي", "Louai"}, {"تقي الدين", "Takieddine"},
    {"هيثم", "Haithem"}, {"أكرم", "Akram"}, {"مروان", "Marouane"}, {"رؤوف", "Raouf"},
    {"سليم", "Salim"}, {"مصطفى", "Mustapha"}, {"عبد الحق", "Abdelhak"}, {"جمال", "Djamel"},
    {"نسيم", "Nassim"}, {"وسيم", "Wassim"}, {"أيمن", "Aymen"}, {"عبد الباسط", "Abdelbasset"},
};
const int boyNameCount = int(std::size(boyNames));

const Name girlNames[] = {
    {"فاطمة الزهراء", "Fatima Zohra"}, {"مريم", "Meriem"}, {"أميرة", "Amira"},
    {"سارة", "Sarah"}, {"خديجة", "Khadidja"}, {"إيمان", "Imane"}, {"ياسمين", "Yasmine"},
    {"هبة", "Hiba"}, {"آية", "Aya"}, {"رحمة", "Rahma"}, {"نور الهدى", "Nour El Houda"},
    {"شيماء", "Chaima"}, {"ملاك", "Malak"}, {"رانية", "Rania"}, {"سلمى", "Selma"},
    {"ليندة", "Linda"}, {"نسرين", "Nesrine"}, {"دعاء", "Douaa"}, {"أسماء", "Asma"},
    {"إكرام", "Ikram"}, {"بشرى", "Bouchra"}, {"وئام", "Wiam"}, {"هاجر", "Hadjer"},
    {"منال", "Manel"}, {"لينا", "Lina"}, {"سندس", "Soundous"}, {"رميساء", "Roumaissa"},
    {"أنفال", "Anfal"}, {"مروة", "Maroua"}, {"صفاء", "Safa"}, {"نرجس", "Narjes"},
    {"كوثر", "Kaouther"}, {"فريال", "Ferial"}, {"آمنة", "Amina"}, {"زينب", "Zineb"},
    {"حنان", "Hanane"}, {"سميرة", "Samira"}, {"نادية", "Nadia"}, {"وفاء", "Wafa"},
    {"أمال", "Amel"}, {"إسراء", "Isra"}, {"جميلة", "Djamila"}, {"حياة", "Hayet"},
    {"سهام", "Siham"}, {"لبنى", "Loubna"}, {"نهاد", "Nihed"}, {"يسرى", "Yousra"},
    {"بثينة", "Bouthaina"}, {"ميساء", "Missa"}, {"عائشة", "Aicha"}, {"رفيدة", "Roufaida"},
    {"تسنيم", "Tasnim"}, {"إلهام", "Ilham"}, {"نوال", "Nawel"}, {"سعاد", "Souad"},
};
const int girlNameCount = int(std::size(girlNames));

const Name familyNames[] = {
    {"بن علي", "Benali"}, {"سعيدي", "Saidi"}, {"حمادي", "Hamadi"}, {"زروقي", "Zerrouki"},
    {"بلقاسمي", "Belkacemi"}, {"مرابط", "Merabet"}, {"عمراني", "Amrani"}, {"قاسمي", "Kacemi"},
    {"بوزيد", "Bouzid"}, {"بن عيسى", "Benaissa"}, {"بوخالفة", "Boukhalfa"},
    {"مسعودي", "Messaoudi"}, {"بلعيد", "Belaid"}, {"شريفي", "Cherifi"}, {"حداد", "Haddad"},
    {"بوضياف", "Boudiaf"}, {"بن يحيى", "Benyahia"}, {"رحماني", "Rahmani"},
    {"عثماني", "Othmani"}, {"بوشامة", "Bouchama"}, {"بن سالم", "Bensalem"},
    {"زيتوني", "Zitouni"}, {"بوقرة", "Bouguerra"}, {"مزياني", "Meziani"},
    {"بن عمار", "Benamar"}, {"دراجي", "Derradji"}, {"بوعزيز", "Bouaziz"}, {"طالبي", "Talbi"},
    {"بن خليفة", "Benkhelifa"}, {"منصوري", "Mansouri"}, {"عبدلي", "Abdelli"},
    {"بوسعد", "Bousaad"}, {"لعرابي", "Laarabi"}, {"فرحات", "Ferhat"}, {"سلطاني", "Soltani"},
    {"بن شيخ", "Bencheikh"}, {"غربي", "Gharbi"}, {"عياشي", "Ayachi"}, {"حميدي", "Hamidi"},
    {"بن دحمان", "Bendahmane"}, {"سعدي", "Saadi"}, {"بوطالب", "Boutaleb"},
    {"جبار", "Djebbar"}, {"خلفاوي", "Khelfaoui"}, {"بن زيان", "Benziane"},
    {"مختاري", "Mokhtari"}, {"بوراس", "Bouras"}, {"سليماني", "Slimani"},
    {"بوعافية", "Bouafia"}, {"ناصري", "Nasri"}, {"عمارة", "Amara"}, {"بن موسى", "Benmoussa"},
    {"قادري", "Kadri"}, {"رزيق", "Rezig"}, {"بوخريص", "Boukhris"}, {"شابي", "Chabi"},
    {"برباش", "Berbache"}, {"عريبي", "Aribi"}, {"بن حمودة", "Benhamouda"},
    {"دحماني", "Dahmani"}, {"يحياوي", "Yahiaoui"}, {"تواتي", "Touati"},
    {"بوديسة", "Boudissa"}, {"حمري", "Hamri"}, {"عزوز", "Azzouz"}, {"سالمي", "Salmi"},
    {"بومدين", "Boumediene"}, {"بلخير", "Belkheir"}, {"شعبان", "Chaabane"},
    {"رابحي", "Rabhi"}, {"لوصيف", "Lousif"}, {"بن عبد الله", "Benabdellah"},
    {"مقراني", "Mokrani"}, {"بوعلام", "Boualem"}, {"خنشول", "Khenchoul"},
    {"فيلالي", "Filali"}, {"زرقين", "Zergine"}, {"بوحفص", "Bouhafs"},
};
const int familyNameCount = int(std::size(familyNames));

// Most pupils are born in the school's commune and its neighbours, a few further away.
const Place birthPlaces[] = {
    {"العلمة", 19}, {"العلمة", 19}, {"العلمة", 19}, {"العلمة", 19}, {"العلمة", 19},
    {"العلمة", 19}, {"سطيف", 19},   {"سطيف", 19},   {"بازر سكرة", 19}, {"قلال", 19},
    {"بئر العرش", 19}, {"عين أرنات", 19}, {"قجال", 19}, {"عين ولمان", 19},
    {"بوقاعة", 19}, {"عين أزال", 19}, {"عين الكبيرة", 19}, {"بني عزيز", 19},
    {"صالح باي", 19}, {"حمام السخنة", 19}, {"عموشة", 19}, {"جميلة", 19},
    {"قسنطينة", 25}, {"برج بوعريريج", 34}, {"باتنة", 5}, {"بجاية", 6}, {"ميلة", 43},
    {"الجزائر", 16}, {"المسيلة", 28},
};
const int birthPlaceCount = int(std::size(birthPlaces));

const char *const districts[] = {
    "حي 500 مسكن", "حي الإخوة بوشامة", "حي 20 أوت 1955", "حي الشهداء", "حي 1000 مسكن",
    "حي البساتين", "حي المحطة", "حي 8 ماي 1945", "وسط المدينة", "حي الحرية", "حي الأمل",
    "حي 150 مسكن", "حي الزيتون", "حي بلخيرد", "حي السلام",
};
const int districtCount = int(std::size(districts));

const char *const fathersJobs[] = {
    "فلاح", "تاجر", "معلم", "موظف", "عامل", "سائق", "متقاعد", "بطال", "أستاذ", "طبيب",
    "شرطي", "بناء", "حرفي", "مقاول", "ميكانيكي", "عامل يومي", "تاجر", "موظف", "عامل",
};
const int fathersJobCount = int(std::size(fathersJobs));

const char *const mothersJobs[] = {
    "ماكثة بالبيت", "ماكثة بالبيت", "ماكثة بالبيت", "ماكثة بالبيت", "ماكثة بالبيت",
    "معلمة", "ممرضة", "موظفة", "أستاذة", "خياطة",
};
const int mothersJobCount = int(std::size(mothersJobs));

QString shortSubjectName(int code)
{
    switch (code) {
    case 10: return QStringLiteral("رياض");
    case 20: return QStringLiteral("علوم");
    case 30: return QStringLiteral("تكنو");
    case 40: return QStringLiteral("عرب");
    case 41: return QStringLiteral("ت.إس");
    case 50: return QStringLiteral("إجتم");
    case 51: return QStringLiteral("ت.مد");
    case 60: return QStringLiteral("فرنس");
    case 70: return QStringLiteral("إنجلز");
    case 80: return QStringLiteral("رسم");
    case 90: return QStringLiteral("موس");
    case 100: return QStringLiteral("ت.بد");
    default: return {};
    }
}

} // namespace demoschool::detail
