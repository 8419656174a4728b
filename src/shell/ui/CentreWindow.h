#pragma once

class QWidget;

// Places a window in the middle of its screen; every window calls it while it loads.
void CentreWindow(QWidget *window);
