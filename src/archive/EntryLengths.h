#pragma once

// The longest texts, in characters, that a check's city, payee, signature and
// cause may hold: the entries' columns and the register's are made to these,
// and every box and reader that takes such a text holds to the same.
namespace EntryLengths {

constexpr int Citta = 30;
constexpr int Intestazione = 50;
constexpr int Firma = 30;
constexpr int Causa = 20;

} // namespace EntryLengths
