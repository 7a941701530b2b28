/* A tiny plug-in for the bundle tests: one exported C function. */
__attribute__((visibility("default"))) int IOTTestAdd(int a, int b)
{
    return a + b;
}
