#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "LocaleSeparators.h"

// General functions: the user's locale separators, typed minimum and maximum, clamping, reading a
// number from text, rounding up, replacing one occurrence, running a program and waiting for it.
// DiversInstance() is the one instance the process shares; it reads the separators of the process's
// locale. An instance made with another source (tests, or a caller with separators of its own)
// reads them there.
class Divers {
public:
    explicit Divers(SeparatorSource source = SystemSeparators);

    // The separators of the source, read on first use and kept for the life of the instance; one
    // character each, "," "." "," when the source has none.
    QString SepList();
    QString SepDec();
    QString SepMil();

    // The smaller / larger of two values, compared by kind (VariantOrder.h); the value returned keeps
    // its own type. Mini gives ValB when ValA is greater, else ValA; Maxi gives ValA when ValA is
    // greater, else ValB.
    QVariant Mini(const QVariant& ValA, const QVariant& ValB);
    QVariant Maxi(const QVariant& ValA, const QVariant& ValB);
    // Valeur = Maxi(Mini(Valeur, ValMax), ValMin): within [ValMin, ValMax] whenever ValMin <= ValMax.
    void Borner(QVariant& Valeur, const QVariant& ValMin, const QVariant& ValMax);

    // The number a text holds, the way a user types it: spaces and no-break spaces after the first
    // character are dropped (a leading one stops that); then the text is read under the locale; else
    // with "." as decimal point once the "," are dropped when it holds a "."; else a single "," is the
    // decimal point when the locale's is not "." (and ends the number when it is), several "," are
    // dropped; a text with neither gives 0. Raises LibError 6 when the number does not fit a float.
    float Num(const QString& ValTxt);

    // The smallest whole number not below Num. Raises LibError 6 when it does not fit 16 bits.
    int16_t Ceiling(double Num);

    // Original with its first occurrence of Rech replaced by Rempl; Original itself when Rech does not
    // occur or is empty.
    QString Remplace(const QString& Original, const QString& Rech, const QString& Rempl);

    // Runs a program and waits without limit for it to end. No shell is involved: AppName is the
    // program (surrounding double quotes removed; when empty, the first word of CmdLine is), CmdLine is
    // cut into its arguments the way a command line is ("double quotes" group words, """ is a quote).
    // It runs in AppDir (the current directory when empty) and shares this process's standard input
    // and outputs. Masked is accepted for callers; programs here have no window to hide. False when
    // the program cannot be started, true once it has ended.
    bool LaunchAndWaitForApp(const QString& AppName, const QString& AppDir, const QString& CmdLine,
                             bool Masked = false);

private:
    const LocaleSeparators& Separators();

    SeparatorSource source_;
    std::optional<LocaleSeparators> separators_;
};

Divers& DiversInstance();
