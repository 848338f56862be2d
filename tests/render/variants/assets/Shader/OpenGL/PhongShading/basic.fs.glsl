#version 330 core
// Links as the general program and as the variants without shadows; with
// shadows fixed it reads an input no vertex stage writes, so the variant
// compiles but does not link.
out vec4 FragColor;

#if defined(FIXED_SHADOWS) && FIXED_SHADOWS > 0
in vec3 neverWritten;
#endif

void main()
{
#if defined(FIXED_SHADOWS) && FIXED_SHADOWS > 0
    FragColor = vec4(neverWritten, 1.0);
#else
    FragColor = vec4(1.0);
#endif
}
