#include "LibError.h"

namespace {

struct Entry {
    long number;
    const char* text;  // UTF-8
};

constexpr Entry kStringTable[] = {
    {LibErrNo::InvalidCall, "Invalid procedure call or argument"},
    {ErrNo::Overflow, "Overflow"},
    {ErrNo::SubscriptOutOfRange, "Subscript out of range"},
    {ErrNo::FormRequired, "La fonction requiert un objet Form en paramètre."},
    {ErrNo::PrinterRequired, "La fonction requiert un objet Printer en paramètre."},
    {ErrNo::SortedInsertAt, "L'insertion à une position donnée dans un tableau trié n'est pas autorisée."},
    {ErrNo::SortedSetAt, "L'écriture à une position donnée dans un tableau trié n'est pas autorisée."},
    {ErrNo::SortedSetCount,
     "Le changement de taille direct d'un tableau de chaines n'est pas autorisé si le tableau est trié."},
    {ErrNo::SortedOnlyWhenEmpty,
     "La propriété Sorted d'un objet StringArray n'est autorisée que si le tableau est vide."},
};

}  // namespace

LibError::LibError(long number) : RunTimeError(number, Title().toStdString(), Text(number).toStdString()) {}

QString LibError::Title() {
    return QStringLiteral("OrlanLib21");
}

QString LibError::Text(long number) {
    for (const Entry& e : kStringTable) {
        if (e.number == number)
            return QString::fromUtf8(e.text);
    }
    return {};
}
