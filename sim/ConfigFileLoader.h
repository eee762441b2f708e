#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BlockStore.h"

// Puts a configuration file (the PC's flat 89181-byte format) into the unit's configuration memory
// the way a configuration write from the PC would leave it: the one-word settings, the printer codes
// and the module types always; a library text when it is not empty; a scribe record when its print or
// watchdog flag is set (with the special text it refers to); the mirror entries of a channel whose
// first entry has a target; the channel bytes of a module whose type is not 0. Texts go from the PC's
// code page to the unit's. The presence maps and the library mask are rebuilt afterwards.
class ConfigFileLoader {
public:
    static constexpr size_t kFileSize = 89181;

    // Raises RunTimeError 53 when the file cannot be read and 321 when it is not 89181 bytes long;
    // the store is left as it was in both cases.
    static void LoadFile(const std::string& path, BlockStore& store);
    static void LoadImage(const std::vector<uint8_t>& image, BlockStore& store);
};
