#include "DataFixture.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbImage.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/UserInput.h"

#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ui::GridColumn;

class DbGridTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        grid = std::make_unique<ui::DbGrid>(source.get());
        GridColumn mat{"Mat", "الرقم"};
        mat.readOnly = true;
        GridColumn nom{"Nom", "الاسم", 120};
        GridColumn moy{"Moy", "المعدل"};
        GridColumn matiere{"MatNom", "المادة"};
        matiere.dropDownRows = 5;
        grid->setColumns({mat, nom, moy, matiere});
        grid->resize(500, 200);
        grid->show();
    }
    void TearDown() override
    {
        grid.reset();
        DataTest::TearDown();
    }

    // Opens the editor of a cell, as a double-click does; returns the editor's widget.
    QWidget *openEditor(int row, int column)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->setCurrentIndex(index);
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &f2);
        return grid->indexWidget(index) ? grid->indexWidget(index) : grid->focusWidget();
    }

    QLineEdit *lineEditor(int row, int column)
    {
        openEditor(row, column);
        const auto edits = grid->viewport()->findChildren<QLineEdit *>();
        for (QLineEdit *e : edits) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }

    // Enter in a cell editor: the delegate commits on the next turn of the event loop.
    static void enter(QWidget *editor)
    {
        press(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ui::DbGrid> grid;
};

TEST_F(DbGridTest, ShowsEveryRowWithTitlesAndFormats)
{
    eleves->field("Moy").displayFormat = "0.00";
    grid->updateColumns();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "الاسم");
    EXPECT_EQ(grid->columnWidth(1), 120);
    EXPECT_EQ(grid->cellText(0, 2), "12.50");
    EXPECT_EQ(grid->cellText(1, 2), "");
    EXPECT_EQ(grid->cellText(2, 2), "9.75");
    // Lookup column, current row and the others.
    EXPECT_EQ(grid->cellText(0, 3), "الرياضيات");
    EXPECT_EQ(grid->cellText(1, 3), "اللغة العربية");
    EXPECT_EQ(grid->cellText(2, 3), "");
}

TEST_F(DbGridTest, ColumnsHiddenAndReboundAtRunTime)
{
    // The grade grids hide a column, then bind it to another term's field.
    grid->column(2).visible = false;
    grid->updateColumns();
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_FALSE(grid->isColumnHidden(1));
    EXPECT_EQ(grid->columnWidth(1), 120);

    grid->column(2) = GridColumn{"Note1", "الفصل 2", 60};
    grid->updateColumns();
    EXPECT_FALSE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->columnWidth(2), 60);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "الفصل 2");
    EXPECT_EQ(grid->cellText(0, 2), "10");
    EXPECT_EQ(grid->cellText(2, 2), "");
    QLineEdit *editor = lineEditor(0, 2);
    ASSERT_TRUE(editor);
    editor->selectAll();
    type(editor, "15");
    enter(editor);
    EXPECT_EQ(eleves->field("Note1").asFloat(), 15);
    EXPECT_FALSE(eleves->field("Moy").isNull()); // the field the column showed before is left alone
}

TEST_F(DbGridTest, EditedCellWritesThroughWithOnChange)
{
    QStringList changes;
    eleves->field("Nom").onChange = [&](db::Field &f) { changes << f.asString(); };
    QLineEdit *editor = lineEditor(1, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(eleves->field("Mat").asString(), "24/0002"); // the grid moved the dataset
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_EQ(editor->maxLength(), 10);
    editor->selectAll();
    type(editor, "مريمة");
    enter(editor);
    EXPECT_EQ(changes, QStringList{"مريمة"});
    EXPECT_EQ(grid->cellText(1, 1), "مريمة");

    // Leaving the row posts it.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_EQ(eleves->field("Mat").asString(), "24/0003");
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريمة");
}

TEST_F(DbGridTest, ReadOnlyColumnAndReadOnlyGrid)
{
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    openEditor(0, 0);
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_TRUE(grid->viewport()->findChildren<QLineEdit *>().isEmpty());

    // Options changed at run time (behind the access code).
    grid->setReadOnly(true);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    grid->setReadOnly(false);
    grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(DbGridTest, LookupColumnDropDownWritesTheKey)
{
    openEditor(2, 3);
    auto combos = grid->viewport()->findChildren<QComboBox *>();
    ASSERT_EQ(combos.size(), 1);
    QComboBox *combo = combos.first();
    EXPECT_EQ(combo->maxVisibleItems(), 5);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), "اللغة العربية");
    combo->setCurrentIndex(1);
    enter(combo);
    EXPECT_EQ(eleves->field("Note1").asInteger(), 40);
    eleves->post();
    EXPECT_EQ(stored("24/0003", "Note1").toInt(), 40);
    EXPECT_EQ(grid->cellText(2, 3), "اللغة العربية");
}

TEST_F(DbGridTest, PickListAndEllipsisColumns)
{
    grid->column(1).pickList = {"غ.م", "غ"};
    grid->column(1).dropDownRows = 20;
    grid->column(2).ellipsis = true;
    grid->updateColumns();
    int clicked = -1;
    grid->onEditButtonClick = [&](int column) { clicked = column; };

    openEditor(0, 1);
    auto combos = grid->viewport()->findChildren<QComboBox *>();
    ASSERT_EQ(combos.size(), 1);
    EXPECT_TRUE(combos.first()->isEditable());
    EXPECT_EQ(combos.first()->maxVisibleItems(), 20);
    combos.first()->setCurrentIndex(0);
    enter(combos.first());
    EXPECT_EQ(eleves->field("Nom").asString(), "غ.م");

    openEditor(0, 2);
    QToolButton *ellipsis = grid->viewport()->findChild<QToolButton *>("ellipsis");
    ASSERT_NE(ellipsis, nullptr);
    ellipsis->click();
    EXPECT_EQ(clicked, 2);
}

TEST_F(DbGridTest, CellColoursFromTheHandlerReadThePaintedRow)
{
    grid->onDrawColumnCell = [](const ui::GridCell &cell, ui::CellStyle &style) {
        if (cell.gridColumn->fieldName == "Moy" && cell.value("Moy").isValid()
            && cell.value("Moy").toDouble() < 10) {
            style.foreground = Qt::red;
            style.bold = true;
        }
        if (cell.value("Niv").toInt() == 2)
            style.background = QColor(231, 227, 207);
    };
    grid->updateColumns();
    EXPECT_FALSE(grid->cellStyle(0, 2).foreground.isValid());
    EXPECT_EQ(grid->cellStyle(2, 2).foreground, QColor(Qt::red));
    EXPECT_TRUE(grid->cellStyle(2, 2).bold);
    EXPECT_EQ(grid->cellStyle(2, 0).background, QColor(231, 227, 207));
    EXPECT_EQ(grid->model()->data(grid->model()->index(2, 2), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
}

TEST_F(DbGridTest, FollowsTheDatasetAndDeletesAfterConfirmation)
{
    eleves->last();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    eleves->setFilter("Niv=1");
    eleves->setFiltered(true);
    EXPECT_EQ(grid->model()->rowCount(), 2);

    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::No).answerMessage(ui::Button::Yes);
    eleves->first();
    press(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    press(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(script.texts(), (QStringList{"Supprimer l'enregistrement ?",
                                           "Supprimer l'enregistrement ?"}));
    EXPECT_TRUE(stored("24/0001", "Nom").isNull());
}

TEST_F(DbGridTest, InsertedRowShowsAndPostsOnLeaving)
{
    press(grid.get(), Qt::Key_Insert);
    ASSERT_EQ(eleves->state(), db::State::Insert);
    const int rows = grid->model()->rowCount();
    EXPECT_EQ(grid->model()->headerData(grid->currentIndex().row(), Qt::Vertical).toString(),
              "*");
    eleves->field("Mat").setAsString("24/0009");
    eleves->field("Nom").setAsString("جديد");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_EQ(stored("24/0009", "Nom").toString(), "جديد");
    EXPECT_GE(grid->model()->rowCount(), 4);
    EXPECT_LE(grid->model()->rowCount(), rows + 1);
}

// While a new row is made in code (a window's «جديد»), the row that was current keeps showing
// its own values; the new row shows where it is, in its own line.
TEST_F(DbGridTest, NewRowShowsOnItsOwnLineNotOnTheCurrentOne)
{
    grid->setCurrentIndex(grid->model()->index(1, 1));
    ASSERT_EQ(eleves->recNo(), 2);
    QStringList before;
    for (int r = 0; r < 3; ++r)
        before << grid->cellText(r, 0) + "|" + grid->cellText(r, 1);
    eleves->insert();
    eleves->field("Mat").setAsString("24/0009");
    eleves->field("Nom").setAsString("جديد");
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 4);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid->cellText(r, 0) + "|" + grid->cellText(r, 1), before[r]) << "row " << r;
    const int fresh = grid->currentIndex().row();
    EXPECT_EQ(grid->model()->headerData(fresh, Qt::Vertical).toString(), "*");
    EXPECT_EQ(grid->cellText(fresh, 1), "جديد");
    eleves->cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->cellText(1, 0) + "|" + grid->cellText(1, 1), before[1]);
}

TEST_F(DbGridTest, DefaultColumnsAreTheVisibleFields)
{
    eleves->field("Obs").visible = false;
    ui::DbGrid all(source.get());
    QStringList names;
    for (const GridColumn &c : all.columns())
        names << c.fieldName;
    EXPECT_TRUE(names.contains("Nom"));
    EXPECT_FALSE(names.contains("Obs"));
    EXPECT_EQ(names.first(), "Mat");
}

TEST_F(DbGridTest, ImageFromAFileNameField)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(work->filePath("photo.png")));
    eleves->edit();
    eleves->field("Obs").setAsString("photo.png");
    ui::DbImage image;
    image.pathResolver = [this](const QString &name) { return work->filePath(name); };
    image.setDataSource(source.get());
    image.setFieldName("Obs");
    EXPECT_EQ(image.image().size(), QSize(40, 20));
    eleves->field("Obs").setAsString("missing.png");
    EXPECT_TRUE(image.image().isNull());
}

TEST_F(DbGridTest, ImageFromAGraphicField)
{
    // The school card's signature: a picture stored in the table.
    db::TableDef def;
    def.name = "Societe";
    def.fields = {{"Code", db::FieldType::Short, 0}, {"Signature", db::FieldType::Graphic, 0}};
    school->createTable(def);
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    school->execSql("INSERT INTO Societe (Code, Signature) VALUES (1, :png), (2, :bad), (3, NULL)",
                    {{"png", png}, {"bad", QByteArray("\x89PNG cut")}});
    db::Table societe(school.get(), "Societe");
    societe.setIndexFieldNames("Code");
    societe.open();
    db::DataSource societeSource(&societe);

    ui::ScriptedInteraction script; // no step: an error box would fail the test
    ui::DbImage image(&societeSource, "Signature");
    EXPECT_EQ(image.image().size(), QSize(30, 10));
    EXPECT_EQ(image.image().pixelColor(5, 5), QColor(Qt::green));
    societe.next(); // damaged bytes: no picture, no error box
    EXPECT_TRUE(image.image().isNull());
    societe.last(); // empty field
    EXPECT_TRUE(image.image().isNull());
}

TEST_F(DbGridTest, PostWritesTheOpenCellEditorFirst)
{
    QLineEdit *editor = lineEditor(0, 2);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    type(editor, "15.5");
    eleves->post();
    EXPECT_DOUBLE_EQ(stored("24/0001", "Moy").toDouble(), 15.5);

    // Esc in the grid (no editor open) cancels the row being edited.
    eleves->edit();
    eleves->field("Moy").setAsFloat(3);
    press(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_DOUBLE_EQ(eleves->field("Moy").asFloat(), 15.5);
}

TEST_F(DbGridTest, CodeMovingTheDatasetWritesTheEditorIntoItsOwnRow)
{
    QLineEdit *editor = lineEditor(0, 1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    type(editor, "أحمد2");
    eleves->next(); // posts row 1 with the typed name first
    EXPECT_EQ(stored("24/0001", "Nom").toString(), "أحمد2");
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_EQ(eleves->field("Nom").asString(), "مريم");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->indexWidget(grid->model()->index(0, 1)), nullptr); // the editor is gone
}

TEST_F(DbGridTest, ColumnsAsWideAsTheWiderOfCaptionAndTexts)
{
    GridColumn code{"Mat", "رقم التسجيل", 20};      // caption wider than the width given
    GridColumn name{"Nom", "ا", 0};                  // texts wider than the caption
    GridColumn wide{"Moy", "المعدل", 300};          // the width given is the widest
    grid->setColumns({code, name, wide});
    const QFontMetrics captions = grid->horizontalHeader()->fontMetrics();
    const QFontMetrics texts = grid->fontMetrics();
    const auto widest = [&](int column) {
        int w = 0;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            w = std::max(w, texts.horizontalAdvance(grid->cellText(r, column)));
        return w;
    };
    EXPECT_GT(grid->columnWidth(0), captions.horizontalAdvance("رقم التسجيل"));
    EXPECT_GT(grid->columnWidth(1), widest(1));
    EXPECT_GT(grid->columnWidth(1), captions.horizontalAdvance("ا") + 20);
    EXPECT_EQ(grid->columnWidth(2), 300);

    // A longer name among the rows read again widens its column.
    const QString longName = "عبد الرحمان بن محمد الأمين بوعلام";
    const int before = grid->columnWidth(1);
    ASSERT_LT(before, texts.horizontalAdvance(longName));
    school->execSql("INSERT INTO Eleves (Mat, Nom) VALUES ('24/0099', :nom)", {{"nom", longName}});
    eleves->refresh();
    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_GT(grid->columnWidth(1), texts.horizontalAdvance(longName));
}

// A window binds its grid to the whole table, gives it its columns, filters and moves it before
// it is shown: a hidden grid reads no row for its widths, and is measured once, on its columns,
// when it is shown.
TEST_F(DbGridTest, HiddenGridMeasuresItsColumnsWhenShown)
{
    QWidget window;
    window.resize(500, 200);
    QMap<QString, int> reads; // cell texts computed, by field
    auto *hidden = new ui::DbGrid(&window);
    hidden->onDrawColumnCell = [&reads](const ui::GridCell &cell, ui::CellStyle &) {
        ++reads[cell.gridColumn->fieldName];
    };
    hidden->setDataSource(source.get()); // every field of the table, before its columns
    hidden->setColumns({{"Mat", "الرقم"}, {"Nom", "ا"}, {"Moy", "المعدل", 0}});
    hidden->column(2).visible = false;
    hidden->updateColumns();
    eleves->setFilter("Niv=1");
    eleves->setFiltered(true);
    eleves->setFiltered(false);
    eleves->last();
    EXPECT_TRUE(hidden->isColumnHidden(2)); // shown or hidden at once, without reading rows
    EXPECT_EQ(reads, (QMap<QString, int>{}));

    window.show();
    // The hidden column is neither painted nor measured: its cells are not computed.
    EXPECT_EQ(reads, (QMap<QString, int>{{"Mat", 3}, {"Nom", 3}}));
    const QFontMetrics texts = hidden->fontMetrics();
    for (int r = 0; r < 3; ++r)
        EXPECT_GT(hidden->columnWidth(1), texts.horizontalAdvance(hidden->cellText(r, 1))) << r;
    EXPECT_GT(hidden->columnWidth(0), hidden->horizontalHeader()->fontMetrics().horizontalAdvance(
                                          "الرقم"));

    // Rows changed while hidden again: measured at the next show, not before.
    window.hide();
    const QString longName = "عبد الرحمان بن محمد الأمين بوعلام";
    ASSERT_LT(hidden->columnWidth(1), texts.horizontalAdvance(longName));
    school->execSql("INSERT INTO Eleves (Mat, Nom) VALUES ('24/0099', :nom)", {{"nom", longName}});
    reads.clear();
    eleves->refresh();
    EXPECT_EQ(reads, (QMap<QString, int>{}));
    window.show();
    EXPECT_EQ(reads, (QMap<QString, int>{{"Mat", 4}, {"Nom", 4}}));
    EXPECT_GT(hidden->columnWidth(1), texts.horizontalAdvance(longName));
}

// A column hidden while its rows change shows their current texts and colours when shown
// again, and code may still read a hidden column's texts.
TEST_F(DbGridTest, HiddenColumnShownAgainShowsItsCurrentTexts)
{
    grid->onDrawColumnCell = [](const ui::GridCell &cell, ui::CellStyle &style) {
        if (cell.gridColumn->fieldName == "Moy" && cell.value("Moy").toDouble() >= 15)
            style.foreground = Qt::blue;
    };
    grid->column(2).visible = false;
    grid->updateColumns();
    ASSERT_EQ(grid->cellText(2, 2), "9.75");
    school->execSql("UPDATE Eleves SET Moy = 16.5 WHERE Mat = '24/0003'");
    eleves->refresh();
    EXPECT_EQ(grid->cellText(2, 2), "16.5");
    EXPECT_EQ(grid->cellStyle(2, 2).foreground, QColor(Qt::blue));

    grid->column(2).visible = true;
    grid->updateColumns();
    EXPECT_FALSE(grid->isColumnHidden(2));
    const QModelIndex cell = grid->model()->index(2, 2);
    EXPECT_EQ(grid->model()->data(cell, Qt::DisplayRole).toString(), "16.5");
    EXPECT_EQ(grid->model()->data(cell, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_GE(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance("16.5"));
}

// A window binds its grid to a table and then gives it its columns: only those columns are
// shown, and a grid left without columns shows every visible field once shown.
TEST_F(DbGridTest, ColumnsGivenAfterTheDataAreTheOnlyColumns)
{
    QWidget window;
    window.resize(500, 200);
    auto *given = new ui::DbGrid(source.get(), &window);
    auto *all = new ui::DbGrid(source.get(), &window);
    eleves->field("Obs").visible = false;
    given->setColumns({{"Nom", "الاسم"}, {"Moy", "المعدل"}});
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(given);
    layout->addWidget(all);
    window.show();

    EXPECT_EQ(given->model()->columnCount(), 2);
    EXPECT_EQ(given->horizontalHeader()->count(), 2);
    EXPECT_EQ(given->model()->headerData(0, Qt::Horizontal).toString(), "الاسم");
    EXPECT_EQ(given->cellText(1, 0), "مريم");

    QStringList names;
    for (int c = 0; c < all->model()->columnCount(); ++c)
        names << all->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(names.first(), "Mat");
    EXPECT_TRUE(names.contains("Nom"));
    EXPECT_FALSE(names.contains("Obs"));
    EXPECT_EQ(all->horizontalHeader()->count(), names.size());
    EXPECT_EQ(all->cellText(0, names.indexOf("Nom")), "أحمد");
    EXPECT_EQ(all->currentIndex().row(), 0);

    // A table opened on another layout while the grid is shown brings its own fields.
    eleves->close();
    EXPECT_EQ(all->model()->columnCount(), 0);
    eleves->open();
    EXPECT_EQ(all->model()->columnCount(), names.size());
}

// Other rows' calculated fields show their own values; the painted row's values are read
// without moving the dataset, which keeps its current row's values.
TEST_F(DbGridTest, CalculatedColumnsShowEachRowsOwnValues)
{
    db::Table pupils(school.get(), "Eleves");
    pupils.setIndexFieldNames("Mat");
    pupils.addCalculatedField("Double", db::FieldType::Number);
    pupils.addCalculatedField("Label", db::FieldType::Alpha, 20);
    int calculations = 0;
    pupils.onCalcFields = [&calculations](db::Dataset &ds) {
        ++calculations;
        ds.field("Double").setValue(ds.field("Note1").isNull()
                                        ? QVariant()
                                        : QVariant(ds.field("Note1").asFloat() * 2));
        ds.field("Label").setValue(ds.field("Nom").asString() + "/" + ds.field("Niv").asString());
    };
    pupils.open();
    db::DataSource pupilsSource(&pupils);
    ui::DbGrid calc(&pupilsSource);
    calc.onDrawColumnCell = [](const ui::GridCell &cell, ui::CellStyle &style) {
        if (cell.value("Double").toDouble() > 50)
            style.bold = true;
    };
    calc.setColumns({{"Mat", "الرقم"}, {"Double", "x2"}, {"Label", "الاسم"}});
    calc.resize(400, 200);
    pupils.setRecNo(2);
    calculations = 0;
    calc.show();

    const struct
    {
        int row;
        QString doubled, label;
        bool bold;
    } cases[] = {
        {0, "20", "أحمد/1", false},
        {1, "80", "مريم/1", true},
        {2, "", "ياسين/2", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(calc.cellText(c.row, 1), c.doubled) << c.row;
        EXPECT_EQ(calc.cellText(c.row, 2), c.label) << c.row;
        EXPECT_EQ(calc.cellStyle(c.row, 1).bold, c.bold) << c.row;
    }
    // Each other row computed once for its cells and its colours, not once per cell.
    EXPECT_LE(calculations, 2 * 2);
    EXPECT_EQ(pupils.recNo(), 2);
    EXPECT_EQ(pupils.field("Label").asString(), "مريم/1");
    EXPECT_EQ(pupils.field("Double").asFloat(), 80);
}

// The widths follow the font: texts measured in one font are measured again in another.
TEST_F(DbGridTest, ColumnsMeasuredAgainInALargerFont)
{
    grid->setColumns({{"Nom", "ا", 0}});
    const int before = grid->columnWidth(0);
    QFont larger = grid->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    grid->setFont(larger);
    grid->updateColumns();
    EXPECT_GT(grid->columnWidth(0), before + 10);
    int widest = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        widest = std::max(widest, QFontMetrics(larger).horizontalAdvance(grid->cellText(r, 0)));
    EXPECT_GT(grid->columnWidth(0), widest);
}

// Typing in a grid as a user does: a click on the cell, then one key at a time to whatever
// has the focus.
class DbGridTypingTest : public DbGridTest
{
protected:
    void SetUp() override
    {
        DbGridTest::SetUp();
        testsupport::showActive(grid.get());
    }

    QLineEdit *openEditor() const { return qobject_cast<QLineEdit *>(testsupport::focused()); }
    QModelIndex current() const { return grid->currentIndex(); }
};

TEST_F(DbGridTypingTest, EnterAndTabStoreTheRowEscCancelsIt)
{
    struct Case
    {
        Qt::Key key;
        double stored;  // Moy of the first pupil afterwards
        int column;     // the grid's current column afterwards
    };
    const Case cases[] = {{Qt::Key_Return, 15.5, 2}, {Qt::Key_Tab, 15.5, 3},
                          {Qt::Key_Escape, 12.5, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        school->execSql("UPDATE Eleves SET Moy = 12.5 WHERE Mat = '24/0001'");
        eleves->refresh();
        testsupport::clickCell(grid.get(), 0, 2);
        testsupport::type("15.5");
        ASSERT_NE(openEditor(), nullptr);
        EXPECT_EQ(openEditor()->text(), "15.5");
        testsupport::key(c.key);
        EXPECT_DOUBLE_EQ(stored("24/0001", "Moy").toDouble(), c.stored);
        EXPECT_EQ(eleves->state(), db::State::Browse);
        EXPECT_EQ(current().row(), 0);
        EXPECT_EQ(current().column(), c.column);
        EXPECT_EQ(testsupport::focused(), grid.get());
    }
}

TEST_F(DbGridTypingTest, ARefusedTextStaysInItsEditorUntilMended)
{
    eleves->field("Moy").onValidate = [](db::Field &f) {
        if (f.asFloat() > 20)
            throw db::Error("العلامة تتجاوز 20");
    };
    struct Case
    {
        const char *typed;
        Qt::Key key;
    };
    for (const Case c : {Case{"25", Qt::Key_Return}, Case{"abc", Qt::Key_Return},
                         Case{"25", Qt::Key_Tab}, Case{"25", Qt::Key_Down}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.typed).arg(c.key).toStdString());
        ui::ScriptedInteraction script;
        script.answerError();
        testsupport::clickCell(grid.get(), 1, 2);
        testsupport::type(c.typed);
        testsupport::key(c.key);
        ASSERT_EQ(script.requests().size(), 1);
        // Nothing stored, the row still in edit, the cursor and the focus on the typed text.
        EXPECT_TRUE(stored("24/0002", "Moy").isNull());
        EXPECT_EQ(eleves->state(), db::State::Edit);
        EXPECT_EQ(current().row(), 1);
        EXPECT_EQ(current().column(), 2);
        QLineEdit *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->parentWidget(), grid->viewport());
        EXPECT_EQ(editor->text(), c.typed);
        // Mended, it is stored.
        editor->selectAll();
        testsupport::type("19");
        testsupport::key(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(stored("24/0002", "Moy").toDouble(), 19.0);
        EXPECT_EQ(eleves->state(), db::State::Browse);
        EXPECT_EQ(testsupport::focused(), grid.get());
        school->execSql("UPDATE Eleves SET Moy = NULL WHERE Mat = '24/0002'");
        eleves->refresh();
    }
}

namespace {

// A window as the program builds them: a read-only list, a grid that takes typed values, a box,
// and a close button that reads "(Esc)".
class KeysWindow : public ui::Form
{
public:
    KeysWindow(db::DataSource *source, QWidget *parent = nullptr)
        : ui::Form(parent)
    {
        auto *layout = new QVBoxLayout(this);
        list = new ui::DbGrid(source, this);
        list->setObjectName("list");
        list->setColumns({{"Mat", "الرقم"}, {"Nom", "الاسم"}});
        list->setOptions(list->options() | ui::DbGrid::RowSelect);
        list->setReadOnly(true);
        typed = new ui::DbGrid(source, this);
        typed->setObjectName("typed");
        typed->setColumns({{"Nom", "الاسم", 120}, {"Moy", "المعدل"}});
        name = new ui::DbEdit(source, "Nom", this);
        name->setObjectName("name");
        closeButton = new QPushButton("إغلاق (Esc)", this);
        for (QWidget *w : std::initializer_list<QWidget *>{list, typed, name, closeButton})
            layout->addWidget(w);
        connectButton(closeButton, [this] { close(); });
        resize(500, 500);
    }

    ui::DbGrid *list;
    ui::DbGrid *typed;
    ui::DbEdit *name;
    QPushButton *closeButton;
};

} // namespace

// Tab and Shift+Tab leave a read-only list for the next or previous control and never move its
// row; a grid that takes typed values keeps Tab between its cells.
TEST_F(DbGridTest, TabLeavesAListButWalksTheCellsOfATypedGrid)
{
    KeysWindow window(source.get());
    testsupport::showActive(&window);
    testsupport::clickCell(window.list, 1, 0);
    ASSERT_EQ(eleves->field("Mat").asString(), "24/0002");
    testsupport::key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(testsupport::focused(), window.closeButton);
    EXPECT_EQ(eleves->field("Mat").asString(), "24/0002");
    testsupport::key(Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), window.list);
    testsupport::key(Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), window.typed);
    EXPECT_EQ(eleves->field("Mat").asString(), "24/0002");
    testsupport::clickCell(window.list, 1, 0);
    // The arrows move the row.
    testsupport::key(Qt::Key_Down);
    EXPECT_EQ(eleves->field("Mat").asString(), "24/0003");

    testsupport::clickCell(window.typed, 0, 0);
    testsupport::key(Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), window.typed);
    EXPECT_EQ(window.typed->currentIndex().column(), 1);
    EXPECT_EQ(eleves->field("Mat").asString(), "24/0001");
}

// Esc closes the window through its "(Esc)" button whenever nothing is being typed; what is
// being typed is first dropped, the window staying open.
TEST_F(DbGridTest, EscClosesTheWindowWhenNothingIsBeingTyped)
{
    KeysWindow window(source.get());
    struct Case
    {
        const char *where;
        const char *typed; // typed there first; then Esc drops it and a second Esc closes
    };
    const Case cases[] = {{"list", ""}, {"typed", ""}, {"typed", "x"}, {"name", ""},
                          {"name", "x"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.typed);
        testsupport::showActive(&window);
        ASSERT_TRUE(window.isVisible());
        auto *at = window.findChild<QWidget *>(c.where);
        // A cell other than the current one: a click on the current one opens its editor.
        if (auto *grid = qobject_cast<ui::DbGrid *>(at))
            testsupport::clickCell(grid, 1, 1);
        else
            testsupport::click(at);
        testsupport::type(c.typed);
        if (*c.typed) {
            testsupport::key(Qt::Key_Escape);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(eleves->state(), db::State::Browse);
        }
        testsupport::key(Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(stored("24/0001", "Nom").toString(), "أحمد");
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");
}
