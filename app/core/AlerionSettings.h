#pragma once

#include <array>
#include <optional>

// The ini section "Alerion": how the event monitor's lists and splitter were laid out when it last
// closed. Widths and the splitter position are in twips (1440 per inch), as the section has always
// held them. Read when the monitor opens and written when it closes, here only.
//
//   "NakCol2".."NakCol7"  widths of columns 2..7 of the list of alarms to acknowledge (lvwNack)
//   "AckCol2".."AckCol7"  widths of columns 2..7 of the list of acknowledged alarms (lvwAck)
//   "Histo2".."Histo7"    widths of columns 2..7 of a history file's list (lvwHisto); the lvwAck
//                         widths when absent (the history viewer shares these keys)
//   "Separ"               the splitter's top
struct AlerionSettings {
    using Widths = std::array<int, 6>;  // columns 2..7

    // The widths the lists are designed with: date, type, module, channel, event, scribe text.
    static constexpr Widths DesignedWidths = {2000, 1000, 1000, 1000, 3000, 1440};
    // Where the splitter stands when no "Separ" is stored.
    static constexpr int DesignedSepar = 1830;

    Widths nackColumns = DesignedWidths;
    Widths ackColumns = DesignedWidths;
    Widths histoColumns = DesignedWidths;
    int separ = DesignedSepar;

    // The stored values; a key absent, or holding no number, keeps its default. Negative widths and
    // positions are taken as 0.
    static AlerionSettings Read();
    void Write() const;

    // Only the "Histo" widths (the history viewer reads and writes those alone).
    static Widths ReadHistoColumns();
    static void WriteHistoColumns(const Widths& widths);
};
