// A machine as loaded as the one the goals were set on: `--busy N` keeps N
// threads spinning for the whole run, so a benchmark shows the figures a user
// of a fully loaded desktop meets as well as those of a quiet one.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stop_token>
#include <thread>
#include <vector>

namespace bench {

// Removes `--busy N` from the command line and returns N, 0 without it.
inline int takeBusyOption(int& argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--busy") != 0)
            continue;
        const int n = std::max(0, std::atoi(argv[i + 1]));
        for (int k = i; k + 2 <= argc; ++k)
            argv[k] = argv[k + 2];
        argc -= 2;
        return n;
    }
    return 0;
}

class BusyMachine
{
public:
    explicit BusyMachine(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_spinners.emplace_back([](std::stop_token stop) {
                while (!stop.stop_requested()) {
                }
            });
    }

private:
    std::vector<std::jthread> m_spinners;
};

} // namespace bench
