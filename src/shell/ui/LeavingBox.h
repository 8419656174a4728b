#pragma once

#include <functional>

class QEvent;

// A box's check when the user leaves it.
namespace LeavingBox {

// Whether the event is the focus leaving a box because the user moved it (Tab,
// a click elsewhere), not a message box or a menu taking it for a moment.
bool isLeave(const QEvent *event);

// Runs `check` for a box being left. When the check answered with a message
// while a mouse press was moving the focus, that press is dropped: the click
// was answered by the message and does not also act (a button would otherwise
// stay pressed, its release having gone to the message box).
void check(const QEvent *event, const std::function<void()> &check);

// Called by the windows' prompt for every message box it shows.
void noteMessageShown();

} // namespace LeavingBox
