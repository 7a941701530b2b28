/* A tiny plug-in for the bundle tests: one exported C function and one exported datum. */
__attribute__((visibility("default"))) int IOTTestAdd(int a, int b)
{
    return a + b;
}

__attribute__((visibility("default"))) int IOTTestDatum = 7;
