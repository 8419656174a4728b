/*
 * Searches for scanners the first time a window asks and keeps them in that window's combo box. A
 * filled box is the sign that the search is done, so later calls just return the item chosen in
 * it.
 */
#include "printing/ui/ScannerChoice.h"

#include "printing/SaneScanner.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QLabel>

std::optional<QString> chooseScanner(QLabel *label, QComboBox *list)
{
    if (list->count() == 0) {
        QList<SaneScanner::Device> found;
        {
            BusyPointer busy;
            found = SaneScanner::devices();
        }
        if (found.isEmpty()) {
            showMessage(Texts::get(Text::NessunoScanner), MsgTitle::Program, MsgIcon::Exclamation);
            return std::nullopt;
        }
        // The item's data carries the device name that is returned; the text shown is free to
        // differ.
        for (const SaneScanner::Device &device : found)
            list->addItem(device.label.isEmpty() ? device.name : device.label, device.name);
        label->show();
        list->show();
        if (found.size() > 1) {
            list->setFocus();
            return std::nullopt;
        }
    }
    return list->currentData().toString();
}
