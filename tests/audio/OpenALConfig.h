#pragma once

#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace oru::quor::Testing {

// OpenAL Soft reads its configuration once per process, at the first device
// call: pick its output before that. The file lives in the process's folder.
//   "null": a device that plays into nothing;
//   "wave": a device that writes what it plays to wavePath, in real time;
//   "none": no output at all, as on a machine without a sound card.
inline void ChooseOpenALOutput(const std::string& drivers, const std::filesystem::path& wavePath = {})
{
    const std::filesystem::path config = std::filesystem::absolute("alsoft-test.conf");
    std::string text = "drivers = " + drivers + "\n";
    if (!wavePath.empty()) {
        text += "[wave]\nfile = " + wavePath.string() + "\n";
    }
    WriteFile(config, text);
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

} // namespace oru::quor::Testing
