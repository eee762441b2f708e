#pragma once

#include <cstddef>

// Every error number this system raises or meets, defined here and nowhere else: its number, its
// symbolic name (ErrNo::Name) and the description the user sees in an error report. Components keep
// names of their own for the errors they raise (SerialPortError::InvalidPort, DbErr::ItemNotFound),
// always as aliases of these.
//
// The list is the one source: the ErrNo constants and the description table are both made from it.
#define TAVO_ERROR_CATALOGUE(X)                                                                            \
    /* The preview control's own error, at the base number of errors a component defines (0x80040000). */  \
    X(-2147221504L, BadPrintTarget, "Cible d'impression non conforme")                                     \
    /* Errors of the language's run time, with their traditional numbers. */                               \
    X(3, ReturnWithoutGoSub, "Return without GoSub")                                                       \
    X(5, InvalidCall, "Invalid procedure call or argument")                                                \
    X(6, Overflow, "Overflow")                                                                             \
    X(7, OutOfMemory, "Out of memory")                                                                     \
    X(9, SubscriptOutOfRange, "Subscript out of range")                                                    \
    X(11, DivisionByZero, "Division by zero")                                                              \
    X(13, TypeMismatch, "Type mismatch")                                                                   \
    X(52, BadFileName, "Bad file name or number")                                                          \
    X(53, FileNotFound, "File not found")                                                                  \
    X(54, BadFileMode, "Bad file mode")                                                                    \
    X(57, DeviceIo, "Device I/O error")                                                                    \
    X(58, FileAlreadyExists, "File already exists")                                                        \
    X(61, DiskFull, "Disk full")                                                                           \
    X(62, InputPastEnd, "Input past end of file")                                                          \
    X(70, PermissionDenied, "Permission denied")                                                           \
    X(71, DiskNotReady, "Disk not ready")                                                                  \
    X(75, PathFileAccess, "Path/File access error")                                                        \
    X(76, PathNotFound, "Path not found")                                                                  \
    X(91, ObjectNotSet, "Object variable not set")                                                         \
    X(321, BadFileFormat, "Invalid file format")                                                           \
    X(380, InvalidPropertyValue, "Invalid property value")                                                 \
    X(481, InvalidPicture, "Invalid picture")                                                              \
    X(482, PrinterError, "Printer error")                                                                  \
    /* The function library's own errors (its texts have always been French). */                           \
    X(1024, FormRequired, "La fonction requiert un objet Form en paramètre.")                              \
    X(1025, PrinterRequired, "La fonction requiert un objet Printer en paramètre.")                        \
    X(1040, SortedInsertAt, "L'insertion à une position donnée dans un tableau trié n'est pas autorisée.") \
    X(1041, SortedSetAt, "L'écriture à une position donnée dans un tableau trié n'est pas autorisée.")     \
    X(1042, SortedSetCount,                                                                                \
      "Le changement de taille direct d'un tableau de chaines n'est pas autorisé si le tableau est trié.") \
    X(1043, SortedOnlyWhenEmpty,                                                                           \
      "La propriété Sorted d'un objet StringArray n'est autorisée que si le tableau est vide.")            \
    /* The database layer, in the range the users of the former engine recognise. */                       \
    X(3000, DbReserved, "Reserved error; there is no message for this error.")                             \
    X(3001, DbInvalidArgument, "Invalid argument.")                                                        \
    X(3019, DbNoCurrentIndex, "Operation invalid without a current index.")                                \
    X(3020, DbUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.")                         \
    X(3021, DbNoCurrentRecord, "No current record.")                                                       \
    X(3024, DbFileNotFound, "Could not find file.")                                                        \
    X(3026, DbDiskFull, "Not enough space on disk.")                                                       \
    X(3027, DbReadOnly, "Cannot update. Database or object is read-only.")                                 \
    X(3031, DbNotValidPassword, "Not a valid password.")                                                   \
    X(3043, DbDiskOrNetwork, "Disk or network error.")                                                     \
    X(3049, DbCorruptFile,                                                                                 \
      "Cannot open database. It may not be a database that your application recognizes, or the file "      \
      "may be corrupt.")                                                                                   \
    X(3051, DbCannotOpen,                                                                                  \
      "The database engine could not open the file. It is already opened exclusively by another user, "    \
      "or you need permission to view its data.")                                                          \
    X(3078, DbTableNotFound, "The database engine cannot find the input table or query.")                  \
    X(3167, DbRecordDeleted, "Record is deleted.")                                                         \
    X(3218, DbLocked, "Could not update; currently locked.")                                               \
    X(3265, DbItemNotFound, "Item not found in this collection.")                                          \
    X(3343, DbUnrecognizedFormat, "Unrecognized database format.")                                         \
    X(3420, DbObjectClosed, "Object invalid or no longer set.")                                            \
    X(3800, DbNotAnIndex, "Not an index in this table.")                                                   \
    /* The serial port. */                                                                                 \
    X(8002, PortInvalid, "Invalid port number")                                                            \
    X(8005, PortAlreadyOpen, "Port already open")                                                          \
    X(8010, PortBusy, "The hardware is not available (locked by another device)")                          \
    X(8012, PortNotOpen, "The device is not open")                                                         \
    X(8015, PortSettings, "Could not set comm state, there may be one or more invalid baud rates")

namespace ErrNo {
#define TAVO_ERROR_CONSTANT(number, name, description) inline constexpr long name = number;
TAVO_ERROR_CATALOGUE(TAVO_ERROR_CONSTANT)
#undef TAVO_ERROR_CONSTANT
}  // namespace ErrNo

struct ErrorEntry {
    long number;
    const char* name;         // the symbolic name, "Overflow"
    const char* description;  // UTF-8
};

// The entry of an error number, or nullptr for a number the catalogue does not hold.
const ErrorEntry* FindError(long number);

// The whole catalogue, in increasing numbers.
const ErrorEntry* ErrorCatalogueBegin();
const ErrorEntry* ErrorCatalogueEnd();
