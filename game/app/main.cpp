// Process entry: the arguments after the program's name become the command line of the run.
#include "common/cp1251.h"
#include "game/app/app_main.h"

int main(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += cp1251::from_utf8(argv[i]);
    }
    return app_main(line);
}
