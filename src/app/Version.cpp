/*
 * Builds the banner; its date and time tell when this file was compiled.
 */
#include "app/Version.h"

namespace oru::quor {

std::string VersionBanner()
{
    return std::string(productWord) + std::to_string(versionMajor) + "." + std::to_string(versionMinor) + "." +
           std::to_string(versionPatch) + " " + __DATE__ + " " + __TIME__;
}

} // namespace oru::quor
