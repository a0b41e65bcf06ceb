#include "platform/ui/Refusals.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Typing.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QApplication>
#include <utility>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace ui {

namespace {

QString controlText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *edit = control ? control->findChild<QLineEdit *>() : nullptr)
        return edit->text();
    return {};
}

QString notStoredLine(const QString &text, const QString &caption)
{
    return QStringLiteral("لم تحفظ القيمة \u2066'%1'\u2069 المكتوبة في «%2» لأنها غير مقبولة.")
        .arg(text, caption);
}

// Why a value was refused and that it was not stored, said once: where the field's own words
// name the value and its box already ("…'%1' غير مقبولة في «%2»: why"), only their why is
// added to the line that says it was not stored.
QString refusalLines(const QString &reason, const QString &text, const QString &caption)
{
    const QString line = notStoredLine(text, caption);
    if (reason.isEmpty())
        return line;
    const QString box = QStringLiteral("«%1»: ").arg(caption);
    const qsizetype at = caption.isEmpty() ? -1 : reason.indexOf(box);
    if (at >= 0 && reason.left(at).contains(QStringLiteral("'%1'").arg(text.left(40))))
        return line.chopped(1) + QStringLiteral(": ") + reason.mid(at + box.size());
    return reason + QLatin1Char('\n') + line;
}

// The controls of the window itself, not of another window it holds (a dialog of its own).
bool inWindow(const QWidget &window, const QWidget *control)
{
    return control && control->window() == window.window();
}

// Brings the window holding `widget` to the front.
void bringToFront(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w)) {
            if (frame->isMinimized())
                frame->showNormal();
            if (QMdiArea *area = frame->mdiArea())
                area->setActiveSubWindow(frame);
        }
    }
    widget->window()->raise();
    widget->window()->activateWindow();
}

// The program's shown windows, each once: a window of its own or the window of a frame.
QList<Form *> shownWindows()
{
    QList<Form *> shown;
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        auto *form = qobject_cast<Form *>(widget);
        if (form && form->isVisible()
            && (form->isWindow() || qobject_cast<QMdiSubWindow *>(form->parentWidget())))
            shown << form;
    }
    return shown;
}

} // namespace

LeftRefusals::LeftRefusals(QWidget &window)
    : m_window(&window)
{
    for (DbGrid *grid : window.findChildren<DbGrid *>()) {
        if (!inWindow(window, grid))
            continue;
        if (grid->refusalAbandonsRow()) {
            // its refusal told as it is met, then the row's pending changes go, as Esc does
            grid->writeForLeaving(nullptr);
            if (QWidget *editor = grid->refusedEditor())
                grid->editorKey(editor, DbGrid::EditorKey::Escape);
            continue;
        }
        QString reason;
        if (grid->writeForLeaving(&reason))
            m_refused.append({nullptr, grid, grid->refusedCaption(), grid->refusedText(), reason});
    }
    for (FieldDataLink *link : window.findChildren<FieldDataLink *>()) {
        QWidget *control = link->control();
        if (!inWindow(window, control))
            continue;
        QString reason;
        if (link->writeForLeaving(&reason))
            m_refused.append({link, nullptr, controlCaption(control), controlText(control), reason});
    }
    setAside(true);
}

LeftRefusals::~LeftRefusals()
{
    setAside(false);
}

void LeftRefusals::setAside(bool aside)
{
    for (const Refused &r : std::as_const(m_refused)) {
        if (r.link)
            r.link->setRefusalAside(aside);
        if (r.grid)
            r.grid->setRefusalAside(aside);
    }
}

QString LeftRefusals::notStoredText() const
{
    QStringList lines;
    for (const Refused &r : m_refused)
        lines << refusalLines(r.reason, r.text, r.caption);
    return lines.join(QLatin1Char('\n'));
}

bool LeftRefusals::store(bool post, bool tell)
{
    if (m_refused.isEmpty())
        return true;
    bool stored = true;
    QString why;
    // A window's rows go as every way of leaving stores them: by its own save, whole or not
    // at all. Elsewhere the rows the close left in edit with what the user put in them are
    // stored as the next command would store them; a row holding only the program's defaults
    // is not.
    auto *form = qobject_cast<Form *>(m_window.data());
    if (form && post)
        stored = form->storeUserInput(why);
    QList<db::Dataset *> rows;
    for (const Refused &r : std::as_const(m_refused)) {
        if (!post || form)
            break;
        db::Dataset *ds = r.link ? r.link->dataset() : r.grid ? r.grid->dataset() : nullptr;
        if (ds && ds->isActive() && db::hasUserInput(*ds) && !rows.contains(ds))
            rows << ds;
    }
    for (db::Dataset *ds : std::as_const(rows)) {
        try {
            ds->post();
        } catch (const db::Abort &) {
            stored = false;
        } catch (const std::exception &e) {
            stored = false;
            why = errorText(e);
        }
        if (!stored)
            break;
    }
    if (!stored) {
        QString text = notStoredText() + QStringLiteral("\nولم يحفظ باقي ما كتبته");
        text += why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why;
        text += QStringLiteral("\nصحح ما كتبته أو ألغه، ثم أعد المحاولة.");
        setAside(false);
        runGuarded([&] { interaction().message(text, Icon::Warning, {Button::Ok}, m_window); },
                   m_window);
        goToFirst();
        return false;
    }
    const QString text = notStoredText();
    for (const Refused &r : std::as_const(m_refused)) {
        if (r.link && r.link->isRefused())
            r.link->dropRefusedText();
        if (r.grid) {
            r.grid->setRefusalAside(false);
            if (QWidget *editor = r.grid->refusedEditor())
                r.grid->editorKey(editor, DbGrid::EditorKey::Escape);
        }
    }
    setAside(false);
    m_refused.clear();
    if (tell) {
        runGuarded([&] { interaction().message(text, Icon::Warning, {Button::Ok}, m_window); },
                   m_window);
    }
    return true;
}

void LeftRefusals::keep()
{
    setAside(false);
    goToFirst();
}

void LeftRefusals::goToFirst()
{
    for (const Refused &r : std::as_const(m_refused)) {
        // (a row read again, changed by another workstation, shows no refused text any more)
        QWidget *target = r.link ? r.link->control()
                          : r.grid ? (r.grid->refusedEditor() ? r.grid->refusedEditor()
                                                              : static_cast<QWidget *>(r.grid))
                                   : nullptr;
        if (!target || !target->isVisible())
            continue;
        bringToFront(target);
        focusAndSelect(target);
        return;
    }
}

QString writeForLeavingFront(QWidget &window)
{
    QStringList lines;
    for (DbGrid *grid : window.findChildren<DbGrid *>()) {
        QString reason;
        if (!inWindow(window, grid) || !grid->writeForLeaving(&reason))
            continue;
        lines << refusalLines(reason, grid->refusedText(), grid->refusedCaption());
    }
    for (FieldDataLink *link : window.findChildren<FieldDataLink *>()) {
        QWidget *control = link->control();
        QString reason;
        if (!inWindow(window, control) || !link->writeForLeaving(&reason))
            continue;
        lines << refusalLines(reason, controlText(control), controlCaption(control));
    }
    return lines.join(QLatin1Char('\n'));
}

void goToRefusedValue(QWidget &window)
{
    for (DbGrid *grid : window.findChildren<DbGrid *>()) {
        if (inWindow(window, grid) && grid->refusedEditor() && grid->isVisible()) {
            focusAndSelect(grid->refusedEditor());
            return;
        }
    }
    for (FieldDataLink *link : window.findChildren<FieldDataLink *>()) {
        QWidget *control = link->control();
        if (link->isRefused() && inWindow(window, control) && control->isVisible()) {
            focusAndSelect(control);
            return;
        }
    }
}

namespace {
bool s_toldForQuit = false;
}

void refusalsToldForQuit()
{
    s_toldForQuit = true;
}

QString refusedEverywhere()
{
    QStringList told;
    for (Form *form : shownWindows()) {
        const QString text = writeForLeavingFront(*form);
        if (!text.isEmpty())
            told << text;
    }
    return told.join(QLatin1Char('\n'));
}

bool leaveRefusalsEverywhere()
{
    const bool told = std::exchange(s_toldForQuit, false);
    for (Form *form : shownWindows()) {
        LeftRefusals refused(*form);
        if (!refused.store(true, !told))
            return false;
    }
    return true;
}

bool backToRefusedValue(bool tellAgain)
{
    for (Form *form : shownWindows()) {
        for (FieldDataLink *link : form->findChildren<FieldDataLink *>()) {
            QWidget *control = link->control();
            if (!link->isRefused() || !inWindow(*form, control) || !control->isVisible())
                continue;
            bringToFront(control);
            // written again, its field refuses it again in its own words
            if (tellAgain)
                link->updateRecord();
            focusAndSelect(control);
            return true;
        }
        if (DbGrid *grid = refusingGrid(form)) {
            bringToFront(grid);
            if (tellAgain)
                return backToRefusal(form);
            if (QWidget *editor = grid->refusedEditor())
                focusAndSelect(editor);
            return true;
        }
    }
    return false;
}

} // namespace ui
