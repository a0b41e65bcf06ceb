// The orientation-group list printed from the demo school: the whole fourth year ranked.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "orientation/SC_Diag41.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The positions printed after the chosen score, in the order of the lines: 1, 2, 3 …
void consecutivePositions(const Previews &p, int column)
{
    static const QRegularExpression code(QStringLiteral("^\\d\\d/\\d{4}$"));
    int expected = 1;
    for (const QStringList &page : p[0]) {
        for (qsizetype i = 0; i < page.size(); ++i) {
            if (!code.match(page[i]).hasMatch() || i + column >= page.size())
                continue;
            EXPECT_EQ(page[i + column], QString::number(expected)) << page[i].toStdString();
            ++expected;
        }
    }
    EXPECT_EQ(expected - 1, DemoPrints::count("select count(*) from Notes where Niv = 4"));
}

const Document documents[] = {
    // The final letters group: code, surname, first name, class, score, position.
    {"OrientationGroups",
     DemoPrints::command("GroupeOrioClick",
                         [](QDialog &dialog) {
                             auto &d = dynamic_cast<TSC_Diag41 &>(dialog);
                             d.BitBtn1->click();
                         }),
     {u("قائمة التلاميذ حسب مجموعات التوجيه"), u("التوجيه النهائي")},
     [](const Previews &p) { consecutivePositions(p, 5); }},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(OrientationRanking, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
