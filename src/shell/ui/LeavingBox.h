#pragma once

#include <functional>

class QEvent;
class QWidget;

// A box's check when the user leaves it.
namespace LeavingBox {

// Whether the event is the focus leaving a box because the user moved it (Tab,
// a click elsewhere), not a message box or a menu taking it for a moment, nor
// the focus going to a button that only leaves the window.
bool isLeave(const QEvent *event);

// Marks a button that only leaves its window (Annulla, Esci): the focus moving
// to it checks no box, so a box the user cannot fill never keeps them in.
void markLeaveOnly(QWidget *button);

// Runs `check` for a box being left. When the check answered with a message
// while a mouse press was moving the focus, that press is dropped: the click
// was answered by the message and does not also act (a button would otherwise
// stay pressed, its release having gone to the message box).
void check(const QEvent *event, const std::function<void()> &check);

// Called by the windows' prompt for every message box it shows.
void noteMessageShown();

} // namespace LeavingBox
