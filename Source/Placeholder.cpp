#include <cstdio>

// Stands in for the application's entry point until the application class exists.
int main()
{
    std::puts("IO Vantrel: the platform layer is built; the application itself is not there yet.");
    return 0;
}
