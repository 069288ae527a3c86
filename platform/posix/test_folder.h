// A temporary folder for tests, as a CP1251 backslash path; removed with its contents afterwards.
#pragma once

#include "platform/platform.h"

#include <cstdlib>
#include <filesystem>
#include <string>

struct TestFolder {
    std::string native; // UTF-8 slash path
    std::string path;   // CP1251 backslash path

    TestFolder() {
        char name[] = "/tmp/dgtestXXXXXX";
        native = mkdtemp(name);
        plat::from_native_path(native, path);
    }
    ~TestFolder() { std::filesystem::remove_all(native); }
    std::string operator/(const std::string& name) const { return path + "\\" + name; }
};
