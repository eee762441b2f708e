#pragma once

#include <string>
#include <string_view>

// The unit keeps and prints its texts in the IBM PC code page 437; a configuration file holds them in
// the Windows code page 1252. Bytes below 128 pass unchanged, the others go through the unit's fixed
// table, which puts a look-alike where code page 437 has no such character.
std::string PcTextToUnit(std::string_view pcBytes);
