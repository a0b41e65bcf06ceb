#include "platform/ui/DataLink.h"

#include "platform/db/Typing.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/UpdateRefusal.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RowCancel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace ui {

bool focusToModal(const QFocusEvent &event)
{
    return event.reason() == Qt::ActiveWindowFocusReason && QApplication::activeModalWidget();
}

namespace {

// The window a widget belongs to: its form, else its top-level widget (an MDI frame's widgets
// share the main window, not their form).
const QWidget *homeOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const Form *>(w))
            return w;
    }
    return widget->window();
}

} // namespace

namespace {

const char *const rowCancels = "veskanRowCancels";
const char *const closesWithCancel = "veskanClosesWithCancel";

bool shownModally(const QWidget *window)
{
    return window && window->windowModality() != Qt::NonModal;
}

} // namespace

void setRowCancel(QAbstractButton *button, const db::Dataset &dataset)
{
    QVariantList named = button->property(rowCancels).toList();
    const auto id = QVariant::fromValue(quintptr(&dataset));
    if (!named.contains(id))
        named << id;
    button->setProperty(rowCancels, named);
}

bool cancelsRow(const QAbstractButton &button, const db::Dataset &dataset)
{
    return button.property(rowCancels).toList().contains(QVariant::fromValue(quintptr(&dataset)));
}

void setClosesWithCancel(QAbstractButton *button, bool closes)
{
    button->setProperty(closesWithCancel, closes);
}

QAbstractButton *cancelTakingFocus(const QWidget &control, const QFocusEvent &event)
{
    // The dataset of the control's own link, if it is bound.
    const FieldDataLink *link =
        control.findChild<FieldDataLink *>(QString(), Qt::FindDirectChildrenOnly);
    const db::DataSource *source = link ? link->dataSource() : nullptr;
    return cancelTakingFocus(control, event, source ? source->dataset() : nullptr);
}

QAbstractButton *cancelTakingFocus(const QWidget &control, const QFocusEvent &event,
                                   const db::Dataset *dataset)
{
    // A click or the button's key: a Tab passing over it is no cancel.
    if (event.reason() != Qt::MouseFocusReason && event.reason() != Qt::ShortcutFocusReason)
        return nullptr;
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    const QWidget *home = homeOf(&control);
    if (!button || !button->isEnabled() || homeOf(button) != home)
        return nullptr;
    if (dataset && cancelsRow(*button, *dataset))
        return button;
    // Closing the window with Cancel: what a box bound to nothing holds goes with the window,
    // and a modal window's rows are dropped by its caller.
    if (button->property(closesWithCancel).toBool() && (!dataset || shownModally(home->window())))
        return button;
    return nullptr;
}

void afterNextClick(QAbstractButton *button, QObject *context, QMetaObject::Connection &held,
                    std::function<void()> then)
{
    QObject::disconnect(held);
    // Connected after the button's own handler, it runs after it.
    held = QObject::connect(button, &QAbstractButton::clicked, context, std::move(then),
                            Qt::SingleShotConnection);
}

namespace {

QString labelText(QLayoutItem *item)
{
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// The text of the label a user reads beside the control: the label whose buddy it is, the
// label of its form row, or the label next to it in its grid row or box.
QString besideLabel(QWidget *control)
{
    QWidget *window = control->window();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() == control)
            return label->text();
    }
    QWidget *parent = control->parentWidget();
    if (!parent)
        return {};
    QList<QLayout *> layouts = parent->findChildren<QLayout *>();
    if (parent->layout())
        layouts.prepend(parent->layout());
    for (QLayout *layout : std::as_const(layouts)) {
        const int index = layout->indexOf(control);
        if (index < 0)
            continue;
        if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(control)))
                return label->text();
            return {};
        }
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            for (int c : {column - 1, column + columns}) {
                if (const QString text = labelText(grid->itemAtPosition(row, c)); !text.isEmpty())
                    return text;
            }
            return {};
        }
        for (int i : {index - 1, index + 1}) {
            if (i >= 0 && i < layout->count()) {
                if (const QString text = labelText(layout->itemAt(i)); !text.isEmpty())
                    return text;
            }
        }
        return {};
    }
    return {};
}

// The control that took the focus back for a refusal during the save under way: a second
// refused control of the same save leaves it there.
QPointer<QWidget> refusedFocus;

} // namespace

void focusAndSelect(QWidget *control)
{
    if (!control->hasFocus())
        control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->selectAll();
}

QString controlCaption(QWidget *control)
{
    QString text = besideLabel(control);
    if (text.isEmpty())
        text = control->accessibleName();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

FieldDataLink::FieldDataLink(QWidget *control)
    : QObject(control)
    , m_control(control)
{
    // Seen before the control's own focus-out, which would write the text.
    control->installEventFilter(this);
}

bool FieldDataLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control && event->type() == QEvent::FocusOut && m_modified) {
        if (QAbstractButton *button =
                cancelTakingFocus(*m_control, *static_cast<QFocusEvent *>(event),
                                  m_source ? m_source->dataset() : nullptr))
            dropForCancel(button);
    }
    return QObject::eventFilter(watched, event);
}

db::DataSource *FieldDataLink::dataSource() const
{
    return m_source;
}

void FieldDataLink::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &db::DataSource::dataChanged, this, &FieldDataLink::onDataChanged);
        connect(source, &db::DataSource::stateChanged, this, [this] {
            if (!isEditing()) {
                m_modified = m_refused = false;
                m_begunEdit = false;
            }
            if (load && !m_writing)
                load();
        });
        connect(source, &db::DataSource::updateData, this, [this] { onUpdateData(); });
        connect(source, &db::DataSource::askUnwrittenInput, this, [this](bool *holds) {
            if (m_modified)
                *holds = true;
        });
        connect(source, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            if (load)
                load();
        });
    }
    m_modified = false;
    if (load)
        load();
}

QString FieldDataLink::fieldName() const
{
    return m_fieldName;
}

void FieldDataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    m_modified = false;
    if (load)
        load();
}

db::Dataset *FieldDataLink::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

db::Field *FieldDataLink::field() const
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool FieldDataLink::isActive() const
{
    return field() != nullptr;
}

bool FieldDataLink::canModify() const
{
    db::Field *f = field();
    if (!f || !m_source->isEnabled() || f->readOnly)
        return false;
    if (f->kind() == db::FieldKind::Lookup && m_lookupEditable) {
        db::Field *key = f->dataset()->findField(f->keyFields);
        return key && !key->readOnly;
    }
    return f->kind() == db::FieldKind::Data;
}

void FieldDataLink::setLookupEditable(bool editable)
{
    m_lookupEditable = editable;
}

bool FieldDataLink::isEditing() const
{
    db::Dataset *ds = dataset();
    return ds && ds->isActive() && ds->isEditing();
}

bool FieldDataLink::edit()
{
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    if (!m_source->autoEdit())
        return false;
    db::Dataset *ds = dataset();
    const bool ok = runGuarded([ds] { ds->edit(); }, m_control->window()) && ds->isEditing();
    m_begunEdit = ok && ds->state() == db::State::Edit;
    m_rowWritten = false;
    return ok;
}

bool FieldDataLink::isModified() const
{
    return m_modified;
}

void FieldDataLink::setModified(bool modified)
{
    m_modified = modified;
    if (!modified)
        m_refused = false;
    m_refusalShown = false;
}

bool FieldDataLink::updateRecord()
{
    return writePending(false);
}

bool FieldDataLink::writePending(bool quiet, QString *reason)
{
    if (!m_modified || !write)
        return true;
    if (!field())
        return true;
    m_modified = false;
    bool ok = false;
    m_writing = true;
    const auto caption = captionWhileWriting();
    const db::Typing typing;
    if (quiet) {
        try {
            write();
            ok = true;
        } catch (const std::exception &e) {
            if (reason && !dynamic_cast<const db::Abort *>(&e))
                *reason = errorText(e);
        } catch (...) {
        }
    } else {
        ok = runGuarded(write, m_control->window());
    }
    m_writing = false;
    m_refused = !ok;
    if (!ok) {
        m_modified = true;
        m_refusalShown = true;
        // Told as the box was left: the user goes back to it, its text ready to be mended.
        if (!quiet) {
            QMetaObject::invokeMethod(
                m_control, [control = QPointer<QWidget>(m_control), this] {
                    if (control && m_refused && control->isVisible())
                        focusAndSelect(control);
                },
                Qt::QueuedConnection);
        }
    } else if (load) {
        load(); // the field may have converted or cut what was typed
    }
    return ok;
}

bool FieldDataLink::writeForLeaving(QString *reason)
{
    // A refused text typed over since is written again.
    if (m_modified && (!m_refused || !m_refusalShown))
        writePending(true, reason);
    return m_refused;
}

void FieldDataLink::dropRefusedText()
{
    m_modified = m_refused = false;
    m_aside = false;
    if (load)
        load();
}

void FieldDataLink::onUpdateData()
{
    // A closed window's box stops nothing; it says what it holds as before.
    if (!m_control->window()->isVisible()) {
        writePending(false);
        return;
    }
    if (!m_modified || !write || !field())
        return;
    // The window is being left: the row is stored without the refused text.
    if (m_aside && m_refused)
        return;
    // Refused as the box was left for the save button: told once is enough.
    const bool told = m_refusalShown && !m_control->hasFocus();
    if (writePending(told))
        return;
    // Nothing is stored: the row stays in edit with everything typed, the user on the box.
    if (m_source)
        db::refuseUpdate(*m_source);
    if (refusedFocus && refusedFocus != m_control && refusedFocus->hasFocus())
        return;
    refusedFocus = m_control;
    if (m_control->isVisible() && m_control->isEnabled())
        focusAndSelect(m_control);
}

void FieldDataLink::revert()
{
    m_modified = m_refused = false;
    browseAgain();
    if (load)
        load();
}

void FieldDataLink::browseAgain()
{
    db::Dataset *ds = dataset();
    if (m_begunEdit && !m_rowWritten && ds && ds->isActive() && ds->state() == db::State::Edit)
        runGuarded([ds] { ds->cancel(); }, m_control->window());
    m_begunEdit = m_begunEdit && isEditing();
}

void FieldDataLink::dropForCancel(QAbstractButton *button)
{
    m_modified = m_refused = m_refusalShown = m_aside = false;
    if (refusedFocus == m_control)
        refusedFocus = nullptr;
    if (load)
        load();
    // The row is left in edit meanwhile: a cancel button enabled only then still takes the
    // click.
    afterNextClick(button, this, m_afterCancel, [this] {
        if (!m_modified)
            browseAgain();
    });
}

bool FieldDataLink::writeField(const std::function<void(db::Field &)> &fn)
{
    db::Field *f = field();
    if (!f)
        return false;
    m_writing = true;
    const auto caption = captionWhileWriting();
    const db::Typing typing;
    const bool ok = runGuarded([&] { fn(*f); }, m_control->window());
    m_writing = false;
    return ok;
}

std::shared_ptr<void> FieldDataLink::captionWhileWriting()
{
    // A refused value is told with the name the user knows the field by.
    db::Field *f = field();
    if (!f || !f->displayLabel.isEmpty())
        return {};
    const QString caption = controlCaption(m_control);
    if (caption.isEmpty())
        return {};
    f->displayLabel = caption;
    const QPointer<db::DataSource> source = m_source;
    const QString name = m_fieldName;
    return std::shared_ptr<void>(nullptr, [this, source, name](void *) {
        if (source && source == m_source && name == m_fieldName) {
            if (db::Field *written = field())
                written->displayLabel.clear();
        }
    });
}

void FieldDataLink::onDataChanged(db::Field *changed)
{
    if (changed)
        m_rowWritten = true;
    if (m_writing || !load)
        return;
    if (changed) {
        // A calculated or looked-up field follows the fields it is made from.
        const db::Field *own = field();
        if (changed->name().compare(m_fieldName, Qt::CaseInsensitive) != 0
            && !(own && own->kind() != db::FieldKind::Data))
            return;
    } else {
        m_modified = m_refused = false; // another row, or re-read
    }
    load();
}

} // namespace ui
