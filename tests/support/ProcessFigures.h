#pragma once

#include <GL/glew.h>
#include <unistd.h>

#include <fstream>
#include <ostream>

namespace oru::quor::Testing {

// GL objects alive in the current context, by kind.
struct LiveObjects {
    int vertexArrays = 0;
    int buffers = 0;
    int framebuffers = 0;
    int textures = 0;
    bool operator==(const LiveObjects&) const = default;
};

// Names are small integers handed out by the driver; everything the program
// made lies well below this.
inline constexpr GLuint highestCountedName = 65536;

// A framebuffer name counts once it has been bound, a texture once bound too.
inline LiveObjects CountLiveObjects()
{
    LiveObjects live;
    for (GLuint name = 1; name <= highestCountedName; ++name) {
        live.vertexArrays += glIsVertexArray(name) ? 1 : 0;
        live.buffers += glIsBuffer(name) ? 1 : 0;
        live.framebuffers += glIsFramebuffer(name) ? 1 : 0;
        live.textures += glIsTexture(name) ? 1 : 0;
    }
    return live;
}

inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline std::ostream& operator<<(std::ostream& out, const LiveObjects& live)
{
    return out << live.vertexArrays << " vertex arrays, " << live.buffers << " buffers, " << live.framebuffers
               << " framebuffers, " << live.textures << " textures";
}

} // namespace oru::quor::Testing
