// helvord-cli: the program's logic without its window. Each command is one of the program's
// reports, produced by the same code the window uses.

#include <cstdio>
#include <string_view>

int runPredictCommand(int argc, char** argv);
int runStatsCommand(int argc, char** argv);

int main(int argc, char** argv)
{
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "predict") {
        return runPredictCommand(argc - 2, argv + 2);
    }
    if (command == "stats") {
        return runStatsCommand(argc - 2, argv + 2);
    }
    std::fputs("usage: helvord-cli predict YYYY-MM-DD\n"
               "       helvord-cli stats [--filter] [FILE]\n",
               stderr);
    return 2;
}
