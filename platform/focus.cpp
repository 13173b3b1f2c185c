/*
 * Walks Qt's focus chain from the form's focus widget to the nearest tab stop. The posted variant
 * resolves the form at once but runs the walk later from the event loop.
 */
#include "focus.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace qv {

namespace {

bool isTabStop(const QWidget* w, const QWidget* form)
{
    // TabFocus is a bit within StrongFocus and WheelFocus, hence the mask; proxies are skipped
    // because their target is in the chain itself.
    return w != form && w->window() == form && !w->focusProxy()
        && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(form);
}

} // namespace

void moveFocusInTabOrder(QWidget* form, FocusDirection direction)
{
    if (!form)
        return;
    QWidget* start = form->focusWidget();
    if (!start)
        start = form;
    // The focus chain is circular, so walking it wraps at the ends by itself.
    QWidget* w = start;
    do {
        w = direction == FocusDirection::Next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (isTabStop(w, form)) {
            // Back at the start means it is the sole tab stop, so its focus stays untouched.
            if (w != start)
                w->setFocus(direction == FocusDirection::Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != start);
}

void postFocusMove(QWidget* control, FocusDirection direction)
{
    if (!control)
        return;
    QPointer<QWidget> form = control->window();
    QMetaObject::invokeMethod(
        form.data(),
        [form, direction] {
            if (form)
                moveFocusInTabOrder(form.data(), direction);
        },
        Qt::QueuedConnection);
}

} // namespace qv
