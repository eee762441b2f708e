#include "ErrorHandling.h"

#include <QTextStream>
#include <cstdio>
#include <map>
#include <mutex>

#include "RunTimeError.h"

namespace {

// Error numbers this system raises or meets, with the description the user sees.
const std::map<long, const char*>& descriptionTable() {
    static const std::map<long, const char*> table = {
        {-2147221504L, "Cible d'impression non conforme"},
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable not set"},
        {321, "Invalid file format"},
        {380, "Invalid property value"},
        {481, "Invalid picture"},
        {482, "Printer error"},
        {1024, "La fonction requiert un objet Form en paramètre."},
        {1025, "La fonction requiert un objet Printer en paramètre."},
        {1040, "L'insertion à une position donnée dans un tableau trié n'est pas autorisée."},
        {1041, "L'écriture à une position donnée dans un tableau trié n'est pas autorisée."},
        {1042, "Le changement de taille direct d'un tableau de chaines n'est pas autorisé si le tableau "
               "est trié."},
        {1043, "La propriété Sorted d'un objet StringArray n'est autorisée que si le tableau est vide."},
        {3000, "Reserved error; there is no message for this error."},
        {3001, "Invalid argument."},
        {3019, "Operation invalid without a current index."},
        {3020, "Update or CancelUpdate without AddNew or Edit."},
        {3021, "No current record."},
        {3024, "Could not find file."},
        {3026, "Not enough space on disk."},
        {3027, "Cannot update. Database or object is read-only."},
        {3031, "Not a valid password."},
        {3043, "Disk or network error."},
        {3049, "Cannot open database. It may not be a database that your application recognizes, or the "
               "file may be corrupt."},
        {3051, "The database engine could not open the file. It is already opened exclusively by "
               "another user, or you need permission to view its data."},
        {3078, "The database engine cannot find the input table or query."},
        {3167, "Record is deleted."},
        {3218, "Could not update; currently locked."},
        {3265, "Item not found in this collection."},
        {3343, "Unrecognized database format."},
        {3420, "Object invalid or no longer set."},
        {3800, "Not an index in this table."},
        {8002, "Invalid port number"},
        {8005, "Port already open"},
        {8010, "The hardware is not available (locked by another device)"},
        {8012, "The device is not open"},
        {8015, "Could not set comm state, there may be one or more invalid baud rates"},
    };
    return table;
}

void stderrSink(const ErrorReport& report) {
    QTextStream err(stderr);
    err << report.message << Qt::endl;
}

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
ErrorSink& currentSink() {
    static ErrorSink sink = stderrSink;
    return sink;
}
std::function<void()>& restoreCursorHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

QString ErrorDescription(long number) {
    const auto& table = descriptionTable();
    const auto it = table.find(number);
    return it == table.end() ? QString("Application-defined or object-defined error")
                             : QString::fromUtf8(it->second);
}

QString BuildErrorMessage(const QString& where, long number) {
    QString msg = QString("Error Nr %1 : %2\n\nModule : ").arg(number).arg(ErrorDescription(number));
    const qsizetype dot = where.indexOf('.');
    if (dot < 0) return msg + where;
    msg += where.left(dot);
    const QString rest = where.mid(dot + 1);
    const qsizetype underscore = rest.indexOf('_');
    if (underscore >= 0) {
        msg += "\nObject : " + rest.left(underscore);
        msg += "\nEvent : " + rest.mid(underscore + 1);
    } else {
        msg += "\nFunction : " + rest;
    }
    return msg;
}

ErrorSink SetErrorSink(ErrorSink sink) {
    std::lock_guard lock(sinkMutex());
    ErrorSink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : ErrorSink(stderrSink);
    return previous;
}

void SetRestoreCursorHook(std::function<void()> hook) {
    std::lock_guard lock(sinkMutex());
    restoreCursorHook() = std::move(hook);
}

void ReportError(const QString& where, long number) {
    ErrorSink sink;
    std::function<void()> hook;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
        hook = restoreCursorHook();
    }
    if (hook) hook();
    sink(ErrorReport{where, number, BuildErrorMessage(where, number)});
}

long ErrorNumberOf(const std::exception& e) {
    if (const auto* numbered = dynamic_cast<const RunTimeError*>(&e)) return numbered->number();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return 7;
    if (dynamic_cast<const std::out_of_range*>(&e)) return ErrNo::SubscriptOutOfRange;
    return 5;
}
