// Entry point of SlidaraLive.
#include <cstdio>

int main()
{
    std::puts("SlidaraLive is being built; the application object comes next.");
    return 0;
}
