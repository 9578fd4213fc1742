// One whole conversion run, from the banner to the closed load file.
#pragma once

#include <string_view>

#include "console/console.h"
#include "platform/files.h"

namespace ravo {

inline constexpr std::string_view DefaultStationList = "ilgsteng.txt";
inline constexpr std::string_view Prompt =
    "Input File? (default ilgsteng.txt in current directory) ";

// Banner line 4, with the address of the data provider; --version shows it
// too.
extern const std::string_view ProviderLine;

// Clears the screen, shows the banner, asks for the station list, and
// converts it and PRESETS.TXT into VUVORUZ.OUT. Returns the exit status:
// 0 after a normal end, 1 after a failure stop.
int RunConversion(Console& console, Files& files);

}  // namespace ravo
