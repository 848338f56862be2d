# Every third-party dependency comes from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(GLEW REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(assimp REQUIRED)
find_package(meshoptimizer CONFIG REQUIRED)
# Debian's Bullet CONFIG package has broken relative paths; the find module works.
find_package(Bullet MODULE REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(OpenAL REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Only to keep ALSA's messages about missing cards off the console.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)

add_library(quorax_bullet INTERFACE)
target_include_directories(quorax_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
# Only the collision module is used: no dynamics, no soft bodies.
target_link_libraries(quorax_bullet INTERFACE BulletCollision LinearMath)
