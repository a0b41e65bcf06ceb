/*
 * Draws windows of the UI library over the fixture's pupil and subject data, saves pictures of
 * them and checks what shows on screen: colours, right-to-left layout and Arabic captions. A
 * sample entry card binds its controls to the data sources and is shown once on its own and once
 * inside the main window. Message and file dialogs are built from a ui::Request without running
 * them modally, so a test can look inside while they are open. Pictures go to the folder named by
 * VK_UI_DEMO_DIR, or else to the fixture's work folder. The interface colour is shared by the
 * whole program, so it is set before a window shows and cleared afterwards.
 */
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
#include "platform/ui/DesktopDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menus.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A pupil card as the entry windows build theirs.
class PupilCard : public ui::Form
{
public:
    // Both sources stay with the caller, which passes plain pointers out of the fixture's smart
    // pointers. The widgets get the card as parent and are deleted with it.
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
        // The list comes from matieres, showing Nom for each Code, while the chosen key belongs to
        // Note1 of eleves. Nom here is the subject's field, not the pupil's Nom edited above.
        lookup->setListSource(matieres);
        lookup->setKeyField("Code");
        lookup->setListField("Nom");
        lookup->setDataSource(eleves);
        lookup->setFieldName("Note1");
        fields->addRow("المادة :", lookup);
        fields->addRow("", new ui::DbCheckBox("طباعة إمضاء الأستاذ في الكشف", eleves, "Clock",
                                              this));
        // With stretch 1 the fields take the spare width and the gauge keeps its own.
        top->addLayout(fields, 1);
        auto *gauge = new ui::Gauge(this);
        gauge->setOrientation(Qt::Vertical);
        gauge->setBarColor(Qt::red);
        gauge->setValue(60);
        top->addWidget(gauge);
        layout->addLayout(top);

        // Bound to the same source as the edits, so grid and fields work on the same records.
        auto *grid = new ui::DbGrid(eleves, this);
        ui::GridColumn moy{"Moy", "المعدل"};
        grid->setColumns({{"Mat", "الرقم"}, {"Nom", "الاسم", 110}, moy, {"MatNom", "المادة"}});
        grid->setFixedHeight(120);
        // Controls registered this way take the interface colour together with the window.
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
        // No handler is needed: the click just sets the modal result.
        connectButton(ok, {}, ui::ModalResult::Ok);
        connectButton(cancel, {}, ui::ModalResult::Cancel);
    }
};

} // namespace

using DemoTest = DataTest;

TEST_F(DemoTest, PupilCardGrabbedToPng)
{
    // The number holds red in its low byte: 14740203 is hex E0EAEB, so red is EB (235), green EA
    // (234) and blue E0 (224), the colour expected below.
    ui::setInterfaceColorText(ui::colorToText(ui::colorFromNumber(14740203)));
    eleves->field("Moy").displayFormat = "0.00";
    PupilCard card(source.get(), matieresSource.get());
    card.resize(560, 420);
    card.show();
    EXPECT_EQ(card.color(), QColor(235, 234, 224));
    const QImage image = card.grab().toImage();
    const QString folder = qEnvironmentVariable("VK_UI_DEMO_DIR");
    ASSERT_TRUE(image.save((folder.isEmpty() ? work->path() : folder) + "/demo.png"));
    // The title is right-aligned in a right-to-left window: ink in the right half, none at
    // the far left of its line.
    auto *title = card.findChild<QLabel *>();
    // The title is the first label the card creates, so it is the one found. Its geometry is
    // relative to the card, which is also what was grabbed, so the coordinates serve as image
    // pixels.
    const QRect r = title->geometry();
    int leftInk = 0;
    int rightInk = 0;
    // QRect's bottom and right are the last row and column inside the rectangle, hence <= in both
    // loops.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Only dark pixels count as ink. The window colour has a grey value of about 232, far
            // above 100.
            if (qGray(image.pixel(x, y)) < 100)
                (x < r.center().x() ? leftInk : rightInk) += 1;
        }
    }
    EXPECT_GT(rightInk, 50);
    EXPECT_EQ(leftInk, 0);
    ui::setInterfaceColorText({});
}

namespace {

// The folder from the environment must already exist, as saving an image does not create it.
QString demoPath(const testsupport::WorkDir &work, const QString &name)
{
    const QString folder = qEnvironmentVariable("VK_UI_DEMO_DIR");
    return folder.isEmpty() ? work.filePath(name) : folder + "/" + name;
}

} // namespace

TEST_F(DemoTest, MainWindowWithMenusToolbarAndMdiChild)
{
    ui::setInterfaceColorText("14740203");
    ui::MainWindow main;
    main.setWindowTitle("VESKAN التسيير المدرسي");
    ui::Commands commands(&main);
    main.addMenuBar("MainMenu2", commands.menuBar({
        {"Fichier1", "ملف", {}, {}, {{"Quiter1", "خروج", {}, "QuiterClick"}}},
        {"Eleves1", "التلاميذ", {}, {}, {{"bem01", "بطاقة التلميذ", "F6", "bem01Click"}}},
        {"Aide1", "مساعدة", {}, {}, {{"Apropos1", "حول", {}, "AproposClick"}}},
    }));
    main.addToolBar(commands.toolBar("ToolBar1", {{"tb1", "التلاميذ", {}, "bem01Click"},
                                                  {"tb2", " غــــلق ", {}, "ASB12Click"}}));
    main.showMenuBar("MainMenu2");
    main.applyInterfaceColor();
    main.resize(700, 420);
    main.show();

    PupilCard *card = new PupilCard(source.get(), matieresSource.get());
    // Must come before showForm, which then places the card in the main window's MDI area;
    // subWindow() is used only after that.
    card->setMdiChild(true);
    card->showForm();
    card->subWindow()->resize(560, 330);
    card->subWindow()->move(20, 10);

    const QImage image = main.grab().toImage();
    ASSERT_TRUE(image.save(demoPath(*work, "main.png")));
    // Menus run from the right: "ملف" is the rightmost title.
    QMenuBar *bar = main.menuBar("MainMenu2");
    // Actions keep the order they were declared in, whatever the layout direction: 0 is the file
    // menu and 2 the help menu. Left to right, the first would have the smaller left edge.
    const QRect file = bar->actionGeometry(bar->actions().at(0));
    const QRect help = bar->actionGeometry(bar->actions().at(2));
    EXPECT_GT(file.left(), help.left());
    EXPECT_EQ(card->color(), QColor(235, 234, 224));
    ui::setInterfaceColorText({});
}

TEST_F(DemoTest, ConfirmationBoxWithArabicButtons)
{
    ui::Request request;
    request.kind = ui::Request::Kind::Message;
    request.icon = ui::Icon::Confirmation;
    request.text = "هل تريد فعلا مغادرة البرنامج";
    request.buttons = {ui::Button::Yes, ui::Button::No};
    QHash<QAbstractButton *, ui::Button> buttons;
    const std::unique_ptr<QMessageBox> box = ui::makeMessageBox(request, &buttons);
    box->show();
    ASSERT_TRUE(box->grab().save(demoPath(*work, "confirm.png")));
    QStringList captions;
    for (QAbstractButton *b : box->buttons())
        captions << b->text();
    // The order of the buttons depends on the platform's style, so the captions are sorted before
    // comparing.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"لا", "نعم"}));
    // QMessageBox hands back a button pointer; the map filled by makeMessageBox turns it into an
    // answer. Esc means No and Enter means Yes.
    EXPECT_EQ(buttons.value(box->escapeButton()), ui::Button::No);
    EXPECT_EQ(buttons.value(box->defaultButton()), ui::Button::Yes);
}

TEST_F(DemoTest, FileDialogInArabicWithItsFilterReadLeftToRight)
{
    work->writeFile("ELEVE.XLS", "x");
    work->writeFile("notes.xlsx", "x");
    ui::Request request;
    request.kind = ui::Request::Kind::OpenFile;
    request.title = "إستيراد Excel";
    // For a file request the text is the folder to list, not a message.
    request.text = work->path();
    request.filter = "*.xls *.xlsx";
    request.value = "ELEVE.XLS";
    const std::unique_ptr<QFileDialog> dialog = ui::makeFileDialog(request);
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle(), "إستيراد Excel");
    // These object names belong to the widgets inside Qt's own file dialog. A native system dialog
    // would have none of them, and findChild would return null.
    EXPECT_EQ(dialog->findChild<QLabel *>("lookInLabel")->text(), "البحث في :");
    EXPECT_EQ(dialog->findChild<QLabel *>("fileNameLabel")->text(), "اسم الملف :");
    EXPECT_EQ(dialog->findChild<QLabel *>("fileTypeLabel")->text(), "نوع الملف :");
    auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
    ASSERT_TRUE(types);
    EXPECT_EQ(types->currentText(), "*.xls *.xlsx");
    // In right-to-left text the leading "*." would be drawn at the right end, away from its "xls".
    EXPECT_EQ(types->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(dialog->findChild<QLineEdit *>("fileNameEdit")->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    QStringList captions;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        captions << b->text();
    EXPECT_TRUE(captions.contains("فتح"));
    EXPECT_TRUE(captions.contains("إلغاء"));
    // Qt's own texts come from Debian's Arabic translations, where installed (tools/setup.sh).
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ar.qm")) {
        auto *files = dialog->findChild<QTreeView *>("treeView");
        ASSERT_TRUE(files);
        EXPECT_EQ(files->model()->headerData(0, Qt::Horizontal).toString(), "الاسم");
    }
    ASSERT_TRUE(dialog->grab().save(demoPath(*work, "file-dialog.png")));
}

TEST_F(DemoTest, FileDialogListsSizesKindsAndDatesInArabic)
{
    // 3000 bytes is 2.93 units of 1024, so it reads as 3 only when rounded to a whole number.
    work->writeFile("files/ELEVE.XLS", QByteArray(3000, 'x'));
    work->writeFile("files/notes", "x");
    // mkdir creates just the last level, so "files" must exist already from the writes above.
    ASSERT_TRUE(QDir(work->filePath("files")).mkdir("SAVE"));
    ui::Request request;
    request.kind = ui::Request::Kind::OpenFile;
    request.text = work->filePath("files");
    request.filter = "*";
    const std::unique_ptr<QFileDialog> dialog = ui::makeFileDialog(request);
    dialog->show();
    auto *view = dialog->findChild<QTreeView *>("treeView");
    ASSERT_TRUE(view);
    // The list is read in a thread of its own.
    QMap<QString, QStringList> rows;
    // Waits at least 2 seconds (200 rounds of 10 ms) before giving up; the key check below then
    // fails. Events must be processed in each round, or the reading thread's results would not
    // reach the model.
    for (int wait = 0; wait < 200 && rows.size() < 3; ++wait) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
        const QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        // Each round starts afresh, so a half-read listing leaves nothing behind.
        rows.clear();
        for (int r = 0; r < model->rowCount(root); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << model->index(r, c, root).data().toString();
            // insert takes the cells by reference, so they are copied after takeFirst has removed
            // the name: size, kind and date end up at 0, 1 and 2.
            rows.insert(cells.takeFirst(), cells);
        }
    }
    // QMap sorts its keys by character code, capitals before small letters, so this is not the
    // order the dialog shows.
    ASSERT_EQ(rows.keys(), (QStringList{"ELEVE.XLS", "SAVE", "notes"}));
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(rows["SAVE"].mid(0, 2), (QStringList{"", "مجلد"}));
    EXPECT_EQ(rows["ELEVE.XLS"].mid(0, 2), (QStringList{"3 ك.بايت", "ملف XLS"}));
    EXPECT_EQ(rows["notes"].mid(0, 2), (QStringList{"1 بايت", "ملف"}));
    for (const QStringList &cells : std::as_const(rows)) {
        EXPECT_TRUE(cells.at(2).startsWith(today)) << cells.at(2).toStdString();
        // Catches a month name or AM/PM mark left in Latin letters after the date.
        EXPECT_FALSE(cells.at(2).contains(QRegularExpression("[A-Za-z]")))
            << cells.at(2).toStdString();
    }
}
