// Entry point of SlidaraLive.
#include <cstdio>

int main()
{
    std::printf("SlidaraLive %s: the main window is not built yet; see README.md.\n",
                SLIDARA_VERSION_STRING);
    return 0;
}
