// Linked into every test program that makes a GL context.
//
// Ending GLFW closes what it opened at run time: the GL vendor library, the
// driver it loads, LLVM behind the driver, and the X extension libraries. Their
// own static blocks (the driver's code-generator heap, buffers of X libraries)
// then lose their owner before the leak check at exit and are reported as
// leaks "from <unknown module>". Which blocks those are depends on the
// processor the driver generates code for, so no suppression can name them,
// and a suppression broad enough would hide our own leaks too.
//
// Instead, before the first test, one context is made and every shared object
// loaded for it is opened once more with RTLD_NODELETE: it then stays mapped
// to the end of the process and its blocks stay reachable, while a block of
// ours that loses its last pointer is still reported. At exit, before the leak
// check, each of those objects is checked to be mapped still.

#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> MappedObjects()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &paths);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The objects a GL context brought in, kept open to the end of the process.
// Never destroyed: the check at exit runs after static destructors.
std::vector<std::string>& PinnedObjects()
{
    static auto* pinned = new std::vector<std::string>;
    return *pinned;
}

// Runs from atexit, registered before main and after the sanitizer's own
// handler, so it runs after every test and every later static destructor, and
// before the leak check.
void CheckPinnedObjectsStillMapped()
{
    const std::vector<std::string> mapped = MappedObjects();
    bool allMapped = true;
    for (const std::string& path : PinnedObjects()) {
        if (!std::binary_search(mapped.begin(), mapped.end(), path)) {
            std::fprintf(stderr, "test support: %s was unmapped before the leak check\n", path.c_str());
            allMapped = false;
        }
    }
    if (!allMapped) {
        std::fflush(stderr);
        _exit(3);
    }
}

void PinWhatAContextLoads()
{
    // Listing the tests at build time runs without a display: nothing to pin.
    if (std::getenv("DISPLAY") == nullptr) {
        return;
    }
    const std::vector<std::string> before = MappedObjects();
    if (glfwInit() != GLFW_TRUE) {
        return;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    if (GLFWwindow* window = glfwCreateWindow(16, 16, "quorax pin", nullptr, nullptr)) {
        glfwMakeContextCurrent(window);
        const std::vector<std::string> after = MappedObjects();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(PinnedObjects()));
        for (const std::string& path : PinnedObjects()) {
            // RTLD_NOLOAD: only raise the flag on the object already loaded.
            dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(window);
    }
    glfwDefaultWindowHints();
    glfwTerminate();
    std::atexit(CheckPinnedObjectsStillMapped);
}

const bool pinned = (PinWhatAContextLoads(), true);

} // namespace
