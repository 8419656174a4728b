// Writes one element past a heap block and leaks another: a sanitized build
// must stop on the first and would report the second. The suite expects this
// program to fail, which proves that sanitizer reports fail the run.
#include <cstdio>
#include <cstdlib>

int main(int argc, char *[])
{
    auto *block = static_cast<int *>(std::malloc(sizeof(int) * 3));
    block[argc + 2] = 1;
    std::printf("%d\n", block[0]);
    return 0;
}
