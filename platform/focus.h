#pragma once
// Moving the focus among the tab stops of a form, the way a dialog does for
// a "next/previous control" request.

class QWidget;

namespace qv {

enum class FocusDirection { Previous, Next };

// Moves the focus of `form` from its current focus widget to the previous or
// next tab stop (enabled, visible, accepting Tab focus), wrapping around at
// the ends. Does nothing when the form has no other tab stop.
void moveFocusInTabOrder(QWidget* form, FocusDirection direction);

// Queues that move for the form that contains `control`, to run after the
// event being handled now (typically a key press) has been dealt with. The
// move starts from whatever has the focus then. Nothing happens if the form
// is gone by that time.
void postFocusMove(QWidget* control, FocusDirection direction);

} // namespace qv
