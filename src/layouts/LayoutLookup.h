#pragma once

#include "layouts/LayoutRecord.h"
#include "shell/StoreResult.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// How a lookup reports rows it could not read to the end: the main window's
// layout selector tells them apart with Text::RicercaArchivioInaccessibile, every other lookup reports
// them as a query that could not be run (Text::RicercaImpossibile).
enum class UnreadableRows { AsQueryFailure, AsUnreadable };

// The layout with this key in the archive in use, for a window that shows it.
// A failure is reported here: Text::ErroreLetturaParametriStampa (title MsgTitle::Program, critical stop) for a row
// holding a value its column cannot, as the printing run refuses it, else
// Text::RicercaImpossibile (title MsgTitle::Main). NotFound is left to the caller,
// whose message differs.
StoreResult<LayoutRecord> loadLayout(qint32 key);

// The keys of the layouts in the archive in use whose description is
// `description` (letter case ignored), in key order: the lookup the layout
// selector, the layout dialogs and assegni-cli share. Empty optional after the
// failure message (title MsgTitle::Main, critical stop).
std::optional<QList<qint32>> findLayoutKeys(const QString &description,
                                            UnreadableRows unreadable = UnreadableRows::AsQueryFailure);

// The first key of findLayoutKeys for a layout named from outside (a script's
// option, a file to write): Text::ModelloInesistente (title MsgTitle::Program, exclamation) when there is none.
std::optional<qint32> findLayoutKey(const QString &description);
