#pragma once

#include <QString>
#include <QtGlobal>

// The largest amount the words are written for.
constexpr double LargestAmountInWords = 2147483647.0;

// The amount in words. Each takes an amount from 0 to LargestAmountInWords (a
// greater one shows its overflow message and gives the empty text; a negative
// one gives the empty text without a message).
QString NumeroInLettere(double amount);   // Italian: words of the integer part only
QString NumeroInLettereEN(double amount); // English: words, " AND ", decimal figures
QString NumeroInLettereES(double amount); // Spanish: words, " ,", decimal figures

// The routine of a language base (Italian, English, Spanish); the empty text
// for any other base.
QString amountInWords(double amount, qint16 language);
