/*
 * Builds a description of the machine from Linux sources: /proc/cpuinfo, /proc/meminfo,
 * /etc/os-release, uname and the standard library's thread count. GetSystemInfo asks each in turn
 * and joins the answers into one string; a text that cannot be found is replaced by a fallback, so
 * the result still has its five items. Nothing is cached: a further call reads the files again.
 */
#include "oru/tools/CPUInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace oru::tools::CPUInfo {

namespace {

// First value of a "key : value" line in a /proc file, or empty.
std::string ProcValue(const char* path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The key has to start the line, and the first usable match ends the search: "MemTotal:
        // 16384 kB" gives "16384 kB".
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        auto value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        return first == std::string::npos ? std::string() : value.substr(first);
    }
    return {};
}

std::string OperatingSystemName()
{
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of PRETTY_NAME=. Quotes are removed only as a pair; the size check
            // keeps a lone quote from counting as both.
            auto value = line.substr(12);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return "Linux";
}

} // namespace

std::string GetSystemInfo(bool detailed)
{
    std::string model = ProcValue("/proc/cpuinfo", "model name");
    if (model.empty()) {
        model = "unknown processor";
    }
    // May be 0 when the count cannot be determined, and is then printed as 0.
    const unsigned cores = std::thread::hardware_concurrency();
    const std::string memory = ProcValue("/proc/meminfo", "MemTotal");

    utsname names{};
    std::string kernel = "unknown kernel";
    if (uname(&names) == 0) {
        kernel = std::string(names.sysname) + " " + names.release + " " + names.machine;
    }

    const char* separator = detailed ? "\n\t" : ", ";
    std::ostringstream text;
    text << "System Information:" << (detailed ? "\n\t" : " ") << "CPU: " << model << separator
         << "Cores: " << cores << separator << "Memory: " << (memory.empty() ? "unknown" : memory)
         << separator << "OS: " << OperatingSystemName() << separator << "Kernel: " << kernel;
    return text.str();
}

} // namespace oru::tools::CPUInfo
