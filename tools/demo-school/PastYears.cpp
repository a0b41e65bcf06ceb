#include "tools/demo-school/Generator.h"

#include "data/ResultsSheet.h"
#include "data/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace demoschool::detail {

namespace {

constexpr int levels = 4;

// The pupils who had left by this year: last year's fourth-years (taken as a fifth level) and
// those of the year before (a sixth), as many as fill a level with this year's fourth-year
// repeaters, drawn apart from the school's own draws so that this year's school stays the same.
std::vector<Pupil> leavers(const Options &options, const std::vector<Pupil> &pupils)
{
    Random r(options.seed ^ 0x9e3779b97f4a7c15ULL);
    const int y = options.year;
    const int level = 10 * std::max(1, options.size) * pupilsPerClass;
    int repeaters = 0;
    for (const Pupil &p : pupils)
        repeaters += p.niv == 4 && p.repeater;
    std::vector<Pupil> out;
    int number = 5000;
    for (const int niv : {5, 6}) {
        const int count = niv == 5 ? level - repeaters : level;
        for (int k = 0; k < count; ++k) {
            Pupil p;
            p.niv = niv;
            p.numClass = 1 + k % (level / pupilsPerClass);
            p.girl = r.chance(0.5);
            p.ability = qBound(3.0, r.normal(11.2, 2.8), 19.0);
            p.exempt = r.chance(0.03);
            p.optional = r.chance(0.5) ? 80 : 90;
            p.birth = QDate(y - 11 - (niv - 1), r.range(1, 12), r.range(1, 28));
            p.entry = y - (niv - 1);
            p.mat = QStringLiteral("%1/%2")
                        .arg(p.entry % 100, 2, 10, QChar('0'))
                        .arg(++number, 4, 10, QChar('0'));
            const Name &family = familyNames[r.range(0, familyNameCount - 1)];
            const Name &first = p.girl ? girlNames[r.range(0, girlNameCount - 1)]
                                       : boyNames[r.range(0, boyNameCount - 1)];
            p.nom = QString::fromUtf8(family.arabic);
            p.prenom = QString::fromUtf8(first.arabic);
            p.nomFr = QString::fromLatin1(family.latin).toUpper();
            p.prenomFr = QString::fromLatin1(first.latin);
            out.push_back(p);
        }
    }
    return out;
}

// Where each pupil was `back` years ago: a level lower for each year, a repeater a level less
// (he repeated this year's level last year, and failed it). Pupils below the first level were
// at the primary school.
std::array<std::vector<Pupil>, 4> roster(const std::vector<Pupil> &pupils, int back)
{
    std::array<std::vector<Pupil>, 4> out;
    for (const Pupil &now : pupils) {
        const int niv = now.niv - back + (now.repeater ? 1 : 0);
        if (niv < 1 || niv > levels)
            continue;
        Pupil then = now;
        then.niv = niv;
        then.repeater = false;
        if (niv < levels)
            then.optional = 0;
        // Promoted every year but the one a repeater failed: the fourth-years who left went on
        // to the high school.
        then.decision = back == 1 && now.repeater ? data::Repeats : data::Promoted;
        out[size_t(niv - 1)].push_back(then);
    }
    // Classes mixed as they were: by this year's class number, the repeaters among the rest.
    for (std::vector<Pupil> &level : out) {
        std::stable_sort(level.begin(), level.end(), [](const Pupil &a, const Pupil &b) {
            return a.numClass < b.numClass;
        });
    }
    return out;
}

} // namespace

void writePastYears(const QString &folder, const Options &options,
                    const std::vector<Pupil> &pupils)
{
    std::vector<Pupil> everyone = pupils;
    for (const Pupil &p : leavers(options, pupils))
        everyone.push_back(p);
    for (int back = 1; back <= 2; ++back) {
        // Named by the year's pair, beside the school's folder, as the year folders are.
        const int year = options.year - back;
        const QString past = QFileInfo(folder).dir().filePath(
            QStringLiteral("%1-%2").arg(year).arg(year + 1));
        const QString file = QDir(past).filePath(QStringLiteral("school.db"));
        if (QFileInfo::exists(file))
            continue;
        QDir().mkpath(past);
        Options then = options;
        then.year = year;
        try {
            schema::createEmptySchool(past);
            writeSchool(past, then, roster(everyone, back), options.year, nullptr);
        } catch (...) {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
            throw;
        }
    }
}

} // namespace demoschool::detail
