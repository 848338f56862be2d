// Linked into every test program that makes a GL context.
//
// The game itself never asks GL for errors. In the tests, every context that is
// made current gets a synchronous debug callback, and an error of the API (not
// a shader that fails to compile) fails the running test with the driver's own text: a GL error cannot
// pass unseen, and the failure points at the call that caused it.
//
// The contexts come from the game's window code as well as from the tests, so
// the hook sits where all of them meet: glfwMakeContextCurrent, defined here
// for this program, which hands on to GLFW's own.

#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

void GLAPIENTRY FailOnError(GLenum source, GLenum type, GLuint id, GLenum, GLsizei, const GLchar* message, const void*)
{
    // A shader that does not compile comes as an error of the compiler; the game
    // reports those itself, and tests feed it broken sources on purpose.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER) {
        // Also on standard error: a test may be capturing standard output,
        // where the failure's own report goes.
        std::fprintf(stderr, "GL error %u: %s\n", id, message);
        ADD_FAILURE() << "GL error " << id << ": " << message;
    }
}

// Needs the new context to be current; GLEW may not be loaded yet, so the
// entry points are looked up here.
void WatchForErrors()
{
    const auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(glfwGetProcAddress("glDebugMessageCallback"));
    const auto control = reinterpret_cast<PFNGLDEBUGMESSAGECONTROLPROC>(glfwGetProcAddress("glDebugMessageControl"));
    using Enable = void(GLAPIENTRY*)(GLenum);
    const auto enable = reinterpret_cast<Enable>(glfwGetProcAddress("glEnable"));
    if (callback == nullptr || control == nullptr || enable == nullptr) {
        return;
    }
    enable(GL_DEBUG_OUTPUT);
    enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // Errors only: the driver's performance notes would cost time and say nothing wrong.
    control(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    control(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    callback(FailOnError, nullptr);
}

} // namespace

extern "C" void glfwMakeContextCurrent(GLFWwindow* window)
{
    using MakeCurrent = void (*)(GLFWwindow*);
    static const auto glfwOwn = reinterpret_cast<MakeCurrent>(dlsym(RTLD_NEXT, "glfwMakeContextCurrent"));
    glfwOwn(window);
    if (window != nullptr) {
        WatchForErrors();
    }
}
