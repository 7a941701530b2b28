// A private folder below the build tree's test output (or another base), removed with
// everything in it.
#pragma once

#include "Bundles.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class TestFolder {
public:
    explicit TestFolder(const std::string& tag, const std::string& baseFolder = IOT_TEST_OUTPUT)
    {
        std::filesystem::path base(baseFolder);
        std::filesystem::create_directories(base);
        path_ = base / (tag + "-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms(0755));
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string str() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Plug-ins load only from folders nobody else can change, so tests that load one need a
// base whose every parent qualifies: the build tree when it does (a checkout under /tmp
// does not), else the user's runtime folder or home folder.
inline std::string TrustedBaseFolder()
{
    std::vector<std::string> candidates = {IOT_TEST_OUTPUT};
    for (const char* variable : {"XDG_RUNTIME_DIR", "HOME"}) {
        if (const char* value = std::getenv(variable); value && *value == '/') {
            candidates.push_back(value);
        }
    }
    for (const std::string& candidate : candidates) {
        if (Bundles::IsTrustedLocation(candidate)) {
            return candidate;
        }
    }
    return IOT_TEST_OUTPUT;
}
