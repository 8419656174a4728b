#pragma once

#include "lists/ImportFormat.h"

#include <initializer_list>
#include <utility>

// The positions of the fields an import takes, written as pairs.
inline ImportFormat::Positions positions(std::initializer_list<std::pair<ImportFormat::Field, int>> chosen)
{
    ImportFormat::Positions p;
    for (const auto &[field, at] : chosen)
        p[field] = at;
    return p;
}

// Payee at 1, amount at 2, date at 3: the layout of most files the tests read.
inline const ImportFormat::Positions PayeeAmountDate = positions(
    {{ImportFormat::Field::Intestazione, 1}, {ImportFormat::Field::Importo, 2}, {ImportFormat::Field::Data, 3}});
