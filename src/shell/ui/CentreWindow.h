#pragma once

class QWidget;

// Places a window in the middle of its screen, first making one larger than
// the screen fit it as far as its contents allow; every window calls it while
// it loads.
void CentreWindow(QWidget *window);
