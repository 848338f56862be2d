#version 330 core
// Links as the general program and as the variants without shadows; with
// shadows fixed it calls a function that no stage defines, so the variant
// compiles but does not link.
out vec4 FragColor;

#if defined(FIXED_SHADOWS) && FIXED_SHADOWS > 0
vec3 DefinedNowhere();
#endif

void main()
{
#if defined(FIXED_SHADOWS) && FIXED_SHADOWS > 0
    FragColor = vec4(DefinedNowhere(), 1.0);
#else
    FragColor = vec4(1.0);
#endif
}
