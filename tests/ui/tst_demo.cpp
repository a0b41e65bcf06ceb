#include "DataFixture.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbImage.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A pupil card as the entry windows build theirs.
class PupilCard : public ui::Form
{
public:
    PupilCard(db::DataSource *eleves, db::DataSource *matieres)
    {
        setObjectName("TDemo1");
        setWindowTitle("بطاقة التلميذ");
        auto *layout = new QVBoxLayout(this);
        auto *title = new QLabel("بطاقة التلميذ", this);
        title->setFont(ui::font("Traditional Arabic", 16, true));
        layout->addWidget(title);

        auto *top = new QHBoxLayout;
        auto *fields = new QFormLayout;
        fields->addRow("رقم التسجيل :", new ui::DbEdit(eleves, "Mat", this));
        fields->addRow("الاسم :", new ui::DbEdit(eleves, "Nom", this));
        fields->addRow("تاريخ الازدياد :", new ui::DbDateEdit(eleves, "Dtness", this));
        auto *lookup = new ui::DbLookupComboBox(this);
        lookup->setListSource(matieres);
        lookup->setKeyField("Code");
        lookup->setListField("Nom");
        lookup->setDataSource(eleves);
        lookup->setFieldName("Note1");
        fields->addRow("المادة :", lookup);
        fields->addRow("", new ui::DbCheckBox("طباعة إمضاء الأستاذ في الكشف", eleves, "Clock",
                                              this));
        top->addLayout(fields, 1);
        auto *gauge = new ui::Gauge(this);
        gauge->setOrientation(Qt::Vertical);
        gauge->setBarColor(Qt::red);
        gauge->setValue(60);
        top->addWidget(gauge);
        layout->addLayout(top);

        auto *grid = new ui::DbGrid(eleves, this);
        ui::GridColumn moy{"Moy", "المعدل"};
        grid->setColumns({{"Mat", "الرقم"}, {"Nom", "الاسم", 110}, moy, {"MatNom", "المادة"}});
        grid->setFixedHeight(120);
        addColorTarget(grid);
        layout->addWidget(grid);

        auto *buttons = new QHBoxLayout;
        auto *ok = new QPushButton("موافق (Entr)", this);
        auto *cancel = new QPushButton("إلغاء (Esc)", this);
        addColorTarget(ok);
        addColorTarget(cancel);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch();
        layout->addLayout(buttons);
        connectButton(ok, {}, ui::ModalResult::Ok);
        connectButton(cancel, {}, ui::ModalResult::Cancel);
    }
};

} // namespace

using DemoTest = DataTest;

TEST_F(DemoTest, PupilCardGrabbedToPng)
{
    ui::setInterfaceColorText(ui::colorToText(ui::colorFromNumber(14740203)));
    eleves->field("Moy").displayFormat = "0.00";
    PupilCard card(source.get(), matieresSource.get());
    card.resize(560, 420);
    card.show();
    EXPECT_EQ(card.color(), QColor(235, 234, 224));
    const QImage image = card.grab().toImage();
    const QString out = qEnvironmentVariable("VK_UI_DEMO_PNG");
    ASSERT_TRUE(image.save(out.isEmpty() ? work->filePath("demo.png") : out));
    // The title is right-aligned in a right-to-left window: ink in the right half, none at
    // the far left of its line.
    auto *title = card.findChild<QLabel *>();
    const QRect r = title->geometry();
    int leftInk = 0;
    int rightInk = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                (x < r.center().x() ? leftInk : rightInk) += 1;
        }
    }
    EXPECT_GT(rightInk, 50);
    EXPECT_EQ(leftInk, 0);
    ui::setInterfaceColorText({});
}
